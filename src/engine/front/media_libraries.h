#pragma once
// SDL2_image (pictures) and SDL2_ttf (text) opened with dlopen instead of linked: linked, they
// and the libraries behind them (the JPEG, TIFF, WebP, Lerc and JBIG decoders; FreeType,
// HarfBuzz, GLib) load before the game's first line runs. The game starts opening them on a
// worker at once (MediaPreload) while it opens its store and its window; the first picture or
// line of text waits for that. Their headers still give the types; the few functions the game
// uses are looked up into these tables.
#include <SDL.h>
#include <SDL_ttf.h>

#include <string>
#include <thread>

namespace marbelo {

struct ImageLibrary {
    SDL_Surface* (*load)(const char* file) = nullptr;
    int (*save_png)(SDL_Surface* surface, const char* file) = nullptr;
};

struct TextLibrary {
    int (*init)() = nullptr;
    void (*quit)() = nullptr;
    TTF_Font* (*open_font)(const char* file, int pixel_size) = nullptr;
    void (*close_font)(TTF_Font* font) = nullptr;
    SDL_Surface* (*render_utf8_blended)(TTF_Font* font, const char* text, SDL_Color color) = nullptr;
    int (*font_line_skip)(const TTF_Font* font) = nullptr;
};

/// Opens `soname` and looks up the table's functions. Null, with `error` saying why, when the
/// library or one of its functions is missing. The library stays loaded.
const ImageLibrary* open_image_library(const char* soname, std::string& error);
const TextLibrary* open_text_library(const char* soname, std::string& error);

/// The system's SDL2_image and SDL2_ttf, opened on the first call only (a call while another
/// thread opens one waits for it); later calls give the same table, or the same failure.
const ImageLibrary* image_library(std::string& error);
const TextLibrary* text_library(std::string& error);

/// Opens both libraries on a worker from construction; the destructor waits for it.
class MediaPreload {
public:
    MediaPreload();
    ~MediaPreload();
    MediaPreload(const MediaPreload&) = delete;
    MediaPreload& operator=(const MediaPreload&) = delete;

private:
    std::thread worker_;
};

}  // namespace marbelo
