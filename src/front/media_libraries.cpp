#include "front/media_libraries.h"

#include "front/png_pictures.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "engine/files/regular_file.h"
#include "engine/scene/program_paths.h"

namespace marbelo {

namespace {

constexpr const char* image_soname = "libSDL2_image-2.0.so.0";
constexpr const char* text_soname = "libSDL2_ttf-2.0.so.0";

#if defined(__SANITIZE_ADDRESS__)
constexpr int own_symbols_first = 0;  // AddressSanitizer must keep its malloc ahead of every library's
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int own_symbols_first = 0;
#else
constexpr int own_symbols_first = RTLD_DEEPBIND;
#endif
#else
constexpr int own_symbols_first = RTLD_DEEPBIND;
#endif

}  // namespace

// The libraries find each other's symbols in their own group before the game's (the game's are
// some fifty libraries SDL brings, searched in vain for every FreeType or libpng function):
// about a third of the time their loading takes. They resolve to the same loaded copies either way.
void* open_media_library(const char* soname, std::string& error) {
    void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL | own_symbols_first);
    if (!handle) {
        const char* why = dlerror();
        error = std::string("cannot load ") + soname + (why ? std::string(" (") + why + ")" : "");
    }
    return handle;
}

void* look_up_symbol(void* handle, const char* soname, const char* name, std::string& error) {
    void* symbol = dlsym(handle, name);
    if (!symbol) error = std::string(soname) + " lacks " + name;
    return symbol;
}

namespace {

/// Opens `soname` and fills a new table with `fill`; null (library closed) when it fails. Kept for
/// the life of the process: its surfaces and fonts may outlive any one user.
template <typename Table, typename Fill>
const Table* open_table(const char* soname, std::string& error, Fill fill) {
    void* handle = open_media_library(soname, error);
    if (!handle) return nullptr;
    auto table = std::make_unique<Table>();
    if (!fill(handle, *table)) {
        dlclose(handle);
        return nullptr;
    }
    return table.release();
}

template <typename Table, typename Open>
const Table* once(std::once_flag& flag, const Table*& table, std::string& failure, std::string& error, Open open) {
    std::call_once(flag, [&] { table = open(failure); });
    if (!table) error = failure;
    return table;
}

}  // namespace

const ImageLibrary* open_image_library(const char* soname, std::string& error) {
    return open_table<ImageLibrary>(soname, error, [&](void* handle, ImageLibrary& img) {
        return look_up(handle, soname, "IMG_Load_RW", img.load_rw, error) &&
               look_up(handle, soname, "IMG_SavePNG", img.save_png, error);
    });
}

const TextLibrary* open_text_library(const char* soname, std::string& error) {
    return open_table<TextLibrary>(soname, error, [&](void* handle, TextLibrary& ttf) {
        return look_up(handle, soname, "TTF_Init", ttf.init, error) &&
               look_up(handle, soname, "TTF_Quit", ttf.quit, error) &&
               look_up(handle, soname, "TTF_OpenFont", ttf.open_font, error) &&
               look_up(handle, soname, "TTF_OpenFontRW", ttf.open_font_rw, error) &&
               look_up(handle, soname, "TTF_CloseFont", ttf.close_font, error) &&
               look_up(handle, soname, "TTF_RenderUTF8_Blended", ttf.render_utf8_blended, error) &&
               look_up(handle, soname, "TTF_FontLineSkip", ttf.font_line_skip, error);
    });
}

namespace {

// SDL_image keeps flags and counters of its own without a lock (IMG_Init's), and the worker
// decodes while the game runs: every call the game makes into it goes through this one lock.
std::mutex image_calls;
const ImageLibrary* system_image = nullptr;

SDL_Surface* load_one_at_a_time(SDL_RWops* source, int free_source) {
    std::lock_guard lock(image_calls);
    return system_image->load_rw(source, free_source);
}

int save_png_one_at_a_time(SDL_Surface* surface, const char* file) {
    std::lock_guard lock(image_calls);
    return system_image->save_png(surface, file);
}

}  // namespace

const ImageLibrary* image_library(std::string& error) {
    static std::once_flag flag;
    static const ImageLibrary* table = nullptr;
    static std::string failure;
    return once(flag, table, failure, error, [](std::string& why) -> const ImageLibrary* {
        system_image = open_image_library(image_soname, why);
        if (!system_image) return nullptr;
        static const ImageLibrary serialised{load_one_at_a_time, save_png_one_at_a_time};
        return &serialised;
    });
}

const TextLibrary* text_library(std::string& error) {
    static std::once_flag flag;
    static const TextLibrary* table = nullptr;
    static std::string failure;
    return once(flag, table, failure, error, [](std::string& why) { return open_text_library(text_soname, why); });
}

namespace {

/// Surfaces a MediaPreload makes ahead, by key, until their taker takes them (and frees them).
/// While the worker is making them, a taker of one not there yet waits for it, or for the worker
/// to be done.
template <class Key>
struct Handover {
    std::mutex mutex;
    std::condition_variable done;
    bool making = false;
    std::map<Key, SDL_Surface*> surfaces;

    void start() {
        std::lock_guard lock(mutex);
        making = true;  // from now on a taker waits for the worker
    }
    void hand_over(const Key& key, SDL_Surface* surface) {
        {
            std::lock_guard lock(mutex);
            if (!surfaces.emplace(key, surface).second) SDL_FreeSurface(surface);
        }
        done.notify_all();
    }
    void finish() {
        {
            std::lock_guard lock(mutex);
            making = false;
        }
        done.notify_all();
    }
    SDL_Surface* take(const Key& key) {
        std::unique_lock lock(mutex);
        done.wait(lock, [&] { return !making || surfaces.count(key); });
        auto it = surfaces.find(key);
        if (it == surfaces.end()) return nullptr;
        SDL_Surface* surface = it->second;
        surfaces.erase(it);
        return surface;
    }
    void free_all() {
        std::lock_guard lock(mutex);
        for (auto& [key, surface] : surfaces) SDL_FreeSurface(surface);
        surfaces.clear();
    }
};

/// Pictures decoded ahead, by path, until the renderer takes them.
using PreparedPictures = Handover<std::string>;

PreparedPictures& prepared() {
    static PreparedPictures pictures;
    return pictures;
}

/// Lines of text rendered ahead, by text and size, until the text cache takes them.
struct PreparedLines : Handover<TextLine> {
    std::string font;  // the file they are rendered in (set under the lock with start)
};

PreparedLines& prepared_lines() {
    static PreparedLines lines;
    return lines;
}

// Renders `lines` in the font at `font_path` and hands each over once rendered, size by size, with
// the font of each size opened only for them.
void render_lines(const std::string& font_path, std::vector<TextLine> lines) {
    const MappedFont file(font_path);
    std::string ignored;  // a failure is told by the text cache, which renders the lines itself
    const TextLibrary* ttf = text_library(ignored);
    bool started = false;
    if (ttf) {
        std::lock_guard faces(font_faces());
        started = ttf->init() == 0;
    }
    std::sort(lines.begin(), lines.end(), [](const TextLine& a, const TextLine& b) { return a.second < b.second; });
    PreparedLines& p = prepared_lines();
    for (size_t i = 0; started && i < lines.size();) {
        const int size = lines[i].second;
        TTF_Font* font = nullptr;
        {
            std::lock_guard faces(font_faces());
            font = file.open(*ttf, std::clamp(size, 1, 512));
        }
        for (; i < lines.size() && lines[i].second == size; ++i) {
            SDL_Surface* surface = font ? ttf->render_utf8_blended(font, lines[i].first.c_str(), SDL_Color{255, 255, 255, 255}) : nullptr;
            if (surface) p.hand_over(lines[i], surface);
        }
        std::lock_guard faces(font_faces());
        if (font) ttf->close_font(font);
    }
    if (started) {
        std::lock_guard faces(font_faces());
        ttf->quit();
    }
    p.finish();
}

}  // namespace

std::filesystem::path picture_path(const std::filesystem::path& data_dir, const std::string& file) {
    std::filesystem::path path = data_dir / file;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec) && !ec) path = game_assets_dir() / file;
    return path;
}

namespace {

uint32_t big_endian_32(const std::string& bytes, size_t at) {
    uint32_t n = 0;
    for (size_t i = at; i < at + 4; ++i) n = n << 8 | static_cast<unsigned char>(bytes[i]);
    return n;
}

// A PNG's size from its header chunk, which comes first; "" when it is within the limit or the
// file is no PNG (the decoder then says what it makes of it).
std::string png_size_problem(const std::string& bytes) {
    static const char signature[] = "\x89PNG\r\n\x1a\n";
    if (bytes.size() < 24 || bytes.compare(0, 8, signature, 8) != 0 || bytes.compare(12, 4, "IHDR") != 0) return "";
    const uint32_t width = big_endian_32(bytes, 16), height = big_endian_32(bytes, 20);
    if (width <= kMaxPictureSide && height <= kMaxPictureSide) return "";
    return std::to_string(width) + " x " + std::to_string(height) + " pixels, more than " +
           std::to_string(kMaxPictureSide) + " across or down";
}

}  // namespace

bool read_picture_file(const std::filesystem::path& path, std::string& bytes, std::string& error) {
    if (!read_regular_file(path, kMaxPictureBytes, bytes, error)) return false;
    error = png_size_problem(bytes);
    return error.empty();
}

SDL_Surface* decode_picture(const std::filesystem::path& path, std::string& error) {
    std::string bytes;
    if (!read_picture_file(path, bytes, error)) return nullptr;
    return read_png(bytes, path.string(), error);
}

MappedFont::MappedFont(const std::string& path) : path_(path) {
    int fd = open_regular_file(path, kMaxFontBytes, error_);
    if (fd < 0) return;
    struct stat info {};
    void* bytes = MAP_FAILED;
    if (fstat(fd, &info) == 0 && info.st_size > 0)
        bytes = mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (bytes == MAP_FAILED) {
        error_ = info.st_size == 0 ? "an empty file" : "cannot map it into memory";
        return;
    }
    bytes_ = bytes;
    size_ = static_cast<size_t>(info.st_size);
}

MappedFont::~MappedFont() {
    if (bytes_) munmap(bytes_, size_);
}

TTF_Font* MappedFont::open(const TextLibrary& ttf, int pixel_size) const {
    SDL_RWops* bytes = bytes_ ? SDL_RWFromConstMem(bytes_, static_cast<int>(size_)) : nullptr;
    return bytes ? ttf.open_font_rw(bytes, 1, pixel_size) : nullptr;
}

std::mutex& font_faces() {
    static std::mutex faces;
    return faces;
}

SDL_Surface* take_prepared_line(const std::string& font_path, const std::string& text, int pixel_size) {
    PreparedLines& p = prepared_lines();
    {
        std::lock_guard lock(p.mutex);
        if (p.font != font_path) return nullptr;
    }
    return p.take(TextLine(text, pixel_size));
}

SDL_Surface* take_prepared_picture(const std::filesystem::path& path) {
    // The picture may be on its way from the worker: wait for it, or for its list to be done.
    return prepared().take(path.string());
}

MediaPreload::MediaPreload(std::function<std::vector<std::filesystem::path>()> early)
    : early_(std::move(early)), worker_([this] { run(); }) {
    prepared().start();  // a taker waits for the worker from now on: it always finishes its list
}

MediaPreload::~MediaPreload() {
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
    }
    wake_.notify_all();
    worker_.join();
    prepared().free_all();
    prepared_lines().free_all();
}

void MediaPreload::prepare_pictures(std::vector<std::filesystem::path> files) {
    prepare_first_frame(std::move(files), "", {});
}

void MediaPreload::prepare_first_frame(std::vector<std::filesystem::path> files, std::string font_path,
                                       std::vector<TextLine> lines) {
    std::lock_guard lock(mutex_);
    if (files_ || closing_) return;  // the worker decodes one list; a second would never be done
    if (!lines.empty()) {
        PreparedLines& p = prepared_lines();
        std::lock_guard taking(p.mutex);
        p.making = true;  // start(), with the font the lines are in
        p.font = font_path;
    }
    files_ = std::move(files);
    font_path_ = std::move(font_path);
    lines_ = std::move(lines);
    wake_.notify_all();
}

namespace {

/// Decodes each of `files` not decoded before and hands it over.
void decode_each(const std::vector<std::filesystem::path>& files, std::set<std::string>& seen) {
    for (const auto& path : files) {
        std::string error;  // a picture that fails here is decoded again by its taker, who tells why
        if (!seen.insert(path.string()).second) continue;
        SDL_Surface* surface = decode_picture(path, error);
        if (surface) prepared().hand_over(path.string(), surface);
    }
}

}  // namespace

void MediaPreload::run() {
    std::set<std::string> seen;
    if (early_) decode_each(early_(), seen);
    std::vector<std::filesystem::path> files;
    std::vector<TextLine> lines;
    std::string font_path;
    {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return files_.has_value() || closing_; });
        if (files_) files = std::move(*files_);
        lines = std::move(lines_);
        font_path = font_path_;
    }
    // The first frame's lines of text that were not drawn ahead are rendered beside its pictures,
    // on a thread of their own: the frame takes its pictures before its text, and would wait for
    // both were they made one after the other. Without such lines SDL2_ttf waits for the first frame.
    std::thread liner;
    if (!lines.empty()) liner = std::thread([&] {
        render_lines(font_path, std::move(lines));
        SDL_TLSCleanup();
    });
    // Each picture is handed over as soon as it is decoded: the first frame takes its pictures in
    // about the order of the scene, and makes each one's texture while the next one decodes.
    decode_each(files, seen);
    prepared().finish();
    if (liner.joinable()) liner.join();
    bool open_text = false;
    {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return text_wanted_ || closing_; });
        open_text = !closing_;
    }
    std::string ignored;  // a failure is told by the first text that needs the library
    if (open_text) text_library(ignored);
    SDL_TLSCleanup();  // SDL keeps an error line for each thread that set one; one it did not start frees its own
}

void MediaPreload::open_text_library() {
    {
        std::lock_guard lock(mutex_);
        text_wanted_ = true;
    }
    wake_.notify_all();
}

}  // namespace marbelo
