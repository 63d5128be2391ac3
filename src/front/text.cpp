/*
 * Turns a line of text at a pixel size into a texture and keeps it for later frames. A request
 * goes first to the cache, then to the pictures drawn ahead, and last to a font, whose line a
 * worker may have rendered already. The library and fonts are opened on demand, under a lock
 * shared with workers. A failure there lasts for the object's life, though lines cached or drawn
 * ahead are still served.
 */
#include "front/text.h"

#include <algorithm>
#include <vector>

namespace marbelo {

namespace {
constexpr size_t max_cached_lines = 256;
}

TextCache::TextCache(SDL_Renderer* renderer, std::string font_path, Log log, std::filesystem::path drawn_dir)
    : renderer_(renderer), font_path_(std::move(font_path)), log_(std::move(log)), drawn_dir_(std::move(drawn_dir)) {}

bool TextCache::start() {
    // Once font_ok_ is false nothing is tried again, so the failure is logged once, not every
    // frame.
    if (ttf_ || !font_ok_) return font_ok_;
    std::string error;
    const TextLibrary* ttf = text_library(error);  // opened on the media worker after the first frame
    if (!ttf) {
        log_("no text: " + error);
        font_ok_ = false;
        return false;
    }
    std::lock_guard faces(font_faces());  // a worker may be opening fonts of its own
    if (ttf->init() != 0) {
        log_(std::string("cannot start SDL_ttf: ") + TTF_GetError());
        font_ok_ = false;
        return false;
    }
    // Set only after init succeeded, so the destructor calls quit only for a library that was
    // started.
    ttf_ = ttf;
    return true;
}

const DrawnLines& TextCache::drawn() {
    if (!drawn_) {
        std::string error;
        // The result is kept even when loading reports an error, so the directory is read at most
        // once.
        drawn_ = drawn_dir_.empty() ? DrawnLines() : DrawnLines::load(drawn_dir_, font_path_, error);
        if (!error.empty()) log_("lines drawn ahead not used: " + error);
    }
    return *drawn_;
}

SDL_Surface* TextCache::drawn_picture(const std::string& text, int pixel_size) {
    const DrawnLine* line = drawn().find(text, pixel_size);
    if (!line) return nullptr;
    std::string error;
    SDL_Surface* surface = drawn().picture(*line, error);
    if (!surface) log_("the line \"" + text + "\" drawn ahead: " + error + " (rendered instead)");
    return surface;
}

int TextCache::line_skip(int pixel_size) {
    pixel_size = std::clamp(pixel_size, 1, 512);
    // A skip of 0 means no line drawn ahead gives one for this size; only then is a font opened.
    if (int skip = drawn().line_skip(pixel_size)) return skip;
    TTF_Font* f = font(pixel_size);
    return f ? ttf_->font_line_skip(f) : 0;
}

TextCache::~TextCache() {
    for (auto& [key, l] : lines_) SDL_DestroyTexture(l.texture);
    if (!ttf_) return;
    std::lock_guard faces(font_faces());
    // Fonts must be closed before the library quits; font_file_, a member, outlives both steps.
    for (auto& [size, f] : fonts_) ttf_->close_font(f);
    ttf_->quit();
}

TTF_Font* TextCache::font(int pixel_size) {
    if (!start()) return nullptr;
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
        // One size failing to open turns off every size, since start() then returns false even for
        // fonts already in fonts_.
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
        // The title screen's lines were drawn ahead; the first frame's others come rendered from a
        // worker (MediaPreload).
        SDL_Surface* surface = drawn_picture(text, pixel_size);
        if (!surface) {
            // The font is needed even when a worker has prepared the line: without one, the
            // prepared line is not asked for.
            TTF_Font* f = font(pixel_size);
            if (!f) return nullptr;
            surface = take_prepared_line(font_path_, text, pixel_size);
            if (!surface) surface = ttf_->render_utf8_blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
        }
        // A failure is not cached, so the next call for this line tries again.
        if (!surface) return nullptr;
        Line l;
        l.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        l.width = surface->w;
        l.height = surface->h;
        SDL_FreeSurface(surface);
        if (!l.texture) return nullptr;
        SDL_SetTextureBlendMode(l.texture, SDL_BLENDMODE_BLEND);
        // Runs before the insertion: the new line's last_used is still 0, so it would be the first
        // to go.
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
    // With 256 lines of distinct ages the cut is the 129th oldest: 128 are dropped, and the cut
    // itself stays.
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
