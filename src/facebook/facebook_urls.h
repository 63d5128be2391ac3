#pragma once
// The addresses of Facebook's public web endpoints that the desktop game opens or asks, built
// from the settings file (docs/social.md). Pure functions: nothing here opens or sends anything.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/game_settings.h"

namespace marbelo {

/// RFC 3986 percent-encoding of everything but the unreserved characters.
std::string url_encode(std::string_view text);
/// The query of a request target ("/path?a=1&b=x%20y"), decoded; a name given twice keeps the first.
std::map<std::string, std::string> query_parameters(std::string_view target);

/// Where the browser brings the log-in's answer: only http://127.0.0.1:PORT/PATH (a plain path,
/// no user name, query or fragment) is taken.
struct LoopbackRedirect {
    int port = 0;
    std::string path;  // "/facebook/login"
};
std::optional<LoopbackRedirect> loopback_redirect(std::string_view address);

/// The OAuth dialog: the read permissions in their order, the `state` nonce, and a PKCE S256
/// challenge so that the code can be exchanged without any application secret.
std::string login_dialog_url(const FacebookSettings& s, const std::vector<std::string>& permissions,
                             std::string_view state, std::string_view code_challenge);
/// The exchange of the dialog's code for an access token (a Graph request).
std::string token_exchange_url(const FacebookSettings& s, std::string_view code, std::string_view code_verifier);
/// The share dialog for `link`: the dialog takes the title, description and picture from the
/// page's own tags, so only the link goes in the address.
std::string share_dialog_url(const FacebookSettings& s, std::string_view link);
/// The requests dialog with the message, title and data.
std::string requests_dialog_url(const FacebookSettings& s, std::string_view message, std::string_view title,
                                std::string_view data);
/// A Graph path ("/me/friends") of the configured version; the token goes in a header, never here.
std::string graph_url(const FacebookSettings& s, std::string_view path);

}  // namespace marbelo
