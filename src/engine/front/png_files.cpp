#include "engine/front/png_files.h"

#include <png.h>

namespace marbelo {

namespace {

// ARGB8888 is a 32-bit value: in memory its bytes are B, G, R, A on a little-endian machine.
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
constexpr png_uint_32 argb8888_bytes = PNG_FORMAT_BGRA;
#else
constexpr png_uint_32 argb8888_bytes = PNG_FORMAT_ARGB;
#endif

}  // namespace

SDL_Surface* load_png(const std::filesystem::path& file, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.string().c_str())) {
        error = image.message;
        return nullptr;
    }
    image.format = argb8888_bytes;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(image.width),
                                                          static_cast<int>(image.height), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        error = SDL_GetError();
        png_image_free(&image);
        return nullptr;
    }
    // The stride counts components, one byte each at 8 bits: the surface's pitch in bytes.
    if (!png_image_finish_read(&image, nullptr, surface->pixels, surface->pitch, nullptr)) {
        error = image.message;
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

bool write_png(SDL_Surface* argb, const std::filesystem::path& file, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(argb->w);
    image.height = static_cast<png_uint_32>(argb->h);
    image.format = argb8888_bytes;
    if (!png_image_write_to_file(&image, file.string().c_str(), 0, argb->pixels, argb->pitch, nullptr)) {
        error = "cannot write " + file.string() + ": " + image.message;
        return false;
    }
    return true;
}

}  // namespace marbelo
