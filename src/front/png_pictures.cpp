#include "front/png_pictures.h"

#include <png.h>

namespace marbelo {

SDL_Surface* read_png(const std::string& bytes, const std::string& name, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        error = name + ": " + image.message;
        return nullptr;
    }
    // BGRA bytes are ARGB8888 pixels on a little-endian machine, as SDL lays them out.
    image.format = SDL_BYTEORDER == SDL_LIL_ENDIAN ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    if (image.width == 0 || image.height == 0 || image.width > 16384 || image.height > 16384) {
        error = name + ": a picture of " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                " pixels is not drawn";
        png_image_free(&image);
        return nullptr;
    }
    const int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        error = SDL_GetError();
        png_image_free(&image);
        return nullptr;
    }
    if (!png_image_finish_read(&image, nullptr, surface->pixels, surface->pitch, nullptr)) {
        error = name + ": " + image.message;
        png_image_free(&image);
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
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(surface->w);
    image.height = static_cast<png_uint_32>(surface->h);
    image.format = SDL_BYTEORDER == SDL_LIL_ENDIAN ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    if (!png_image_write_to_file(&image, file.c_str(), 0, surface->pixels, surface->pitch, nullptr)) {
        error = file + ": " + image.message;
        return false;
    }
    return true;
}

}  // namespace marbelo
