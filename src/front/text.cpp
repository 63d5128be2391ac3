#include "front/text.h"

#include <algorithm>
#include <vector>

namespace marbelo {

namespace {
constexpr size_t max_cached_lines = 256;
}

TextCache::TextCache(SDL_Renderer* renderer, std::string font_path, Log log)
    : renderer_(renderer), font_path_(std::move(font_path)), log_(std::move(log)) {
    std::string error;
    const TextLibrary* ttf = text_library(error);
    if (!ttf) {
        log_("no text: " + error);
        font_ok_ = false;
        return;
    }
    std::lock_guard faces(font_faces());  // a worker may be opening fonts of its own
    if (ttf->init() != 0) {
        log_(std::string("cannot start SDL_ttf: ") + TTF_GetError());
        font_ok_ = false;
        return;
    }
    ttf_ = ttf;
}

TextCache::~TextCache() {
    for (auto& [key, l] : lines_) SDL_DestroyTexture(l.texture);
    std::lock_guard faces(font_faces());
    for (auto& [size, f] : fonts_) ttf_->close_font(f);
    if (ttf_) ttf_->quit();
}

TTF_Font* TextCache::font(int pixel_size) {
    if (!font_ok_) return nullptr;
    pixel_size = std::clamp(pixel_size, 1, 512);
    auto it = fonts_.find(pixel_size);
    if (it != fonts_.end()) return it->second;
    if (!font_file_) font_file_ = std::make_unique<MappedFont>(font_path_);
    TTF_Font* f = nullptr;
    {
        std::lock_guard faces(font_faces());
        f = font_file_->open(*ttf_, pixel_size);
    }
    if (!f) {
        const std::string why = font_file_->error().empty() ? TTF_GetError() : font_file_->error();
        log_("cannot open the font " + font_path_ + ": " + why);
        font_ok_ = false;
        return nullptr;
    }
    fonts_[pixel_size] = f;
    return f;
}

SDL_Texture* TextCache::line(const std::string& text, int pixel_size, int& width, int& height) {
    width = height = 0;
    if (text.empty()) return nullptr;
    auto it = lines_.find(std::pair<std::string_view, int>(text, pixel_size));
    if (it == lines_.end()) {
        TTF_Font* f = font(pixel_size);
        if (!f) return nullptr;
        // The first frame's lines come rendered from a worker (MediaPreload).
        SDL_Surface* surface = take_prepared_line(font_path_, text, pixel_size);
        if (!surface) surface = ttf_->render_utf8_blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
        if (!surface) return nullptr;
        Line l;
        l.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        l.width = surface->w;
        l.height = surface->h;
        SDL_FreeSurface(surface);
        if (!l.texture) return nullptr;
        SDL_SetTextureBlendMode(l.texture, SDL_BLENDMODE_BLEND);
        evict_old();
        it = lines_.emplace(std::make_pair(text, pixel_size), l).first;
    }
    it->second.last_used = ++use_counter_;
    width = it->second.width;
    height = it->second.height;
    return it->second.texture;
}

void TextCache::evict_old() {
    if (lines_.size() < max_cached_lines) return;
    // Drop the older half: labels that changed (a running clock) leave their old lines behind.
    std::vector<unsigned> ages;
    for (auto& [key, l] : lines_) ages.push_back(l.last_used);
    std::nth_element(ages.begin(), ages.begin() + static_cast<long>(ages.size() / 2), ages.end());
    unsigned cut = ages[ages.size() / 2];
    for (auto it = lines_.begin(); it != lines_.end();) {
        if (it->second.last_used < cut) {
            SDL_DestroyTexture(it->second.texture);
            it = lines_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace marbelo
