// The level workshop: the edit model's undo and redo, the checks a level passes before it is
// saved, and the shared level file's refusals.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "flow/grade.h"
#include "flow/scene_manager.h"
#include "flow/star_win.h"
#include "harness.h"
#include "workshop/edit_level.h"
#include "workshop/level_file.h"
#include "workshop/level_scene.h"

namespace marbelo {
namespace {

using nlohmann::json;

EditPiece piece(PieceKind kind, float x, float y, std::string prefab = "", float degrees = 0) {
    EditPiece p;
    p.kind = kind;
    p.x = x;
    p.y = y;
    p.prefab = std::move(prefab);
    p.degrees = degrees;
    return p;
}

/// A level that can be saved: ball, a wall, a bouncer, two stars and the hole.
EditLevel small_level() {
    // The placing order fixes the indices the tests use: ball 0, wall 1, bouncer 2, stars 3 and 4,
    // hole 5. A piece placed later by a test gets index 6. Reordering these lines breaks expected
    // selections, marked pieces and the JSON edits by index.
    EditLevel e;
    e.place(piece(PieceKind::Ball, -6.5f, -3.2f));
    e.place(piece(PieceKind::Wall, 0, -2));
    e.place(piece(PieceKind::Prefab, 3, 2, "bouncer"));
    e.place(piece(PieceKind::Star, -4, -1.2f));
    e.place(piece(PieceKind::Star, 2.2f, 2.6f));
    e.place(piece(PieceKind::Hole, 4.6f, -2.2f));
    // The flag picks the language: true sets the Turkish name, which the scene test finds again
    // under the "tr" field.
    e.set_name(false, "Two Stars");
    e.set_name(true, "İki Yıldız");
    return e;
}

// Records a snapshot after each change, then walks the history back and forth against those
// snapshots.
TEST(WorkshopEdit, EveryChangeIsUndoneAndRedoneInOrder) {
    EditLevel e = small_level();
    // Starts from the finished small level, so the undo steps made while building it lie before
    // seen[0].
    std::vector<EditState> seen{e.state()};
    // Each change works on the selection left by the one before it, so the order matters; the
    // first tap at (3.3, 2.2) picks the bouncer at (3, 2).
    const std::vector<std::function<bool(EditLevel&)>> changes = {
        [](EditLevel& l) { return l.select_at(3.3f, 2.2f); },  // selects, changes nothing
        [](EditLevel& l) { return l.move(1.04f, -0.5f); },
        [](EditLevel& l) { return l.rotate(20); },
        [](EditLevel& l) { return l.set_field("Wall_impact.enabled", false); },
        [](EditLevel& l) { return l.duplicate(); },
        [](EditLevel& l) { return l.remove(); },
    };
    for (auto& change : changes) {
        ASSERT_TRUE(change(e));
        // Only the last snapshot is compared, so the selection adds none, while a change that
        // returns to some older state would still be recorded.
        if (!(e.state() == seen.back())) seen.push_back(e.state());
    }
    // The starting state plus five real changes; the selection left the state equal.
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_FLOAT_EQ(seen[1].pieces[2].x, 4.0f);   // 3 + 1.04 on the 0.1 grid
    EXPECT_FLOAT_EQ(seen[2].pieces[2].degrees, 15.0f);  // 20 to the nearest 15° step
    // Runs from 5 down to 1: undoing change i must give the snapshot before it, seen[i - 1].
    for (size_t i = seen.size() - 1; i > 0; --i) {
        ASSERT_TRUE(e.undo());
        EXPECT_EQ(e.state(), seen[i - 1]) << "undo " << i;
    }
    // undo() returns false once the history is used up, which ends the loop.
    while (e.undo()) {  // back through the placing of the pieces too
    }
    // From the empty level, redo runs until the small level is whole again, without counting its
    // building steps. The assertion inside that loop ends the test if redo runs out first, so it
    // cannot spin forever.
    EXPECT_TRUE(e.state().pieces.empty());
    while (e.state() != seen[0]) ASSERT_TRUE(e.redo());
    for (size_t i = 1; i < seen.size(); ++i) {
        ASSERT_TRUE(e.redo());
        EXPECT_EQ(e.state(), seen[i]) << "redo " << i;
    }
    EXPECT_FALSE(e.redo());
}

// Two rules about what a change invalidates: the redo history and the winning run attached to the
// level.
TEST(WorkshopEdit, AChangeAfterUndoDropsTheRedoAndAnyChangeDropsTheProof) {
    EditLevel e = small_level();
    e.set_proof("won");
    ASSERT_TRUE(e.select_at(-4, -1.2f));
    EXPECT_TRUE(e.proof().has_value()) << "selecting changes nothing";
    e.move(0.5f, 0);
    EXPECT_FALSE(e.proof().has_value());
    e.undo();
    // The move took the first proof away, so a new one is needed to show that rotating drops it as
    // well. At this point the undone move could still be redone.
    e.set_proof("won");
    e.rotate(15);
    EXPECT_FALSE(e.proof().has_value());
    EXPECT_FALSE(e.redo()) << "the move undone is gone once something else changed";
}

TEST(WorkshopEdit, SnapsToTheGridAndTheRotationSteps) {
    // One input is tried on both functions. Degrees wrap into 0 up to but not including 360: -22.4
    // is nearest to -15, which becomes 345, and 359 is nearest to 360, which becomes 0. 7.6 is
    // just over half a step, so it goes up to 15.
    const struct {
        float in, grid, degrees;
    } cases[] = {{0.04f, 0.0f, 0}, {-0.06f, -0.1f, 0}, {1.26f, 1.3f, 0}, {7.6f, 7.6f, 15},
                 {-22.4f, -22.4f, 345}, {359.0f, 359.0f, 0}, {-0.0f, 0.0f, 0}};
    for (auto& c : cases) {
        EXPECT_FLOAT_EQ(snap_to_grid(c.in), c.grid) << c.in;
        EXPECT_FLOAT_EQ(snap_degrees(c.in), c.degrees) << c.in;
    }
    // The float comparison above takes -0 and 0 as equal, so the sign needs its own check; -0.01
    // rounds to zero from below.
    EXPECT_FALSE(std::signbit(snap_to_grid(-0.01f)));
}

// The first tap is about 0.14 from the star at (2.2, 2.6) and about 0.86 from the bouncer, so
// index 4 wins. A tap that reaches no piece also clears the earlier selection.
TEST(WorkshopEdit, SelectsTheNearestPieceWithinReachOnly) {
    EditLevel e = small_level();
    EXPECT_TRUE(e.select_at(2.3f, 2.5f));
    EXPECT_EQ(e.selected(), 4);
    EXPECT_FALSE(e.select_at(7, 4));
    EXPECT_EQ(e.selected(), -1);
    EXPECT_FALSE(e.move(1, 1)) << "nothing selected, nothing moves";
}

// One edit to a fresh small level, with the first problem it should cause.
struct CheckCase {
    const char* name;
    std::function<void(EditLevel&)> change;
    int piece;            // the piece marked, -1 for the level
    const char* message;  // part of the first problem; "" for a level that can be saved
};

TEST(WorkshopCheck, ALevelThatWouldNotLoadCannotBeSavedAndItsPieceIsMarked) {
    // Problem texts name pieces by index plus one: Wall_2 is index 1 and Piece_3 is index 2. When
    // two pieces overlap, the one placed last, index 6, is marked. The long wall's centre ends at
    // (0, 2), no higher than the bouncer that passes, so its extent has to count and not just its
    // centre.
    const CheckCase cases[] = {
        {"valid", [](EditLevel&) {}, -1, ""},
        {"a piece outside the walls", [](EditLevel& l) { l.select_at(3, 2), l.move(4.8f, 0); }, 2, "outside the walls"},
        {"a long wall turned out through the top", [](EditLevel& l) { l.select_at(0, -2), l.set_length(6), l.move(0, 4); }, 1,
         "outside the walls"},
        {"no hole", [](EditLevel& l) { l.select_at(4.6f, -2.2f), l.remove(); }, -1, "no hole"},
        {"no ball", [](EditLevel& l) { l.select_at(-6.5f, -3.2f), l.remove(); }, -1, "no ball"},
        {"no star", [](EditLevel& l) { l.select_at(-4, -1.2f), l.remove(), l.select_at(2.2f, 2.6f), l.remove(); }, -1,
         "no star"},
        {"two balls", [](EditLevel& l) { l.place(piece(PieceKind::Ball, 6, 3)); }, -1, "more than one ball"},
        {"a solid on the ball", [](EditLevel& l) { l.place(piece(PieceKind::Prefab, -6.3f, -3.2f, "obstacle")); }, 6,
         "overlaps ball"},
        {"a bouncer on a wall", [](EditLevel& l) { l.place(piece(PieceKind::Prefab, 0.3f, -2, "bouncer")); }, 6,
         "overlaps Wall_2"},
        {"walls crossing", [](EditLevel& l) { l.place(piece(PieceKind::Wall, 0, -2, "", 90)); }, -1, ""},
        {"a trigger over the ball", [](EditLevel& l) { l.place(piece(PieceKind::Prefab, -6.5f, -3.2f, "shrinker")); }, -1,
         ""},
        {"a field the piece lacks", [](EditLevel& l) { l.select_at(3, 2), l.set_field("Bouncer.no_such", 1); }, 2,
         "Piece_3"},
    };
    Harness h;
    for (auto& c : cases) {
        // A new level for every case keeps one case's edit out of the next; only the harness is
        // shared.
        EditLevel e = small_level();
        c.change(e);
        auto problems = check_level(e.state(), *h.game, h.registry, MARBELO_SOURCE_ASSETS);
        // An empty message means the level must pass, so there is no first problem to look at and
        // the case ends here.
        if (std::string(c.message).empty()) {
            EXPECT_TRUE(problems.empty()) << c.name << ": " << (problems.empty() ? "" : problems[0].message);
            continue;
        }
        // Stops the test before problems[0] would be read from an empty list.
        ASSERT_FALSE(problems.empty()) << c.name;
        EXPECT_EQ(problems[0].piece, c.piece) << c.name;
        EXPECT_NE(problems[0].message.find(c.message), std::string::npos) << c.name << ": " << problems[0].message;
    }
}

// Checks the values that the builder fills in from the level, at fixed places in the object list,
// then has the game open the result.
TEST(WorkshopCheck, TheSavedSceneIsTheShippedLayoutWithItsStarsCounted) {
    EditLevel e = small_level();
    json scene = level_scene(e.state(), limits_from_time(10.2f));
    EXPECT_EQ(scene["objects"][0]["set"]["Grade.difficult_level"], json({14, 21, 1000000000}));
    // Counted from the pieces: the small level holds two stars.
    EXPECT_EQ(scene["objects"][2]["set"]["Level_Manager:Level_Manager.food_num"], 2);
    EXPECT_EQ(scene["objects"][1]["set"]["Panel_pause/Level_name:Level_Text.tr"], "İki Yıldız");
    Harness h;
    std::vector<std::string> errors;
    EXPECT_TRUE(h.game->open_json(scene.dump(), 3, errors, kWorkshopFileLabel)) << (errors.empty() ? "" : errors[0]);
}

/// The proof check of these tests: a proof run reading "wins" wins.
std::string fake_proof(const json&, const std::string& run) { return run == "wins" ? "" : "the run ended in the pit"; }

/// A proof check that takes only the run `expected`.
ProofCheck fake_proof_of(std::string expected) {
    // The expected run is captured by value, so the returned check stays valid after this function
    // ends. The whole strings are compared, zero bytes included.
    return [expected](const json&, const std::string& run) { return run == expected ? "" : "another run"; };
}

// Starts from a file that would import and alters one spot, so a refusal can be put down to that
// change alone.
std::string file_with(const std::function<void(json&)>& change) {
    json doc = json::parse(level_file_text(small_level().state(), "wins"));
    change(doc);
    return doc.dump();
}

// Each text must be refused with a reason that names its own fault. Piece index 2 in the edits is
// the bouncer; erasing index 5 removes the hole, which shows that an import runs the level check
// too.
TEST(WorkshopImport, ABadFileIsRefusedWithItsReason) {
    const std::string good = level_file_text(small_level().state(), "wins");
    const struct {
        const char* name;
        std::string text;
        const char* reason;
    } cases[] = {
        {"not JSON", "MRUN\x01\x02 a run, not a level", "not JSON"},
        {"truncated", good.substr(0, good.size() / 2), "cut short"},
        {"huge", std::string(kMaxLevelFileBytes + 1, ' '), "larger than 1 MB"},
        {"another format", R"({"format": "marbelo-run", "version": 1})", "not a level file"},
        {"a newer version", file_with([](json& d) { d["version"] = 2; }), "another version"},
        {"a prefab outside the prefabs folder",
         file_with([](json& d) { d["level"]["pieces"][2]["prefab"] = "../../prefabs/ball"; }), "not a piece prefab"},
        {"an absolute prefab path", file_with([](json& d) { d["level"]["pieces"][2]["prefab"] = "/etc/passwd"; }),
         "not a piece prefab"},
        {"a list of operations in a field",
         file_with([](json& d) {
             // A list as such is allowed in a field, as the trampoline's target shows; what is
             // refused here is a list holding an object.
             d["level"]["pieces"][2]["fields"] = {{"button.on_click", json::array({{{"operation", "Quit"}}})}};
         }),
         "not a number, text"},
        {"an unknown key", file_with([](json& d) { d["level"]["pieces"][0]["script"] = "x"; }), "unknown key"},
        {"a piece far off the board", file_with([](json& d) { d["level"]["pieces"][1]["x"] = 1e30; }), "x, y"},
        {"no proof", file_with([](json& d) { d.erase("proof"); }), "no proof run"},
        {"a proof that is not hex", file_with([](json& d) { d["proof"] = "zz"; }), "no proof run"},
        {"a proof that does not win", file_with([](json& d) { d["proof"] = "6c6f736573"; }), "does not win"},
        {"a level that would not load", file_with([](json& d) { d["level"]["pieces"].erase(5); }), "no hole"},
    };
    Harness h;
    for (auto& c : cases) {
        std::string reason;
        auto file = import_level_text(c.text, MARBELO_SOURCE_ASSETS, *h.game, h.registry, fake_proof, reason);
        EXPECT_FALSE(file) << c.name;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.name << ": " << reason;
        // The reason has to stay on a single line, even when the file text is garbage.
        EXPECT_EQ(reason.find('\n'), std::string::npos) << c.name << ": one line";
    }
}

// Names and field texts reach the level from typing and from the console as raw bytes; the level
// is written out as JSON, which holds only UTF-8, so anything else is refused where it comes in.
TEST(WorkshopNames, OnlyWellFormedTextIsTakenForANameOrAFieldsText) {
    // Covers the ways UTF-8 can be malformed: stray or missing continuation bytes, overlong forms,
    // surrogates and values above U+10FFFF. The Turkish literal is split before its last "a"
    // because a hex escape would otherwise take that letter in as another digit.
    const struct {
        const char* name;
        std::string text;
        bool taken;
    } cases[] = {
        {"plain", "Three Pieces", true},
        {"Turkish letters", "\xC3\x9C\xC3\xA7 Par\xC3\xA7" "a", true},
        {"a four-byte character", "\xF0\x9F\x8E\xB1 ball", true},
        {"a stray continuation byte", "Three\x80", false},
        {"a character cut short", "Par\xC3", false},
        {"a lead byte and a quote", "M\xC3\"", false},
        {"an overlong slash", "a\xC0\xAF", false},
        {"a surrogate", "\xED\xA0\x80", false},
        {"past the last code point", "\xF4\x90\x80\x80", false},
        {"a byte no text has", "\xFF", false},
    };
    for (auto& c : cases) {
        // An empty problem text means the value is accepted.
        EXPECT_EQ(name_problem(c.text).empty(), c.taken) << c.name << ": " << name_problem(c.text);
        EXPECT_EQ(field_problem("Label.text", c.text).empty(), c.taken) << c.name;
        // Text inside a list must meet the same rule as text standing alone.
        EXPECT_EQ(field_problem("Label.texts", json::array({"a", c.text})).empty(), c.taken) << c.name;
    }
}

// Exports an edited level and imports it again, expecting an equal state.
TEST(WorkshopImport, AnExportedLevelComesBackAsItWasWithItsProof) {
    EditLevel e = small_level();
    e.select_at(3, 2);
    e.rotate(45);
    e.place(piece(PieceKind::Prefab, -2, 3, "trampoline"));
    // Nothing is selected by hand after the trampoline is placed, so this relies on place()
    // leaving the new piece selected.
    e.set_field("Trampoline.target", json::array({-2.5, 3.1}));
    Harness h;
    std::string reason;
    // The length is given because the run holds a zero byte; built from the bare literal, the
    // string would stop at "wi". The six bytes include the literal's closing zero, so a proof cut
    // at any zero byte would not match.
    auto file = import_level_text(level_file_text(e.state(), std::string("wi\0ns", 6)), MARBELO_SOURCE_ASSETS, *h.game,
                                  h.registry, fake_proof_of(std::string("wi\0ns", 6)), reason);
    ASSERT_TRUE(file) << reason;
    EXPECT_EQ(file->level, e.state());
    std::string no_check_reason;
    // The same level with an empty proof check: having nothing to judge the run with counts as a
    // refusal, not as a pass.
    EXPECT_FALSE(import_level_text(level_file_text(e.state(), "wins"), MARBELO_SOURCE_ASSETS, *h.game, h.registry, {},
                                   no_check_reason));
    EXPECT_NE(no_check_reason.find("cannot be played"), std::string::npos) << "no proof check, no import";
}

TEST(WorkshopImport, TheTestLevelFileImportsWithEveryKindOfPiece) {
    Harness h;
    std::string reason;
    // The proof stored in the file must decode to exactly these four bytes, or the import is
    // refused.
    auto file = import_level_file(std::string(MARBELO_TEST_DATA) + "/workshop/two_stars.marbelo", MARBELO_SOURCE_ASSETS,
                                  *h.game, h.registry, fake_proof_of("MRUN"), reason);
    ASSERT_TRUE(file) << reason;
    EXPECT_EQ(file->level.pieces.size(), 8u);
    EXPECT_EQ(file->level.name_tr, "İki Yıldız");
}

TEST(WorkshopImport, AFileIsReadOnlyWhenRegularAndSmall) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("workshop_import_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        // The inner block closes the stream, so the file has its full size on disk before it is
        // imported.
        std::ofstream big(dir / "big.marbelo");
        big << std::string(kMaxLevelFileBytes + 10, ' ');
    }
    Harness h;
    const struct {
        std::filesystem::path file;
        const char* reason;
    } cases[] = {{dir / "big.marbelo", "larger than"}, {dir / "missing.marbelo", "no such file"}, {dir, "not a regular file"}};
    // The checks in this loop are non-fatal, so the folder is still removed when one fails.
    for (auto& c : cases) {
        std::string reason;
        EXPECT_FALSE(import_level_file(c.file, MARBELO_SOURCE_ASSETS, *h.game, h.registry, fake_proof, reason));
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.file << ": " << reason;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace marbelo

namespace marbelo {
namespace {

/// A workshop level won with two stars, then one of the win panel's buttons pressed.
struct OwnLevelCase {
    // Used only to tell the cases apart in failure messages.
    const char* button;
    std::function<void(Scene_Manager&)> press;
    const char* scene_after;  // the scene that opens
};

TEST(WorkshopOwnLevel, ItsResultGoesUnderItsOwnKeysAndNeverIntoAShippedLevelsOrTheProgress) {
    const OwnLevelCase cases[] = {
        {"map", [](Scene_Manager& m) { m.Level_End(2); }, "Level_Scene"},
        {"next", [](Scene_Manager& m) { m.Who_Scene(2); }, "Level_Scene"},
        {"retry", [](Scene_Manager& m) { m.This_Level(); }, "two_stars.marbelo"},
    };
    for (auto& c : cases) {
        // Each case needs its own harness, since the checks for absent keys only mean something on
        // a store no other case has written to.
        Harness h;
        // Starting from a known amount makes any coins paid out show up below.
        h.store.set_int("g_coin", 40);
        std::vector<std::string> errors;
        json scene = level_scene(small_level().state(), {15, 25, 1000000000});
        // "two_stars" is the level's id, which ends the stored keys; "two_stars.marbelo" is the
        // label that scene_name() reports.
        ASSERT_TRUE(h.game->open_own_level(scene.dump(), "two_stars", errors, "two_stars.marbelo")) << errors[0];
        h.frames(1);
        auto* panel = h.game->find("Canvas/Panel_Win_2")->get<Star_Win>();
        auto* grade = h.game->main_camera()->get<Grade>();
        ASSERT_TRUE(panel && grade);
        // The win is set directly instead of being played: three stars at time 12.5, then the
        // finish flag. The frames that follow let the panel act on it before a button is pressed.
        panel->star_win_state = 3;
        grade->level_time = 12.5f;
        panel->level_finish_state = true;
        h.frames(2);
        c.press(*h.game->main_camera()->get<Scene_Manager>());
        h.frames(2);
        EXPECT_EQ(h.game->scene_name(), c.scene_after) << c.button;
        // The own level is forgotten once the map opens but kept on a retry. Wrapping one side in
        // std::string makes this compare the text and not two pointers.
        EXPECT_EQ(h.game->own_level(), c.scene_after == std::string("Level_Scene") ? "" : "two_stars") << c.button;
        EXPECT_EQ(h.store.get_int("my_level_stars_two_stars"), 3) << c.button;
        EXPECT_EQ(h.store.get_int("my_level_point_two_stars"), 7500) << c.button;
        EXPECT_EQ(h.store.get_int("g_coin"), 40) << c.button << ": an own level's stars earn no coins";
        EXPECT_FALSE(h.store.has("scene") || h.store.has("theme_1")) << c.button << ": the level progress is untouched";
        // Covers the star keys "1" to "20" and the point keys "point_for_3" to "point_for_22",
        // whose number runs two ahead of the level.
        for (int level = 1; level <= 20; ++level)
            EXPECT_FALSE(h.store.has(std::to_string(level)) || h.store.has("point_for_" + std::to_string(level + 2)))
                << c.button << ": level " << level << "'s keys";
    }
}

}  // namespace
}  // namespace marbelo
