#include "engine/services/web_address.h"

#include <algorithm>

namespace marbelo {

namespace {

bool is_alnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

/// A path of plain segments only: letters, digits, "-._~" and '/'.
bool plain_path(std::string_view path) {
    return std::all_of(path.begin(), path.end(),
                       [](char c) { return is_alnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/'; });
}

/// Letters, digits and '-', in labels joined by single dots.
bool valid_host(std::string_view host) {
    if (host.empty() || host.size() > 253 || host.front() == '.' || host.back() == '.') return false;
    if (host.find("..") != std::string_view::npos) return false;
    return std::all_of(host.begin(), host.end(), [](char c) { return is_alnum(c) || c == '-' || c == '.'; });
}

std::optional<int> valid_port(std::string_view digits) {
    if (digits.empty() || digits.size() > 5) return std::nullopt;
    int port = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        port = port * 10 + (c - '0');
    }
    if (port < 1 || port > 65535) return std::nullopt;
    return port;
}

bool loopback_http(const WebAddress& a) { return a.scheme == "http" && a.host == loopback_host && a.port != 0; }

}  // namespace

std::optional<WebAddress> parse_web_address(std::string_view text) {
    // Printable ASCII, no user information, no backslash (which some readers take for '/').
    for (char c : text)
        if (c <= ' ' || c >= 127 || c == '@' || c == '\\') return std::nullopt;
    size_t colon = text.find("://");
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    WebAddress a;
    for (char c : text.substr(0, colon)) {
        if (!is_alnum(c) && c != '+' && c != '-' && c != '.') return std::nullopt;
        a.scheme += lower(c);
    }
    std::string_view after = text.substr(colon + 3);
    size_t end = after.find_first_of("/?#");
    std::string_view authority = after.substr(0, end);
    std::string_view tail = end == std::string_view::npos ? std::string_view() : after.substr(end);
    size_t port_colon = authority.find(':');
    std::string_view host = authority.substr(0, port_colon);
    if (!valid_host(host)) return std::nullopt;
    for (char c : host) a.host += lower(c);
    if (port_colon != std::string_view::npos) {
        auto port = valid_port(authority.substr(port_colon + 1));
        if (!port) return std::nullopt;
        a.port = *port;
    }
    size_t query = tail.find_first_of("?#");
    a.path = std::string(tail.substr(0, query));
    if (query != std::string_view::npos) a.rest = std::string(tail.substr(query));
    return a;
}

std::string address_problem(std::string_view text, AddressUse use) {
    if (text.empty()) return {};
    auto a = parse_web_address(text);
    switch (use) {
        case AddressUse::Link:
            if (a && a->scheme == "https") return {};
            return "expected an https:// address without a user name";
        case AddressUse::Base:
        case AddressUse::Request:
            if (a && (a->scheme == "https" || loopback_http(*a)) && plain_path(a->path) &&
                (use == AddressUse::Request || a->rest.empty()))
                return {};
            return use == AddressUse::Base ? "expected an https:// address (or http://127.0.0.1:PORT) with a plain path "
                                             "and no user name, query or fragment"
                                           : "expected an https:// address (or http://127.0.0.1:PORT)";
        case AddressUse::Redirect:
            if (a && loopback_http(*a) && !a->path.empty() && plain_path(a->path) && a->rest.empty()) return {};
            return "expected http://127.0.0.1:PORT/PATH with a plain path";
    }
    return "expected an address";
}

}  // namespace marbelo
