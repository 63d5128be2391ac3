#pragma once
// One request of the log-in's listener, read and answered by cpp-httplib from memory: the
// connections are ours (loopback_connections.h); the HTTP is the library's.
#include <memory>
#include <string>
#include <string_view>

#include "facebook/loopback_server.h"

namespace marbelo {

class LoopbackRequests {
public:
    /// GET `path` (exactly that path, as decoded) goes to `handler`; any other is 404.
    LoopbackRequests(std::string path, LoopbackServer::Handler handler);
    ~LoopbackRequests();
    LoopbackRequests(const LoopbackRequests&) = delete;
    LoopbackRequests& operator=(const LoopbackRequests&) = delete;

    /// The whole answer to `request` (a request's head and whatever came after it), ready to
    /// send: status line, headers with "Connection: close", and the page.
    std::string respond(std::string_view request);

private:
    struct Reader;
    std::unique_ptr<Reader> reader_;
};

}  // namespace marbelo
