// Recorded runs: the run file reads back what was written, and refuses every file it cannot
// play (not ours, from a newer game, cut, damaged, of a level that changed) with its reason,
// without a crash and without touching the file or the store; the next won run replaces it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "front_harness.h"
#include "replay/level_hash.h"
#include "replay/replay_desk.h"
#include "replay/run_file.h"

namespace marbelo {

namespace {

namespace fs = std::filesystem;

const std::string runs_data = std::string(MARBELO_TEST_DATA) + "/runs";

RecordedRun sample_run() {
    RecordedRun run;
    run.level = 1;
    run.level_hash = level_hash(runs_data, "scenes/short_roll.json");
    run.random = {7u, 12u};
    run.time_scale = 1.0f;
    run.store = {{"language", std::string("tr")}, {"hint_stock", int32_t{3}}, {"first_position_x", -5.0f}};
    run.result = {18233, 1.7666657f, 3};
    run.end_ball = {2.5f, -3.0f};
    for (int i = 0; i < 4; ++i) {
        RunFrame f;
        f.real_dt = i == 2 ? 0.05f : 1.0f / 60.0f;
        f.horizontal = i >= 1 ? 1.0f : 0.0f;
        f.acceleration = {0.0f, 0.1f * static_cast<float>(i), -1.0f};
        f.device = i == 3 ? DeviceType::Handheld : DeviceType::Desktop;
        f.game_time = 0.02f * static_cast<float>(i + 1);
        f.ball = {-5.0f + 0.1f * static_cast<float>(i), -3.0f};
        run.frames.push_back(f);
    }
    run.actions = {{2, SceneAction::Kind::Press, {1, 4}, 0}, {3, SceneAction::Kind::Toggle, {1, 2, 0}, 1}};
    return run;
}

std::string read_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_file(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

/// A game on the run test levels with a desk keeping its runs in a folder of its own.
struct DeskHarness {
    Harness h{runs_data};
    fs::path folder = fs::temp_directory_path() / ("marbelo-runs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
    ReplayDesk desk{*h.game, h.store, {folder, {}, {}}};
    DeskHarness() { fs::remove_all(folder); }
    ~DeskHarness() { fs::remove_all(folder); }

    /// Rolls the ball right at `tilt` from the level's start until the result stands.
    void play_level(float tilt) {
        std::vector<std::string> errors;
        ASSERT_TRUE(h.game->open_now(3, errors));
        h.input().horizontal = tilt;
        h.frames(300);
    }
};

}  // namespace

TEST(RunFile, ReadsBackWhatWasWritten) {
    RecordedRun run = sample_run();
    RunReading back = decode_run(encode_run(run));
    ASSERT_TRUE(back.run);
    const RecordedRun& r = *back.run;
    EXPECT_EQ(r.level, run.level);
    EXPECT_EQ(r.level_hash, run.level_hash);
    EXPECT_EQ(r.random.seed, 7u);
    EXPECT_EQ(r.random.draws, 12u);
    EXPECT_EQ(r.store, run.store);
    EXPECT_EQ(r.result.score, 18233);
    EXPECT_EQ(r.result.time, 1.7666657f);
    ASSERT_EQ(r.frames.size(), run.frames.size());
    for (size_t i = 0; i < r.frames.size(); ++i) {
        EXPECT_EQ(r.frames[i].real_dt, run.frames[i].real_dt) << i;
        EXPECT_EQ(r.frames[i].horizontal, run.frames[i].horizontal) << i;
        EXPECT_EQ(r.frames[i].acceleration.y, run.frames[i].acceleration.y) << i;
        EXPECT_EQ(r.frames[i].device, run.frames[i].device) << i;
        EXPECT_EQ(r.frames[i].ball.x, run.frames[i].ball.x) << i;
    }
    ASSERT_EQ(r.actions.size(), 2u);
    EXPECT_EQ(r.actions[1].kind, SceneAction::Kind::Toggle);
    EXPECT_EQ(r.actions[1].address, (std::vector<uint16_t>{1, 2, 0}));
    EXPECT_EQ(r.actions[1].value, 1);
}

TEST(RunFile, RefusesWhatItCannotPlay) {
    const std::string good = encode_run(sample_run());
    RecordedRun other_level = sample_run();
    other_level.level_hash ^= 1;
    RecordedRun missing_level = sample_run();
    missing_level.level = 40;
    // A body that is not a run at all, under a right length and checksum.
    std::string nonsense_body(40, '\xff');
    std::string nonsense = good.substr(0, 8);
    uint32_t n = static_cast<uint32_t>(nonsense_body.size()), crc = crc32_of(nonsense_body);
    nonsense.append(reinterpret_cast<const char*>(&n), 4).append(reinterpret_cast<const char*>(&crc), 4);
    nonsense += nonsense_body;

    struct Case {
        const char* name;
        std::function<std::string()> bytes;
        RunRefusal refusal;
    };
    const Case cases[] = {
        {"empty file", [] { return std::string(); }, RunRefusal::Foreign},
        {"a picture", [] { return std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16); }, RunRefusal::Foreign},
        {"a run of a newer game", [&] { std::string b = good; b[4] = static_cast<char>(kRunFormatVersion + 1); return b; },
         RunRefusal::Newer},
        {"cut in the header", [&] { return good.substr(0, 10); }, RunRefusal::Cut},
        {"cut in the frames", [&] { return good.substr(0, good.size() - 7); }, RunRefusal::Cut},
        {"a byte changed", [&] { std::string b = good; b[good.size() / 2] ^= 0x20; return b; }, RunRefusal::Damaged},
        {"bytes added", [&] { return good + "xyz"; }, RunRefusal::Damaged},
        {"checked nonsense", [&] { return nonsense; }, RunRefusal::Damaged},
        {"the level changed", [&] { return encode_run(other_level); }, RunRefusal::LevelChanged},
        {"a level the game lacks", [&] { return encode_run(missing_level); }, RunRefusal::LevelChanged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeskHarness d;
        fs::path file = d.desk.best_run_file(1);
        write_file(file, c.bytes());
        EXPECT_EQ(d.desk.read_run(file).refusal, c.refusal);
        // As the level's best run: refused with its reason, once, and left as it was.
        EXPECT_FALSE(d.desk.best_run(1));
        EXPECT_FALSE(d.desk.watch_best_run(1));
        ASSERT_EQ(d.h.app.log_lines.size(), 1u);
        EXPECT_EQ(d.h.app.log_lines[0], "replay: The best run of level 1 cannot be played: " +
                                            refusal_reason(c.refusal, false) + ".");
        EXPECT_EQ(read_file(file), c.bytes());
        EXPECT_TRUE(d.h.store.values().empty());
        EXPECT_FALSE(d.desk.watching());
    }
    EXPECT_EQ(decode_run(good).refusal, RunRefusal::None);
}

TEST(RunFile, ARefusedBestRunIsReplacedByTheNextWin) {
    DeskHarness d;
    write_file(d.desk.best_run_file(1), "not a run");
    d.play_level(1.0f);
    auto best = d.desk.best_run(1);
    ASSERT_TRUE(best);
    EXPECT_EQ(best->stars, 3);
    RunReading kept = d.desk.read_run(d.desk.best_run_file(1));
    ASSERT_TRUE(kept.run);
    EXPECT_EQ(kept.run->result.score, best->score);
    EXPECT_FALSE(fs::exists(d.desk.best_run_file(1).string() + ".tmp"));
}

TEST(RunFile, AWonOwnLevelIsNeverKeptAsLevel1sBestRun) {
    DeskHarness d;
    std::vector<std::string> errors;
    // The player's own level opens at level 1's place in the build list, with its own scene.
    ASSERT_TRUE(d.h.game->open_own_level(read_file(runs_data + "/scenes/short_roll.json"), "short", errors, "short.json"));
    d.h.input().horizontal = 1.0f;
    d.h.frames(300);
    EXPECT_EQ(d.h.store.get_int("my_level_stars_short"), 3) << "the own level was won";
    EXPECT_FALSE(d.desk.best_run(1));
    EXPECT_FALSE(fs::exists(d.desk.best_run_file(1)));
}

TEST(RunFile, OnlyAQuickerWinReplacesTheBest) {
    DeskHarness d;
    d.play_level(0.5f);
    auto slow = d.desk.best_run(1);
    ASSERT_TRUE(slow);
    d.play_level(1.0f);
    auto quick = d.desk.best_run(1);
    ASSERT_TRUE(quick);
    EXPECT_LT(quick->time, slow->time);
    EXPECT_GT(quick->score, slow->score);
    d.play_level(0.5f);
    EXPECT_EQ(d.desk.best_run(1)->score, quick->score);
    // Read afresh from the file, as the next start of the game would.
    ReplayDesk later(*d.h.game, d.h.store, {d.folder, {}, {}});
    EXPECT_EQ(later.best_run(1)->score, quick->score);
}

// The window draws a frame only when the picture changed: the ghost moving over a level that
// stands still (the player has not tilted yet) changes it.
TEST(RunGhost, ItsMovesAreDrawnWhileTheLevelStandsStill) {
    fs::path folder = fs::temp_directory_path() / "marbelo-runs-ghost-window";
    fs::remove_all(folder);
    FrontHarness h(runs_data);
    ReplayDesk desk(*h.game, h.store, {folder, {}, {}});
    std::vector<std::string> errors;
    ASSERT_TRUE(h.game->open_now(3, errors));
    h.input().horizontal = 1.0f;
    h.frames(300);
    ASSERT_TRUE(desk.best_run(1));
    h.input().horizontal = 0.0f;
    ASSERT_TRUE(h.game->open_now(3, errors));
    h.obj("Food_1").set_active(false);  // the star twinkles: without it nothing on the level moves
    h.open_window();
    h.step(30);  // the level settles: the ball lies still at its start
    int presented = 0;
    for (int i = 0; i < 20; ++i) {
        h.step();
        presented += h.front->presented() ? 1 : 0;
    }
    EXPECT_TRUE(desk.ghost_position());
    // The ghost moves with each physics step of the best run (50 a second): the frames between
    // two steps show it where it was, and need no new picture.
    EXPECT_GE(presented, 15);
    fs::remove_all(folder);
}

}  // namespace marbelo
