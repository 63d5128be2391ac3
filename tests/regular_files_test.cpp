// Every file the game reads is read only when it is a regular file of a sensible size: a named
// pipe in a scene's, a prefab's, a picture's, a font's or the settings' place once blocked the
// reader for good (the game never ended, `check` never answered), and a device or a huge file
// would be read without end. Each is refused at once with one line that says what lies there.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <algorithm>

#include "engine/scene/build_list.h"
#include "front/media_libraries.h"
#include "engine/services/game_settings.h"
#include "engine/files/regular_file.h"
#include "engine/scene/scene_loader.h"
#include "harness.h"

namespace marbelo {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& line : lines) all += (all.empty() ? "" : "\n") + line;
    return all;
}

/// One reader of the game and where it finds its file in a data folder `dir`. `read` returns
/// the lines it gives (empty when the file read well).
struct Reader {
    const char* name;
    const char* file;  // relative to the data folder
    uintmax_t limit;
    std::string good;  // contents it reads without a word
    std::function<std::string(const fs::path& dir)> read;
};

std::string read_scene(const fs::path& dir, const std::string& file) {
    Harness h(dir.string());
    LoadedScene loaded;
    std::vector<std::string> errors;
    load_scene_file(*h.game, h.registry, dir, file, loaded, errors);
    return joined(errors);
}

std::vector<Reader> readers() {
    return {
        {"build_list", "build.json", kMaxDataFileBytes, R"({"scenes": []})",
         [](const fs::path& dir) {
             std::string error;
             BuildList::load(dir, error);
             return error;
         }},
        {"scene", "scene.json", kMaxDataFileBytes, R"({"objects": []})",
         [](const fs::path& dir) { return read_scene(dir, "scene.json"); }},
        {"prefab", "piece.json", kMaxDataFileBytes, R"({"name": "Piece"})",
         [](const fs::path& dir) {
             std::ofstream(dir / "uses_prefab.json") << R"({"objects": [{"prefab": "piece.json"}]})";
             return read_scene(dir, "uses_prefab.json");
         }},
        {"player_settings", "own/settings.json", kMaxDataFileBytes, "{}",
         [](const fs::path& dir) {
             std::vector<std::string> lines;
             load_game_settings(dir, dir / "own", false, [&](const std::string& line) { lines.push_back(line); });
             return joined(lines);
         }},
        {"picture", "picture.png", kMaxPictureBytes, "",  // the good one is the game's own star
         [](const fs::path& dir) {
             std::string error;
             SDL_Surface* surface = decode_picture(dir / "picture.png", error);
             SDL_FreeSurface(surface);
             return surface ? "" : error;
         }},
        {"font", "font.ttf", kMaxFontBytes, "",  // the good one is the game's own font
         [](const fs::path& dir) { return MappedFont((dir / "font.ttf").string()).error(); }},
    };
}

/// What lies at the reader's path, and the words its line must hold.
struct Kind {
    const char* name;
    void (*make)(const fs::path& file, uintmax_t limit);
    const char* says;
};

const Kind kKinds[] = {
    {"named_pipe", [](const fs::path& f, uintmax_t) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
     "a named pipe, not a regular file"},
    {"device", [](const fs::path& f, uintmax_t) { fs::create_symlink("/dev/zero", f); }, "a device, not a regular file"},
    {"folder", [](const fs::path& f, uintmax_t) { fs::create_directory(f); }, "folder"},
    {"too_large",  // sparse: costs no disk
     [](const fs::path& f, uintmax_t limit) {
         std::ofstream(f).put('{');
         fs::resize_file(f, limit + 1);
     },
     "larger than"},
};

class RegularFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("marbelo-regular-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    /// A fresh data folder with a build list and, at `file`, what `make` puts there.
    void fresh_folder() {
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "own");
        std::ofstream(dir_ / "build.json") << R"({"scenes": [{"name": "Scene", "file": "scene.json"}]})";
        std::ofstream(dir_ / "settings.json") << "{}";
    }

    /// The reader's lines, or a failure when it is still waiting after 5 s: the pipe's other end
    /// is then opened and closed, so that the blocked read ends and the test can go on.
    static std::string without_waiting(const Reader& r, const fs::path& dir) {
        auto lines = std::async(std::launch::async, [&] { return r.read(dir); });
        if (lines.wait_for(5s) == std::future_status::ready) return lines.get();
        for (int i = 0; i < 100 && lines.wait_for(50ms) != std::future_status::ready; ++i) {
            int fd = ::open((dir / r.file).c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
        }
        ADD_FAILURE() << r.name << ": still waiting on what lies at " << r.file;
        return lines.get();
    }
    fs::path dir_;
};

TEST_F(RegularFiles, WhatIsNoRegularFileIsRefusedAtOnceInOneLineThatSaysWhatItIs) {
    for (const Reader& r : readers()) {
        for (const Kind& k : kKinds) {
            SCOPED_TRACE(std::string(r.name) + " / " + k.name);
            fresh_folder();
            const fs::path file = dir_ / r.file;
            fs::remove(file);
            k.make(file, r.limit);
            const std::string lines = without_waiting(r, dir_);
            EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 0) << "one line: " << lines;
            // A folder where a prefab should be reads as a missing prefab, as it always has.
            const std::string says = std::string(r.name) == "prefab" && std::string(k.name) == "folder"
                                         ? "missing or not a JSON object"
                                         : k.says;
            EXPECT_NE(lines.find(says), std::string::npos) << lines;
        }
    }
}

TEST_F(RegularFiles, TheSameFilesAsRegularFilesReadWithoutAWord) {
    for (const Reader& r : readers()) {
        SCOPED_TRACE(r.name);
        fresh_folder();
        const fs::path file = dir_ / r.file;
        if (std::string(r.name) == "picture") fs::copy_file(fs::path(MARBELO_SOURCE_ASSETS) / "sprites/star.png", file);
        else if (std::string(r.name) == "font") fs::create_symlink(MARBELO_FONT_PATH, file);  // a link to a file is fine
        else std::ofstream(file) << r.good;
        EXPECT_EQ(without_waiting(r, dir_), "");
    }
}

// A few bytes may claim a picture of billions of pixels, which the decoder would try to allocate.
TEST_F(RegularFiles, APictureTooLargeToDecodeIsRefusedFromItsHeader) {
    fresh_folder();
    struct Case {
        uint32_t width, height;
        bool refused;
    };
    for (Case c : {Case{100000, 100000, true}, Case{8193, 1, true}, Case{1, 8193, true}, Case{8192, 8192, false}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
        for (uint32_t n : {c.width, c.height})
            for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>(n >> shift & 0xff);
        png += std::string("\x08\x06\0\0\0", 5);
        std::ofstream(dir_ / "huge.png", std::ios::binary) << png;
        std::string bytes, error;
        EXPECT_EQ(read_picture_file(dir_ / "huge.png", bytes, error), !c.refused) << error;
        if (c.refused) {
            EXPECT_NE(error.find("more than 8192 across or down"), std::string::npos) << error;
        }
    }
}

TEST(RegularFile, AFileThatSaysItIsEmptyIsStillHeldToTheLimit) {
    // Files under /proc report a size of 0 and have contents: the limit counts what is read.
    std::string bytes, error;
    ASSERT_TRUE(read_regular_file("/proc/self/status", 1 << 20, bytes, error)) << error;
    EXPECT_FALSE(bytes.empty());
    EXPECT_FALSE(read_regular_file("/proc/self/status", 16, bytes, error));
    EXPECT_EQ(error, "larger than 16 bytes");
}

}  // namespace

}  // namespace marbelo
