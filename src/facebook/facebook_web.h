#pragma once
// Facebook for desktops, through its public web endpoints (docs/social.md): the dialogs open in
// the system browser; the log-in's answer comes back to a loopback listener, and its code is
// exchanged for an access token with a PKCE verifier, so no application secret is needed or
// shipped; Graph queries go through libcurl off the main thread. Answers reach the game's
// callbacks on the main thread, in poll(). The access token lives in this object's memory only:
// never logged, shown, stored or written anywhere.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/app.h"
#include "core/social_network.h"
#include "facebook/facebook_urls.h"
#include "facebook/http_get.h"
#include "facebook/login_listener.h"
#include "engine/services/game_settings.h"

namespace marbelo {

class FacebookWeb final : public SocialNetwork {
public:
    /// Links open and lines are logged through `app`, which must outlive this object.
    FacebookWeb(FacebookSettings settings, AppServices& app);
    ~FacebookWeb() override;
    FacebookWeb(const FacebookWeb&) = delete;
    FacebookWeb& operator=(const FacebookWeb&) = delete;

    bool is_initialized() const override { return initialized_; }
    void init(InitCallback on_init_complete, HideCallback on_hide) override;
    void activate_app() override {}  // the web endpoints have no app-activation call to make
    void log_in_with_read_permissions(const std::vector<std::string>& permissions) override;
    void log_out() override;
    void share_link(std::string_view link, std::string_view title, std::string_view description,
                    std::string_view picture) override;
    void app_request(std::string_view message, std::string_view data, std::string_view title) override;
    void app_invite(std::string_view app_link) override;
    void graph_query(std::string_view path, GraphMethod method, GraphCallback on_result) override;

    /// On the main thread, once a frame: what the listener and the requests finished reaches the
    /// game here.
    void poll();
    /// The game's window got (true) or lost (false) the focus: while a browser dialog that the
    /// game opened has it, the game counts as hidden.
    void window_focus(bool focused);
    bool logged_in() const { return !token_.empty(); }
    /// Requests whose threads have not ended yet (none after a log-out).
    size_t requests_under_way() const;

private:
    bool configured(const char* what);
    void open_dialog(const std::string& url);
    /// Runs a request on a thread of its own; `work` passes the cancel to its http_get.
    void run_off_main(std::function<void(RequestCancel&)> work);
    /// Ends every request under way at once and waits for its thread: no request handle, and
    /// none of the copies of the token it held, outlives this call.
    void end_requests();
    void post(std::function<void()> done);
    void on_login_answer(LoginAnswer answer, const std::string& verifier);
    void exchange_code(const std::string& code, const std::string& verifier);
    void take_token(const std::string& answer_text);

    FacebookSettings settings_;
    AppServices& app_;
    std::optional<LoopbackRedirect> redirect_;
    bool initialized_ = false;
    HideCallback on_hide_;
    bool dialog_open_ = false;  // a dialog the game opened may have the focus
    bool hidden_ = false;
    std::string token_;         // main thread only
    unsigned login_generation_ = 0;  // a log-out or a newer log-in makes older answers stale
    LoginListener listener_;

    std::mutex mutex_;
    std::vector<std::function<void()>> done_;  // to run on the main thread
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
        std::shared_ptr<RequestCancel> cancel;
    };
    std::vector<Worker> workers_;
};

}  // namespace marbelo
