#pragma once
// Lines of text drawn ahead into pictures (scripts/draw-text): the title screen's lines, as the
// font renders them at the default window's size. The first frame shows them without loading
// SDL2_ttf, FreeType and HarfBuzz, which then load after it. A line is taken from its picture only
// at the pixel size it was drawn at and only while the font file is the one it was drawn from (of
// the same size in bytes); any other line is rendered by the font as before.
//
// The index notes too which pictures that first frame shows, so that they are decoded while the
// window opens, before the first scene is read.
//
// assets/text/lines.txt, one line each, "#" lines being comments:
//   font BYTES                               the size of the font file the pictures were drawn from
//   PIXELS LINE_SKIP PICTURE TEXT            a line at a pixel size, the font's line skip there,
//                                            its picture in the same folder, the text (to the end)
//   shows FILE                               a picture the first frame shows, as the scene names it
#include <SDL.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "front/media_libraries.h"

namespace marbelo {

struct DrawnLine {
    int pixels = 0;
    int line_skip = 0;
    std::string picture;  // a file name in the index's folder
    std::string text;
};

class DrawnLines {
public:
    /// The index in `dir` (text/ of the game's data). Empty, with `error` saying why, when there is
    /// none, it cannot be read, or it was drawn from another font than `font_path`.
    static DrawnLines load(const std::filesystem::path& dir, const std::string& font_path, std::string& error);
    /// The same from the index's text (`font_bytes`: the size of the font in use).
    static DrawnLines parse(std::string_view index, uintmax_t font_bytes, std::string& error);

    bool empty() const { return lines_.empty(); }
    const std::vector<DrawnLine>& lines() const { return lines_; }
    /// The pictures the first frame shows, as the scene names them (relative to the data folder).
    const std::vector<std::string>& shown() const { return shown_; }
    const DrawnLine* find(std::string_view text, int pixels) const;
    /// The font's line skip at `pixels` as noted with a line of that size; 0 when none was.
    int line_skip(int pixels) const;
    std::filesystem::path picture_file(const DrawnLine& line) const;
    /// The picture of `line` decoded (the caller frees it); null, with `error` saying why.
    SDL_Surface* picture(const DrawnLine& line, std::string& error) const;

private:
    std::filesystem::path dir_;
    std::vector<DrawnLine> lines_;
    std::vector<std::string> shown_;
};

/// The folder of the drawn lines: text/ of the data folder, else of the game's own assets.
std::filesystem::path drawn_lines_dir(const std::filesystem::path& data_dir);

/// The pictures of the lines drawn ahead for the data folder `data_dir` from the font at
/// `font_path`, and those the first frame shows (none when they cannot be used: the text cache
/// says why).
std::vector<std::filesystem::path> first_frame_pictures(const std::filesystem::path& data_dir,
                                                        const std::string& font_path);

/// `lines` less those drawn ahead in `drawn`.
std::vector<TextLine> lines_not_drawn(const DrawnLines& drawn, std::vector<TextLine> lines);

/// Renders `lines` in the font at `font_path` as the text cache does and writes each as a PNG in
/// `dir`, with the index, which notes the `shown` pictures too; false with `error` saying why.
bool draw_lines(const std::filesystem::path& dir, const std::string& font_path, std::vector<TextLine> lines,
                const std::vector<std::string>& shown, std::string& error);

}  // namespace marbelo
