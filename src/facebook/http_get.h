#pragma once
// One HTTPS GET through libcurl (opened on the first request), bounded in time. Blocking: the
// social network runs it off the main thread. Nothing here logs: the caller decides what of a
// failure may be said; a libcurl that cannot be loaded comes back as an answer not reached.
#include <atomic>
#include <string>

namespace marbelo {

struct HttpAnswer {
    bool reached = false;  // an HTTP answer came back (of any status)
    long status = 0;
    std::string body;
    std::string error;     // why none came (curl's words), when not reached
};

/// GETs `url`; with `bearer` not empty it goes in an Authorization header, never in the address.
/// Gives up after `timeout_seconds`, connecting included, or soon after `*cancel` turns true
/// (the game is closing). Follows no redirects.
HttpAnswer http_get(const std::string& url, const std::string& bearer, double timeout_seconds,
                    const std::atomic<bool>* cancel = nullptr);

}  // namespace marbelo
