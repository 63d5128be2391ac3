#pragma once
// The video-ad network as the game sees it: a placement is ready or not, and a shown video
// reports how it ended, once, on the main thread.
#include <functional>
#include <string_view>

namespace marbelo {

/// How a shown video ended.
enum class ShowResult { Failed, Skipped, Finished };

/// What the game hands over with a show: only the callback that receives the result.
struct ShowOptions {
    std::function<void(ShowResult)> result_callback;
};

class VideoAdNetwork {
public:
    virtual ~VideoAdNetwork() = default;
    /// Whether a video of `placement` can be shown now.
    virtual bool is_ready(std::string_view placement) = 0;
    /// Plays a video of `placement` over the game; `options.result_callback` runs once when it
    /// has closed, never from inside this call.
    virtual void show(std::string_view placement, ShowOptions options) = 0;
};

}  // namespace marbelo
