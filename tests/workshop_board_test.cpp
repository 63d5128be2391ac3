// The workshop's screen: what a drag on the board makes of a piece (moved onto the grid, a wall
// stretched and turned by its end), what its keys and pad buttons do, and where a test play's
// ways out lead.
#include <gtest/gtest.h>

#include <functional>

#include "engine/console/game_workshop.h"
#include "flow/scene_manager.h"
#include "harness.h"
#include "menus/workshop_screen.h"
#include "workshop/board_drag.h"

namespace marbelo {
namespace {

// x and y are the wall's centre. At 0 degrees it stands upright, and degrees grow anticlockwise:
// at 90 its top end lies to the left.
EditPiece wall(float x, float y, float length, float degrees = 0) {
    EditPiece p;
    p.kind = PieceKind::Wall;
    p.x = x;
    p.y = y;
    p.length = length;
    p.degrees = degrees;
    return p;
}

TEST(WorkshopDrag, APieceMovesByTheDragOntoTheGrid) {
    // The grid is 0.1 wide, and the place the piece lands on is rounded: 1 + 0.26 = 1.26 goes to
    // 1.3, and -2 + 0.04 = -1.96 goes back to -2. In the third row the drag is (-4, 2) wherever it
    // was grabbed, which gives (-3, 0).
    struct Case {
        const char* what;
        float from_x, from_y, to_x, to_y;
        float x, y;  // where the piece at (1, -2) lands
    } cases[] = {
        {"a drag onto the grid", 0, 0, 0.26f, 0.04f, 1.3f, -2.0f},
        {"less than half a cell stays", 5, 5, 5.04f, 4.96f, 1.0f, -2.0f},
        {"the grab point does not matter", 1.37f, -1.81f, -2.63f, 0.19f, -3.0f, 0.0f},
        {"left and down", 0, 0, -0.66f, -0.74f, 0.3f, -2.7f},
    };
    EditPiece star;
    star.kind = PieceKind::Star;
    star.x = 1;
    star.y = -2;
    for (auto& c : cases) {
        EditPiece moved = dragged_piece(star, c.from_x, c.from_y, c.to_x, c.to_y);
        EXPECT_FLOAT_EQ(moved.x, c.x) << c.what;
        EXPECT_FLOAT_EQ(moved.y, c.y) << c.what;
        EXPECT_EQ(moved.degrees, 0.0f) << c.what;
    }
}

TEST(WorkshopDrag, AWallsEndPulledStretchesAndTurnsItAboutTheOtherEnd) {
    // End 0 is the top and 1 the bottom; the other end stays put. For the slant, the bottom is at
    // (0, -1) and the pull goes to (-0.8, 1.9): about 15.4 degrees and 3.01 long, so 15 and 3. The
    // centre then falls at (-0.39, 0.45) and is put on the grid at (-0.4, 0.4), so the resting end
    // can shift by a fraction of a cell. Lengths stay between 0.1 and 20.
    struct Case {
        const char* what;
        EditPiece before;
        int end;
        float to_x, to_y;
        float x, y, length, degrees;
    } cases[] = {
        {"top end up", wall(0, 0, 2), 0, 0, 2, 0, 0.5f, 3, 0},
        {"bottom end down", wall(0, 0, 2), 1, 0, -2.4f, 0, -0.7f, 3.4f, 0},
        {"top end over to the left: a quarter turn", wall(0, 0, 2), 0, -3, -1, -1.5f, -1, 3, 90},
        {"top end over to the right", wall(0, 0, 2), 0, 2, -1, 1, -1, 2, 270},
        {"a slant snaps to the nearest 15 degrees", wall(0, 0, 2), 0, -0.8f, 1.9f, -0.4f, 0.4f, 3, 15},
        {"a turned wall's end pulled out along it", wall(1, 1, 2, 90), 0, -1, 1, 0.5f, 1, 3, 90},
        {"onto its other end: the shortest wall", wall(0, 0, 2), 0, 0, -1, 0, -0.9f, 0.1f, 0},
        {"far away: the longest wall", wall(0, 0, 2), 0, 0, 40, 0, 9, 20, 0},
    };
    for (auto& c : cases) {
        EditPiece after = wall_with_end_at(c.before, c.end, c.to_x, c.to_y);
        EXPECT_NEAR(after.x, c.x, 1e-5) << c.what;
        EXPECT_NEAR(after.y, c.y, 1e-5) << c.what;
        EXPECT_NEAR(after.length, c.length, 1e-5) << c.what;
        EXPECT_FLOAT_EQ(after.degrees, c.degrees) << c.what;
    }
}

TEST(WorkshopDrag, AWallsEndIsTakenNearItOnly) {
    // 0 is the top end, 1 the bottom end and -1 neither. A point a little past the end still takes
    // it: (0.1, 1.2) is about 0.22 from the top at (0, 1), while (0, 0.3) is 0.7 away and takes
    // the whole wall. On the 0.4 long wall the point is 0.05 from the bottom and 0.35 from the
    // top, so the bottom wins.
    struct Case {
        const char* what;
        EditPiece piece;
        float x, y;
        int end;
    } cases[] = {
        {"its top end", wall(0, 0, 2), 0.1f, 1.2f, 0},
        {"its bottom end", wall(0, 0, 2), 0, -0.9f, 1},
        {"its middle takes the whole wall", wall(0, 0, 2), 0, 0.3f, -1},
        {"a turned wall's top end lies to the left", wall(0, 0, 2, 90), -1, 0, 0},
        {"a short wall: the nearer end", wall(0, 0, 0.4f), 0, -0.15f, 1},
    };
    for (auto& c : cases) EXPECT_EQ(wall_end_at(c.piece, c.x, c.y), c.end) << c.what;
    EditPiece star;
    star.kind = PieceKind::Star;
    EXPECT_EQ(wall_end_at(star, 0, 0), -1) << "only walls have ends";
}

/// The workshop of a headless game, with its test plays opened there.
struct WorkshopFixture {
    // Declared before the desk on purpose: members are built in this order and destroyed in
    // reverse, so the game exists before the desk is made from it and outlasts it.
    Harness h;
    Workshop desk = make_game_workshop(*h.game, std::filesystem::temp_directory_path());
};

TEST(WorkshopDesk, ADragIsOneChangeAndTheCursorIsWhereTheEmptyBoardWasPressed) {
    WorkshopFixture f;
    // The grid takes (2.04, -1.02) to (2, -1), which is where the next piece is placed.
    f.desk.pointer_press({2.04f, -1.02f});  // the empty board: the cursor goes there, on the grid
    f.desk.pointer_release({2.04f, -1.02f});
    ASSERT_TRUE(f.desk.place("wall"));
    EXPECT_EQ(f.desk.edit().state().pieces[0].x, 2.0f);
    EXPECT_EQ(f.desk.edit().state().pieces[0].y, -1.0f);
    // The top end taken and pulled up: while held it is drawn where it would land, and the
    // level changes once, on release.
    f.desk.pointer_press({2, 0});
    // A new wall is 2 long, so here it reaches from y -2 to 0. With its top pulled to 1.5 it would
    // be 3.5 long: pieces() already shows half of that, 1.75, while edit() still holds 2.
    f.desk.pointer_drag({2, 1.5f});
    EXPECT_EQ(f.desk.edit().state().pieces[0].length, 2.0f);
    EXPECT_EQ(f.desk.pieces()[0].half_size.y, 1.75f);
    f.desk.pointer_release({2, 1.5f});
    EXPECT_FLOAT_EQ(f.desk.edit().state().pieces[0].length, 3.5f);
    // The wall's middle takes the whole wall.
    f.desk.pointer_press({2, -0.2f});
    // No pointer_drag comes before this, so the release point alone must settle the move: 1.03 to
    // the right, which the grid makes 1.
    f.desk.pointer_release({3.03f, -0.2f});
    EXPECT_FLOAT_EQ(f.desk.edit().state().pieces[0].x, 3.0f);
    // Two drags take two undos, the move first and then the stretch. Had the drag in between been
    // recorded as well, the second undo would not bring the length back to 2.
    ASSERT_TRUE(f.desk.undo());
    EXPECT_FLOAT_EQ(f.desk.edit().state().pieces[0].x, 2.0f);
    ASSERT_TRUE(f.desk.undo());
    EXPECT_FLOAT_EQ(f.desk.edit().state().pieces[0].length, 2.0f);
    // A click without a move changes nothing and leaves nothing to undo.
    f.desk.pointer_press({2, -0.8f});
    f.desk.pointer_release({2, -0.8f});
    // This undo must reach the placing of the wall itself, so the board ends up empty; a click
    // that left an entry behind would use it up.
    ASSERT_TRUE(f.desk.undo());
    EXPECT_TRUE(f.desk.edit().state().pieces.empty());
    // A press beyond the walls leaves the cursor where a piece still lands inside them.
    f.desk.pointer_press({30, -12});
    f.desk.pointer_release({30, -12});
    ASSERT_TRUE(f.desk.place("star"));
    // The cursor is held back to (7.5, -4), and the star lands exactly there.
    EXPECT_FLOAT_EQ(f.desk.edit().state().pieces[0].x, 7.5f);
    EXPECT_FLOAT_EQ(f.desk.edit().state().pieces[0].y, -4.0f);
}

TEST(WorkshopKeys, EachKeyAndPadButtonDoesItsOneThing) {
    // `selected` tells whether a piece is selected, and the same key can mean different things
    // with and without one. The device counts too: "q" turns left on the keyboard and does nothing
    // on a pad.
    struct Case {
        InputDevice device;
        const char* name;
        bool selected;
        WorkshopKey key;
    } cases[] = {
        {InputDevice::Keyboard, "q", true, WorkshopKey::TurnLeft},
        {InputDevice::Keyboard, "e", true, WorkshopKey::TurnRight},
        {InputDevice::Pad, "x", true, WorkshopKey::TurnLeft},
        {InputDevice::Pad, "y", true, WorkshopKey::TurnRight},
        {InputDevice::Keyboard, "ctrl+z", false, WorkshopKey::Undo},
        {InputDevice::Keyboard, "ctrl+y", false, WorkshopKey::Redo},
        {InputDevice::Keyboard, "ctrl+d", true, WorkshopKey::Duplicate},
        {InputDevice::Keyboard, "delete", true, WorkshopKey::Remove},
        {InputDevice::Keyboard, "left", true, WorkshopKey::StepLeft},
        {InputDevice::Pad, "up", true, WorkshopKey::StepUp},
        {InputDevice::Keyboard, "escape", true, WorkshopKey::LetGo},
        {InputDevice::Pad, "b", true, WorkshopKey::LetGo},
        // Without a selection the arrows and the back keys walk and leave the menus as ever.
        {InputDevice::Keyboard, "left", false, WorkshopKey::None},
        {InputDevice::Pad, "down", false, WorkshopKey::None},
        {InputDevice::Keyboard, "escape", false, WorkshopKey::None},
        {InputDevice::Pad, "b", false, WorkshopKey::None},
        // The keys the menus and the ball keep.
        {InputDevice::Keyboard, "enter", true, WorkshopKey::None},
        {InputDevice::Keyboard, "tab", true, WorkshopKey::None},
        {InputDevice::Keyboard, "w", true, WorkshopKey::None},
        {InputDevice::Pad, "a", true, WorkshopKey::None},
        {InputDevice::Pad, "leftshoulder", true, WorkshopKey::None},
        {InputDevice::Pad, "q", true, WorkshopKey::None},
    };
    for (auto& c : cases)
        EXPECT_EQ(workshop_key(c.device, c.name, c.selected), c.key)
            << c.name << (c.device == InputDevice::Pad ? " (pad)" : "") << (c.selected ? " with" : " without")
            << " a selection";
}

TEST(WorkshopKeys, TurnsGoRoundInFifteenDegreeStepsAndStepsByOneCell) {
    WorkshopFixture f;
    // Nothing was pressed, so the star lands at the cursor's starting place, (0, 0). A piece just
    // placed is also the selected one, which the keys below depend on.
    ASSERT_TRUE(f.desk.place("star"));
    // The rows build on each other: each gives the piece after all the keys so far, so their order
    // matters. Turning right from 0 wraps to 345, and turning left from there comes back to 0, not
    // 360.
    struct Step {
        WorkshopKey key;
        float degrees, x, y;
    } steps[] = {
        {WorkshopKey::TurnRight, 345, 0, 0},  {WorkshopKey::TurnLeft, 0, 0, 0},  {WorkshopKey::TurnLeft, 15, 0, 0},
        {WorkshopKey::StepRight, 15, 0.1f, 0}, {WorkshopKey::StepDown, 15, 0.1f, -0.1f},
        {WorkshopKey::StepLeft, 15, 0, -0.1f}, {WorkshopKey::StepUp, 15, 0, 0},
    };
    for (auto& s : steps) {
        ASSERT_TRUE(run_workshop_key(f.desk, s.key));
        const EditPiece& p = f.desk.edit().state().pieces[0];
        EXPECT_FLOAT_EQ(p.degrees, s.degrees);
        EXPECT_NEAR(p.x, s.x, 1e-6);
        EXPECT_NEAR(p.y, s.y, 1e-6);
    }
    ASSERT_TRUE(run_workshop_key(f.desk, WorkshopKey::LetGo));
    EXPECT_FALSE(run_workshop_key(f.desk, WorkshopKey::TurnLeft)) << "nothing selected";
    // With the selection gone, letting go again reports false: the key had nothing to do here.
    EXPECT_FALSE(run_workshop_key(f.desk, WorkshopKey::LetGo));
}

TEST(WorkshopTestPlay, ItsWaysOutLeadBackToTheWorkshopAndAnotherOwnLevelsToTheMap) {
    // Each button is pressed in both kinds of level, so the key the level was opened under has to
    // decide where it leads, not the button.
    struct Case {
        const char* button;
        std::function<void(Scene_Manager&)> press;
    } cases[] = {
        {"pause panel's map", [](Scene_Manager& m) { m.Who_Scene2("Level_Scene"); }},
        {"win panel's map", [](Scene_Manager& m) { m.Level_End(2); }},
        {"win panel's next", [](Scene_Manager& m) { m.Who_Scene(2); }},
    };
    for (auto& c : cases)
        for (const char* key : {"workshop", "l0123456789abcdef"}) {
            // A fresh game for each pair of button and key, because the press leaves the level.
            WorkshopFixture f;
            // The three spots lie far apart, so each press meets the empty board and moves the
            // cursor instead of grabbing a piece placed before.
            f.desk.pointer_press({-6, -3});
            ASSERT_TRUE(f.desk.place("ball"));
            f.desk.pointer_press({6, 3});
            ASSERT_TRUE(f.desk.place("hole"));
            f.desk.pointer_press({0, 3});
            ASSERT_TRUE(f.desk.place("star"));
            std::vector<std::string> errors;
            nlohmann::json scene = level_scene(f.desk.edit().state(), kUnprovenLimits);
            // The message is evaluated only when the assertion fails, so the list of errors is not
            // read after a level that opened well.
            ASSERT_TRUE(f.h.game->open_own_level(scene.dump(), key, errors, "own")) << errors.front();
            f.h.frames(1);
            c.press(*f.h.game->main_camera()->get<Scene_Manager>());
            // The scene's name is read a couple of frames after the press, which leaves time for
            // the change of scene to happen.
            f.h.frames(2);
            // `key` is a plain character pointer, so one side is made a std::string to compare the
            // text and not the addresses.
            EXPECT_EQ(f.h.game->scene_name(), key == std::string("workshop") ? "Workshop" : "Level_Scene")
                << c.button << " of " << key;
        }
}

}  // namespace
}  // namespace marbelo
