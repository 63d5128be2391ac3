#include "facebook/oauth_secrets.h"

#include <dlfcn.h>
#include <string.h>
#include <sys/random.h>

#include <cerrno>
#include <mutex>
#include <vector>

namespace marbelo {

namespace {

std::string base64url(const unsigned char* data, size_t size) {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    size_t i = 0;
    for (; i + 2 < size; i += 3) {
        unsigned v = static_cast<unsigned>(data[i]) << 16 | static_cast<unsigned>(data[i + 1]) << 8 | data[i + 2];
        for (int shift = 18; shift >= 0; shift -= 6) out += alphabet[(v >> shift) & 63];
    }
    if (size - i == 1) {
        unsigned v = static_cast<unsigned>(data[i]) << 16;
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
    } else if (size - i == 2) {
        unsigned v = static_cast<unsigned>(data[i]) << 16 | static_cast<unsigned>(data[i + 1]) << 8;
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
    }
    return out;
}

/// OpenSSL's SHA-256, from libcrypto opened on the first log-in rather than linked: linked, it
/// loads and initialises with every start of the game. The types are OpenSSL's own, left opaque.
struct Sha256 {
    using Digest = int (*)(const void*, size_t, unsigned char*, unsigned int*, const void*, void*);
    Digest digest = nullptr;
    const void* (*sha256)() = nullptr;
};

const Sha256* sha256_library() {
    static std::once_flag once;
    static Sha256 library;
    static bool opened = false;
    std::call_once(once, [] {
        void* handle = dlopen("libcrypto.so.3", RTLD_NOW | RTLD_LOCAL);
        if (!handle) return;
        library.digest = reinterpret_cast<Sha256::Digest>(dlsym(handle, "EVP_Digest"));
        library.sha256 = reinterpret_cast<const void* (*)()>(dlsym(handle, "EVP_sha256"));
        opened = library.digest && library.sha256;
        if (!opened) dlclose(handle);
    });
    return opened ? &library : nullptr;
}

/// Fills `size` bytes from the kernel's cryptographic random source; false when it fails.
bool fill_random(unsigned char* data, size_t size) {
    while (size > 0) {
        ssize_t got = getrandom(data, size, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        data += got;
        size -= static_cast<size_t>(got);
    }
    return true;
}

}  // namespace

std::optional<std::string> random_base64url(size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
    if (!fill_random(buffer.data(), buffer.size())) return std::nullopt;
    std::string out = base64url(buffer.data(), buffer.size());
    explicit_bzero(buffer.data(), buffer.size());
    return out;
}

std::string pkce_challenge(std::string_view verifier) {
    const Sha256* library = sha256_library();
    if (!library) return {};
    unsigned char digest[64];  // OpenSSL's largest digest; SHA-256 fills 32
    unsigned int size = 0;
    if (library->digest(verifier.data(), verifier.size(), digest, &size, library->sha256(), nullptr) != 1) return {};
    return base64url(digest, size);
}

bool same_secret(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    unsigned char difference = 0;  // every byte looked at, whatever the first differing one
    for (size_t i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

void wipe_memory(void* data, size_t size) {
    if (data && size > 0) explicit_bzero(data, size);
}

void wipe(std::string& secret) {
    if (!secret.empty()) explicit_bzero(secret.data(), secret.size());
    secret.clear();
}

}  // namespace marbelo
