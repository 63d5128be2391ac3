#include "front/drawn_lines.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <mutex>
#include <set>

#include "engine/files/regular_file.h"
#include "front/png_pictures.h"

namespace marbelo {

namespace fs = std::filesystem;

namespace {

constexpr const char* index_name = "lines.txt";
constexpr uintmax_t max_index_bytes = 1u << 20;

/// The next space-separated word of `rest` as a whole number in [1, 4096], taken off `rest`.
bool take_number(std::string_view& rest, int& out) {
    const size_t end = rest.find(' ');
    const std::string_view word = rest.substr(0, end);
    const auto [at, failed] = std::from_chars(word.data(), word.data() + word.size(), out);
    if (failed != std::errc() || at != word.data() + word.size() || out < 1 || out > 4096) return false;
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return true;
}

/// A picture's name: a plain file name of the index's folder, nothing that leads out of it.
bool plain_file_name(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos;
}

/// A file of the data folder: a relative path that never steps out of it.
bool data_file_name(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
    for (const auto& part : fs::path(name))
        if (part == "..") return false;
    return true;
}

/// One "PIXELS LINE_SKIP PICTURE TEXT" line; false when it is not one.
bool parse_line(std::string_view rest, DrawnLine& out) {
    if (!take_number(rest, out.pixels) || !take_number(rest, out.line_skip)) return false;
    const size_t end = rest.find(' ');
    if (end == std::string_view::npos || end + 1 >= rest.size()) return false;
    out.picture = std::string(rest.substr(0, end));
    out.text = std::string(rest.substr(end + 1));
    return plain_file_name(out.picture);
}

}  // namespace

DrawnLines DrawnLines::parse(std::string_view index, uintmax_t font_bytes, std::string& error) {
    DrawnLines drawn;
    bool font_seen = false;
    for (size_t number = 1; !index.empty(); ++number) {
        const size_t end = index.find('\n');
        std::string_view line = index.substr(0, end);
        index = end == std::string_view::npos ? std::string_view() : index.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        if (line.rfind("font ", 0) == 0) {
            uintmax_t bytes = 0;
            const std::string_view value = line.substr(5);
            const auto [at, failed] = std::from_chars(value.data(), value.data() + value.size(), bytes);
            if (failed != std::errc() || at != value.data() + value.size()) {
                error = "line " + std::to_string(number) + ": no font size in bytes";
                return {};
            }
            if (bytes != font_bytes) {
                error = "drawn from another font (" + std::to_string(bytes) + " bytes, the font has " +
                        std::to_string(font_bytes) + ")";
                return {};
            }
            font_seen = true;
            continue;
        }
        if (line.rfind("shows ", 0) == 0) {
            const std::string_view file = line.substr(6);
            if (!data_file_name(file)) {
                error = "line " + std::to_string(number) + ": not a picture of the data folder";
                return {};
            }
            drawn.shown_.emplace_back(file);
            continue;
        }
        DrawnLine drawn_line;
        if (!parse_line(line, drawn_line)) {
            error = "line " + std::to_string(number) + " is not PIXELS LINE_SKIP PICTURE TEXT";
            return {};
        }
        drawn.lines_.push_back(std::move(drawn_line));
    }
    if (!font_seen && !drawn.lines_.empty()) {
        error = "no font line: which font the lines were drawn from is unknown";
        return {};
    }
    return drawn;
}

DrawnLines DrawnLines::load(const fs::path& dir, const std::string& font_path, std::string& error) {
    std::error_code ec;
    const uintmax_t font_bytes = fs::file_size(font_path, ec);
    if (ec) {
        error = "no font at " + font_path;
        return {};
    }
    std::string index;
    if (!read_regular_file(dir / index_name, max_index_bytes, index, error)) return {};
    DrawnLines drawn = parse(index, font_bytes, error);
    drawn.dir_ = dir;
    return drawn;
}

const DrawnLine* DrawnLines::find(std::string_view text, int pixels) const {
    for (const DrawnLine& line : lines_)
        if (line.pixels == pixels && line.text == text) return &line;
    return nullptr;
}

int DrawnLines::line_skip(int pixels) const {
    for (const DrawnLine& line : lines_)
        if (line.pixels == pixels) return line.line_skip;
    return 0;
}

fs::path DrawnLines::picture_file(const DrawnLine& line) const { return dir_ / line.picture; }

SDL_Surface* DrawnLines::picture(const DrawnLine& line, std::string& error) const {
    // The first frame's are decoded on the media worker beside its sprites.
    if (SDL_Surface* prepared = take_prepared_picture(picture_file(line))) return prepared;
    return decode_picture(picture_file(line), error);
}

fs::path drawn_lines_dir(const fs::path& data_dir) { return picture_path(data_dir, "text"); }

std::vector<fs::path> first_frame_pictures(const fs::path& data_dir, const std::string& font_path) {
    std::string error;
    const DrawnLines drawn = DrawnLines::load(drawn_lines_dir(data_dir), font_path, error);
    std::vector<fs::path> files;
    for (const std::string& file : drawn.shown()) files.push_back(picture_path(data_dir, file));
    for (const DrawnLine& line : drawn.lines()) files.push_back(drawn.picture_file(line));
    return files;
}

std::vector<TextLine> lines_not_drawn(const DrawnLines& drawn, std::vector<TextLine> lines) {
    std::erase_if(lines, [&](const TextLine& l) { return drawn.find(l.first, l.second) != nullptr; });
    return lines;
}

namespace {

bool write_index(const fs::path& dir, uintmax_t font_bytes, const std::vector<DrawnLine>& lines,
                 const std::vector<std::string>& shown, std::string& error) {
    std::ofstream out(dir / index_name, std::ios::binary | std::ios::trunc);
    out << "# The title screen's lines drawn ahead by scripts/draw-text (do not edit; draw them again).\n"
        << "# PIXELS LINE_SKIP PICTURE TEXT, drawn from a font of this many bytes:\n"
        << "font " << font_bytes << '\n';
    for (const DrawnLine& l : lines) out << l.pixels << ' ' << l.line_skip << ' ' << l.picture << ' ' << l.text << '\n';
    out << "# The pictures the first frame shows, decoded while the window opens:\n";
    for (const std::string& file : shown) out << "shows " << file << '\n';
    out.close();
    if (!out) error = "cannot write " + (dir / index_name).string();
    return static_cast<bool>(out);
}

}  // namespace

bool draw_lines(const fs::path& dir, const std::string& font_path, std::vector<TextLine> lines,
                const std::vector<std::string>& shown, std::string& error) {
    std::error_code ec;
    const uintmax_t font_bytes = fs::file_size(font_path, ec);
    const TextLibrary* ttf = ec ? nullptr : text_library(error);
    if (ec) error = "no font at " + font_path;
    if (!ttf) return false;
    const MappedFont file(font_path);
    if (!file.error().empty()) {
        error = font_path + ": " + file.error();
        return false;
    }
    std::sort(lines.begin(), lines.end(), [](const TextLine& a, const TextLine& b) {
        return a.second != b.second ? a.second < b.second : a.first < b.first;
    });
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    fs::create_directories(dir, ec);
    std::lock_guard faces(font_faces());
    if (ttf->init() != 0) {
        error = std::string("cannot start SDL_ttf: ") + TTF_GetError();
        return false;
    }
    std::vector<DrawnLine> drawn;
    for (const auto& [text, pixels] : lines) {
        TTF_Font* font = file.open(*ttf, pixels);
        // White, as the text cache renders every line (tinted when drawn).
        SDL_Surface* surface = font ? ttf->render_utf8_blended(font, text.c_str(), SDL_Color{255, 255, 255, 255}) : nullptr;
        DrawnLine line{pixels, font ? ttf->font_line_skip(font) : 0, "line_" + std::to_string(drawn.size() + 1) + ".png", text};
        const bool written = surface && write_png(surface, (dir / line.picture).string(), error);
        if (!surface) error = "cannot render \"" + text + "\": " + TTF_GetError();
        SDL_FreeSurface(surface);
        if (font) ttf->close_font(font);
        if (!written) break;
        drawn.push_back(std::move(line));
    }
    ttf->quit();
    return drawn.size() == lines.size() && write_index(dir, font_bytes, drawn, shown, error);
}

}  // namespace marbelo
