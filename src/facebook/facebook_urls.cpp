/*
 * Builds the dialog and Graph addresses from the settings and takes apart the ones that come back.
 * Each builder joins a versioned base, a fixed path and percent-encoded query values;
 * query_parameters() and loopback_redirect() go the other way. Nothing is kept between calls, so
 * the log-in's two steps agree only through the settings and the values passed in.
 */
#include "facebook/facebook_urls.h"

#include <cctype>

#include "engine/services/web_address.h"

namespace marbelo {

namespace {

// The separator depends on what is already written: "a" and "b" give "a,b", while an empty first
// part adds none.
std::string joined(const std::vector<std::string>& parts, char separator) {
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : std::string(1, separator)) + p;
    return out;
}

/// base + "/" + version, without a doubled slash.
std::string versioned(const std::string& base, const std::string& version) {
    std::string b = base;
    while (!b.empty() && b.back() == '/') b.pop_back();
    return b + "/" + version;
}

// Gives -1 for a character that is no hex digit, which url_decode() uses to spot a broken escape.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads '+' as a space, as forms write it. An incomplete or malformed escape stays as it is: "50%"
// comes out unchanged.
std::string url_decode(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') out += ' ';
        else if (text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 && hex_value(text[i + 2]) >= 0) {
            // "%2F" gives 2 * 16 + 15 = 47, the code of '/'.
            out += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

std::string url_encode(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (char ch : text) {
        // Unsigned, because std::isalnum is undefined for negative values and the shift below must
        // give an index from 0 to 15. A UTF-8 letter is encoded byte by byte, as in "%C3%A9".
        unsigned char c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::map<std::string, std::string> query_parameters(std::string_view target) {
    std::map<std::string, std::string> out;
    size_t q = target.find('?');
    if (q == std::string_view::npos) return out;
    std::string_view query = target.substr(q + 1);
    size_t hash = query.find('#');
    if (hash != std::string_view::npos) query = query.substr(0, hash);
    while (!query.empty()) {
        size_t amp = query.find('&');
        // Without another '&', npos makes substr take all that is left.
        std::string_view pair = query.substr(0, amp);
        size_t eq = pair.find('=');
        // Split first and decoded after, so an escaped separator stays in its value: "a=x%26y"
        // gives "x&y" for a. Only the first '=' splits, and a name without one gets an empty
        // value.
        std::string name = url_decode(pair.substr(0, eq));
        std::string value = eq == std::string_view::npos ? std::string() : url_decode(pair.substr(eq + 1));
        // An empty name is dropped, which also skips the gap in "a=1&&b=2".
        if (!name.empty()) out.emplace(std::move(name), std::move(value));
        if (amp == std::string_view::npos) break;
        query = query.substr(amp + 1);
    }
    return out;
}

std::optional<LoopbackRedirect> loopback_redirect(std::string_view address) {
    if (address.empty() || !address_problem(address, AddressUse::Redirect).empty()) return std::nullopt;
    // `parts` is used unchecked: this counts on address_problem() turning away whatever
    // parse_web_address() cannot read.
    auto parts = parse_web_address(address);
    return LoopbackRedirect{parts->port, parts->path};
}

std::string login_dialog_url(const FacebookSettings& s, const std::vector<std::string>& permissions,
                             std::string_view state, std::string_view code_challenge) {
    // The permissions are joined before encoding, so their comma is sent as %2C.
    return versioned(s.dialog_base, s.graph_version) + "/dialog/oauth?client_id=" + url_encode(s.app_id) +
           "&redirect_uri=" + url_encode(s.redirect) + "&state=" + url_encode(state) + "&response_type=code" +
           "&scope=" + url_encode(joined(permissions, ',')) + "&code_challenge=" + url_encode(code_challenge) +
           "&code_challenge_method=S256";
}

std::string token_exchange_url(const FacebookSettings& s, std::string_view code, std::string_view code_verifier) {
    // OAuth wants the same redirect_uri here as in the dialog, so both take it from the settings
    // unchanged. The result holds the code and the verifier, so the caller must treat it as a
    // secret.
    return versioned(s.graph_base, s.graph_version) + "/oauth/access_token?client_id=" + url_encode(s.app_id) +
           "&redirect_uri=" + url_encode(s.redirect) + "&code_verifier=" + url_encode(code_verifier) +
           "&code=" + url_encode(code);
}

std::string share_dialog_url(const FacebookSettings& s, std::string_view link) {
    return versioned(s.dialog_base, s.graph_version) + "/dialog/share?app_id=" + url_encode(s.app_id) +
           "&display=page&href=" + url_encode(link);
}

std::string requests_dialog_url(const FacebookSettings& s, std::string_view message, std::string_view title,
                                std::string_view data) {
    return versioned(s.dialog_base, s.graph_version) + "/dialog/apprequests?app_id=" + url_encode(s.app_id) +
           "&display=page&message=" + url_encode(message) + "&title=" + url_encode(title) + "&data=" + url_encode(data);
}

std::string graph_url(const FacebookSettings& s, std::string_view path) {
    std::string p(path);
    // "me/friends" and "/me/friends" give the same address. The path is not encoded, so special
    // characters must be escaped by the caller.
    if (p.empty() || p[0] != '/') p = "/" + p;
    return versioned(s.graph_base, s.graph_version) + p;
}

}  // namespace marbelo
