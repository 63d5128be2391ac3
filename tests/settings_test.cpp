// The game's settings file: the shipped one names every address, a player's file overrides only
// what it names, and a wrong value or a broken file keeps what was there with one line saying why.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/services/game_settings.h"

namespace marbelo {

namespace {

struct Applied {
    GameSettings settings;
    std::vector<std::string> lines;
};

Applied apply(const std::string& text, GameSettings start = {}) {
    Applied a{std::move(start), {}};
    apply_settings_text(text, "s.json", a.settings, [&](const std::string& line) { a.lines.push_back(line); });
    return a;
}

TEST(Settings, TheShippedFileNamesEveryAddressAndTheVideosDefaults) {
    std::vector<std::string> lines;
    GameSettings s = load_game_settings(MARBELO_SOURCE_ASSETS, {}, true, [&](const std::string& l) { lines.push_back(l); });
    EXPECT_TRUE(lines.empty()) << lines[0];
    for (const std::string* address : {&s.links.web_site, &s.links.picture, &s.links.app_store,
                                       &s.links.store_package_id, &s.facebook.dialog_base, &s.facebook.graph_base,
                                       &s.facebook.graph_version, &s.facebook.redirect})
        EXPECT_FALSE(address->empty());
    EXPECT_EQ(s.facebook.redirect.rfind("http://127.0.0.1:", 0), 0u) << "the log-in answer must come to this machine";
    EXPECT_TRUE(s.ads.enabled);
    EXPECT_FALSE(s.ads.forced_result);
    EXPECT_EQ(s.ads.video_seconds, 5.0f);
}

TEST(Settings, APlayersFileOverridesOnlyWhatItNames) {
    auto dir = std::filesystem::temp_directory_path() / ("marbelo-settings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "settings.json") << R"({"links": {"web_site": "https://mine.test/"}, "ads": {"result": "skipped"}})";
    std::vector<std::string> lines;
    GameSettings s = load_game_settings(MARBELO_SOURCE_ASSETS, dir, true, [&](const std::string& l) { lines.push_back(l); });
    GameSettings shipped = load_game_settings(MARBELO_SOURCE_ASSETS, {}, true, [](const std::string&) {});
    std::filesystem::remove_all(dir);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(s.links.web_site, "https://mine.test/");
    EXPECT_EQ(s.links.picture, shipped.links.picture);
    EXPECT_EQ(s.facebook.redirect, shipped.facebook.redirect);
    EXPECT_EQ(s.ads.forced_result, ShowResult::Skipped);
}

struct BadCase {
    const char* name;
    const char* text;
    const char* line;
};

class BadSettings : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadSettings, KeepWhatWasThereAndSayWhy) {
    GameSettings start;
    start.links.web_site = "https://kept.test/";
    start.ads.video_seconds = 7.0f;
    start.ads.enabled = false;
    Applied a = apply(GetParam().text, start);
    EXPECT_EQ(a.settings.links.web_site, "https://kept.test/");
    EXPECT_EQ(a.settings.ads.video_seconds, 7.0f);
    EXPECT_FALSE(a.settings.ads.enabled);
    ASSERT_EQ(a.lines.size(), 1u);
    EXPECT_EQ(a.lines[0], GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Values, BadSettings,
    ::testing::Values(
        BadCase{"not_json", "{links", "s.json: not a JSON object; its settings are not used"},
        BadCase{"a_list", "[1]", "s.json: not a JSON object; its settings are not used"},
        BadCase{"address_not_text", R"({"links": {"web_site": 5}})", "s.json: links.web_site: expected a text; the value before it is kept"},
        BadCase{"section_not_object", R"({"ads": true})", "s.json: ads: expected an object; the value before it is kept"},
        BadCase{"flag_not_bool", R"({"ads": {"enabled": "yes"}})", "s.json: ads.enabled: expected true or false; the value before it is kept"},
        BadCase{"too_long_video", R"({"ads": {"video_seconds": 1e9}})", "s.json: ads.video_seconds: expected seconds from 1 to 120; the value before it is kept"},
        BadCase{"negative_video", R"({"ads": {"video_seconds": -5}})", "s.json: ads.video_seconds: expected seconds from 1 to 120; the value before it is kept"},
        BadCase{"unknown_result", R"({"ads": {"result": "paid"}})", "s.json: ads.result: expected \"play\", \"finished\", \"skipped\" or \"failed\"; the value before it is kept"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace

}  // namespace marbelo
