// The store opened on a worker while the game's window opens: it reads what was saved, and the
// lines its opening logs reach the game's log when the store is taken, all of them and in the
// order the opening wrote them.
#include "engine/store/store_opening.h"
#include "store_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using marbelo::SqliteStore;
using marbelo::StoreOpening;

struct StoreOpeningTest : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("marbelo-store-opening-" + std::to_string(::getpid()));
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(StoreOpeningTest, ReadsWhatWasSaved) {
    const fs::path file = dir / "prefs.db";
    {
        auto store = SqliteStore::open(file, nullptr);
        store->set_int("Level_3_stars", 2);
        store->set_string("language", "fr");
        store->save();
    }
    StoreOpening opening(file);
    auto store = opening.take(nullptr);
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->in_memory());
    EXPECT_EQ(store->get_int("Level_3_stars"), 2);
    EXPECT_EQ(store->get_string("language"), "fr");
}

TEST_F(StoreOpeningTest, TheTakerGetsEveryLineOfTheOpeningInItsOrder) {
    // Two damaged files, one opened here and one on the worker: the same repair, the same lines.
    const fs::path here = dir / "here" / "prefs.db", there = dir / "there" / "prefs.db";
    for (const auto& file : {here, there}) {
        fs::create_directories(file.parent_path());
        store_files::write_bytes(file, "not a store at all, just some words");
    }
    std::vector<std::string> expected;
    SqliteStore::open(here, [&](std::string_view line) { expected.emplace_back(line); });
    ASSERT_FALSE(expected.empty());

    std::vector<std::string> logged;
    StoreOpening opening(there);
    auto store = opening.take([&](std::string_view line) { logged.emplace_back(line); });
    ASSERT_TRUE(store);
    EXPECT_EQ(store->take_notice(), "The save file was damaged and has been set aside; progress starts afresh.");
    ASSERT_EQ(logged.size(), expected.size());
    for (size_t i = 0; i < logged.size(); ++i) {
        // The same words but for the folder and the time in the name of the file set aside.
        auto words = [](std::string line, const std::string& folder) {
            line = std::regex_replace(line, std::regex("/" + folder + "/"), "/F/");
            return std::regex_replace(line, std::regex("damaged-[0-9-]+"), "damaged-T");
        };
        EXPECT_EQ(words(logged[i], "there"), words(expected[i], "here"));
    }
}

}  // namespace
