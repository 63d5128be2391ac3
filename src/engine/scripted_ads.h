#pragma once
// A video-ad network that plays nothing: tests and the console say whether a video is ready
// and how the next one ends. A shown video ends at the next frame, as a real one ends later.
#include <string>
#include <vector>

#include "core/video_ads.h"

namespace marbelo {

class ScriptedAdNetwork final : public VideoAdNetwork {
public:
    bool ready = true;
    /// How the next shown video ends; back to finished after each show.
    ShowResult next_result = ShowResult::Finished;
    /// The placement of every video shown, in order.
    std::vector<std::string> shown;

    bool is_ready(std::string_view placement) override;
    void show(std::string_view placement, ShowOptions options) override;
    /// Ends the videos shown so far: their callbacks run now, each once.
    void deliver();

private:
    struct Pending {
        std::function<void(ShowResult)> callback;
        ShowResult result;
    };
    std::vector<Pending> pending_;
};

}  // namespace marbelo
