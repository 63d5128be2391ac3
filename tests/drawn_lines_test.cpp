// The title screen's lines of text drawn ahead (assets/text, scripts/draw-text): its first frame
// is drawn from them without opening SDL2_ttf, pixel for pixel as the font would draw it, and a
// missing, damaged or stale set of them falls back to the font with the same picture.
#include "front/drawn_lines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "front/scene_renderer.h"
#include "harness.h"

namespace {

using namespace marbelo;
namespace fs = std::filesystem;

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

struct Frame {
    SurfacePtr pixels{nullptr, SDL_FreeSurface};
    bool opened_font = false;
};

/// The first frame of the build list's first scene at the default window size, drawn with the
/// pictures and lines of `data_dir` (its own, else the game's).
Frame title_frame(const fs::path& data_dir) {
    Harness h;
    std::vector<std::string> errors;
    EXPECT_TRUE(h.game->open_now(0, errors));
    Frame frame;
    frame.pixels.reset(SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(frame.pixels.get());
    {
        SceneRenderer scene(renderer, data_dir, h.app);
        scene.draw(*h.game, {});
        frame.opened_font = scene.text().opened_library();
    }
    SDL_DestroyRenderer(renderer);
    return frame;
}

bool same_pixels(SDL_Surface* a, SDL_Surface* b) {
    return a && b && a->h == b->h && a->pitch == b->pitch &&
           std::memcmp(a->pixels, b->pixels, static_cast<size_t>(a->pitch) * static_cast<size_t>(a->h)) == 0;
}

void write_file(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

struct TempDir {
    fs::path path = fs::temp_directory_path() / ("marbelo-drawn-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                                                 std::to_string(reinterpret_cast<uintptr_t>(this)));
    TempDir() { fs::create_directories(path / "text"); }
    ~TempDir() { fs::remove_all(path); }
};

// The shipped lines are what the font draws: the title screen drawn from them is the one drawn
// with the font, and needs no font at all. A title changed without drawing its lines again, or a
// font package that draws it otherwise, fails here.
TEST(DrawnLines, TheTitleScreenIsDrawnFromThemAsTheFontDrawsIt) {
    {
        // The pictures noted with them are those the first frame shows, decoded early.
        Harness h;
        std::vector<std::string> errors;
        ASSERT_TRUE(h.game->open_now(0, errors));
        std::string error;
        DrawnLines shipped = DrawnLines::load(fs::path(MARBELO_SOURCE_ASSETS) / "text", MARBELO_FONT_PATH, error);
        EXPECT_EQ(shipped.shown(), shown_pictures(*h.game)) << "run scripts/draw-text";
    }
    Frame drawn = title_frame(MARBELO_SOURCE_ASSETS);
    EXPECT_FALSE(drawn.opened_font) << "a line of the title screen is not drawn ahead: run scripts/draw-text";
    TempDir without;  // an empty text folder: no lines drawn ahead, every one from the font
    Frame rendered = title_frame(without.path);
    EXPECT_TRUE(rendered.opened_font);
    EXPECT_TRUE(same_pixels(drawn.pixels.get(), rendered.pixels.get()));
}

// Lines drawn ahead that cannot be used are rendered by the font: the same frame, never a gap.
TEST(DrawnLines, BadOnesFallBackToTheFont) {
    Frame rendered;
    {
        TempDir without;
        rendered = title_frame(without.path);
    }
    const std::string font_bytes = std::to_string(fs::file_size(MARBELO_FONT_PATH));
    std::string shipped_picture;
    {
        std::ifstream in(fs::path(MARBELO_SOURCE_ASSETS) / "text" / "line_1.png", std::ios::binary);
        shipped_picture.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_FALSE(shipped_picture.empty());
    const std::string title = "113 132 line_1.png Marbelo\n";
    struct Case {
        const char* name;
        std::string index;
        std::string picture;  // "" : none
    };
    const Case cases[] = {
        {"another font", "font 12345\n" + title, shipped_picture},
        {"no font line", title, shipped_picture},
        {"a damaged picture", "font " + font_bytes + "\n" + title, "\x89PNG\r\n\x1a\n not a picture"},
        {"a missing picture", "font " + font_bytes + "\n" + title, ""},
        {"a mangled index", "font " + font_bytes + "\n113 x line_1.png Marbelo\n", shipped_picture},
    };
    for (const Case& c : cases) {
        TempDir dir;
        write_file(dir.path / "text" / "lines.txt", c.index);
        if (!c.picture.empty()) write_file(dir.path / "text" / "line_1.png", c.picture);
        Frame frame = title_frame(dir.path);
        EXPECT_TRUE(frame.opened_font) << c.name;
        EXPECT_TRUE(same_pixels(frame.pixels.get(), rendered.pixels.get())) << c.name;
    }
}

TEST(DrawnLines, TheIndexKeepsItsTextsAndRefusesWhatItCannotRead) {
    struct Case {
        const char* index;
        size_t lines;  // 0: refused
    };
    const Case cases[] = {
        {"# drawn ahead\nfont 100\r\n113 132 line_1.png Marbelo\r\n28 33 line_2.png I\xC5\x9F\xC4\xB1k ve g\xC3\xB6lge\n"
         "shows sprites/ball.png\n", 2},
        {"font 100\n", 0},  // nothing drawn: nothing to use
        {"font 99\n113 132 line_1.png Marbelo\n", 0},
        {"font 100\n0 132 line_1.png Marbelo\n", 0},
        {"font 100\n113 132 ../line_1.png Marbelo\n", 0},
        {"font 100\n113 132 line_1.png\n", 0},
        {"font 100\n113 132 line_1.png \n", 0},
        {"font 1e2\n113 132 line_1.png Marbelo\n", 0},
        {"font 100\n113 132 line_1.png Marbelo\nshows ../secret.png\n", 0},
        {"font 100\n113 132 line_1.png Marbelo\nshows /etc/passwd\n", 0},
        {"font 100\n113 132 line_1.png Marbelo\nshows \n", 0},
    };
    for (const Case& c : cases) {
        std::string error;
        DrawnLines drawn = DrawnLines::parse(c.index, 100, error);
        EXPECT_EQ(drawn.lines().size(), c.lines) << c.index;
        EXPECT_EQ(error.empty(), c.lines > 0 || std::string(c.index) == "font 100\n") << c.index << ": " << error;
    }
    std::string error;
    DrawnLines drawn = DrawnLines::parse(cases[0].index, 100, error);
    ASSERT_NE(drawn.find("I\xC5\x9F\xC4\xB1k ve g\xC3\xB6lge", 28), nullptr) << "a text with spaces and Turkish letters";
    EXPECT_EQ(drawn.find("Marbelo", 112), nullptr) << "another size";
    EXPECT_EQ(drawn.line_skip(113), 132);
    EXPECT_EQ(drawn.line_skip(114), 0);
    EXPECT_EQ(drawn.shown(), std::vector<std::string>{"sprites/ball.png"});
}

}  // namespace
