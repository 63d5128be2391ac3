// While the win panel stands, the rating writes the level's result on every tick; on disk only
// the first of those writes costs a transaction.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "core/fields.h"
#include "engine/runtime/audio.h"
#include "engine/runtime/game.h"
#include "engine/runtime/headless_app.h"
#include "engine/services/scripted_services.h"
#include "game/registry.h"
#include "engine/store/sqlite_store.h"
#include "flow/grade.h"
#include "flow/star_win.h"

namespace marbelo {

namespace {

namespace fs = std::filesystem;

TEST(LevelResultsStore, ResultWritesWhileTheWinPanelStandsCommitNothingAfterTheFirstTick) {
    fs::path dir = fs::temp_directory_path() / ("marbelo-results-test-" + std::to_string(getpid()));
    fs::remove_all(dir);
    {
        auto store = SqliteStore::open(dir / "prefs.db", {});
        ASSERT_FALSE(store->in_memory());
        HeadlessApp app;
        RecordingAudio audio;
        ComponentRegistry registry;
        register_all_components(registry);
        BuildList list;
        list.data_dir = MARBELO_SOURCE_ASSETS;
        ScriptedServices scripted;
        Game game(registry, *store, app, audio, list, scripted.connections());
        std::vector<std::string> errors;
        ASSERT_TRUE(game.open_json(R"({"objects": [
            {"name": "Main Camera", "tag": "MainCamera", "components": [{"class": "Grade", "fields": {
                "difficult_level": [15, 25, 40], "New_Record": "Canvas/Panel_Win_2/New_Record"}}]},
            {"name": "Canvas", "children": [{"name": "Panel_Win_2", "components": [{"class": "Star_Win"}],
                "children": [{"name": "New_Record"}]}]}
        ]})", 5, errors));
        game.frame(0.0625f);
        auto* grade = game.main_camera()->get<Grade>();
        auto* panel = game.find("Canvas/Panel_Win_2")->get<Star_Win>();
        panel->star_win_state = 3;
        grade->level_time = 12.5f;
        panel->level_finish_state = true;

        int before = store->committed_transactions();
        game.frame(0.0625f);
        int after_first = store->committed_transactions();
        EXPECT_GT(after_first, before) << "the first tick stores the result";
        EXPECT_EQ(store->get_int("3"), 3);
        EXPECT_EQ(store->get_int("point_for_5"), 7500);
        for (int i = 0; i < 600; ++i) game.frame(0.0625f);
        EXPECT_EQ(store->committed_transactions(), after_first);
    }
    fs::remove_all(dir);
}

}  // namespace

}  // namespace marbelo
