// The loopback server of the log-in: the code of marbelo-loopback.so, which the game opens on its
// first log-in (see loopback_server.h). Our loop owns the connections; cpp-httplib reads each
// complete request from memory and writes its answer back to memory.
#include "facebook/module/loopback_http.h"

#include <httplib.h>

#include "facebook/module/loopback_connections.h"

namespace marbelo {

namespace {

/// A request already received in full, and the answer collected for sending.
class MemoryStream final : public httplib::Stream {
public:
    explicit MemoryStream(std::string_view request) : request_(request) {}
    bool is_readable() const override { return read_ < request_.size(); }
    bool is_writable() const override { return true; }
    ssize_t read(char* ptr, size_t size) override {
        size_t n = std::min(size, request_.size() - read_);
        std::copy_n(request_.data() + read_, n, ptr);
        read_ += n;
        return static_cast<ssize_t>(n);
    }
    ssize_t write(const char* ptr, size_t size) override {
        answer.append(ptr, size);
        return static_cast<ssize_t>(size);
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override { ip = "127.0.0.1", port = 0; }
    void get_local_ip_and_port(std::string& ip, int& port) const override { ip = "127.0.0.1", port = 0; }
    socket_t socket() const override { return INVALID_SOCKET; }

    std::string answer;

private:
    std::string_view request_;
    size_t read_ = 0;
};

}  // namespace

/// cpp-httplib's server, used for its request reading and answer writing only: it never
/// listens, so none of its threads run.
struct LoopbackRequests::Reader : httplib::Server {
    std::string answer_to(std::string_view request) {
        MemoryStream stream(request);
        bool closed = true;
        process_request(stream, true, closed, nullptr);
        if (stream.answer.empty())  // nothing the library could read as a request
            return "HTTP/1.1 400 Bad Request\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
        return std::move(stream.answer);
    }
};

LoopbackRequests::LoopbackRequests(std::string path, LoopbackServer::Handler handler)
    : reader_(std::make_unique<Reader>()) {
    reader_->set_payload_max_length(0);  // the answer is in the address: no request has a body
    // The exact path, compared as text: the library's own routes take a pattern as a regular
    // expression, which a path from the settings must never be.
    reader_->set_pre_routing_handler([path = std::move(path), handler = std::move(handler)](
                                         const httplib::Request& req, httplib::Response& res) {
        if (req.method != "GET" || req.path != path) {
            res.status = 404;
            return httplib::Server::HandlerResponse::Handled;
        }
        LoopbackReply reply = handler(req.params);
        res.status = reply.status;
        res.set_content(reply.html, "text/html");
        return httplib::Server::HandlerResponse::Handled;
    });
}

LoopbackRequests::~LoopbackRequests() = default;

std::string LoopbackRequests::respond(std::string_view request) { return reader_->answer_to(request); }

namespace {

class HttpLoopbackServer final : public LoopbackServer {
public:
    bool bind(const std::string& path, int port, const LoopbackLimits& limits, Handler handler) override {
        requests_ = std::make_unique<LoopbackRequests>(path, std::move(handler));
        limits_ = limits;
        return connections_.bind(port);
    }

    void serve() override {
        connections_.serve(limits_, [this](std::string_view request) { return requests_->respond(request); });
    }

    void stop() override { connections_.stop(); }

private:
    std::unique_ptr<LoopbackRequests> requests_;
    LoopbackLimits limits_;
    LoopbackConnections connections_;
};

}  // namespace

}  // namespace marbelo

extern "C" marbelo::LoopbackServer* marbelo_make_loopback_server() { return new marbelo::HttpLoopbackServer(); }
