#pragma once
// UTF-8 text through SDL2_ttf and DejaVu Sans: fonts by pixel size, rendered lines cached as
// white textures that are tinted when drawn.
#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "front/media_libraries.h"
#include "engine/runtime/log.h"

namespace marbelo {

class TextCache {
public:
    /// `font_path` is the TrueType file; a missing font leaves text undrawn, with one log line.
    TextCache(SDL_Renderer* renderer, std::string font_path, Log log);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// A white texture of one line of text at `pixel_size`, or nullptr (empty text, no font).
    /// The cache owns it; it stays valid until the next call.
    SDL_Texture* line(const std::string& text, int pixel_size, int& width, int& height);
    /// The font at a pixel size, or nullptr.
    TTF_Font* font(int pixel_size);
    /// The distance from one line's top to the next one's at `font` (one of this cache's).
    int line_skip(TTF_Font* font) const { return ttf_->font_line_skip(font); }
    bool has_font() const { return font_ok_; }

private:
    struct Line {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        unsigned last_used = 0;
    };

    /// Lines by text and size; looked up by a view of the text, so that finding one copies nothing.
    struct LineOrder {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return std::pair<std::string_view, int>(a.first, a.second) < std::pair<std::string_view, int>(b.first, b.second);
        }
    };

    void evict_old();

    SDL_Renderer* renderer_;
    std::string font_path_;
    Log log_;
    bool font_ok_ = true;
    std::unique_ptr<MappedFont> font_file_;  // mapped on the first font asked for
    const TextLibrary* ttf_ = nullptr;  // SDL2_ttf once it started
    std::map<int, TTF_Font*> fonts_;
    std::map<std::pair<std::string, int>, Line, LineOrder> lines_;
    unsigned use_counter_ = 0;
};

}  // namespace marbelo
