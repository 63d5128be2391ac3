// The workshop's screen in a window: a finger (with SDL's mouse copies of it) and the mouse drag a
// piece on the board, a tap on a palette tile puts one at the cursor, and text typed in the window
// lands in a name field.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/console/game_workshop.h"
#include "front_harness.h"

namespace marbelo {
namespace {

struct WorkshopWindow : FrontHarness {
    Workshop desk = make_game_workshop(*game, std::filesystem::temp_directory_path());

    WorkshopWindow() {
        game->set_workshop(&desk);
        open_window();
        std::vector<std::string> errors;
        EXPECT_TRUE(game->open_now("Workshop", errors)) << (errors.empty() ? "" : errors.front());
        step(2);
    }
    ~WorkshopWindow() { game->set_workshop(nullptr); }

    Vec2 board(float x, float y) { return front->current_view().world_to_screen({x, y}); }
    const EditPiece& first() { return desk.edit().state().pieces.front(); }
};

TEST(WorkshopWindow, AFingerAndTheMouseDragAPieceOnTheBoardOnce) {
    WorkshopWindow w;
    w.tap(w.board(-2, 1));  // the empty board: the cursor goes there
    w.tap(w.on_screen_canvas(w.obj("Canvas/Palette/Tile_star")));
    ASSERT_EQ(w.desk.edit().state().pieces.size(), 1u);
    EXPECT_FLOAT_EQ(w.first().x, -2.0f);
    EXPECT_FLOAT_EQ(w.first().y, 1.0f);
    // A finger drag, each step with SDL's mouse copy first: the star moves by the drag, once.
    w.push_mouse(SDL_MOUSEBUTTONDOWN, w.board(-2, 1), SDL_TOUCH_MOUSEID);
    w.push_finger(SDL_FINGERDOWN, w.board(-2, 1));
    w.step();
    w.push_mouse(SDL_MOUSEMOTION, w.board(0, 0), SDL_TOUCH_MOUSEID);
    w.push_finger(SDL_FINGERMOTION, w.board(0, 0));
    w.step();
    w.push_mouse(SDL_MOUSEBUTTONUP, w.board(1, -0.5f), SDL_TOUCH_MOUSEID);
    w.push_finger(SDL_FINGERUP, w.board(1, -0.5f));
    w.step();
    EXPECT_NEAR(w.first().x, 1.0f, 0.051f);
    EXPECT_NEAR(w.first().y, -0.5f, 0.051f);
    ASSERT_TRUE(w.desk.undo());
    EXPECT_FLOAT_EQ(w.first().x, -2.0f) << "the drag was one change";
    // The mouse does the same.
    w.push_mouse(SDL_MOUSEMOTION, w.board(-2, 1));
    w.push_mouse(SDL_MOUSEBUTTONDOWN, w.board(-2, 1));
    w.step();
    w.push_mouse(SDL_MOUSEMOTION, w.board(-4, 2));
    w.push_mouse(SDL_MOUSEBUTTONUP, w.board(-4, 2));
    w.step();
    EXPECT_NEAR(w.first().x, -4.0f, 0.051f);
    EXPECT_NEAR(w.first().y, 2.0f, 0.051f);
}

TEST(WorkshopWindow, TextTypedInTheWindowLandsInANameField) {
    WorkshopWindow w;
    w.click(w.on_screen_canvas(w.obj("Canvas/Fields/Name_tr")));
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    std::strcpy(typed.text.text, "Çığ");
    ASSERT_EQ(SDL_PushEvent(&typed), 1);
    w.step();
    w.push_key(SDL_SCANCODE_RETURN, true);
    w.push_key(SDL_SCANCODE_RETURN, false);
    w.step();
    EXPECT_EQ(w.desk.edit().state().name_tr, "Çığ");
    EXPECT_EQ(w.desk.edit().state().name_en, "");
}

}  // namespace
}  // namespace marbelo
