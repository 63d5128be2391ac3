// A level file dropped on the window is imported in slices of the frames: however thin the
// slices, the import ends as the whole import at once does, and a refusal adds nothing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "app/file_drop.h"
#include "app/level_import.h"
#include "app/my_level_shelf.h"
#include "harness.h"

namespace marbelo {
namespace {

namespace fs = std::filesystem;

const fs::path kProven = fs::path(MARBELO_TEST_DATA) / "workshop" / "first_proof.marbelo";

struct Folder {
    fs::path path;
    Folder() {
        static int made = 0;
        path = fs::temp_directory_path() / ("marbelo-drop-" + std::to_string(getpid()) + "-" + std::to_string(++made));
        fs::remove_all(path);
    }
    ~Folder() { fs::remove_all(path); }
};

BuildList shipped() {
    std::string error;
    auto list = BuildList::load(MARBELO_SOURCE_ASSETS, error);
    EXPECT_TRUE(list) << error;
    return list ? *list : BuildList{};
}

/// Steps the import to its end in slices of `budget`; the result and how many steps it took.
std::pair<LevelImport, int> sliced(SlicedImport& import, std::chrono::microseconds budget) {
    for (int steps = 1;; ++steps)
        if (auto result = import.step(budget)) return {*result, steps};
}

TEST(LevelDrop, ThinSlicesEndAsTheWholeImportAtOnce) {
    Folder at_once, in_slices;
    LevelImport whole = import_own_level(kProven, shipped(), at_once.path);
    ASSERT_TRUE(whole.added) << whole.reason;

    SlicedImport import(shipped(), in_slices.path);
    ASSERT_TRUE(import.start(kProven));
    EXPECT_FALSE(import.start(kProven)) << "a second import began while one ran";
    auto [result, steps] = sliced(import, std::chrono::microseconds(0));
    EXPECT_FALSE(import.running());
    EXPECT_GT(steps, 60) << "a slice of no time still played the whole proof";
    EXPECT_TRUE(result.added) << result.reason;
    EXPECT_EQ(result.key, whole.key);
    EXPECT_EQ(result.name_en, "First Proof");
    EXPECT_TRUE(fs::exists(in_slices.path / "levels" / (result.key + ".level")));
    EXPECT_TRUE(fs::exists(in_slices.path / "levels" / (result.key + ".json")));
    EXPECT_EQ(import_notice(result, kProven, false), "Added to My levels: First Proof");
    EXPECT_EQ(import_notice(result, kProven, true), "Bölümlerime eklendi: İlk Kanıt");
}

TEST(LevelDrop, ARefusedFileAddsNothingAndSaysWhyInOneLine) {
    Folder folder;
    SlicedImport import(shipped(), folder.path);
    ASSERT_TRUE(import.start(fs::path(MARBELO_TEST_DATA) / "workshop" / "two_stars.marbelo"));
    auto [result, steps] = sliced(import, std::chrono::microseconds(4000));
    EXPECT_FALSE(result.added);
    EXPECT_EQ(import_notice(result, "two_stars.marbelo", false),
              "Not added: two_stars.marbelo: its proof run does not win: not a Marbelo run file");
    EXPECT_FALSE(fs::exists(folder.path / "levels"));
    // The same import can be given the next file.
    EXPECT_TRUE(import.start(kProven));
}

TEST(LevelDrop, FilesDroppedTogetherAreImportedInTurnEachWithItsNotice) {
    Folder folder;
    Harness h;
    MyLevelShelf shelf(*h.game, folder.path);
    // "Importing…" shows only while an import outlasts a frame's slice (on a slow machine):
    // the lines that say how each ended are the ones that count.
    std::vector<std::string> notices;
    FileDrop drops(*h.game, shelf, [&](const std::string& line) {
        if (line != "Importing…") notices.push_back(line);
    });
    uint64_t before = shelf.revision();
    drops.dropped(fs::path(MARBELO_TEST_DATA) / "workshop");  // a folder
    drops.dropped(kProven);
    for (int frame = 0; frame < 600 && notices.size() < 2; ++frame) drops.frame();
    ASSERT_EQ(notices, (std::vector<std::string>{"Not added: workshop: a folder, not a regular file",
                                                 "Added to My levels: First Proof"}));
    EXPECT_NE(shelf.revision(), before) << "a page shown would not list the level";
    ASSERT_EQ(shelf.levels().size(), 1u);
    EXPECT_EQ(shelf.levels()[0].name_tr, "İlk Kanıt");
}

}  // namespace
}  // namespace marbelo
