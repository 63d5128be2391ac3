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

/// A JSON string holding `text` (backslashes and quotes escaped).
std::string json_quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

const std::string& value_of(const GameSettings& s, const std::string& member) {
    if (member == "links.web_site") return s.links.web_site;
    if (member == "links.app_store") return s.links.app_store;
    if (member == "links.store_package_id") return s.links.store_package_id;
    if (member == "facebook.dialog_base") return s.facebook.dialog_base;
    if (member == "facebook.graph_base") return s.facebook.graph_base;
    if (member == "facebook.graph_version") return s.facebook.graph_version;
    return s.facebook.redirect;
}

Applied applied(const std::string& text, GameSettings start = {}) {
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

// Every address is judged by its parts, not by how its text begins: a user name in front of
// another host, plain http to anything but this machine's loopback address, or a query in a base
// address is refused when the file is read, with its line, and the value before it is kept.
struct AddressCase {
    const char* member;  // "section.key"
    const char* value;
    bool taken;
};

TEST(Settings, EveryAddressIsTakenApartAndARefusedOneKeepsTheValueBefore) {
    const AddressCase cases[] = {
        {"facebook.graph_base", "https://graph.facebook.com", true},
        {"facebook.graph_base", "HTTPS://Graph.Facebook.com", true},
        {"facebook.graph_base", "https://graph.facebook.com:8443/api", true},
        {"facebook.graph_base", "http://127.0.0.1:47901", true},
        {"facebook.graph_base", "http://127.0.0.1:1@[::1]:47901", false},
        {"facebook.graph_base", "http://127.0.0.1:1@evil.example", false},
        {"facebook.graph_base", "https://user:pass@graph.facebook.com", false},
        {"facebook.graph_base", "https://graph.facebook.com@evil.example", false},
        {"facebook.graph_base", "http://evil.example", false},
        {"facebook.graph_base", "http://127.0.0.1.evil.example:80", false},
        {"facebook.graph_base", "http://localhost:47901", false},
        {"facebook.graph_base", "https://graph.facebook.com\\@evil.example", false},
        {"facebook.graph_base", "https://graph.facebook.com?next=http://evil.example", false},
        {"facebook.graph_base", "https://graph.facebook.com#frag", false},
        {"facebook.graph_base", "https://graph.facebook.com:99999", false},
        {"facebook.graph_base", "https://graph facebook.com", false},
        {"facebook.graph_base", "ftp://graph.facebook.com", false},
        {"facebook.graph_base", "graph.facebook.com", false},
        {"facebook.dialog_base", "https://www.facebook.com", true},
        {"facebook.dialog_base", "http://127.0.0.1:1@evil.example", false},
        {"facebook.dialog_base", "http://www.facebook.com", false},
        {"facebook.redirect", "http://127.0.0.1:47815/facebook/login", true},
        {"facebook.redirect", "HTTP://127.0.0.1:47815/facebook/login", true},
        {"facebook.redirect", "http://127.0.0.1:1@evil.example:47815/x", false},
        {"facebook.redirect", "http://evil.example:47815/facebook/login", false},
        {"facebook.redirect", "http://127.0.0.1:47815/x(", false},
        {"facebook.redirect", "http://127.0.0.1:47815", false},
        {"facebook.graph_version", "v20.0", true},
        {"facebook.graph_version", "@evil.example", false},
        {"facebook.graph_version", "v1/../../x", false},
        {"links.web_site", "https://marbelo.example/?from=share#top", true},
        {"links.web_site", "https://me@marbelo.example/", false},
        {"links.web_site", "javascript:alert(1)", false},
        {"links.app_store", "http://store.example/marbelo", false},
        {"links.app_store", "file:///etc/passwd", false},
        {"links.store_package_id", "com.marbelo.game", true},
        {"links.store_package_id", "x&referrer=evil", false},
    };
    for (const AddressCase& c : cases) {
        std::string member = c.member;
        std::string section = member.substr(0, member.find('.')), key = member.substr(member.find('.') + 1);
        GameSettings start = load_game_settings(MARBELO_SOURCE_ASSETS, {}, true, [](const std::string&) {});
        Applied a = applied(R"({")" + section + R"(": {")" + key + R"(": )" + json_quoted(c.value) + "}}", start);
        const std::string& now = value_of(a.settings, member);
        if (c.taken) {
            EXPECT_EQ(now, c.value) << member << " " << c.value;
            EXPECT_TRUE(a.lines.empty()) << c.value << ": " << (a.lines.empty() ? "" : a.lines[0]);
        } else {
            EXPECT_EQ(now, value_of(start, member)) << member << " " << c.value << " was taken";
            ASSERT_EQ(a.lines.size(), 1u) << member << " " << c.value;
            EXPECT_EQ(a.lines[0].rfind("s.json: " + member + ": expected ", 0), 0u) << a.lines[0];
            EXPECT_NE(a.lines[0].find("; the value before it is kept"), std::string::npos) << a.lines[0];
        }
    }
}

// A number too large for any value (1e400) is that value's fault only: the rest of the file
// still counts.
TEST(Settings, ANumberOutOfEveryRangeThrowsAwayThatValueOnly) {
    const std::string huge_integer = "1" + std::string(400, '0');
    const std::pair<std::string, const char*> cases[] = {
        {R"({"ads": {"video_seconds": 1e400, "load_seconds": 9}})", "s.json: ads.video_seconds: "},
        {R"({"ads": {"load_seconds": 9, "video_seconds": -1e400}})", "s.json: ads.video_seconds: "},
        {R"({"ads": {"load_seconds": 9, "enabled": )" + huge_integer + "}}", "s.json: ads.enabled: "},
        {R"({"comment": [1E+400, {"x": 1e400}], "ads": {"load_seconds": 9}})", nullptr},
        {R"({"ads": {"load_seconds": 9, "result": "1e400"}})", "s.json: ads.result: "},
        {R"({"ads": {"video_seconds": 1e-400, "load_seconds": 9}})", "s.json: ads.video_seconds: "},
    };
    for (const auto& [text, line] : cases) {
        Applied a = applied(text);
        EXPECT_EQ(a.settings.ads.load_seconds, 9.0f) << text;
        EXPECT_EQ(a.settings.ads.video_seconds, AdSettings{}.video_seconds) << text;
        if (!line) {
            EXPECT_TRUE(a.lines.empty()) << text << ": " << a.lines[0];
            continue;
        }
        ASSERT_EQ(a.lines.size(), 1u) << text;
        EXPECT_EQ(a.lines[0].rfind(line, 0), 0u) << a.lines[0];
    }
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
    Applied a = applied(GetParam().text, start);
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
