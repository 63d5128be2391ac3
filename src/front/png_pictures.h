#pragma once
// The game's pictures are PNG files, read with libpng alone: SDL2_image would bring its JPEG,
// TIFF and WebP decoders (and what they need) into the process for pictures the game never has.
// libpng itself is opened with dlopen on the first picture (a missing one is refused with its
// reason, and the picture drawn as a box, as a missing file is).
#include <SDL.h>

#include <string>

namespace marbelo {

/// The bytes of a PNG file (`name` says which, in errors) read into a new ARGB8888 surface (the
/// caller frees it), colours as stored (no premultiplied alpha); null, with `error` saying why,
/// when they are not a PNG it can read.
SDL_Surface* read_png(const std::string& bytes, const std::string& name, std::string& error);

/// An ARGB8888 surface written to `file` as a PNG with its alpha, colours as they are; false with
/// `error` saying why.
bool write_png(SDL_Surface* surface, const std::string& file, std::string& error);

}  // namespace marbelo
