#pragma once
// The front end's door for the benchmarks, which the game itself never opens: the window box of
// everything a frame drew, so that a benchmark can draw as much bare beside the game's frame.
// The game keeps no boxes until a benchmark asks for them.
#include <SDL.h>

#include <vector>

namespace marbelo {

class FrontEnd;

struct FrontBenchSeam {
    /// From the next frame on, the front end keeps the box of every sprite, fill and line of text it draws.
    static void record_drawn_boxes(FrontEnd& front, bool on);
    /// The boxes of the last frame drawn while recording, in drawing order.
    static const std::vector<SDL_FRect>& drawn_boxes(const FrontEnd& front);
};

}  // namespace marbelo
