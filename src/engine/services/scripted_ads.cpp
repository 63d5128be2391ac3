#include "engine/services/scripted_ads.h"

namespace marbelo {

bool ScriptedAdNetwork::is_ready(std::string_view) { return ready; }

void ScriptedAdNetwork::show(std::string_view placement, ShowOptions options) {
    shown.emplace_back(placement);
    pending_.push_back({std::move(options.result_callback), next_result});
    next_result = ShowResult::Finished;
}

void ScriptedAdNetwork::advance(float) {
    if (pending_.empty()) return;  // asked every frame, mostly with no video shown
    auto ended = std::move(pending_);
    pending_.clear();
    for (auto& video : ended)
        if (video.callback) video.callback(video.result);
}

}  // namespace marbelo
