// SDL2_image and SDL2_ttf are opened on first use: a library that is missing, or one without
// their functions, is refused with its reason instead of a call through a null function.
#include "engine/front/media_libraries.h"

#include <gtest/gtest.h>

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

}  // namespace
