#pragma once
// The one-use values of a log-in: the `state` nonce that ties the browser's answer to this
// log-in, and the PKCE verifier with its S256 challenge. Random bytes from the kernel's
// cryptographic source (getrandom); SHA-256 from OpenSSL's libcrypto, opened on first use.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace marbelo {

/// `bytes` random bytes as base64url without padding; nullopt when the random source fails.
std::optional<std::string> random_base64url(size_t bytes);
/// BASE64URL(SHA-256(verifier)) without padding, as the PKCE S256 method asks; empty when
/// libcrypto cannot be loaded.
std::string pkce_challenge(std::string_view verifier);
/// Compares two secrets in a time that does not tell how much of them matched.
bool same_secret(std::string_view a, std::string_view b);
/// Overwrites a secret's characters before its memory is given back.
void wipe(std::string& secret);

/// Overwrites memory with zeros in a way the compiler keeps.
void wipe_memory(void* data, size_t size);

/// An allocator whose blocks are overwritten before they are given back: for texts that hold a
/// secret as they grow (a JSON reader's buffer), where each outgrown block would keep a copy.
template <class T>
struct WipingAllocator {
    using value_type = T;
    WipingAllocator() = default;
    template <class U>
    WipingAllocator(const WipingAllocator<U>&) {}
    T* allocate(size_t n) { return std::allocator<T>().allocate(n); }
    void deallocate(T* p, size_t n) {
        wipe_memory(p, n * sizeof(T));
        std::allocator<T>().deallocate(p, n);
    }
    template <class U>
    bool operator==(const WipingAllocator<U>&) const { return true; }
};

using SecretString = std::basic_string<char, std::char_traits<char>, WipingAllocator<char>>;

}  // namespace marbelo
