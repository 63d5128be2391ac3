#pragma once
// The web addresses the settings name, taken apart by one strict reader: an address is only
// ever judged by its parts (scheme, user, host, port, path), never by how its text begins, so
// "http://127.0.0.1:1@evil.example" is a user name in front of another host, and refused.
#include <optional>
#include <string>
#include <string_view>

namespace marbelo {

/// An absolute address in its parts. Scheme and host are in lower case; `rest` is the query
/// and fragment ("?a=1#top"), empty when there are none.
struct WebAddress {
    std::string scheme;
    std::string host;
    int port = 0;  // 0: none given
    std::string path;
    std::string rest;
};

/// The parts of `text`, or nullopt unless it is plain printable ASCII of the form
/// SCHEME://HOST[:PORT][/PATH][?QUERY][#FRAGMENT] with no user name or password (no '@'
/// anywhere), no backslash, a host of letters, digits, '-' and '.', and a port of 1 to 65535.
std::optional<WebAddress> parse_web_address(std::string_view text);

/// What an address is for, each with its own rule.
enum class AddressUse {
    Link,     // a page the player's browser or a friend opens: https, any path and query
    Base,     // where Facebook's dialogs or Graph API live: https with a plain path, or the
              // tests' fakes at http://127.0.0.1:PORT
    Request,  // one request that may carry the token: a Base's rule, with a query
    Redirect, // the log-in's answer: http://127.0.0.1:PORT/PATH, a plain path
};

/// Empty when `text` may serve for `use` (or is empty: not set); else what was expected, for
/// the settings file's line ("expected an https:// address ...").
std::string address_problem(std::string_view text, AddressUse use);

/// The only host that plain http may reach: this machine's loopback address, as the log-in's
/// listener and the tests' fakes use it.
inline constexpr std::string_view loopback_host = "127.0.0.1";

}  // namespace marbelo
