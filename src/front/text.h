#pragma once
// UTF-8 text through SDL2_ttf and DejaVu Sans: fonts by pixel size, rendered lines cached as
// white textures that are tinted when drawn. A line drawn ahead (DrawnLines: the title screen's)
// comes from its picture, and SDL2_ttf is opened only once a line needs the font.
#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "front/drawn_lines.h"
#include "front/media_libraries.h"
#include "engine/runtime/log.h"

namespace marbelo {

class TextCache {
public:
    /// `font_path` is the TrueType file; a missing font leaves text undrawn, with one log line.
    /// `drawn_dir` holds the lines drawn ahead from it (none: every line is rendered).
    TextCache(SDL_Renderer* renderer, std::string font_path, Log log, std::filesystem::path drawn_dir = {});
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// A white texture of one line of text at `pixel_size`, or nullptr (empty text, no font).
    /// The cache owns it; it stays valid until the next call.
    SDL_Texture* line(const std::string& text, int pixel_size, int& width, int& height);
    /// The font at a pixel size, or nullptr.
    TTF_Font* font(int pixel_size);
    /// The distance from one line's top to the next one's at `pixel_size`; 0 without a font.
    int line_skip(int pixel_size);
    bool has_font() const { return font_ok_; }
    /// Whether SDL2_ttf was opened (a frame of lines drawn ahead only needs none).
    bool opened_library() const { return ttf_ != nullptr; }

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
    /// Opens SDL2_ttf on the first line that needs the font; false (logged once) when it cannot be.
    bool start();
    const DrawnLines& drawn();
    /// The line's picture drawn ahead, or null.
    SDL_Surface* drawn_picture(const std::string& text, int pixel_size);

    SDL_Renderer* renderer_;
    std::string font_path_;
    Log log_;
    std::filesystem::path drawn_dir_;
    std::optional<DrawnLines> drawn_;  // read on the first line asked for
    bool font_ok_ = true;
    std::unique_ptr<MappedFont> font_file_;  // mapped on the first font asked for
    const TextLibrary* ttf_ = nullptr;  // SDL2_ttf once it started
    std::map<int, TTF_Font*> fonts_;
    std::map<std::pair<std::string, int>, Line, LineOrder> lines_;
    unsigned use_counter_ = 0;
};

}  // namespace marbelo
