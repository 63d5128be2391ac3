#pragma once
// The one-use values of a log-in: the `state` nonce that ties the browser's answer to this
// log-in, and the PKCE verifier with its S256 challenge. Random bytes from the kernel's
// cryptographic source (getrandom); SHA-256 from OpenSSL's libcrypto, opened on first use.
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

}  // namespace marbelo
