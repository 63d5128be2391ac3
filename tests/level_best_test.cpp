// The best score on a level-map button: "Best" and the stored best of the button's level, in the
// stored language, and nothing for a level without one.
#include <gtest/gtest.h>

#include "core/keys.h"
#include "harness.h"
#include "case_names.h"

namespace marbelo {

namespace {

// Both labels start with the text "scene", so an expected empty string passes only if the
// component has cleared the label, not if it never ran. The two differ in their ancestors: one
// sits under the button named 7, the other under Credits.
const char* map_scene = R"({"objects": [
    {"name": "Canvas", "children": [{"name": "Levels", "children": [
        {"name": "7", "children": [{"name": "Open", "children": [
            {"name": "Best", "text": "scene", "components": [{"class": "Level_Best"}]}]}]},
        {"name": "Credits", "children": [
            {"name": "Best", "text": "scene", "components": [{"class": "Level_Best"}]}]}
    ]}]}
]})";

// With `stored` false, `best` is never written, which keeps a missing entry apart from a stored 0.
struct BestCase {
    const char* language;
    bool stored;
    int32_t best;
    const char* shown;
};

class LevelBestShown : public ::testing::TestWithParam<BestCase> {};

TEST_P(LevelBestShown, TheLabelShowsTheStoredBestOfItsButtonsLevel) {
    const BestCase& c = GetParam();
    Harness h;
    h.store.set_string(keys::language, c.language);
    if (c.stored) h.store.set_int(keys::best_score(9), c.best);  // level 7 is build index 9
    h.load(map_scene);
    h.frames(1);
    EXPECT_EQ(h.obj("Canvas/Levels/7/Open/Best").text->text, c.shown);
    // A label under no level button shows nothing, whatever is stored.
    EXPECT_EQ(h.obj("Canvas/Levels/Credits/Best").text->text, "");
}

// A stored 0 or -30000 must leave the label as blank as no entry at all; only the positive scores
// here are shown.
INSTANTIATE_TEST_SUITE_P(Cases, LevelBestShown,
                         ::testing::Values(BestCase{"en", true, 45083, "Best 45083"},
                                           BestCase{"tr", true, 45083, "En iyi 45083"},
                                           BestCase{"", true, 12, "Best 12"},
                                           BestCase{"en", false, 0, ""},
                                           BestCase{"en", true, 0, ""},
                                           BestCase{"en", true, -30000, ""}),
                         [](const auto& param_info) {
                             const BestCase& c = param_info.param;
                             // GoogleTest needs unique names of letters, digits and underscores.
                             // The four "en" cases differ only in this suffix, and -30000 has a
                             // minus sign that cannot stand in a name.
                             return (*c.language ? name_part(c.language) : "no_language") + (c.stored ? "_best_" + name_part(c.best) : "_none_stored");
                         });

// The scene is not loaded again between the two checks, so a label that read the store only once
// at its start would pass the cases above and fail here.
TEST(LevelBest, AScoreStoredWhileTheMapStandsShowsOnTheNextTick) {
    Harness h;
    h.store.set_string(keys::language, "en");
    h.load(map_scene);
    h.frames(1);
    EXPECT_EQ(h.obj("Canvas/Levels/7/Open/Best").text->text, "");
    h.store.set_int(keys::best_score(9), 30500);
    h.frames(1);
    EXPECT_EQ(h.obj("Canvas/Levels/7/Open/Best").text->text, "Best 30500");
}

}  // namespace

}  // namespace marbelo
