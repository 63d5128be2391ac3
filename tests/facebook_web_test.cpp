// Facebook on desktops against fakes on this machine only (127.0.0.1, started and stopped by each
// test, every wait bounded): the dialog addresses with their exact parameters (captured, never
// launched), the log-in's loopback answer with a good and a forged state, the code exchange with
// its PKCE verifier, the friends query, the hide callback, and the token kept out of every log
// line and file.
#include <gtest/gtest.h>
#include <httplib.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <spawn.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "facebook/curl_library.h"
#include "facebook/facebook_urls.h"
#include "facebook/facebook_web.h"
#include "facebook/loopback_server.h"
#include "facebook/oauth_secrets.h"
#include "harness.h"
#include "services/facebook_script.h"

namespace marbelo {

namespace {

namespace fs = std::filesystem;

const std::string token = "EAAtest-token-7f3a9c";

/// Links are written down, not opened; log lines go to memory and to a log file in the
/// player's folder, as the game's own log does.
class CapturingApp final : public AppServices {
public:
    explicit CapturingApp(fs::path dir) : dir_(std::move(dir)), file_(dir_ / "marbelo.log") {}
    void open_url(std::string_view url) override { urls.emplace_back(url); }
    void quit() override {}
    void keep_screen_awake() override {}
    void capture_screen(std::string_view) override {}
    LocalTime local_time() const override { return {}; }
    void log(std::string_view line) override {
        lines.emplace_back(line);
        file_ << line << '\n' << std::flush;
    }
    std::vector<std::string> urls;
    std::vector<std::string> lines;

private:
    fs::path dir_;
    std::ofstream file_;
};

/// A port nobody listens on now (the system picks it).
int free_port() {
    int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    if (::bind(sock, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
        ::getsockname(sock, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    ::close(sock);
    return port;
}

/// Other programs on this machine at the listener's port: each opens its connections (without
/// waiting for them) and then, until it is destroyed, sends what its kind sends.
class Crowd {
public:
    enum class Kind { Idle, Trickle, Flood };

    Crowd(int port, int clients, Kind kind) : kind_(kind) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port));
        for (int i = 0; i < clients; ++i) {
            int sock = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address);
            sockets_.push_back(sock);
        }
        if (kind_ != Kind::Idle) thread_ = std::thread([this] { talk(); });
    }
    ~Crowd() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        for (int sock : sockets_) ::close(sock);
    }
    /// How many of the connections the listener has answered or closed.
    int finished() const {
        int n = 0;
        for (int sock : sockets_) {
            char byte;
            ssize_t got = ::recv(sock, &byte, 1, MSG_DONTWAIT | MSG_PEEK);
            if (got >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) ++n;
        }
        return n;
    }

private:
    void talk() {
        std::string start = "GET /facebook/login?code=x&state=forged HTTP/1.1\r\nHost: 127.0.0.1\r\n";
        std::string filler(4096, 'a');
        for (int sock : sockets_) ::send(sock, start.data(), start.size(), MSG_NOSIGNAL);
        // A header line every 300 ms (well within any wait for one read) or headers without end.
        for (int round = 0; !stop_; ++round) {
            for (int sock : sockets_) {
                std::string line = kind_ == Kind::Trickle ? "X-Slow-" + std::to_string(round) + ": 1\r\n"
                                                          : "X-Long: " + filler + "\r\n";
                ::send(sock, line.data(), line.size(), MSG_NOSIGNAL);
            }
            for (int i = 0; i < (kind_ == Kind::Trickle ? 30 : 1) && !stop_; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    Kind kind_;
    std::vector<int> sockets_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
};

/// Facebook's Graph API as the game meets it: the code exchange checks the PKCE verifier against
/// the challenge of the dialog, the friends list wants the bearer token.
struct FakeGraph {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::string challenge;  // from the dialog the game opened
    std::string friends = R"({"data": [{"name": "A"}, {"name": "B"}]})";
    std::string seen_authorization;
    std::atomic<bool> hold_friends{false};  // the friends answer waits (at most 30 s) while set

    FakeGraph() {
        server.Get("/v19.0/oauth/access_token", [this](const httplib::Request& req, httplib::Response& res) {
            bool ok = req.get_param_value("client_id") == "4242" && req.get_param_value("code") == "good-code" &&
                      !req.has_param("client_secret") && pkce_challenge(req.get_param_value("code_verifier")) == challenge;
            if (ok) res.set_content(R"({"access_token": ")" + token + R"(", "token_type": "bearer"})", "application/json");
            else res.status = 400, res.set_content(R"({"error": {"message": "bad code", "code": 100}})", "application/json");
        });
        server.Get("/v19.0/me/friends", [this](const httplib::Request& req, httplib::Response& res) {
            for (int i = 0; i < 3000 && hold_friends; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            seen_authorization = req.get_header_value("Authorization");
            if (seen_authorization == "Bearer " + token) res.set_content(friends, "application/json");
            else res.status = 400, res.set_content(R"({"error": {"message": "no token", "code": 190}})", "application/json");
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
    }
    ~FakeGraph() {
        // A stop that comes before the server runs is lost: wait (boundedly) until it runs.
        for (int i = 0; i < 400 && port > 0 && !server.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        server.stop();
        thread.join();
    }
};

struct FacebookDesktop : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("marbelo-facebook-" + std::to_string(::getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::unique_ptr<CapturingApp> app;
    FakeGraph graph;
    FacebookSettings settings;
    std::unique_ptr<FacebookWeb> facebook;
    std::vector<bool> hides;

    void SetUp() override {
        fs::create_directories(dir);
        app = std::make_unique<CapturingApp>(dir);
        settings.app_id = "4242";
        settings.dialog_base = "https://dialog.test";
        settings.graph_base = "http://127.0.0.1:" + std::to_string(graph.port);
        settings.graph_version = "v19.0";
        settings.redirect = "http://127.0.0.1:" + std::to_string(free_port()) + "/facebook/login";
        settings.login_timeout_seconds = 20;
        settings.request_timeout_seconds = 5;
        start();
    }
    void TearDown() override {
        facebook.reset();
        app.reset();
        fs::remove_all(dir);
    }
    void start() {
        facebook = std::make_unique<FacebookWeb>(settings, *app);
        bool done = false;
        facebook->init([&] { done = true; }, [this](bool shown) { hides.push_back(shown); });
        pump([&] { return done; });
    }
    /// Polls as the game's frames do until `ready`, for at most ten seconds.
    template <class Ready>
    bool pump(Ready ready) {
        for (int i = 0; i < 2000 && !ready(); ++i) {
            facebook->poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        facebook->poll();
        return ready();
    }
    /// The browser brings the dialog's answer to the game's listener.
    httplib::Result answer(const std::string& query) {
        auto redirect = loopback_redirect(settings.redirect);
        httplib::Client browser("127.0.0.1", redirect->port);
        browser.set_connection_timeout(2, 0);
        browser.set_read_timeout(2, 0);
        return browser.Get((redirect->path + query).c_str());
    }
    std::map<std::string, std::string> log_in() {
        facebook->log_in_with_read_permissions({"public_profile", "email", "user_friends"});
        EXPECT_FALSE(app->urls.empty());
        auto q = query_parameters(app->urls.empty() ? "" : app->urls.back());
        graph.challenge = q["code_challenge"];
        return q;
    }
    bool logged_in_with(const std::string& state) {
        auto res = answer("?code=good-code&state=" + url_encode(state));
        EXPECT_TRUE(res && res->status == 200);
        return pump([&] { return facebook->logged_in(); });
    }
};

TEST_F(FacebookDesktop, TheLogInOpensTheOAuthDialogWithItsExactParametersAndAFreshState) {
    auto first = log_in();
    const std::string& url = app->urls.back();
    EXPECT_EQ(url.rfind("https://dialog.test/v19.0/dialog/oauth?", 0), 0u) << url;
    EXPECT_EQ(first["client_id"], "4242");
    EXPECT_EQ(first["redirect_uri"], settings.redirect);
    EXPECT_EQ(first["scope"], "public_profile,email,user_friends");
    EXPECT_EQ(first["response_type"], "code");
    EXPECT_EQ(first["code_challenge_method"], "S256");
    EXPECT_EQ(first["code_challenge"].size(), 43u);
    EXPECT_GE(first["state"].size(), 32u);
    EXPECT_EQ(first.size(), 7u) << "an unexpected parameter (a secret?) in " << url;
    auto second = log_in();
    EXPECT_NE(first["state"], second["state"]);
    EXPECT_NE(first["code_challenge"], second["code_challenge"]);
}

// Another program on this machine cannot hold the log-in up: clients that send a header line
// now and then, hundreds that connect and say nothing, or one whose headers never end, and the
// browser's answer with the right state is still taken at once, its page shown.
TEST_F(FacebookDesktop, NoCrowdAtTheListenersPortDelaysTheAnswerWithTheRightState) {
    const std::pair<Crowd::Kind, int> crowds[] = {
        {Crowd::Kind::Trickle, 40}, {Crowd::Kind::Idle, 300}, {Crowd::Kind::Flood, 4}};
    for (const auto& [kind, clients] : crowds) {
        facebook->log_out();
        auto q = log_in();
        Crowd crowd(loopback_redirect(settings.redirect)->port, clients, kind);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));  // the crowd is in
        auto before = std::chrono::steady_clock::now();
        auto res = answer("?code=good-code&state=" + url_encode(q["state"]));
        auto waited = std::chrono::steady_clock::now() - before;
        ASSERT_TRUE(res) << clients << " clients: " << httplib::to_string(res.error());
        EXPECT_EQ(res->status, 200);
        EXPECT_LT(waited, std::chrono::milliseconds(1500)) << clients << " clients";
        EXPECT_TRUE(pump([&] { return facebook->logged_in(); })) << clients << " clients";
    }
}

TEST_F(FacebookDesktop, AForgedOrMissingStateIsRefusedAndTheRightOneLogsIn) {
    auto q = log_in();
    for (const char* forged : {"?code=good-code&state=forged", "?code=good-code", "?code=good-code&state="}) {
        auto res = answer(forged);
        ASSERT_TRUE(res) << forged << " " << httplib::to_string(res.error());
        EXPECT_EQ(res->status, 403) << forged;
    }
    auto wrong_path = httplib::Client("127.0.0.1", loopback_redirect(settings.redirect)->port).Get("/other?state=x");
    ASSERT_TRUE(wrong_path);
    EXPECT_EQ(wrong_path->status, 404);
    auto refused = [&] {
        return std::count(app->lines.begin(), app->lines.end(), "facebook: refused a log-in answer without this log-in's state");
    };
    EXPECT_TRUE(pump([&] { return refused() == 3; }));
    EXPECT_FALSE(facebook->logged_in());

    ASSERT_TRUE(logged_in_with(q["state"]));
    EXPECT_FALSE(answer("?code=good-code&state=" + url_encode(q["state"]))) << "the listener stayed open";
}

TEST_F(FacebookDesktop, TheFriendsQueryCarriesTheTokenAndBringsTheRawAnswerToTheMainThread) {
    auto q = log_in();
    ASSERT_TRUE(logged_in_with(q["state"]));
    std::optional<std::string> raw;
    std::thread::id main = std::this_thread::get_id(), delivered_on;
    facebook->graph_query("/me/friends", GraphMethod::Get, [&](const std::string& text) {
        raw = text;
        delivered_on = std::this_thread::get_id();
    });
    ASSERT_TRUE(pump([&] { return raw.has_value(); }));
    EXPECT_EQ(*raw, graph.friends);
    EXPECT_EQ(delivered_on, main);
    EXPECT_EQ(graph.seen_authorization, "Bearer " + token);

    graph.friends = R"({"error": {"message": "(#4) limit", "code": 4}})";  // an error answer reaches the game too
    raw.reset();
    facebook->graph_query("/me/friends", GraphMethod::Get, [&](const std::string& text) { raw = text; });
    ASSERT_TRUE(pump([&] { return raw.has_value(); }));
    EXPECT_EQ(*raw, graph.friends);
}

TEST_F(FacebookDesktop, TheTokenIsInNoLogLineAndNoFile) {
    auto q = log_in();
    ASSERT_TRUE(logged_in_with(q["state"]));
    bool answered = false;
    facebook->graph_query("/me/friends", GraphMethod::Get, [&](const std::string&) { answered = true; });
    ASSERT_TRUE(pump([&] { return answered; }));
    facebook->log_out();
    for (const std::string& line : app->lines) EXPECT_EQ(line.find(token), std::string::npos) << line;
    for (const std::string& url : app->urls) EXPECT_EQ(url.find(token), std::string::npos) << url;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        ++files;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        EXPECT_EQ(all.str().find(token), std::string::npos) << entry.path();
    }
    EXPECT_GE(files, 1) << "the log file was not written";
}

TEST_F(FacebookDesktop, ACancelledLogInOrABadCodeLeavesThePlayerLoggedOut) {
    auto q = log_in();
    auto res = answer("?error=access_denied&error_reason=user_denied&state=" + url_encode(q["state"]));
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_TRUE(pump([&] { return !app->lines.empty() && app->lines.back() == "facebook: the log-in was cancelled"; }));

    q = log_in();
    res = answer("?code=stolen-code&state=" + url_encode(q["state"]));
    EXPECT_TRUE(pump([&] { return !app->lines.empty() && app->lines.back() == "facebook: log-in refused (HTTP 400)"; }));
    EXPECT_FALSE(facebook->logged_in());
}

TEST_F(FacebookDesktop, WithoutALogInOrANetworkTheQueryFailsQuietlyToTheLog) {
    bool called = false;
    facebook->graph_query("/me/friends", GraphMethod::Get, [&](const std::string&) { called = true; });
    EXPECT_EQ(app->lines.back(), "facebook: not logged in; /me/friends not asked");

    auto q = log_in();
    ASSERT_TRUE(logged_in_with(q["state"]));
    graph.server.stop();  // the network is gone
    facebook->graph_query("/me/friends", GraphMethod::Get, [&](const std::string&) { called = true; });
    EXPECT_TRUE(pump([&] { return app->lines.back().rfind("facebook: /me/friends not answered: ", 0) == 0; }))
        << app->lines.back();
    EXPECT_FALSE(called);
}

TEST_F(FacebookDesktop, ClosingTheGameDoesNotWaitForARequestUnderWay) {
    settings.request_timeout_seconds = 120;
    facebook.reset();
    start();
    auto q = log_in();
    ASSERT_TRUE(logged_in_with(q["state"]));
    graph.hold_friends = true;
    facebook->graph_query("/me/friends", GraphMethod::Get, [](const std::string&) {});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the request is under way
    auto before = std::chrono::steady_clock::now();
    facebook.reset();
    auto waited = std::chrono::steady_clock::now() - before;
    graph.hold_friends = false;
    // Far below the request's two minutes, with room for a loaded machine.
    EXPECT_LT(waited, std::chrono::seconds(30));
}

TEST_F(FacebookDesktop, ShareRequestAndInviteOpenTheirAddressesWithTheirExactParameters) {
    facebook->share_link("https://marbelo.test/?a=1&b=2", "Check it out!", "Available on App & Play Store",
                         "https://marbelo.test/p.png");
    facebook->app_request("Hey! Come and play this awesome game!", "", "Marbelo");
    facebook->app_invite("https://store.test/marbelo");
    ASSERT_EQ(app->urls.size(), 3u);
    EXPECT_EQ(app->urls[0], "https://dialog.test/v19.0/dialog/share?app_id=4242&display=page&href=https%3A%2F%2Fmarbelo.test%2F%3Fa%3D1%26b%3D2");
    EXPECT_EQ(app->urls[1], "https://dialog.test/v19.0/dialog/apprequests?app_id=4242&display=page"
                            "&message=Hey%21%20Come%20and%20play%20this%20awesome%20game%21&title=Marbelo&data=");
    EXPECT_EQ(app->urls[2], "https://store.test/marbelo");
}

TEST_F(FacebookDesktop, TheGameIsHiddenWhileADialogHasTheFocusAndShownWhenItComesBack) {
    facebook->window_focus(false);  // the player switched away on their own: not the network's doing
    facebook->window_focus(true);
    EXPECT_TRUE(hides.empty());
    facebook->app_request("m", "", "t");
    facebook->window_focus(false);
    facebook->window_focus(true);
    EXPECT_EQ(hides, (std::vector<bool>{false, true}));
}

TEST_F(FacebookDesktop, WithoutAnApplicationIdNothingOpensAndEachButtonSaysWhy) {
    settings.app_id = "";
    facebook.reset();
    start();
    EXPECT_FALSE(facebook->is_initialized());
    EXPECT_EQ(app->lines.at(0), "facebook: the settings name no application id");
    facebook->log_in_with_read_permissions({"public_profile"});
    facebook->share_link("https://x.test/", "", "", "");
    EXPECT_TRUE(app->urls.empty());
    EXPECT_EQ(app->lines.back(), "facebook: not set up; share not done");
}

TEST_F(FacebookDesktop, TheFriendsButtonFillsItsLabelFromTheNetworkAtTheStartOfAFrame) {
    Harness h;
    h.game->use_services({h.scripted.ads, *facebook, [this](float) { facebook->poll(); }});
    h.load(R"({"objects": [
        {"name": "Social", "components": [{"class": "Facebook_Script", "fields": {"FriendsText": "Friends"}}]},
        {"name": "Friends", "text": {"text": "before"}}]})");
    h.frames(1);
    auto q = log_in();
    ASSERT_TRUE(logged_in_with(q["state"]));
    graph.friends = R"({"data": [{"name": "Ay\u015fe"}, {"name": "B\u0007ob"}]})";
    h.get<Facebook_Script>("Social").GetFriendsPlayingThisGame();
    for (int i = 0; i < 2000 && h.obj("Friends").text->text == "before"; ++i) {
        h.frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(h.obj("Friends").text->text, "AyşeBob");
}

// Settings made in code meet the same rule as the settings file: the token's way is judged by the
// address's host, not by how its text begins, so a user name in front of another host is refused
// and nothing is set up to carry the code, the verifier or the token there.
TEST_F(FacebookDesktop, ABaseAddressWithAUserNameOrPlainHttpElsewhereIsRefused) {
    const std::pair<std::string, std::string> cases[] = {
        {"graph_base", "http://127.0.0.1:1@[::1]:" + std::to_string(graph.port)},
        {"graph_base", "http://127.0.0.1:1@evil.example"},
        {"graph_base", "https://user@graph.facebook.com"},
        {"graph_base", "http://graph.facebook.com"},
        {"dialog_base", "http://127.0.0.1:1@evil.example"},
        {"dialog_base", "http://www.facebook.com"},
    };
    const FacebookSettings good = settings;
    for (const auto& [member, address] : cases) {
        settings = good;
        (member == "graph_base" ? settings.graph_base : settings.dialog_base) = address;
        facebook.reset();
        app->lines.clear();
        start();
        EXPECT_FALSE(facebook->is_initialized()) << address;
        ASSERT_FALSE(app->lines.empty()) << address;
        EXPECT_EQ(app->lines[0], member == "graph_base" ? "facebook: the Graph address must be https://"
                                                          : "facebook: the dialog address must be https://");
        facebook->log_in_with_read_permissions({"public_profile"});
        EXPECT_TRUE(app->urls.empty()) << address;
    }
    settings = good;
    settings.graph_base = "HTTPS://Graph.Facebook.com";  // the scheme in any letter case
    facebook.reset();
    start();
    EXPECT_TRUE(facebook->is_initialized());
}

// The listener's own limits, small here: a connection's whole request must come within its time
// (a client that keeps sending a line now and then is closed all the same), a new connection
// beyond the cap closes the oldest, and headers without end are cut off. The right answer still
// comes through afterwards.
TEST(LoginListenerLimits, SlowManyOrEndlessClientsAreClosedInTime) {
    struct Case {
        const char* what;
        Crowd::Kind kind;
        int clients;
        int finished;  // at least this many answered or closed ...
        double within_seconds;  // ... this soon
    };
    const Case cases[] = {
        {"trickling clients, closed when their time is up", Crowd::Kind::Trickle, 3, 3, 4.0},
        {"silent clients beyond the cap, closed to make room", Crowd::Kind::Idle, 40, 32, 1.0},
        {"headers without end, cut off", Crowd::Kind::Flood, 2, 2, 1.0},
    };
    const LoopbackLimits limits{1.5, 8, 2048};
    LoginListener listener;
    LoopbackRedirect where{free_port(), "/facebook/login"};
    std::atomic<int> codes{0};
    std::string error;
    ASSERT_TRUE(listener.start(where, "right-state", 30,
                               [&](LoginAnswer a) { codes += a.kind == LoginAnswer::Kind::Code; }, error, limits))
        << error;
    for (const Case& c : cases) {
        Crowd crowd(where.port, c.clients, c.kind);
        auto start = std::chrono::steady_clock::now();
        while (crowd.finished() < c.finished &&
               std::chrono::steady_clock::now() - start < std::chrono::duration<double>(c.within_seconds))
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_GE(crowd.finished(), c.finished) << c.what;
    }
    httplib::Client browser("127.0.0.1", where.port);
    browser.set_read_timeout(2, 0);
    auto res = browser.Get("/facebook/login?code=c&state=right-state");
    ASSERT_TRUE(res) << httplib::to_string(res.error());
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->get_header_value("Connection"), "close");
    EXPECT_EQ(codes, 1);
}

/// Whether the text whose bytes are `masked` (each XOR 0x5A, so that the search itself holds no
/// plain copy) lies anywhere in this process's writable memory: its heaps, arenas and stacks,
/// what a core dump would show. Mappings of files and the sanitizers' shadow are passed over.
bool in_memory(const std::string& masked) {
    std::ifstream maps("/proc/self/maps");
    int mem = ::open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
    if (mem < 0) return false;
    std::vector<char> chunk(1 << 20);
    bool found = false;
    std::string line;
    while (!found && std::getline(maps, line)) {
        unsigned long low = 0, high = 0;
        char perms[5] = "";
        int path_at = 0;
        if (std::sscanf(line.c_str(), "%lx-%lx %4s %*s %*s %*s %n", &low, &high, perms, &path_at) < 3) continue;
        std::string path = path_at > 0 ? line.substr(static_cast<size_t>(path_at)) : "";
        if (perms[0] != 'r' || perms[1] != 'w' || high - low > (1ul << 30)) continue;
        if (!path.empty() && path != "[heap]" && path.rfind("[stack", 0) != 0 && path.rfind("[anon", 0) != 0) continue;
        for (unsigned long at = low; at < high && !found; at += chunk.size() - masked.size()) {
            ssize_t got = ::pread(mem, chunk.data(), std::min<unsigned long>(chunk.size(), high - at), static_cast<off_t>(at));
            if (got <= 0) break;
            for (ssize_t i = 0; i + static_cast<ssize_t>(masked.size()) <= got && !found; ++i) {
                size_t j = 0;
                while (j < masked.size() && chunk[static_cast<size_t>(i) + j] == static_cast<char>(masked[j] ^ 0x5A)) ++j;
                found = j == masked.size();
            }
        }
    }
    ::close(mem);
    // What was read may hold the token: the search leaves no copy of its own behind.
    explicit_bzero(chunk.data(), chunk.size());
    return found;
}

/// The game's side of the log-in in a process of its own (this program again, started by the
/// test below), against the fake Graph API of the test at `graph_port`: logs in, starts a friends
/// query that the fake holds, logs out, and tells by its exit status what its memory holds: 0 no
/// copy of the token; 3 a copy after log-out; 2 the log-in failed; 4 a request outlived the
/// log-out; 5 no copy even while logged in (the search would prove nothing).
int log_in_and_out(int graph_port, const std::string& masked) {
    CapturingApp app("/nonexistent-marbelo-dir");
    FacebookSettings s;
    s.app_id = "4242";
    s.dialog_base = "https://dialog.test";
    s.graph_base = "http://127.0.0.1:" + std::to_string(graph_port);
    s.graph_version = "v19.0";
    s.redirect = "http://127.0.0.1:" + std::to_string(free_port()) + "/facebook/login";
    s.request_timeout_seconds = 20;
    FacebookWeb facebook(s, app);
    auto pump = [&](auto ready) {
        for (int i = 0; i < 2000 && !ready(); ++i) {
            facebook.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return ready();
    };
    bool initialised = false;
    facebook.init([&] { initialised = true; }, [](bool) {});
    if (!pump([&] { return initialised; })) return 2;
    facebook.log_in_with_read_permissions({"public_profile", "email", "user_friends"});
    if (app.urls.empty()) return 2;
    std::string state = query_parameters(app.urls.back())["state"];
    {
        httplib::Client browser("127.0.0.1", loopback_redirect(s.redirect)->port);
        browser.set_read_timeout(2, 0);
        if (!browser.Get(("/facebook/login?code=good-code&state=" + url_encode(state)).c_str())) return 2;
    }
    if (!pump([&] { return facebook.logged_in(); })) return 2;
    facebook.graph_query("/me/friends", GraphMethod::Get, [](const std::string&) {});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // sent, and held by the fake
    if (!in_memory(masked)) return 5;
    facebook.log_out();
    if (facebook.requests_under_way() != 0) return 4;
    return in_memory(masked) ? 3 : 0;
}

/// The token's bytes each XOR 0x5A, as hex, and back.
std::string masked_hex(const std::string& text) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (char c : text) {
        auto b = static_cast<unsigned char>(c ^ 0x5A);
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

std::string from_hex(const char* hex) {
    std::string out;
    for (size_t i = 0; hex[i] && hex[i + 1]; i += 2) out += static_cast<char>(std::stoi(std::string(hex + i, 2), nullptr, 16));
    return out;
}

// Not a test of its own: the process that NoCopyOfTheTokenOutlivesTheLogOut starts, in which
// the game's side runs with nothing else (no fake, no other test) holding the token.
TEST(TokenMemory, DISABLED_TheGamesSideInAProcessOfItsOwn) {
    const char* port = std::getenv("MARBELO_TOKEN_TEST_PORT");
    const char* masked = std::getenv("MARBELO_TOKEN_TEST_MASKED");
    if (!port || !masked) GTEST_SKIP();
    std::fflush(nullptr);
    ::_exit(log_in_and_out(std::atoi(port), from_hex(masked)));
}

// After log-out no copy of the token is left in the game's memory: not in a request still
// under way, not in the HTTP library's freed buffers (its header list, the request it wrote, what
// it received), not on a request thread's stack, not in the reader of the log-in's answer. The
// memory of a process running the game's side only is searched, as a core dump would show it.
TEST(TokenMemory, NoCopyOfTheTokenOutlivesTheLogOut) {
    const std::string issued = "EAAsecret" + random_base64url(24).value_or("fallback-token-0123456789");
    httplib::Server fake;
    std::atomic<bool> bearer_seen{false}, child_done{false};
    fake.Get("/v19.0/oauth/access_token", [&](const httplib::Request& req, httplib::Response& res) {
        if (req.get_param_value("code") == "good-code")
            res.set_content(R"({"access_token": ")" + issued + R"(", "token_type": "bearer"})", "application/json");
        else res.status = 400;
    });
    fake.Get("/v19.0/me/friends", [&](const httplib::Request& req, httplib::Response& res) {
        bearer_seen = req.get_header_value("Authorization") == "Bearer " + issued;
        // Under way when the player logs out: held until the child has ended (at most 30 s).
        for (int i = 0; i < 3000 && !child_done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        res.set_content(R"({"data": []})", "application/json");
    });
    int port = fake.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { fake.listen_after_bind(); });
    std::string port_env = "MARBELO_TOKEN_TEST_PORT=" + std::to_string(port);
    std::string masked_env = "MARBELO_TOKEN_TEST_MASKED=" + masked_hex(issued);
    std::string self = fs::read_symlink("/proc/self/exe").string();
    const char* argv[] = {self.c_str(), "--gtest_filter=TokenMemory.DISABLED_TheGamesSideInAProcessOfItsOwn",
                          "--gtest_also_run_disabled_tests", nullptr};
    std::vector<const char*> env = {port_env.c_str(), masked_env.c_str()};
    for (char** e = environ; *e; ++e)
        if (std::string_view(*e).rfind("MARBELO_TOKEN_TEST_", 0) != 0) env.push_back(*e);
    env.push_back(nullptr);
    pid_t child = 0;
    ASSERT_EQ(::posix_spawn(&child, self.c_str(), nullptr, nullptr, const_cast<char**>(argv),
                            const_cast<char**>(env.data())), 0);
    int status = 0;
    for (int i = 0; i < 1200 && ::waitpid(child, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (::waitpid(child, &status, WNOHANG) == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        ADD_FAILURE() << "the child did not finish within 60 s";
    }
    child_done = true;
    for (int i = 0; i < 400 && !fake.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    fake.stop();
    serving.join();
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_TRUE(bearer_seen);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "3: a copy of the token after log-out; 4: a request outlived it; "
                                         "2: no log-in; 5: no copy found while logged in";
}

struct RedirectCase {
    const char* address;
    int port;  // 0: refused
    const char* path;
};

TEST(FacebookRedirect, OnlyALoopbackHttpAddressWithAPortAndAPathIsTaken) {
    const RedirectCase cases[] = {
        {"http://127.0.0.1:47815/facebook/login", 47815, "/facebook/login"},
        {"http://127.0.0.1:1/", 1, "/"},
        {"http://localhost:47815/x", 0, ""},
        {"https://127.0.0.1:47815/x", 0, ""},
        {"http://127.0.0.1.evil.test:80/x", 0, ""},
        {"http://127.0.0.1:0/x", 0, ""},
        {"http://127.0.0.1:70000/x", 0, ""},
        {"http://127.0.0.1:47815", 0, ""},
        {"http://127.0.0.1:47815/x?next=1", 0, ""},
        {"http://0.0.0.0:47815/x", 0, ""},
        {"HTTP://127.0.0.1:47815/x", 47815, "/x"},
        {"http://127.0.0.1:1@evil.test:47815/x", 0, ""},
        {"http://127.0.0.1:47815@evil.test/x", 0, ""},
        {"http://127.0.0.1:47815/x(", 0, ""},
        {"http://127.0.0.1:47815/x#y", 0, ""},
        {"", 0, ""},
    };
    for (const RedirectCase& c : cases) {
        auto r = loopback_redirect(c.address);
        EXPECT_EQ(r ? r->port : 0, c.port) << c.address;
        if (r) {
            EXPECT_EQ(r->path, c.path) << c.address;
        }
    }
}

TEST(FacebookUrls, QueryParametersAreDecodedAndEncodingRoundTrips) {
    std::string odd = "a b&c=d/é%";
    auto q = query_parameters("/p?x=" + url_encode(odd) + "&y=1+2&y=second&z&%zz=3");
    EXPECT_EQ(q["x"], odd);
    EXPECT_EQ(q["y"], "1 2");
    EXPECT_EQ(q["z"], "");
    EXPECT_EQ(q["%zz"], "3");
    EXPECT_TRUE(query_parameters("/no-query").empty());
}

// libcurl is opened when the first request needs it: a library that is missing, or that is not
// libcurl, is refused with its reason instead of a call through a null function.
TEST(CurlLibrary, AMissingLibraryOrOneWithoutCurlsFunctionsIsRefusedWithItsReason) {
    const std::pair<const char*, const char*> cases[] = {
        {"libmarbelo-no-such-curl.so.4", "cannot load libmarbelo-no-such-curl.so.4"},
        {"libz.so.1", "libcurl lacks curl_global_init"},
    };
    for (const auto& [soname, reason] : cases) {
        std::string error;
        EXPECT_EQ(open_curl_library(soname, error), nullptr) << soname;
        EXPECT_NE(error.find(reason), std::string::npos) << error;
    }
    std::string error;
    const CurlLibrary* system_curl = curl_library(error);
    ASSERT_NE(system_curl, nullptr) << error;
    EXPECT_EQ(curl_library(error), system_curl);  // opened once
}

// The listener's server comes from our module, opened on the first log-in: a module that is
// missing, or a library that is not it, is refused with its reason; the real one serves.
TEST(LoopbackModule, AMissingModuleOrAnotherLibraryIsRefusedWithItsReason) {
    const std::pair<const char*, const char*> cases[] = {
        {"/nonexistent/marbelo-loopback.so", "cannot load /nonexistent/marbelo-loopback.so"},
        {"libz.so.1", "lacks the loopback server's entry point"},
    };
    for (const auto& [path, reason] : cases) {
        std::string error;
        EXPECT_EQ(open_loopback_module(path, error), nullptr) << path;
        EXPECT_NE(error.find(reason), std::string::npos) << error;
    }
    std::string error;
    EXPECT_NE(make_loopback_server(error), nullptr) << error;
}

TEST(OAuthSecrets, TheChallengeIsSha256InBase64UrlAndSecretsCompareByEveryByte) {
    EXPECT_EQ(pkce_challenge("abc"), "ungWv48Bz-pBQUDeXa4iI7ADYaOWF3qctBD_YfIAFa0");
    EXPECT_TRUE(same_secret("state-1", "state-1"));
    EXPECT_FALSE(same_secret("state-1", "state-2"));
    EXPECT_FALSE(same_secret("state-1", "state-12"));
    EXPECT_FALSE(same_secret("", "x"));
    auto a = random_base64url(32), b = random_base64url(32);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->size(), 43u);  // 32 bytes, unpadded
    EXPECT_NE(*a, *b);
}

}  // namespace

}  // namespace marbelo
