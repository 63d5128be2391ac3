// The script console: its exit codes and what it prints, against a real store file.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "engine/console.h"
#include "engine/game.h"
#include "engine/headless_app.h"
#include "engine/registry.h"
#include "engine/sqlite_store.h"

namespace marbelo {

namespace {

struct ScriptRun {
    int code;
    std::string out;
    std::string err;
};

ScriptRun run(const std::string& script) {
    static int counter = 0;
    auto dir = std::filesystem::temp_directory_path() / ("marbelo-console-test-" + std::to_string(::getpid()) + "-" +
                                                         std::to_string(counter++));
    HeadlessApp app;
    auto store = SqliteStore::open(dir / "prefs.sqlite", [](std::string_view) {});
    RecordingAudio audio;
    ComponentRegistry registry;
    register_all_components(registry);
    std::string error;
    auto list = BuildList::load(MARBELO_SOURCE_ASSETS, error);
    ScriptRun result{};
    {
        Game game(registry, *store, app, audio, *list);
        ConsoleContext context{game, *store, app, audio};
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

}  // namespace

}  // namespace marbelo
