/*
 * Keeps one line of text with a countdown and paints it across the top of the window; an empty
 * line is the hidden state, so advance and draw then do nothing.
 */
#include "front/notice_banner.h"

#include <algorithm>

#include "front/text.h"

namespace marbelo {

void NoticeBanner::show(std::string line, float seconds) {
    line_ = std::move(line);
    seconds_left_ = seconds;
}

void NoticeBanner::advance(float real_dt) {
    if (line_.empty()) return;
    seconds_left_ -= real_dt;
    if (seconds_left_ <= 0.0f) line_.clear();
}

void NoticeBanner::draw(SDL_Renderer* renderer, TextCache& text, int width, int height) const {
    if (line_.empty()) return;
    const int pixel_size = std::max(14, height / 30);
    int text_w = 0, text_h = 0;
    SDL_Texture* texture = text.line(line_, pixel_size, text_w, text_h);
    // With no texture the band still shows at twice the pixel size: a 720-high target gives 24, so
    // 48 pixels.
    const int band_h = (texture ? text_h : pixel_size) + pixel_size;
    SDL_Rect band{0, 0, width, band_h};
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 24, 24, 32, 255);
    SDL_RenderFillRect(renderer, &band);
    if (!texture) return;
    // Wider than the screen, the line is squeezed to fit rather than cut.
    const int shown_w = std::min(text_w, width - pixel_size);
    SDL_Rect at{(width - shown_w) / 2, (band_h - text_h) / 2, shown_w, text_h};
    // The cached texture may carry another drawing's tint, so both modulations are set on each
    // draw.
    SDL_SetTextureColorMod(texture, 255, 236, 160);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_RenderCopy(renderer, texture, nullptr, &at);
}

}  // namespace marbelo
