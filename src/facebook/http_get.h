#pragma once
// One HTTPS GET through libcurl (opened on the first request), bounded in time. Blocking: the
// social network runs it off the main thread. Nothing here logs: the caller decides what of a
// failure may be said; a libcurl that cannot be loaded comes back as an answer not reached.
#include <mutex>
#include <string>
#include <vector>

namespace marbelo {

struct HttpAnswer {
    bool reached = false;  // an HTTP answer came back (of any status)
    long status = 0;
    std::string body;
    std::string error;     // why none came (curl's words), when not reached
};

/// Ends a request under way from another thread, at once: its sockets are shut, so it is not
/// left to notice on its own (log-out and the game's end wait for it).
class RequestCancel {
public:
    void cancel();
    bool cancelled() const;
    /// For http_get: the sockets its request opens and closes.
    int open_socket(int family, int type, int protocol);
    void close_socket(int fd);

private:
    mutable std::mutex mutex_;
    bool cancelled_ = false;
    std::vector<int> sockets_;
};

/// GETs `url`; with `bearer` not empty it goes in an Authorization header, never in the address.
/// Only an https address is asked, or plain http to 127.0.0.1 (engine/web_address.h). Gives up
/// after `timeout_seconds`, connecting included, or at once when `cancel` is cancelled. Follows
/// no redirects. The body grows in blocks that are overwritten when it outgrows them.
HttpAnswer http_get(const std::string& url, const std::string& bearer, double timeout_seconds,
                    RequestCancel* cancel = nullptr);

}  // namespace marbelo
