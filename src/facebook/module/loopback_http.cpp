// The loopback server of the log-in on cpp-httplib: the code of marbelo-loopback.so, which the
// game opens on its first log-in (see loopback_server.h).
#include <httplib.h>

#include "facebook/loopback_server.h"

namespace marbelo {

namespace {

class HttpLoopbackServer final : public LoopbackServer {
public:
    bool bind(const std::string& path, int port, int read_timeout_seconds, Handler handler) override {
        // Not httplib's default SO_REUSEPORT: a port that another program holds makes the log-in
        // fail to start rather than share the browser's answer with it.
        server_.set_socket_options([](socket_t sock) {
            int yes = 1;
            setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        });
        server_.set_read_timeout(read_timeout_seconds, 0);
        server_.set_keep_alive_max_count(1);
        server_.Get(path, [handler = std::move(handler)](const httplib::Request& req, httplib::Response& res) {
            LoopbackReply reply = handler(req.params);
            res.status = reply.status;
            res.set_content(reply.html, "text/html");
        });
        // The loopback address only: nothing beyond this machine can answer for the player.
        return server_.bind_to_port("127.0.0.1", port);
    }

    void serve() override { server_.listen_after_bind(); }

    void stop() override { server_.stop(); }

private:
    httplib::Server server_;
};

}  // namespace

}  // namespace marbelo

extern "C" marbelo::LoopbackServer* marbelo_make_loopback_server() { return new marbelo::HttpLoopbackServer(); }
