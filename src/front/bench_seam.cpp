/*
 * Relays a benchmark's recording switch and box reads to the front end's scene.
 */
#include "front/bench_seam.h"

#include "front/front_end.h"

namespace marbelo {

// `front` must already hold its scene here.
void FrontBenchSeam::record_drawn_boxes(FrontEnd& front, bool on) { front.scene_->record_drawn_ = on; }

const std::vector<SDL_FRect>& FrontBenchSeam::drawn_boxes(const FrontEnd& front) { return front.scene_->drawn_boxes(); }

}  // namespace marbelo
