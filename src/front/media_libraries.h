#pragma once
// SDL2_image (pictures) and SDL2_ttf (text) opened with dlopen instead of linked: linked, they
// and the libraries behind them (the JPEG, TIFF, WebP, Lerc and JBIG decoders; FreeType,
// HarfBuzz, GLib) load before the game's first line runs. SDL2_ttf is opened on a worker
// (MediaPreload) once the first frame is shown, whose lines of text were drawn ahead
// (DrawnLines), or at once for first lines that were not; SDL2_image only to save a screenshot.
// The worker decodes the first scene's pictures while the window opens. Their headers still give
// the types; the few functions the game uses are looked up into these tables.
#include <SDL.h>
#include <SDL_ttf.h>

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace marbelo {

struct ImageLibrary {
    /// Decodes a picture from memory: the game reads the file itself (read_picture_file), so that
    /// nothing but a regular file of a sensible size ever reaches the decoder.
    SDL_Surface* (*load_rw)(SDL_RWops* source, int free_source) = nullptr;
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

inline constexpr const char* png_soname = "libpng16.so.16";

/// Opens a shared library with its own symbols searched first; null with `error` saying why.
void* open_media_library(const char* soname, std::string& error);
/// A function of a library opened so, or null with `error` saying which is missing.
void* look_up_symbol(void* handle, const char* soname, const char* name, std::string& error);
template <typename Function>
bool look_up(void* handle, const char* soname, const char* name, Function& slot, std::string& error) {
    void* symbol = look_up_symbol(handle, soname, name, error);
    if (symbol) slot = reinterpret_cast<Function>(symbol);
    return symbol != nullptr;
}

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

/// The most pixels a picture may have across or down: one larger costs more memory to decode
/// than any sprite is worth (a small file can hold a huge empty picture).
inline constexpr uint32_t kMaxPictureSide = 8192;

/// The bytes of a picture file, when it is a regular file of at most 32 MB and, for a PNG, at
/// most kMaxPictureSide pixels across and down; else false with `error` saying why. `check`
/// asks the same of every sprite's picture as the game's drawing does.
bool read_picture_file(const std::filesystem::path& path, std::string& bytes, std::string& error);

/// A picture file read into ARGB8888 pixels (with libpng: SDL2_image is only for saving
/// screenshots); null, with `error` saying why, when it cannot be.
SDL_Surface* decode_picture(const std::filesystem::path& path, std::string& error);

/// The picture a MediaPreload decoded from `path`, handed over to the caller (who frees it), or
/// null when none was asked for or it failed. While the worker is still decoding its list, waits
/// for that picture (the others may still be on their way).
SDL_Surface* take_prepared_picture(const std::filesystem::path& path);

/// A font file mapped into memory, read-only: FreeType reads its tables and glyphs from memory
/// instead of through a buffered file (hundreds of seeks and reads for a first line), and every
/// size opened from it shares the one mapping. Empty when the file cannot be mapped, and then
/// error() says why (a named pipe, a file too large...): the font is never opened by name, so
/// nothing but a regular file of at most 64 MB reaches FreeType.
class MappedFont {
public:
    explicit MappedFont(const std::string& path);
    const std::string& error() const { return error_; }
    ~MappedFont();
    MappedFont(const MappedFont&) = delete;
    MappedFont& operator=(const MappedFont&) = delete;

    /// The font at a pixel size, read from the mapping (null when there is none). The mapping
    /// must outlive the font.
    TTF_Font* open(const TextLibrary& ttf, int pixel_size) const;

private:
    std::string path_;
    std::string error_;
    void* bytes_ = nullptr;
    size_t size_ = 0;
};

/// SDL2_ttf's fonts share one FreeType library, whose faces may be made and dropped by one thread
/// at a time: TTF_Init, TTF_Quit, opening and closing a font hold this lock, on every thread.
std::mutex& font_faces();

/// A line of text at a pixel size, as the text cache asks for it.
using TextLine = std::pair<std::string, int>;

/// The line a MediaPreload rendered ahead in the font at `font_path` (white, with
/// TTF_RenderUTF8_Blended, as TextCache renders it), handed over to the caller (who frees it), or
/// null when none was asked for. While the worker is still rendering its lines, waits for that one.
SDL_Surface* take_prepared_line(const std::string& font_path, const std::string& text, int pixel_size);

/// A worker that decodes the pictures asked for with prepare_pictures() and renders the lines of
/// text asked for with them (opening SDL2_ttf only for those), then opens SDL2_ttf when asked;
/// the destructor waits for it and frees what nobody took.
class MediaPreload {
public:
    /// Pictures known before the first scene is (`early`, called on the worker: the title
    /// screen's lines drawn ahead) are decoded while the window opens, before the scene's own.
    explicit MediaPreload(std::function<std::vector<std::filesystem::path>()> early = {});
    ~MediaPreload();
    MediaPreload(const MediaPreload&) = delete;
    MediaPreload& operator=(const MediaPreload&) = delete;

    /// The first scene's pictures, decoded on the worker while the first frame starts. Only the first
    /// list counts; a picture that fails is left to its taker to decode and report. Until the list
    /// is given, a taker of a picture waits for it.
    void prepare_pictures(std::vector<std::filesystem::path> files);
    /// The same, and after the pictures the first frame's lines of text in the font at
    /// `font_path`, so the first frame's text is ready or on its way when it is drawn.
    void prepare_first_frame(std::vector<std::filesystem::path> files, std::string font_path,
                             std::vector<TextLine> lines);
    /// Opens SDL2_ttf on the worker (once its list is done): called once the first frame is shown,
    /// so that the next screen's text does not wait for the library to load.
    void open_text_library();

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::function<std::vector<std::filesystem::path>()> early_;
    std::optional<std::vector<std::filesystem::path>> files_;
    std::string font_path_;
    std::vector<TextLine> lines_;
    bool closing_ = false;
    bool text_wanted_ = false;
    std::thread worker_;  // last: it starts once the members above exist
};

}  // namespace marbelo
