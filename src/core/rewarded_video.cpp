#include "core/rewarded_video.h"

#include "core/counters.h"
#include "core/keys.h"

namespace marbelo {

void show_rewarded_ad(World& world, std::function<void(ShowResult)> on_result) {
    VideoAdNetwork& network = world.video_ads();
    if (!network.is_ready(rewarded_placement)) return;
    ShowOptions options;
    options.result_callback = std::move(on_result);
    network.show(rewarded_placement, std::move(options));
}

void settle_rewarded_video(World& world, ShowResult result, int32_t reward, std::string_view finished_line) {
    switch (result) {
        case ShowResult::Failed: world.log(ad_failed_line); break;
        case ShowResult::Skipped: world.log(ad_skipped_line); break;
        case ShowResult::Finished: {
            PreferenceStore& store = world.store();
            store.set_int(keys::star_score, saturating_add(store.get_int(keys::star_score), reward));
            if (!finished_line.empty()) world.log(finished_line);
            break;
        }
    }
}

}  // namespace marbelo
