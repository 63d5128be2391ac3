// What every shipped level must hold, read from the real scene files: every piece prefab is
// placed by two levels at least, no two levels share a layout, each has a name and a hint in both
// languages, and a slower finish never rates above a quicker one.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "core/keys.h"
#include "flow/grade.h"
#include "flow/level_text.h"
#include "flow/rating_limits.h"
#include "harness.h"

namespace marbelo {

namespace {

namespace fs = std::filesystem;

constexpr int first_level_index = 3;  // level N is build index N + 2
constexpr int last_level_index = 22;

bool is_outer_frame(const SceneObject& o) {
    const SceneObject* root = &o;
    while (root->parent()) root = root->parent();
    return root->name == "Walls";
}

bool is_unseen_area(const SceneObject& o) {
    return !o.sprite && std::all_of(o.colliders.begin(), o.colliders.end(), [](const ColliderDef& c) { return c.trigger; });
}

/// Every object of the level's world that the player sees and the ball meets (the outer frame,
/// the star counter's marker and unseen areas such as the hole's slow-down ring aside).
void collect_solid_things(const SceneObject& o, std::vector<const SceneObject*>& out) {
    if (o.name == "Canvas" && !o.parent()) return;
    if (!o.colliders.empty() && !is_outer_frame(o) && o.tag != "Mstar" && !is_unseen_area(o)) out.push_back(&o);
    for (auto& c : o.children()) collect_solid_things(*c, out);
}

class ShippedLevel : public ::testing::TestWithParam<int> {
protected:
    Harness h;
    void SetUp() override {
        std::vector<std::string> errors;
        ASSERT_TRUE(h.game->open_now(GetParam(), errors)) << (errors.empty() ? "" : errors.front());
        h.frames(1);
    }
    std::string level() const { return "level " + std::to_string(GetParam() - 2); }
};

TEST_P(ShippedLevel, HasANameAndAHintInBothLanguages) {
    for (const char* path : {"Canvas/Panel_pause/Level_name", "Canvas/Panel_Hint/Hint_text"}) {
        auto* text = h.obj(path).get<Level_Text>();
        ASSERT_NE(text, nullptr) << path;
        EXPECT_FALSE(text->en.empty()) << level() << ": " << path;
        EXPECT_FALSE(text->tr.empty()) << level() << ": " << path;
    }
}

TEST_P(ShippedLevel, ASlowerFinishNeverRatesAboveAQuickerOne) {
    // Past the last limit the rating keeps the progress steps (three stars with every star
    // collected), so the limits must rise and the last must lie beyond any real play.
    const auto& limits = h.get<Grade>("Main Camera").difficult_level;
    ASSERT_GE(limits.size(), 3u) << level();
    EXPECT_LT(limits[0], limits[1]) << level();
    EXPECT_LT(limits[1], limits[2]) << level();
    EXPECT_GE(limits[2], Rating_Limits::any_finish_seconds)
        << level() << ": the 1-star limit must outlast any real play, so every finish earns a star";
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevel, ::testing::Range(first_level_index, last_level_index + 1),
                         [](const auto& param_info) { return "level_" + std::to_string(param_info.param - 2); });

nlohmann::json read_json(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

/// The prefab files a scene or prefab document places, and those they place in turn.
void collect_prefabs(const fs::path& assets, const nlohmann::json& doc, std::set<std::string>& out) {
    if (doc.is_object()) {
        if (auto it = doc.find("prefab"); it != doc.end() && it->is_string()) {
            std::string file = it->get<std::string>();
            if (out.insert(file).second) collect_prefabs(assets, read_json(assets / file), out);
        }
        for (auto& [key, value] : doc.items()) collect_prefabs(assets, value, out);
    } else if (doc.is_array()) {
        for (auto& value : doc) collect_prefabs(assets, value, out);
    }
}

std::vector<fs::path> level_files() {
    auto list = read_json(fs::path(MARBELO_SOURCE_ASSETS) / "build.json");
    std::vector<fs::path> out;
    for (int i = first_level_index; i <= last_level_index && i < static_cast<int>(list["scenes"].size()); ++i)
        out.push_back(fs::path(MARBELO_SOURCE_ASSETS) / list["scenes"][i]["file"].get<std::string>());
    return out;
}

TEST(ShippedLevels, EveryPiecePrefabIsPlacedByTwoLevelsAtLeast) {
    // A piece is taught in one level and met again in another, each time from its prefab.
    fs::path assets = MARBELO_SOURCE_ASSETS;
    std::map<std::string, int> levels_placing;
    for (const fs::path& file : level_files()) {
        std::set<std::string> placed;
        collect_prefabs(assets, read_json(file), placed);
        for (const std::string& prefab : placed) ++levels_placing[prefab];
    }
    int pieces = 0;
    for (auto& entry : fs::directory_iterator(assets / "prefabs" / "pieces")) {
        ++pieces;
        std::string name = "prefabs/pieces/" + entry.path().filename().string();
        EXPECT_GE(levels_placing[name], 2) << name << " is placed by " << levels_placing[name] << " levels";
    }
    EXPECT_GT(pieces, 0);
}

/// The piece a placed prefab belongs to in the player's eyes: the bomb comes with the crate it
/// knocks loose; the dust of a bombed wall, which every level holds for the bomb button, is none.
std::string piece_of(const std::string& prefab) {
    if (prefab == "prefabs/pieces/bomb.json") return "prefabs/pieces/breakable.json";
    if (prefab == "prefabs/pieces/powder.json") return "";
    return prefab;
}

std::set<std::string> pieces_placed_by(const fs::path& file) {
    std::set<std::string> placed, out;
    collect_prefabs(MARBELO_SOURCE_ASSETS, read_json(file), placed);
    for (const std::string& prefab : placed)
        if (prefab.rfind("prefabs/pieces/", 0) == 0 && !piece_of(prefab).empty()) out.insert(piece_of(prefab));
    return out;
}

TEST(ShippedLevels, ANewPieceComesAloneInTheLevelThatTeachesIt) {
    // Levels are met in build order, and the level that brings a piece holds no other: its hint
    // can explain it, and the player sees what it alone does.
    std::set<std::string> met;
    int level = 0;
    for (const fs::path& file : level_files()) {
        ++level;
        std::set<std::string> placed = pieces_placed_by(file), fresh;
        for (const std::string& piece : placed)
            if (!met.count(piece)) fresh.insert(piece);
        EXPECT_LE(fresh.size(), 1u) << "level " << level << " brings " << fresh.size() << " new pieces";
        if (!fresh.empty()) {
            EXPECT_EQ(placed.size(), 1u) << "level " << level << " brings " << *fresh.begin() << " among "
                                         << placed.size() - 1 << " other pieces";
        }
        met.insert(fresh.begin(), fresh.end());
    }
    EXPECT_EQ(level, last_level_index - first_level_index + 1);
}

/// A level's layout: where its walls, stars, pieces and hole stand, to a tenth of a unit.
std::set<std::pair<int, int>> layout_of(Harness& h, int index) {
    std::vector<std::string> errors;
    EXPECT_TRUE(h.game->open_now(index, errors));
    h.frames(1);
    std::vector<const SceneObject*> things;
    for (auto& root : h.game->roots()) collect_solid_things(*root, things);
    std::set<std::pair<int, int>> out;
    for (const SceneObject* t : things)
        out.insert({static_cast<int>(std::lround(t->position().x * 10)), static_cast<int>(std::lround(t->position().y * 10))});
    return out;
}

TEST(ShippedLevels, NoTwoLevelsShareALayoutOrAName) {
    // Near copies count as shared: most of the smaller level's things standing where the other's do.
    Harness h;
    std::vector<std::set<std::pair<int, int>>> layouts;
    std::map<std::string, int> names;
    for (int index = first_level_index; index <= last_level_index; ++index) {
        layouts.push_back(layout_of(h, index));
        auto* name = h.obj("Canvas/Panel_pause/Level_name").get<Level_Text>();
        ASSERT_NE(name, nullptr);
        auto [named, unique] = names.emplace(name->en, index - 2);
        EXPECT_TRUE(unique) << "levels " << named->second << " and " << index - 2 << " are both " << name->en;
    }
    for (size_t a = 0; a < layouts.size(); ++a) {
        for (size_t b = a + 1; b < layouts.size(); ++b) {
            size_t common = 0;
            for (auto& p : layouts[a]) common += layouts[b].count(p);
            size_t smaller = std::min(layouts[a].size(), layouts[b].size());
            EXPECT_LT(common * 4, smaller * 3) << "levels " << a + 1 << " and " << b + 1 << " share " << common
                                               << " of " << smaller << " places";
        }
    }
}

TEST(ShippedLevels, EachLevelsMapButtonCarriesItsNameInBothLanguages) {
    constexpr int level_map_index = 23;
    for (const char* language : {"en", "tr"}) {
        Harness h;
        h.store.set_string(keys::language, language);
        std::map<int, std::string> on_map;
        std::vector<std::string> errors;
        ASSERT_TRUE(h.game->open_now(level_map_index, errors));
        for (int n = 1; n <= last_level_index - 2; ++n) {
            SceneObject* label = h.game->find_any("Canvas/Levels/" + std::to_string(n) + "/Open/Name");
            ASSERT_TRUE(label && label->text) << "level " << n << " has no name on its button";
            on_map[n] = label->text->text;
        }
        for (int index = first_level_index; index <= last_level_index; ++index) {
            ASSERT_TRUE(h.game->open_now(index, errors));
            auto* name = h.obj("Canvas/Panel_pause/Level_name").get<Level_Text>();
            ASSERT_NE(name, nullptr);
            EXPECT_EQ(on_map[index - 2], std::string(language) == "tr" ? name->tr : name->en)
                << "level " << index - 2 << " in " << language;
        }
    }
}

}  // namespace

}  // namespace marbelo
