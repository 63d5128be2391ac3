#pragma once
// A social network that opens nothing: every call is written down in `calls` (for tests and
// the console), initialisation succeeds at the next frame unless told otherwise, a graph query
// is answered at the next frame with `graph_answer`, and `hide_game`/`show_game` play the
// network's own screens covering and uncovering the game.
#include <string>
#include <vector>

#include "core/social_network.h"

namespace marbelo {

class ScriptedSocialNetwork final : public SocialNetwork {
public:
    bool init_succeeds = true;
    /// The raw text every graph query receives.
    std::string graph_answer = R"({"data":[]})";
    /// One line per call: "init", "activate_app", "log_in public_profile,email,user_friends", ...
    std::vector<std::string> calls;

    bool is_initialized() const override { return initialized_; }
    void init(InitCallback on_init_complete, HideCallback on_hide) override;
    void activate_app() override { calls.emplace_back("activate_app"); }
    void log_in_with_read_permissions(const std::vector<std::string>& permissions) override;
    void log_out() override { calls.emplace_back("log_out"); }
    void share_link(std::string_view link, std::string_view title, std::string_view description,
                    std::string_view picture) override;
    void app_request(std::string_view message, std::string_view data, std::string_view title) override;
    void app_invite(std::string_view app_link) override;
    void graph_query(std::string_view path, GraphMethod method, GraphCallback on_result) override;

    /// The network's screens hide (false) or give back (true) the game: the hide callback runs.
    void set_game_shown(bool shown);
    /// Ends the initialisation and answers the queries asked so far.
    void deliver();

private:
    bool initialized_ = false;
    InitCallback init_pending_;
    HideCallback on_hide_;
    std::vector<GraphCallback> queries_;
};

}  // namespace marbelo
