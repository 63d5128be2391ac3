#include "engine/facebook/login_listener.h"

#include <httplib.h>

#include <chrono>

#include "engine/facebook/oauth_secrets.h"

namespace marbelo {

namespace {

/// The page the player sees in the browser tab that brought the answer.
std::string page(const char* line) {
    return std::string("<!doctype html><meta charset=\"utf-8\"><title>Marbelo</title><p>") + line + "</p>";
}

}  // namespace

LoginListener::LoginListener() = default;

LoginListener::~LoginListener() { stop(); }

bool LoginListener::start(const LoopbackRedirect& where, std::string state, double timeout_seconds,
                          OnAnswer on_answer, std::string& error) {
    stop();
    server_ = std::make_unique<httplib::Server>();
    state_ = std::move(state);
    on_answer_ = std::move(on_answer);
    finished_ = false;
    // Not httplib's default SO_REUSEPORT: a port that another program holds makes the log-in
    // fail to start rather than share the browser's answer with it.
    server_->set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
    server_->set_read_timeout(5, 0);
    server_->set_keep_alive_max_count(1);
    server_->Get(where.path, [this](const httplib::Request& req, httplib::Response& res) {
        bool right_state = req.has_param("state") && same_secret(req.get_param_value("state"), state_);
        if (!right_state) {
            res.status = 403;
            res.set_content(page("This answer is not for the log-in Marbelo is waiting for."), "text/html");
            answer({LoginAnswer::Kind::Refused, {}});
            return;
        }
        if (req.has_param("code") && !req.get_param_value("code").empty()) {
            res.set_content(page("Logged in. You can go back to Marbelo."), "text/html");
            answer({LoginAnswer::Kind::Code, req.get_param_value("code")});
        } else {
            res.set_content(page("Log-in cancelled. You can go back to Marbelo."), "text/html");
            answer({LoginAnswer::Kind::Denied, {}});
        }
    });
    // The loopback address only: nothing beyond this machine can answer for the player.
    if (!server_->bind_to_port("127.0.0.1", where.port)) {
        error = "cannot listen on 127.0.0.1:" + std::to_string(where.port);
        server_.reset();
        return false;
    }
    server_done_ = false;
    server_thread_ = std::thread([this] {
        server_->listen_after_bind();
        server_done_ = true;
    });
    timer_thread_ = std::thread([this, timeout_seconds] {
        std::unique_lock lock(mutex_);
        bool answered = wake_.wait_for(lock, std::chrono::duration<double>(timeout_seconds), [this] { return finished_; });
        finished_ = true;
        OnAnswer report = answered ? nullptr : on_answer_;
        lock.unlock();
        // A stop that comes before the server runs is lost: ask again until it has ended.
        while (!server_done_) {
            server_->stop();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (report) report({LoginAnswer::Kind::TimedOut, {}});
    });
    return true;
}

void LoginListener::answer(LoginAnswer a) {
    std::unique_lock lock(mutex_);
    if (finished_) return;
    bool last = a.kind != LoginAnswer::Kind::Refused;
    if (last) finished_ = true;
    OnAnswer report = on_answer_;
    lock.unlock();
    if (report) report(std::move(a));
    if (last) wake_.notify_all();
}

void LoginListener::stop() {
    {
        std::lock_guard lock(mutex_);
        if (!on_answer_ && !server_) return;
        on_answer_ = nullptr;  // a stopped log-in reports nothing more
        finished_ = true;
    }
    wake_.notify_all();
    if (timer_thread_.joinable()) timer_thread_.join();  // it shuts the server down
    if (server_thread_.joinable()) server_thread_.join();
    server_.reset();
    wipe(state_);
}

bool LoginListener::listening() const {
    std::lock_guard lock(mutex_);
    return server_ && !finished_;
}

}  // namespace marbelo
