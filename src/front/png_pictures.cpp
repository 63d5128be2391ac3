#include "front/png_pictures.h"

#include <png.h>

#include <mutex>

#include "front/media_libraries.h"

namespace marbelo {

namespace {

/// libpng's simplified API, opened with dlopen on the first picture (on the media worker, while
/// the window opens): linked, libpng and zlib load before the game's first line runs.
struct PngLibrary {
    int (*begin_read_from_memory)(png_imagep image, png_const_voidp memory, size_t size) = nullptr;
    int (*finish_read)(png_imagep image, png_const_colorp background, void* buffer, png_int_32 row_stride,
                       void* colormap) = nullptr;
    void (*free_image)(png_imagep image) = nullptr;
    int (*write_to_file)(png_imagep image, const char* file, int convert_to_8bit, const void* buffer,
                         png_int_32 row_stride, const void* colormap) = nullptr;
};

const PngLibrary* png_library(std::string& error) {
    static std::once_flag flag;
    static PngLibrary table;
    static const PngLibrary* opened = nullptr;
    static std::string failure;
    std::call_once(flag, [] {
        void* handle = open_media_library(png_soname, failure);
        if (handle && look_up(handle, png_soname, "png_image_begin_read_from_memory", table.begin_read_from_memory, failure) &&
            look_up(handle, png_soname, "png_image_finish_read", table.finish_read, failure) &&
            look_up(handle, png_soname, "png_image_free", table.free_image, failure) &&
            look_up(handle, png_soname, "png_image_write_to_file", table.write_to_file, failure))
            opened = &table;
    });
    if (!opened) error = failure;
    return opened;
}

}  // namespace

SDL_Surface* read_png(const std::string& bytes, const std::string& name, std::string& error) {
    const PngLibrary* png = png_library(error);
    if (!png) {
        error = name + ": " + error;
        return nullptr;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png->begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        error = name + ": " + image.message;
        return nullptr;
    }
    // BGRA bytes are ARGB8888 pixels on a little-endian machine, as SDL lays them out.
    image.format = SDL_BYTEORDER == SDL_LIL_ENDIAN ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    if (image.width == 0 || image.height == 0 || image.width > 16384 || image.height > 16384) {
        error = name + ": a picture of " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                " pixels is not drawn";
        png->free_image(&image);
        return nullptr;
    }
    const int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        error = SDL_GetError();
        png->free_image(&image);
        return nullptr;
    }
    if (!png->finish_read(&image, nullptr, surface->pixels, surface->pitch, nullptr)) {
        error = name + ": " + image.message;
        png->free_image(&image);
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

bool write_png(SDL_Surface* surface, const std::string& file, std::string& error) {
    if (!surface || surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        error = file + ": only ARGB8888 pixels are written";
        return false;
    }
    const PngLibrary* png = png_library(error);
    if (!png) return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(surface->w);
    image.height = static_cast<png_uint_32>(surface->h);
    image.format = SDL_BYTEORDER == SDL_LIL_ENDIAN ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    // Unfiltered rows, lightly compressed: libpng undoes the filters it would otherwise choose
    // (Paeth most) about three times slower than it inflates, and the game decodes these pictures
    // while its first frame waits (a few kilobytes more on disk).
    image.flags = PNG_IMAGE_FLAG_FAST;
    if (!png->write_to_file(&image, file.c_str(), 0, surface->pixels, surface->pitch, nullptr)) {
        error = file + ": " + image.message;
        return false;
    }
    return true;
}

}  // namespace marbelo
