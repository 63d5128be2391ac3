#pragma once
// A video-ad network that plays nothing: tests and the console say whether a video is ready
// and how the next one ends. A shown video ends at the next frame, as a real one ends later.
#include <string>
#include <vector>

#include "engine/services/ad_driver.h"

namespace marbelo {

class ScriptedAdNetwork final : public AdDriver {
public:
    bool ready = true;
    /// How the next shown video ends; back to finished after each show.
    ShowResult next_result = ShowResult::Finished;
    /// The placement of every video shown, in order.
    std::vector<std::string> shown;

    bool is_ready(std::string_view placement) override;
    void show(std::string_view placement, ShowOptions options) override;
    /// Ends the videos shown so far: their callbacks run now, each once.
    void advance(float real_dt) override;
    void set_ready(bool is_ready) override { ready = is_ready; }
    void set_next_result(ShowResult result) override { next_result = result; }
    const std::vector<std::string>& placements_shown() const override { return shown; }

private:
    struct Pending {
        std::function<void(ShowResult)> callback;
        ShowResult result;
    };
    std::vector<Pending> pending_;
};

}  // namespace marbelo
