#include "engine/front/media_libraries.h"

#include <dlfcn.h>

#include <memory>
#include <mutex>

namespace marbelo {

namespace {

constexpr const char* image_soname = "libSDL2_image-2.0.so.0";
constexpr const char* text_soname = "libSDL2_ttf-2.0.so.0";

template <typename Function>
bool look_up(void* handle, const char* soname, const char* name, Function& slot, std::string& error) {
    void* symbol = dlsym(handle, name);
    if (!symbol) {
        error = std::string(soname) + " lacks " + name;
        return false;
    }
    slot = reinterpret_cast<Function>(symbol);
    return true;
}

void* open_library(const char* soname, std::string& error) {
    void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        error = std::string("cannot load ") + soname + (why ? std::string(" (") + why + ")" : "");
    }
    return handle;
}

/// Opens `soname` and fills a new table with `fill`; null (library closed) when it fails. Kept for
/// the life of the process: its surfaces and fonts may outlive any one user.
template <typename Table, typename Fill>
const Table* open_table(const char* soname, std::string& error, Fill fill) {
    void* handle = open_library(soname, error);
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
        return look_up(handle, soname, "IMG_Load", img.load, error) &&
               look_up(handle, soname, "IMG_SavePNG", img.save_png, error);
    });
}

const TextLibrary* open_text_library(const char* soname, std::string& error) {
    return open_table<TextLibrary>(soname, error, [&](void* handle, TextLibrary& ttf) {
        return look_up(handle, soname, "TTF_Init", ttf.init, error) &&
               look_up(handle, soname, "TTF_Quit", ttf.quit, error) &&
               look_up(handle, soname, "TTF_OpenFont", ttf.open_font, error) &&
               look_up(handle, soname, "TTF_CloseFont", ttf.close_font, error) &&
               look_up(handle, soname, "TTF_RenderUTF8_Blended", ttf.render_utf8_blended, error) &&
               look_up(handle, soname, "TTF_FontLineSkip", ttf.font_line_skip, error);
    });
}

const ImageLibrary* image_library(std::string& error) {
    static std::once_flag flag;
    static const ImageLibrary* table = nullptr;
    static std::string failure;
    return once(flag, table, failure, error, [](std::string& why) { return open_image_library(image_soname, why); });
}

const TextLibrary* text_library(std::string& error) {
    static std::once_flag flag;
    static const TextLibrary* table = nullptr;
    static std::string failure;
    return once(flag, table, failure, error, [](std::string& why) { return open_text_library(text_soname, why); });
}

MediaPreload::MediaPreload()
    : worker_([] {
          std::string ignored;  // a failure is told by the first picture or text that needs it
          text_library(ignored);
          image_library(ignored);
      }) {}

MediaPreload::~MediaPreload() { worker_.join(); }

}  // namespace marbelo
