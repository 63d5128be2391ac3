#pragma once
// The game's own rewarded video on screen: a full-screen layer over whatever the game draws, not
// part of any scene. A short animated promo of the game (a marble tilts along a plank, collects
// three stars and drops into the hole), a countdown of the seconds left, a progress bar and a
// close button that skips the video.
#include <SDL.h>

#include "engine/services/ad_driver.h"
#include "front/view.h"

namespace marbelo {

class Game;
class TextCache;

/// The close button's box on a `width` x `height` target (window pixels).
PixelRect ad_close_button(int width, int height);

/// Draws the promo at the point `playback` has reached, over the whole target. `turkish` picks
/// the language of its lines; `close_ring` draws the keys' focus ring round the close button.
void draw_ad_overlay(SDL_Renderer* renderer, TextCache& text, const AdPlayback& playback, int width, int height,
                     bool turkish, bool close_ring = false);

/// The overlay of the video `game`'s ad network plays, if it plays one, in the stored language.
/// False when none plays.
bool draw_ad_overlay_of(Game& game, SDL_Renderer* renderer, TextCache& text, int width, int height,
                        bool close_ring = false);

}  // namespace marbelo
