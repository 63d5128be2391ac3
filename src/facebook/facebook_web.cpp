#include "facebook/facebook_web.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "facebook/curl_library.h"
#include "facebook/http_get.h"
#include "facebook/oauth_secrets.h"
#include "engine/services/web_address.h"

namespace marbelo {

namespace {

using SecretJson = nlohmann::basic_json<std::map, std::vector, SecretString>;

/// Why the settings cannot serve the log-in: the same rules the settings file is read with, for
/// settings made another way.
std::string settings_problem(const FacebookSettings& s, bool redirect_ok) {
    if (s.app_id.empty()) return "the settings name no application id";
    if (!redirect_ok) return "the redirect must be http://127.0.0.1:PORT/PATH, not " + s.redirect;
    if (s.graph_base.empty() || !address_problem(s.graph_base, AddressUse::Base).empty())
        return "the Graph address must be https://";
    if (s.dialog_base.empty() || !address_problem(s.dialog_base, AddressUse::Base).empty())
        return "the dialog address must be https://";
    return {};
}

}  // namespace

FacebookWeb::FacebookWeb(FacebookSettings settings, AppServices& app)
    : settings_(std::move(settings)), app_(app), redirect_(loopback_redirect(settings_.redirect)) {}

FacebookWeb::~FacebookWeb() {
    listener_.stop();
    end_requests();  // a request without a network would otherwise hold the game's exit up
    wipe(token_);
}

void FacebookWeb::init(InitCallback on_init_complete, HideCallback on_hide) {
    on_hide_ = std::move(on_hide);
    std::string problem = settings_problem(settings_, redirect_.has_value());
    if (!problem.empty()) app_.log("facebook: " + problem);
    bool ok = problem.empty();
    // Initialisation ends at the next frame, as a network's does: never inside this call.
    post([this, ok, done = std::move(on_init_complete)] {
        initialized_ = ok;
        if (done) done();
    });
}

bool FacebookWeb::configured(const char* what) {
    if (initialized_) return true;
    app_.log(std::string("facebook: not set up; ") + what + " not done");
    return false;
}

void FacebookWeb::open_dialog(const std::string& url) {
    dialog_open_ = true;
    app_.open_url(url);
}

void FacebookWeb::log_in_with_read_permissions(const std::vector<std::string>& permissions) {
    if (!configured("log-in")) return;
    auto state = random_base64url(32);
    auto verifier = random_base64url(48);  // 64 characters, within PKCE's 43 to 128
    if (!state || !verifier) {
        app_.log("facebook: no random numbers for the log-in");
        return;
    }
    std::string challenge = pkce_challenge(*verifier);
    if (challenge.empty()) {
        app_.log("facebook: cannot load libcrypto for the log-in's challenge; log-in not started");
        return;
    }
    unsigned generation = ++login_generation_;
    std::string error;
    bool listening = listener_.start(
        *redirect_, *state, settings_.login_timeout_seconds,
        [this, generation, verifier = *verifier](LoginAnswer answer) {
            post([this, generation, verifier, answer = std::move(answer)]() mutable {
                if (generation == login_generation_) on_login_answer(std::move(answer), verifier);
                wipe(answer.code);
                wipe(verifier);
            });
        },
        error);
    if (!listening) {
        app_.log("facebook: " + error + "; log-in not started");
        return;
    }
    open_dialog(login_dialog_url(settings_, permissions, *state, challenge));
    wipe(*state);
    wipe(*verifier);
}

void FacebookWeb::on_login_answer(LoginAnswer answer, const std::string& verifier) {
    switch (answer.kind) {
        case LoginAnswer::Kind::Refused: app_.log("facebook: refused a log-in answer without this log-in's state"); break;
        case LoginAnswer::Kind::Denied: app_.log("facebook: the log-in was cancelled"); break;
        case LoginAnswer::Kind::TimedOut: app_.log("facebook: no log-in answer came; stopped waiting"); break;
        case LoginAnswer::Kind::Code: exchange_code(answer.code, verifier); break;
    }
}

void FacebookWeb::exchange_code(const std::string& code, const std::string& verifier) {
    std::string url = token_exchange_url(settings_, code, verifier);
    unsigned generation = login_generation_;
    double timeout = settings_.request_timeout_seconds;
    // Moved, not copied, into the request: a copy left behind here would keep the code and the
    // verifier in freed memory.
    run_off_main([this, url = std::move(url), generation, timeout](RequestCancel& cancel) mutable {
        HttpAnswer answer = http_get(url, {}, timeout, &cancel);
        wipe(url);
        post([this, generation, answer = std::move(answer)]() mutable {
            if (generation != login_generation_) return;  // logged out meanwhile
            if (!answer.reached) app_.log("facebook: log-in not finished: " + answer.error);
            else if (answer.status != 200) app_.log("facebook: log-in refused (HTTP " + std::to_string(answer.status) + ")");
            else take_token(answer.body);
            wipe(answer.body);
        });
    });
}

void FacebookWeb::take_token(const std::string& answer_text) {
    // Read into texts that are overwritten when freed: the reader's own buffer and the value.
    SecretJson answer = SecretJson::parse(answer_text, nullptr, false);
    auto token = answer.is_object() ? answer.find("access_token") : answer.end();
    if (!answer.is_object() || token == answer.end() || !token->is_string() || token->get_ref<const SecretString&>().empty()) {
        app_.log("facebook: the log-in's answer held no access token");
        return;
    }
    const SecretString& text = token->get_ref<const SecretString&>();
    wipe(token_);
    token_.assign(text.data(), text.size());
    app_.log("facebook: logged in");
}

void FacebookWeb::log_out() {
    ++login_generation_;
    listener_.stop();
    end_requests();
    if (!token_.empty()) app_.log("facebook: logged out");
    wipe(token_);
}

void FacebookWeb::share_link(std::string_view link, std::string_view, std::string_view, std::string_view) {
    // The share dialog reads the title, description and picture from the page's own tags.
    if (configured("share")) open_dialog(share_dialog_url(settings_, link));
}

void FacebookWeb::app_request(std::string_view message, std::string_view data, std::string_view title) {
    if (configured("game request")) open_dialog(requests_dialog_url(settings_, message, title, data));
}

void FacebookWeb::app_invite(std::string_view app_link) {
    // Facebook has no app invites any more: the invite shows the game's page in the app store.
    if (app_link.empty()) {
        app_.log("facebook: the settings name no app-store address; invite not done");
        return;
    }
    open_dialog(std::string(app_link));
}

void FacebookWeb::graph_query(std::string_view path, GraphMethod, GraphCallback on_result) {
    if (!configured("Graph query")) return;
    if (token_.empty()) {
        app_.log("facebook: not logged in; " + std::string(path) + " not asked");
        return;
    }
    std::string url = graph_url(settings_, path);
    double timeout = settings_.request_timeout_seconds;
    // The request's one copy of the token is made in place, and wiped when the request ends.
    run_off_main([this, url = std::move(url), token = token_, timeout, shown = std::string(path),
                  on_result = std::move(on_result)](RequestCancel& cancel) mutable {
        HttpAnswer answer = http_get(url, token, timeout, &cancel);
        wipe(token);
        post([this, shown, answer = std::move(answer), on_result = std::move(on_result)] {
            if (!answer.reached) {
                app_.log("facebook: " + shown + " not answered: " + answer.error);
                return;
            }
            // Error answers go to the game too: it reads them and keeps what it shows.
            if (on_result) on_result(answer.body);
        });
    });
}

void FacebookWeb::window_focus(bool focused) {
    if (!focused && dialog_open_ && !hidden_) {
        hidden_ = true;
        if (on_hide_) on_hide_(false);
    } else if (focused && hidden_) {
        hidden_ = false;
        dialog_open_ = false;
        if (on_hide_) on_hide_(true);
    }
}

void FacebookWeb::run_off_main(std::function<void(RequestCancel&)> work) {
    // libcurl (and the TLS library under it) is loaded and started with the first request,
    // rather than with every start of the game. A failure is told by each request's answer.
    std::string unused;
    curl_library(unused);
    // Finished workers are joined as new ones start, so their number stays small.
    std::erase_if(workers_, [](Worker& w) {
        if (!*w.done) return false;
        w.thread.join();
        return true;
    });
    auto done = std::make_shared<std::atomic<bool>>(false);
    auto cancel = std::make_shared<RequestCancel>();
    workers_.push_back({std::thread([work = std::move(work), done, cancel]() mutable {
                            work(*cancel);
                            work = nullptr;  // its copies of the address and token go before `done`
                            *done = true;
                        }),
                        done, cancel});
}

void FacebookWeb::end_requests() {
    for (Worker& w : workers_) w.cancel->cancel();
    for (Worker& w : workers_) w.thread.join();
    workers_.clear();
}

size_t FacebookWeb::requests_under_way() const {
    return static_cast<size_t>(std::count_if(workers_.begin(), workers_.end(), [](const Worker& w) { return !*w.done; }));
}

void FacebookWeb::post(std::function<void()> done) {
    std::lock_guard lock(mutex_);
    done_.push_back(std::move(done));
}

void FacebookWeb::poll() {
    std::vector<std::function<void()>> ready;
    {
        std::lock_guard lock(mutex_);
        ready.swap(done_);
    }
    for (auto& f : ready) f();
}

}  // namespace marbelo
