// The game finds its own files from the program's folder in a build tree and in an installed
// layout under any prefix, and a folder that holds neither falls back to a named place.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "engine/scene/program_paths.h"

namespace marbelo {

namespace {

namespace fs = std::filesystem;

struct Layout {
    const char* name;
    std::vector<const char*> files;  // made under the scratch folder
    const char* program_dir;
    const char* assets;  // expected, under the scratch folder
    const char* module;  // expected, under the scratch folder; "" for the bare name
};

const Layout layouts[] = {
    {"build_tree", {"build/assets/build.json", "build/marbelo-loopback.so"}, "build", "build/assets",
     "build/marbelo-loopback.so"},
    {"installed_bin", {"usr/share/marbelo/build.json", "usr/lib/marbelo/marbelo-loopback.so"}, "usr/bin",
     "usr/share/marbelo", "usr/lib/marbelo/marbelo-loopback.so"},
    {"installed_games", {"opt/x/share/marbelo/build.json", "opt/x/lib/marbelo/marbelo-loopback.so"}, "opt/x/games",
     "opt/x/share/marbelo", "opt/x/lib/marbelo/marbelo-loopback.so"},
    // The build tree's copy wins over an installed one beside it.
    {"both", {"p/bin/assets/build.json", "p/share/marbelo/build.json", "p/bin/marbelo-loopback.so",
              "p/lib/marbelo/marbelo-loopback.so"},
     "p/bin", "p/bin/assets", "p/bin/marbelo-loopback.so"},
    // An assets folder without its build list is not the game's.
    {"empty_share", {"q/share/marbelo/scenes/start.json"}, "q/bin", "q/bin/assets", ""},
    {"nothing", {}, "r/bin", "r/bin/assets", ""},
};

void PrintTo(const Layout& layout, std::ostream* out) { *out << layout.name; }

class ProgramPathsTest : public ::testing::TestWithParam<Layout> {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("marbelo-paths-" + std::to_string(getpid()) + "-" + GetParam().name);
        fs::remove_all(root_);
        for (const char* file : GetParam().files) {
            fs::create_directories((root_ / file).parent_path());
            std::ofstream(root_ / file) << "{}";
        }
        fs::create_directories(root_ / GetParam().program_dir);
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path root_;
};

TEST_P(ProgramPathsTest, FindsAssetsAndModule) {
    const Layout& l = GetParam();
    const fs::path dir = root_ / l.program_dir;
    EXPECT_EQ(assets_dir_from(dir), root_ / l.assets);
    const fs::path module = module_path_from(dir, "marbelo-loopback.so");
    EXPECT_EQ(module, *l.module ? root_ / l.module : fs::path("marbelo-loopback.so"));
}

INSTANTIATE_TEST_SUITE_P(Layouts, ProgramPathsTest, ::testing::ValuesIn(layouts),
                         [](const ::testing::TestParamInfo<Layout>& layout) { return std::string(layout.param.name); });

// The test program itself runs from the build tree: its own lookup reaches the shipped assets.
TEST(ProgramPaths, TheRunningProgramFindsTheGamesBuildList) {
    EXPECT_TRUE(fs::is_regular_file(game_assets_dir() / "build.json")) << game_assets_dir();
}

}  // namespace

}  // namespace marbelo
