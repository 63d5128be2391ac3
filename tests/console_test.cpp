// The script console: its exit codes and what it prints, against a real store file.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "engine/console/console.h"
#include "engine/console/console_session.h"
#include "engine/runtime/game.h"
#include "engine/runtime/headless_app.h"
#include "engine/services/scripted_services.h"
#include "game/registry.h"
#include "engine/store/sqlite_store.h"

namespace marbelo {

namespace {

struct ScriptRun {
    int code;
    std::string out;
    std::string err;
};

ScriptRun run(const std::string& script, const std::string& data_dir = MARBELO_SOURCE_ASSETS) {
    static int counter = 0;
    auto dir = std::filesystem::temp_directory_path() / ("marbelo-console-test-" + std::to_string(::getpid()) + "-" +
                                                         std::to_string(counter++));
    HeadlessApp app;
    auto store = SqliteStore::open(dir / "prefs.sqlite", [](std::string_view) {});
    RecordingAudio audio;
    ComponentRegistry registry;
    register_all_components(registry);
    std::string error;
    auto list = BuildList::load(data_dir, error);
    ScriptRun result{};
    {
        ScriptedServices scripted;
        Game game(registry, *store, app, audio, *list, scripted.connections());
        ConsoleContext context{game, *store, app, audio, scripted.social};
        std::istringstream in(script);
        std::ostringstream out, err;
        result.code = run_script(in, context, out, err);
        result.out = out.str();
        result.err = err.str();
    }
    store.reset();
    std::filesystem::remove_all(dir);
    return result;
}

TEST(Console, ExitCodeTellsHeldFailedOrMalformed) {
    struct Case {
        const char* script;
        int code;
        const char* in_err;
    } cases[] = {
        {"pref star_score int 7\nexpect pref int star_score = 7\n", 0, ""},
        {"pref star_score int 7\nexpect pref int star_score = 8\nexpect pref int star_score = 7\n", 1, ""},
        {"# a comment\n\nfly away\n", 2, "line 3: unknown command"},
        {"tick many\n", 2, "line 1: expected a whole number"},
        {"open No_Such_Scene\n", 2, "line 1: cannot open No_Such_Scene"},
        {"expect timescale 1\n", 2, "line 1: usage: expect WHAT = VALUE"},
        {"open Test_Roll\npress Nobody\n", 2, "line 2: no object at Nobody"},
    };
    for (auto& c : cases) {
        ScriptRun r = run(c.script);
        EXPECT_EQ(r.code, c.code) << c.script;
        EXPECT_NE(r.err.find(c.in_err), std::string::npos) << r.err;
    }
}

TEST(Console, RefusesNumbersAndChangesNoPartOfTheGameCouldTake) {
    struct Case {
        const char* script;
        const char* err;  // the whole error line
    } cases[] = {
        {"open Test_Roll\nset ball Ball_Movement gyro_mode 3000000000\n",
         "line 2: gyro_mode: 3000000000 is out of range for int\n"},
        {"open Test_Roll\nset ball Ball_Movement speed 1e39\n", "line 2: speed: 1e+39 is out of range for float\n"},
        {"open Test_Roll\nresize ball -1e30 1e30\n", "line 2: resize: ball: world scale: -1e+30 is outside -10000..10000\n"},
        {"open Test_Roll\nput ball 0 1e30\n", "line 2: put: ball: world position: 1e+30 is outside -100000..100000\n"},
        {"pref k int 3000000000\n", "line 1: the whole number 3000000000 is out of range (-2147483648 to 2147483647)\n"},
        {"tick 1 1e39\n", "line 1: the number 1e39 is out of range\n"},
        {"axes nan 0\n", "line 1: the number nan is out of range\n"},
        {"wait 100 0.00000001\n", "line 1: wait: 100 s in frames of 0.00000001 s is more than 2147483647 frames\n"},
        {"wait 1e9 1e-30\n", "line 1: wait: 1e9 s in frames of 1e-30 s is more than 2147483647 frames\n"},
        {"wait 10 1e30\n", "line 1: wait: frames of 1e30 s are longer than a frame can be (1/3 s)\n"},
        {"seed -1\n", "line 1: seed needs N >= 0\n"},
        {"timescale -1\n", "line 1: timescale needs X >= 0\n"},
        {"open Test_Roll\ntoggle ball on\n", "line 2: ball has no toggle\n"},
        {"open Test_Roll\nchoose ball 1\n", "line 2: ball has no dropdown\n"},
    };
    for (auto& c : cases) {
        ScriptRun r = run(c.script);
        EXPECT_EQ(r.code, 2) << c.script;
        EXPECT_EQ(r.err, c.err) << c.script;
    }
}

TEST(Console, AChangeTheScriptRefusesLeavesTheObjectAsItWas) {
    ScriptRun r = run("open Test_Roll\nresize ball 2 2\nprint scale ball\nresize ball 1e30 1\n");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "{\"print\":\"scale ball\",\"value\":[2.0,2.0]}\n");
}

TEST(Console, TextThatIsNotUtf8PrintsReplacedInsteadOfStoppingTheRun) {
    ScriptRun r = run("pref \xff\xfe string caf\xc3\nprint pref string \xff\xfe\nprint keys\nprint text \xe2\x82\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out,
              "{\"print\":\"pref string \xef\xbf\xbd\xef\xbf\xbd\",\"value\":\"caf\xef\xbf\xbd\"}\n"
              "{\"print\":\"keys\",\"value\":{\"\xef\xbf\xbd\xef\xbf\xbd\":\"caf\xef\xbf\xbd\"}}\n"
              "{\"print\":\"text \xef\xbf\xbd\",\"value\":null}\n");
}

TEST(Console, WaitRunsTheFewestFramesThatReachItsTime) {
    struct Case {
        const char* wait;
        int frames;
    } cases[] = {{"wait 1", 60}, {"wait 0.5 0.25", 2}, {"wait 0", 0}, {"wait 0.00001", 1}, {"wait 1e-30", 0},
                 {"wait 0.3 0.1", 3}, {"wait 0.1 0.3", 1}};
    for (auto& c : cases) {
        ScriptRun r = run(std::string(c.wait) + "\nprint frames\n");
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out, "{\"print\":\"frames\",\"value\":" + std::to_string(c.frames) + "}\n") << c.wait;
    }
}

TEST(Console, TheSameSeedDrawsTheSameGame) {
    auto pieces = std::string(MARBELO_TEST_DATA) + "/pieces";
    auto swing = [&](int seed) {
        return run("seed " + std::to_string(seed) + "\nopen Obstacles\ntick 40\nprint pos Obstacle_up\n", pieces).out;
    };
    EXPECT_EQ(swing(7), swing(7));
    EXPECT_NE(swing(7), swing(8));
}

TEST(Console, PrintsOneJsonLinePerPrintAndExpect) {
    ScriptRun r = run("pref language string en\nprint pref string language\nexpect pref float nothing = 0.0\n"
                      "fresh\nprint keys\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out,
              "{\"print\":\"pref string language\",\"value\":\"en\"}\n"
              "{\"expect\":\"pref float nothing\",\"ok\":true,\"value\":0.0}\n"
              "{\"print\":\"keys\",\"value\":{}}\n");
}

TEST(Console, AFailedExpectIsPrintedBeforeTheRunFails) {
    ScriptRun r = run("open Test_Roll\nexpect pos ball = [5, 5]\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("\"ok\":false"), std::string::npos);
}

// A long script plays a sound (and may log a line) every frame for hours: the console keeps the
// latest ones only, and `print sounds` / `print log` still give exactly what came since the last print.
TEST(Console, ThePlayedSoundsAndLogLinesKeptStayBoundedAndPrintsGiveOnlyWhatIsNew) {
    const auto dir = std::filesystem::temp_directory_path() / ("marbelo-console-kept-" + std::to_string(::getpid()));
    HeadlessApp app;
    RecordingAudio audio;
    auto store_file = SqliteStore::open(dir / "prefs.sqlite", [](std::string_view) {});
    SqliteStore& store = *store_file;
    ComponentRegistry registry;
    register_all_components(registry);
    std::string error;
    auto list = BuildList::load(MARBELO_SOURCE_ASSETS, error);
    ScriptedServices scripted;
    Game game(registry, store, app, audio, *list, scripted.connections());
    ConsoleContext context{game, store, app, audio, scripted.social};
    std::ostringstream out;
    Session session(context, out);
    struct Step {
        int sounds;  // played before the print, which gives them all or as many as are kept
        std::string last;
    };
    const Step steps[] = {{3, "sound 2"}, {0, ""}, {100000, "sound 100002"}, {7, "sound 100009"}};
    int played = 0;
    for (const Step& step : steps) {
        for (int i = 0; i < step.sounds; ++i, ++played) {
            audio.play("sound " + std::to_string(played));
            app.log("line " + std::to_string(played));
        }
        EXPECT_LE(audio.played.size(), kRecentKept);
        EXPECT_LE(app.log_lines.size(), kRecentKept);
        for (const char* what : {"sounds", "log"}) {
            nlohmann::json printed = evaluate(session, what);
            EXPECT_EQ(printed.size(), std::min(audio.played.size(), static_cast<size_t>(step.sounds))) << what;
            EXPECT_GE(printed.size(), std::min(kRecentKept / 2, static_cast<size_t>(step.sounds))) << what;
            if (!step.last.empty()) {
                const std::string last = std::string(what) == "sounds" ? step.last : "line" + step.last.substr(5);
                EXPECT_EQ(printed.back(), last) << what;
            }
        }
    }
    store_file.reset();
    std::filesystem::remove_all(dir);
}

}  // namespace

}  // namespace marbelo
