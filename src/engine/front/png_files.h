#pragma once
// PNG pictures read and written through libpng's simplified API. The game's pictures are all
// PNG; SDL_image would load the JPEG, TIFF, WebP and their own libraries with every start.
#include <SDL.h>

#include <filesystem>
#include <string>

namespace marbelo {

/// The picture in `file` as a new ARGB8888 surface (the caller frees it); null with `error`
/// saying why when the file is missing or not a PNG libpng can read.
SDL_Surface* load_png(const std::filesystem::path& file, std::string& error);

/// Writes an ARGB8888 surface to `file`; false with `error` saying why.
bool write_png(SDL_Surface* argb, const std::filesystem::path& file, std::string& error);

}  // namespace marbelo
