// SDL2_image and SDL2_ttf are opened on first use: a library that is missing, or one without
// their functions, is refused with its reason instead of a call through a null function. What
// the worker prepares for the first frame is what the game would have made itself.
#include "front/media_libraries.h"

#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <vector>

namespace {

using namespace marbelo;

TEST(MediaLibraries, AMissingLibraryOrAnotherOneIsRefusedWithItsReason) {
    struct Case {
        const char* soname;
        const char* reason;
    };
    const Case cases[] = {
        {"libmarbelo-no-such-library.so.0", "cannot load libmarbelo-no-such-library.so.0"},
        {"libz.so.1", "libz.so.1 lacks "},
    };
    for (const Case& c : cases) {
        std::string image_error, text_error;
        EXPECT_EQ(open_image_library(c.soname, image_error), nullptr) << c.soname;
        EXPECT_EQ(open_text_library(c.soname, text_error), nullptr) << c.soname;
        EXPECT_NE(image_error.find(c.reason), std::string::npos) << image_error;
        EXPECT_NE(text_error.find(c.reason), std::string::npos) << text_error;
    }
}

TEST(MediaLibraries, TheSystemLibrariesOpenOnceFromAnyThread) {
    const ImageLibrary* image = nullptr;
    const TextLibrary* text = nullptr;
    {
        MediaPreload preload;  // races the calls below
        std::string error;
        image = image_library(error);
        ASSERT_NE(image, nullptr) << error;
        text = text_library(error);
        ASSERT_NE(text, nullptr) << error;
    }
    std::string error;
    EXPECT_EQ(image_library(error), image);
    EXPECT_EQ(text_library(error), text);
}

bool same_pixels(SDL_Surface* a, SDL_Surface* b) {
    if (!a || !b || a->w != b->w || a->h != b->h || a->format->format != b->format->format) return false;
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(static_cast<const Uint8*>(a->pixels) + y * a->pitch, static_cast<const Uint8*>(b->pixels) + y * b->pitch,
                        static_cast<size_t>(a->w) * a->format->BytesPerPixel) != 0)
            return false;
    return true;
}

// The first frame's lines rendered on the worker are the lines the text cache would render: the
// same pixels, for the font and sizes asked for only, and each handed over once.
TEST(MediaLibraries, LinesRenderedAheadAreTheLinesTheCacheWouldRender) {
    std::string error;
    const TextLibrary* ttf = text_library(error);
    ASSERT_NE(ttf, nullptr) << error;
    const std::vector<TextLine> asked = {{"Marbelo", 96}, {"Level 20", 28}, {"\u00C9toiles: 3 / 3", 28}};
    MediaPreload preload;
    preload.prepare_first_frame({}, MARBELO_FONT_PATH, asked);
    EXPECT_EQ(take_prepared_line("/no/such/font.ttf", "Marbelo", 96), nullptr) << "another font's line";
    {
        std::lock_guard faces(font_faces());  // only while opening and closing: the worker takes it too
        ASSERT_EQ(ttf->init(), 0);
    }
    for (const auto& [text, size] : asked) {
        SDL_Surface* ahead = take_prepared_line(MARBELO_FONT_PATH, text, size);
        TTF_Font* font = nullptr;
        {
            std::lock_guard faces(font_faces());
            font = ttf->open_font(MARBELO_FONT_PATH, size);
        }
        ASSERT_NE(font, nullptr);
        SDL_Surface* here = ttf->render_utf8_blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
        EXPECT_TRUE(same_pixels(ahead, here)) << text << " at " << size;
        EXPECT_EQ(take_prepared_line(MARBELO_FONT_PATH, text, size), nullptr) << "handed over twice";
        SDL_FreeSurface(ahead);
        SDL_FreeSurface(here);
        std::lock_guard faces(font_faces());
        ttf->close_font(font);
    }
    EXPECT_EQ(take_prepared_line(MARBELO_FONT_PATH, "Marbelo", 28), nullptr) << "a size not asked for";
    std::lock_guard faces(font_faces());
    ttf->quit();
}

}  // namespace
