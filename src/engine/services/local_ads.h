#pragma once
// The game's own rewarded videos, for desktops: a short promo of the game that the front end
// draws over the screen, with a countdown and a close button. A video that runs out ends
// finished, one closed early skipped, one asked for while none is ready failed. After each show (and at
// start-up) the next video loads for the settings' load time; until then none is ready.
// Everything runs on the main thread: results reach their callbacks in advance(), never inside
// show().
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/ad_driver.h"
#include "engine/services/game_settings.h"

namespace marbelo {

class LocalAdNetwork final : public AdDriver {
public:
    explicit LocalAdNetwork(AdSettings settings);

    bool is_ready(std::string_view placement) override;
    void show(std::string_view placement, ShowOptions options) override;
    void advance(float real_dt) override;
    void set_ready(bool ready) override;
    void set_next_result(ShowResult result) override { next_result_ = result; }
    const std::vector<std::string>& placements_shown() const override { return shown_; }
    std::optional<AdPlayback> playback() const override;
    void close() override;

    const AdSettings& settings() const { return settings_; }

private:
    using Callback = std::function<void(ShowResult)>;
    struct Ended {
        Callback callback;
        ShowResult result;
    };

    /// Ends the video being played; its callback runs at the next advance().
    void end_playing(ShowResult result);
    void start_loading() { load_left_ = settings_.load_seconds; }

    AdSettings settings_;
    float load_left_ = 0.0f;  // 0: a video is loaded
    bool held_unready_ = false;
    std::optional<ShowResult> next_result_;
    struct Playing {
        Callback callback;
        AdPlayback clock;
    };
    std::optional<Playing> playing_;
    std::vector<Ended> ended_;
    std::vector<std::string> shown_;
};

}  // namespace marbelo
