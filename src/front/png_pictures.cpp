#include "front/png_pictures.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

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

namespace {

struct PngWriter {
    png_structp png = nullptr;
    png_infop info = nullptr;
    FILE* file = nullptr;
    ~PngWriter() {
        png_destroy_write_struct(&png, &info);
        if (file) std::fclose(file);
    }
};

[[noreturn]] void png_failed(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}

}  // namespace

bool write_png(SDL_Surface* surface, const std::string& file, std::string& error) {
    if (!surface || surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        error = file + ": only ARGB8888 pixels are written";
        return false;
    }
    PngWriter w;
    std::string why;
    w.file = std::fopen(file.c_str(), "wb");
    w.png = w.file ? png_create_write_struct(PNG_LIBPNG_VER_STRING, &why, png_failed, nullptr) : nullptr;
    w.info = w.png ? png_create_info_struct(w.png) : nullptr;
    if (!w.info) {
        error = file + ": cannot write it";
        return false;
    }
    if (setjmp(png_jmpbuf(w.png))) {
        error = file + ": " + why;
        return false;
    }
    png_init_io(w.png, w.file);
    png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(surface->w), static_cast<png_uint_32>(surface->h), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Rows unfiltered: libpng undoes the filters it would choose (Paeth most) about three times
    // slower than it inflates, and the game decodes these while its first frame waits.
    png_set_filter(w.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(w.png, 9);
    png_write_info(w.png, w.info);
    if (SDL_BYTEORDER == SDL_LIL_ENDIAN) png_set_bgr(w.png);  // BGRA bytes are ARGB8888 pixels
    else png_set_swap_alpha(w.png);
    for (int y = 0; y < surface->h; ++y)
        png_write_row(w.png, static_cast<png_const_bytep>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch);
    png_write_end(w.png, nullptr);
    if (std::fflush(w.file) != 0) {
        error = file + ": cannot write it";
        return false;
    }
    return true;
}

}  // namespace marbelo
