#include "engine/services/local_ads.h"

#include <algorithm>
#include <cmath>

namespace marbelo {

int AdPlayback::seconds_left() const {
    float left = duration - elapsed;
    return left <= 0.0f ? 0 : static_cast<int>(std::ceil(left - 1e-4f));
}

LocalAdNetwork::LocalAdNetwork(AdSettings settings) : settings_(settings) { start_loading(); }

bool LocalAdNetwork::is_ready(std::string_view) {
    return settings_.enabled && !held_unready_ && load_left_ <= 0.0f && !playing_;
}

void LocalAdNetwork::show(std::string_view placement, ShowOptions options) {
    shown_.emplace_back(placement);
    if (!is_ready(placement)) {
        // Asked without asking whether one is ready: nothing to play.
        ended_.push_back({std::move(options.result_callback), ShowResult::Failed});
        return;
    }
    std::optional<ShowResult> forced = next_result_ ? next_result_ : settings_.forced_result;
    next_result_.reset();
    if (forced) {
        ended_.push_back({std::move(options.result_callback), *forced});
        start_loading();
        return;
    }
    playing_ = Playing{std::move(options.result_callback), AdPlayback{0.0f, settings_.video_seconds}};
}

void LocalAdNetwork::advance(float real_dt) {
    // Results of the last frame first: a video that ends now reports at the next frame.
    auto ended = std::move(ended_);
    ended_.clear();
    for (auto& e : ended)
        if (e.callback) e.callback(e.result);

    if (real_dt < 0.0f || !std::isfinite(real_dt)) real_dt = 0.0f;
    if (playing_) {
        playing_->clock.elapsed += real_dt;
        if (playing_->clock.elapsed >= playing_->clock.duration) end_playing(ShowResult::Finished);
    } else if (load_left_ > 0.0f) {
        load_left_ = std::max(0.0f, load_left_ - real_dt);
    }
}

void LocalAdNetwork::set_ready(bool ready) {
    held_unready_ = !ready;
    if (ready) load_left_ = 0.0f;
}

std::optional<AdPlayback> LocalAdNetwork::playback() const {
    if (!playing_) return std::nullopt;
    return playing_->clock;
}

void LocalAdNetwork::close() {
    if (playing_) end_playing(ShowResult::Skipped);
}

void LocalAdNetwork::end_playing(ShowResult result) {
    ended_.push_back({std::move(playing_->callback), result});
    playing_.reset();
    start_loading();
}

}  // namespace marbelo
