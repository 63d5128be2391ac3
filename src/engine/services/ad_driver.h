#pragma once
// What the engine, the front end and the console need of an ad network beyond what components
// see: its clock, the knobs tests turn, and the video it is playing, for the front end to draw.
#include <optional>
#include <string>
#include <vector>

#include "core/video_ads.h"

namespace marbelo {

/// A video being played: the front end draws it over the game.
struct AdPlayback {
    float elapsed = 0.0f;   // seconds of real time since it started
    float duration = 0.0f;  // seconds it runs when nobody closes it
    /// The whole seconds the countdown shows: 5, 4, ... 1 over a five-second video.
    int seconds_left() const;
};

class AdDriver : public VideoAdNetwork {
public:
    /// At the start of every frame, with its real (unscaled) time: results of videos that have
    /// ended reach their callbacks here, on the main thread, and the network's clocks run.
    virtual void advance(float real_dt) = 0;
    /// Ready now (true), or never ready until set ready again (false).
    virtual void set_ready(bool ready) = 0;
    /// The next show ends so at the next frame, without playing anything.
    virtual void set_next_result(ShowResult result) = 0;
    /// The placement of every show asked for, in order (an unready network shows nothing).
    virtual const std::vector<std::string>& placements_shown() const = 0;
    /// The video being played, if any.
    virtual std::optional<AdPlayback> playback() const { return std::nullopt; }
    /// The player closes the video being played before its end.
    virtual void close() {}
};

}  // namespace marbelo
