#pragma once
// The social network as the game sees it: initialisation, log-in and log-out, and the link
// share, game request, app invite and graph query that the game's buttons pass on. Only the
// init-complete, hide and graph callbacks come back, always on the main thread.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace marbelo {

enum class GraphMethod { Get };

class SocialNetwork {
public:
    using InitCallback = std::function<void()>;
    /// Runs with true when the network's own screens give the game back, false when they hide it.
    using HideCallback = std::function<void(bool game_shown)>;
    /// Receives the raw text of the answer.
    using GraphCallback = std::function<void(const std::string& raw_response)>;

    virtual ~SocialNetwork() = default;

    virtual bool is_initialized() const = 0;
    /// `on_init_complete` runs once when the initialisation has ended, well or not.
    virtual void init(InitCallback on_init_complete, HideCallback on_hide) = 0;
    virtual void activate_app() = 0;

    virtual void log_in_with_read_permissions(const std::vector<std::string>& permissions) = 0;
    virtual void log_out() = 0;
    virtual void share_link(std::string_view link, std::string_view title, std::string_view description,
                            std::string_view picture) = 0;
    virtual void app_request(std::string_view message, std::string_view data, std::string_view title) = 0;
    virtual void app_invite(std::string_view app_link) = 0;
    /// A query of `path` ("/me/friends") for the logged-in player.
    virtual void graph_query(std::string_view path, GraphMethod method, GraphCallback on_result) = 0;
};

}  // namespace marbelo
