#pragma once
// SDL2_image (pictures) and SDL2_ttf (text) opened with dlopen instead of linked: linked, they
// and the libraries behind them (the JPEG, TIFF, WebP, Lerc and JBIG decoders; FreeType,
// HarfBuzz, GLib) load before the game's first line runs. The game starts opening them on a
// worker at once (MediaPreload) while it opens its store and its window, and the worker then
// decodes the first scene's pictures; the first line of text waits for the library, a picture
// for its own decoding. Their
// headers still give the types; the few functions the game uses are looked up into these tables.
#include <SDL.h>
#include <SDL_ttf.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace marbelo {

struct ImageLibrary {
    SDL_Surface* (*load)(const char* file) = nullptr;
    int (*save_png)(SDL_Surface* surface, const char* file) = nullptr;
};

struct TextLibrary {
    int (*init)() = nullptr;
    void (*quit)() = nullptr;
    TTF_Font* (*open_font)(const char* file, int pixel_size) = nullptr;
    TTF_Font* (*open_font_rw)(SDL_RWops* source, int free_source, int pixel_size) = nullptr;
    void (*close_font)(TTF_Font* font) = nullptr;
    SDL_Surface* (*render_utf8_blended)(TTF_Font* font, const char* text, SDL_Color color) = nullptr;
    int (*font_line_skip)(const TTF_Font* font) = nullptr;
};

/// Opens `soname` and looks up the table's functions. Null, with `error` saying why, when the
/// library or one of its functions is missing. The library stays loaded.
const ImageLibrary* open_image_library(const char* soname, std::string& error);
const TextLibrary* open_text_library(const char* soname, std::string& error);

/// The system's SDL2_image and SDL2_ttf, opened on the first call only (a call while another
/// thread opens one waits for it); later calls give the same table, or the same failure. The
/// picture functions may be called from any thread: they take turns.
const ImageLibrary* image_library(std::string& error);
const TextLibrary* text_library(std::string& error);

/// Where a picture of the scenes is read from: the data folder, else the game's own assets.
std::filesystem::path picture_path(const std::filesystem::path& data_dir, const std::string& file);

/// A picture file read into ARGB8888 pixels; null, with `error` saying why, when it cannot be.
SDL_Surface* decode_picture(const std::filesystem::path& path, std::string& error);

/// The picture a MediaPreload decoded from `path`, handed over to the caller (who frees it), or
/// null when none was asked for or it failed. While the worker is still decoding its list, waits
/// for that picture (the others may still be on their way).
SDL_Surface* take_prepared_picture(const std::filesystem::path& path);

/// Opens both libraries on a worker from construction, then decodes the pictures asked for with
/// prepare_pictures(); the destructor waits for it and frees the pictures nobody took.
class MediaPreload {
public:
    MediaPreload();
    ~MediaPreload();
    MediaPreload(const MediaPreload&) = delete;
    MediaPreload& operator=(const MediaPreload&) = delete;

    /// The first scene's pictures, decoded on the worker while the first frame starts. Only the first
    /// list counts; a picture that fails is left to its taker to decode and report.
    void prepare_pictures(std::vector<std::filesystem::path> files);

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<std::vector<std::filesystem::path>> files_;
    bool closing_ = false;
    std::thread worker_;  // last: it starts once the members above exist
};

}  // namespace marbelo
