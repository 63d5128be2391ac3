#pragma once
// The game's settings file: the addresses and identifiers of the game on the web, in the stores
// and at Facebook, and how the game's own rewarded videos behave. One file ships with the game
// (assets/settings.json, the same for every player); a "settings.json" in the player's own
// folder may override any of its values. The code holds none of the addresses (docs/settings.md).
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_links.h"
#include "core/video_ads.h"

namespace marbelo {

/// The game's own rewarded videos (engine/services/local_ads.h).
struct AdSettings {
    bool enabled = true;                        // off: never ready
    std::optional<ShowResult> forced_result;    // every show ends so at once, nothing played
    float video_seconds = 5.0f;                 // how long the promo runs
    float load_seconds = 3.0f;                  // from the end of a show (or the start) to ready
};

/// Facebook through its public web endpoints (engine/social/).
struct FacebookSettings {
    std::string app_id;          // the application's id; empty: the Facebook buttons only log
    std::string dialog_base;     // where the log-in, share and requests dialogs live
    std::string graph_base;      // the Graph API
    std::string graph_version;   // "v19.0": in every dialog and Graph address
    std::string redirect;        // the log-in's answer: http://127.0.0.1:PORT/PATH, registered with the app
    float login_timeout_seconds = 180.0f;  // how long the listener waits for the browser's answer
    float request_timeout_seconds = 15.0f; // one Graph request, connection included
};

struct GameSettings {
    GameLinks links;
    AdSettings ads;
    FacebookSettings facebook;
};

/// Sets `settings` from one settings file's text: only the values the file names change, so a
/// player's file may name just one. A value of the wrong kind, or a text that is not a JSON
/// object, keeps what was there and gives one line to `report` ("FILE: links.web_site: ...").
void apply_settings_text(std::string_view text, const std::string& file_name, GameSettings& settings,
                         const std::function<void(const std::string&)>& report);

/// The shipped DATA_DIR/settings.json, then USER_DIR/settings.json when `user_dir` is not empty
/// and the file is there. A missing shipped file is reported when `shipped_required` (the game
/// itself; a test data folder may have none); a missing player's file never is.
GameSettings load_game_settings(const std::filesystem::path& data_dir, const std::filesystem::path& user_dir,
                                bool shipped_required, const std::function<void(const std::string&)>& report);

}  // namespace marbelo
