// A level's own texts (its name on the pause panel, its hint, its time limits) in the stored language.
#include <gtest/gtest.h>

#include "core/keys.h"
#include "harness.h"

namespace marbelo {

namespace {

const char* text_scene = R"({"objects": [
    {"name": "Canvas", "children": [
        {"name": "Name", "text": "scene", "components": [{"class": "Level_Text", "fields": {"en": "Red Gate", "tr": "Kırmızı Kapı"}}]},
        {"name": "Only_en", "text": "scene", "components": [{"class": "Level_Text", "fields": {"en": "Tailwind"}}]},
        {"name": "Neither", "text": "scene", "components": [{"class": "Level_Text"}]}
    ]}
]})";

struct TextCase {
    const char* language;
    const char* name;
    const char* only_en;
};

class LevelTextByLanguage : public ::testing::TestWithParam<TextCase> {};

TEST_P(LevelTextByLanguage, TheLabelShowsTheLevelsTextInTheStoredLanguage) {
    const TextCase& c = GetParam();
    Harness h;
    h.store.set_string(keys::language, c.language);
    h.load(text_scene);
    h.frames(1);
    EXPECT_EQ(h.obj("Canvas/Name").text->text, c.name);
    EXPECT_EQ(h.obj("Canvas/Only_en").text->text, c.only_en);  // no Turkish text: the English one
    EXPECT_EQ(h.obj("Canvas/Neither").text->text, "scene");     // no text at all: the scene's stays
}

INSTANTIATE_TEST_SUITE_P(Cases, LevelTextByLanguage,
                         ::testing::Values(TextCase{"tr", "Kırmızı Kapı", "Tailwind"},
                                           TextCase{"en", "Red Gate", "Tailwind"},
                                           TextCase{"", "Red Gate", "Tailwind"}),
                         [](const ::testing::TestParamInfo<TextCase>& p) {
                             return std::string(*p.param.language ? p.param.language : "unset");
                         });

TEST(RatingLimits, ThePanelsTellTheRatingsLimitsInTheStoredLanguage) {
    struct Case {
        const char* language;
        const char* limits;  // the rating's difficult_level
        const char* shown;
    };
    for (const Case& c : {Case{"en", "[18, 27, 3600]", "3 stars within 18 s, 2 within 27 s, 1 within 60 min"},
                          Case{"tr", "[18, 27, 3600]", "3 yıldız 18 sn içinde, 2 yıldız 27 sn, 1 yıldız 60 dk"},
                          Case{"", "[8, 119, 120]", "3 stars within 8 s, 2 within 119 s, 1 within 2 min"},
                          Case{"en", "[18, 27, 1000000000]", "3 stars within 18 s, 2 within 27 s, 1 for any finish"},
                          Case{"tr", "[18, 27, 1000000000]", "3 yıldız 18 sn içinde, 2 yıldız 27 sn, 1 yıldız her bitirişte"},
                          Case{"en", "[18, 27, 31535999]", "3 stars within 18 s, 2 within 27 s, 1 within 525599 min"},
                          Case{"en", "[15, 25]", ""}}) {  // a rating short of a limit tells none
        Harness h;
        h.store.set_string(keys::language, c.language);
        h.load(std::string(R"({"objects": [
            {"name": "Main Camera", "tag": "MainCamera", "camera": {"half_height": 5},
             "components": [{"class": "Grade", "fields": {"difficult_level": )") + c.limits + R"(}}]},
            {"name": "Canvas", "children": [
                {"name": "Limits", "text": "scene", "components": [{"class": "Rating_Limits"}]}]}
        ]})");
        h.frames(1);
        EXPECT_EQ(h.obj("Canvas/Limits").text->text, c.shown) << c.limits << " in \"" << c.language << "\"";
    }
}

}  // namespace

}  // namespace marbelo
