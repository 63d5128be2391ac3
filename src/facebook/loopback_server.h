#pragma once
// The small HTTP server behind the log-in's loopback listener. It is cpp-httplib, built into a
// module of the game's own (marbelo-loopback.so, beside the program or in PREFIX/lib/marbelo/)
// that is opened on the first log-in: linked into the game, cpp-httplib brings OpenSSL, zlib and
// brotli into every start.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace marbelo {

/// What the browser asked for: the query's parameters (a name may come more than once).
using LoopbackParams = std::multimap<std::string, std::string>;

struct LoopbackReply {
    int status = 200;
    std::string html;
};

/// How long and how many. A connection's whole request must come within `request_seconds` of
/// its opening (not per read: a client that sends a byte now and then is closed all the same),
/// and its answer is sent within as long again. At most `max_connections` are open at once: a new
/// one closes the oldest. A request head longer than `max_request_bytes` gets 431.
struct LoopbackLimits {
    double request_seconds = 3.0;
    int max_connections = 32;
    size_t max_request_bytes = 32 * 1024;  // the browser's request with the cookies of 127.0.0.1
};

class LoopbackServer {
public:
    using Handler = std::function<LoopbackReply(const LoopbackParams&)>;

    virtual ~LoopbackServer() = default;
    /// Binds 127.0.0.1:`port` and answers GET `path` (exactly) with `handler`, any other path
    /// with 404; one request a connection, all connections on one thread, none waiting for
    /// another. False when the port cannot be bound.
    virtual bool bind(const std::string& path, int port, const LoopbackLimits& limits, Handler handler) = 0;
    /// Serves until stop(); call once after bind().
    virtual void serve() = 0;
    /// Makes serve() return; safe from another thread, may need asking again until it did.
    virtual void stop() = 0;
};

/// The first value of `name`, or "" when the query has none.
std::string first_param(const LoopbackParams& params, const std::string& name);

using MakeLoopbackServer = LoopbackServer* (*)();

/// Opens the module at `path` and finds its entry point. Null, with `error` saying why, when
/// the file cannot be loaded or is not the module. The module stays loaded.
MakeLoopbackServer open_loopback_module(const std::string& path, std::string& error);

/// A new server from the module beside the program, which is opened on the first call (later
/// calls reuse it, or give the same failure).
/// Null, with `error` saying why, when the module or its entry point cannot be loaded.
std::unique_ptr<LoopbackServer> make_loopback_server(std::string& error);

}  // namespace marbelo

/// The module's one entry point, looked up by name.
extern "C" marbelo::LoopbackServer* marbelo_make_loopback_server();
