// The Facebook buttons against the scripted network: what each passes on, the friends label,
// the start-up initialisation, the hide callback and the share's screenshot.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/json_reader.h"
#include "harness.h"
#include "services/facebook_script.h"
#include "services/friends_list.h"

namespace marbelo {

namespace {

const char* social_scene = R"({"objects": [
    {"name": "Social", "components": [{"class": "Facebook_Script", "fields": {"FriendsText": "Friends"}}]},
    {"name": "Friends", "text": {"text": "before"}}
]})";

struct SocialButtons : ::testing::Test {
    Harness h;
    ScriptedSocialNetwork& social() { return h.scripted.social; }
    Facebook_Script& script() { return h.get<Facebook_Script>("Social"); }
    void SetUp() override {
        h.game->set_links({"https://site.test/", "https://site.test/pic.png", "https://store.test/marbelo", "pkg.test"});
        h.load(social_scene);
        h.frames(1);
    }
    std::string friends_after(const std::string& answer) {
        social().graph_answer = answer;
        script().GetFriendsPlayingThisGame();
        h.frames(1);
        return h.obj("Friends").text->text;
    }
};

struct FriendsCase {
    const char* name;
    const char* answer;
    const char* label;
};

class FriendsAnswer : public SocialButtons, public ::testing::WithParamInterface<FriendsCase> {};

TEST_P(FriendsAnswer, FillsTheLabelAsFarAsTheAnswerHasTheExpectedForm) {
    EXPECT_EQ(friends_after(GetParam().answer), GetParam().label);
}

INSTANTIATE_TEST_SUITE_P(
    Friends, FriendsAnswer,
    ::testing::Values(
        FriendsCase{"empty_list_empties", R"({"data": []})", ""},
        FriendsCase{"two_names_joined", R"({"data": [{"name": "A", "id": "1"}, {"name": "B"}]})", "AB"},
        FriendsCase{"error_answer_keeps", R"({"error": {"message": "Invalid OAuth access token.", "code": 190}})", "before"},
        FriendsCase{"not_json_keeps", R"(<html>502</html>)", "before"},
        FriendsCase{"truncated_keeps", R"({"data": [{"name": "A"})", "before"},
        FriendsCase{"list_not_object_keeps", R"([{"name": "A"}])", "before"},
        FriendsCase{"data_not_list_empties", R"({"data": {"name": "A"}})", ""},
        FriendsCase{"entry_not_object_stops", R"({"data": [{"name": "A"}, 7, {"name": "B"}]})", "A"},
        FriendsCase{"entry_without_name_stops", R"({"data": [{"name": "A"}, {"id": "2"}, {"name": "B"}]})", "A"},
        FriendsCase{"name_not_text_stops", R"({"data": [{"name": "A"}, {"name": 5}, {"name": "B"}]})", "A"},
        FriendsCase{"control_characters_dropped", R"({"data": [{"name": "A\u0000\n\u001b[2J\u0085"}, {"name": "Büşra"}]})",
                    "A[2JBüşra"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(SocialButtons, TheQueryIsAGetOfTheFriendsPath) {
    script().GetFriendsPlayingThisGame();
    EXPECT_EQ(social().calls.back(), "graph GET /me/friends");
}

TEST_F(SocialButtons, AnAnswerAfterTheSceneIsGoneTouchesNothing) {
    social().graph_answer = R"({"data": [{"name": "A"}]})";
    script().GetFriendsPlayingThisGame();
    h.load(R"({"objects": [{"name": "Friends", "text": {"text": "other scene"}}]})");
    h.frames(1);
    EXPECT_EQ(h.obj("Friends").text->text, "other scene");
}

TEST_F(SocialButtons, EachButtonPassesTheGamesTextsAndLinks) {
    social().calls.clear();
    script().FacebookLogin();
    script().FacebookLogout();
    script().FacebookGameRequest();
    script().FacebookInvite();
    script().FacebookShare();
    EXPECT_EQ(social().calls, (std::vector<std::string>{
                                  "log_in public_profile,email,user_friends",
                                  "log_out",
                                  "app_request Hey! Come and play this awesome game!,,Marbelo",
                                  "app_invite https://store.test/marbelo",
                                  "log_in public_profile,email,user_friends",
                                  "share https://site.test/,Check it out!,Available on App & Play Store,https://site.test/pic.png",
                              }));
}

TEST_F(SocialButtons, ShareCapturesTheScreenUnderTheLocalTime) {
    h.app.fixed_time = LocalTime{2019, 3, 5, 14, 7, 9};
    script().FacebookShare();
    EXPECT_EQ(h.app.captures, std::vector<std::string>{"Screenshot05-03-2019-14-07-09.png"});
    EXPECT_EQ(screenshot_name({2025, 12, 31, 0, 0, 0}), "Screenshot31-12-2025-00-00-00.png");
}

TEST_F(SocialButtons, TheFirstSceneInitialisesAndLaterOnesOnlyActivate) {
    EXPECT_EQ(social().calls, (std::vector<std::string>{"init", "activate_app"}));
    h.load(social_scene);
    h.frames(1);
    EXPECT_EQ(social().calls.back(), "activate_app");
    EXPECT_EQ(social().calls.size(), 3u);
}

TEST(SocialStart, AFailedInitialisationIsLoggedAndTriedAgainByTheNextScene) {
    Harness h;
    h.scripted.social.init_succeeds = false;
    h.load(social_scene);
    h.frames(1);
    EXPECT_EQ(h.app.log_lines, std::vector<std::string>{"Couldn't initialize"});
    h.load(social_scene);
    EXPECT_EQ(h.scripted.social.calls, (std::vector<std::string>{"init", "init"}));
}

TEST_F(SocialButtons, HidingStopsTimeAndShowingAlwaysRestartsIt) {
    social().set_game_shown(false);
    EXPECT_EQ(h.game->time_scale(), 0.0f);
    h.game->set_time_scale(0.0f);  // already stopped before the dialog: shown again means 1
    social().set_game_shown(true);
    EXPECT_EQ(h.game->time_scale(), 1.0f);
    h.frames(2);
    EXPECT_EQ(h.game->time_scale(), 1.0f) << "outside a level nothing sets it back";
}

TEST(FriendsLabel, AnAnswerNestedTooDeepIsRefusedWhole) {
    std::string deep = R"({"data": [{"name": "A"}], "paging": )" + std::string(100000, '[') + std::string(100000, ']') + "}";
    EXPECT_EQ(friends_label(read_json_text(deep)), std::nullopt);
    std::string fine = R"({"data": [{"name": "A"}], "paging": )" + std::string(40, '[') + std::string(40, ']') + "}";
    EXPECT_EQ(friends_label(read_json_text(fine)), "A");
}

// A name of megabytes (or thousands of friends) cannot empty the label or cost its size many times
// over: each name and the label have a cap, a cut never splits a character, and it is said once.
TEST_F(SocialButtons, LongNamesAndLongListsAreCutToTheLabelsCapsAndSaidOnce) {
    auto answer = [](const std::vector<std::string>& names) {
        std::string out = R"({"data": [)";
        for (const std::string& n : names) out += (out.back() == '[' ? "" : ",") + std::string(R"({"name": ")") + n + "\"}";
        return out + "]}";
    };
    std::string two_byte_names;  // "ş" is two bytes: a cut at an odd place would split one
    for (int i = 0; i < 200; ++i) two_byte_names += "ş";
    struct Case {
        std::string what;
        std::string answer;
        std::string label;  // empty: only the caps are checked
        bool said;
    };
    const Case cases[] = {
        {"a 3.5 MB name", answer({std::string(3'500'000, 'x'), "B"}), std::string(max_friend_name_bytes, 'x') + "B", true},
        {"a name of two-byte letters", answer({"a" + two_byte_names}), "", true},
        {"thousands of friends", answer(std::vector<std::string>(3000, "Friend")), "", true},
        {"ordinary names", answer({"Ayşe", "Bob"}), "AyşeBob", false},
    };
    for (const Case& c : cases) {
        h.app.log_lines.clear();
        std::string label = friends_after(c.answer);
        if (!c.label.empty()) {
            EXPECT_EQ(label, c.label) << c.what;
        }
        EXPECT_LE(label.size(), max_friends_label_bytes) << c.what;
        EXPECT_FALSE(label.empty()) << c.what;
        EXPECT_NE(static_cast<unsigned char>(label.back()) & 0xC0, 0xC0u) << c.what << ": a character was split";
        if (label.size() >= 2 && (static_cast<unsigned char>(label[label.size() - 2]) & 0xE0) == 0xC0) {
            EXPECT_EQ(static_cast<unsigned char>(label.back()) & 0xC0, 0x80u) << c.what << ": a character was split";
        }
        auto said = std::count(h.app.log_lines.begin(), h.app.log_lines.end(),
                               "Facebook_Script: friends' names too long for the label; cut to fit");
        EXPECT_EQ(said, c.said ? 1 : 0) << c.what;
    }
}

TEST(FriendsLabel, ControlCharactersOfEveryKindAreTakenOut) {
    EXPECT_EQ(without_control_characters("a\x01" "b\x7f" "c\xc2\x9f" "d\xc2\xa0" "e"), "abcd\xc2\xa0" "e");
    EXPECT_EQ(without_control_characters("\xc2"), "\xc2");
}

}  // namespace

}  // namespace marbelo
