// The proof of a workshop level: a test play won with every star is recorded as the level's run,
// and an import takes a level only when that run, played again headless in the level as this
// game builds it, wins with every star.
#include <gtest/gtest.h>

#include <cmath>

#include "harness.h"
#include "replay/own_level_proof.h"
#include "replay/replay_desk.h"
#include "workshop/level_file.h"
#include "workshop/level_scene.h"

namespace marbelo {
namespace {

using nlohmann::json;

EditPiece piece(PieceKind kind, float x, float y, std::string prefab = "") {
    EditPiece p;
    p.kind = kind;
    p.x = x;
    p.y = y;
    p.prefab = std::move(prefab);
    return p;
}

/// Three stars on the floor between the ball and the hole: rolling right wins it.
EditState floor_level() {
    EditLevel e;
    e.place(piece(PieceKind::Ball, -6, -3.2f));
    e.place(piece(PieceKind::Prefab, 3, 2.5f, "bouncer"));
    e.place(piece(PieceKind::Star, -4, -3.2f));
    e.place(piece(PieceKind::Star, -2, -3.2f));
    e.place(piece(PieceKind::Star, 0, -3.2f));
    e.place(piece(PieceKind::Hole, 4, -3.2f));
    e.set_name(false, "Floor");
    e.set_name(true, "Zemin");
    return e.state();
}

std::string scene_of(const EditState& level) { return level_scene(level, kUnprovenLimits).dump(); }

/// Plays the level as its author does, the board tilted right, and returns the run it kept.
std::optional<OwnLevelRun> test_play(const EditState& level, float horizontal) {
    Harness h;
    ReplayDesk runs(*h.game, h.store, {});
    std::vector<std::string> errors;
    if (!h.game->open_own_level(scene_of(level), "workshop", errors, kWorkshopFileLabel)) return std::nullopt;
    for (int i = 0; i < 600 && !runs.last_own_level_run(); ++i) {
        h.game->input_state().horizontal = horizontal;
        h.frames(1);
    }
    return runs.last_own_level_run();
}

TEST(LevelProof, AWonTestPlayIsTheRunThatProvesTheLevel) {
    auto won = test_play(floor_level(), 1.0f);
    ASSERT_TRUE(won) << "rolling right wins the level";
    EXPECT_EQ(won->key, "workshop");
    EXPECT_EQ(won->scene_text, scene_of(floor_level()));
    EXPECT_EQ(won->result.stars, 3);
    EXPECT_FALSE(test_play(floor_level(), 0.0f)) << "a level not won keeps no run";

    Harness h;
    ReplayDesk runs(*h.game, h.store, {});
    float seconds = 0;
    EXPECT_EQ(play_own_level_proof(*h.game, runs, scene_of(floor_level()), won->run_file, seconds), "");
    EXPECT_FLOAT_EQ(seconds, won->result.time) << "the proof plays back as it was won";
    LevelLimits limits = limits_from_time(seconds);
    EXPECT_EQ(limits[0], static_cast<int>(std::ceil(seconds * 1.3f)));
    EXPECT_EQ(limits[2], 1000000000) << "the last limit as generous as the shipped levels'";
}

/// The shared file of `level` with `proof`.
std::string file_of(const EditState& level, const std::string& proof) { return level_file_text(level, proof); }

TEST(LevelProof, AnImportIsRefusedUnlessItsProofWinsTheLevelAsItIs) {
    auto won = test_play(floor_level(), 1.0f);
    ASSERT_TRUE(won);
    RunReading reading = decode_run(won->run_file);
    ASSERT_TRUE(reading.run);
    RecordedRun short_run = *reading.run;  // stops before the hole: it does not win
    short_run.frames.resize(short_run.frames.size() / 3);
    EditState moved = floor_level();
    moved.pieces[3].x = -2.5f;  // a star moved after the win: another level
    EditState no_star = floor_level();
    no_star.pieces.erase(no_star.pieces.begin() + 2);
    const std::string good = file_of(floor_level(), won->run_file);
    const struct {
        const char* name;
        std::string text;
        const char* reason;  // "" for the file that is taken
    } cases[] = {
        {"the level as it was won", good, ""},
        {"a proof that does not win", file_of(floor_level(), encode_run(short_run)), "does not reach the hole"},
        {"a changed level with its old proof", file_of(moved, won->run_file), "has changed since"},
        {"a level with a star less", file_of(no_star, won->run_file), "has changed since"},
        {"a proof that is no run", file_of(floor_level(), "not a run"), "not a Marbelo run file"},
        {"not JSON", "MRUN a run, not a level", "not JSON"},
        {"truncated", good.substr(0, good.size() / 2), "cut short"},
        {"a prefab outside the prefabs folder",
         [&] {
             json doc = json::parse(good);
             doc["level"]["pieces"][1]["prefab"] = "../scenes/level_1";
             return doc.dump();
         }(),
         "not a piece prefab"},
    };
    for (auto& c : cases) {
        Harness h;
        ReplayDesk runs(*h.game, h.store, {});
        ProofCheck proof = [&](const json& scene, const std::string& run) {
            float seconds = 0;
            return play_own_level_proof(*h.game, runs, scene.dump(), run, seconds);
        };
        std::string reason;
        auto file = import_level_text(c.text, MARBELO_SOURCE_ASSETS, *h.game, h.registry, proof, reason);
        EXPECT_EQ(file.has_value(), *c.reason == '\0') << c.name << ": " << reason;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.name << ": " << reason;
        EXPECT_EQ(reason.find('\n'), std::string::npos) << c.name << ": one line";
        EXPECT_FALSE(h.store.has("my_level_stars_proof")) << c.name << ": the proof plays on a store of its own";
    }
}

}  // namespace
}  // namespace marbelo
