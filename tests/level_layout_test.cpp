// The HUD of every shipped level (star counter, timer, progress bar, pause, power-ups, a gate's
// countdown) lies in the margin round the walled board, so nothing the ball meets is ever under it
// and the timer never sits on a wall.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/keys.h"
#include "front/view.h"
#include "harness.h"

namespace marbelo {

namespace {

constexpr float board_half_w = 8.5f, board_half_h = 5.0f;  // the outer walls' outer edges

bool overlap(const PixelRect& a, const PixelRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

/// A label's box: its size high, about 0.6 of its size a sign wide, around its place.
PixelRect text_rect(const SceneObject& o, const View& view) {
    size_t signs = 0;
    for (unsigned char c : o.text->text) signs += (c & 0xC0) != 0x80;
    float h = o.text->size * view.canvas_scale;
    float w = h * 0.6f * static_cast<float>(std::max<size_t>(signs, 1));
    Vec2 centre = view.canvas_to_screen(xy(o.position()));
    return {centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
}

void collect(SceneObject& o, std::vector<SceneObject*>& out) {
    out.push_back(&o);
    for (auto& c : o.children()) collect(*c, out);
}

}  // namespace

TEST(LevelLayout, TheHudOfEveryLevelLiesOutsideTheWalledBoardAndEveryPieceInsideIt) {
    Harness h;
    h.store.set_string(keys::language, "en");  // the timer shows its seconds
    const auto& scenes = h.game->build_list().scenes;
    int levels = 0;
    for (int index = 0; index < static_cast<int>(scenes.size()); ++index) {
        const std::string& name = scenes[static_cast<size_t>(index)].name;
        if (name.rfind("Level_", 0) != 0 || name == "Level_Scene") continue;
        ++levels;
        std::vector<std::string> errors;
        ASSERT_TRUE(h.game->open_now(index, errors)) << name;
        h.frames(1);
        if (SceneObject* count = h.game->find_any("Count"); count && count->parent() &&
                                                            count->parent()->name == "Gate_timer")
            count->set_active(true);  // a gate's countdown, shown once the gate is armed
        View view = make_view(*h.game, 1920, 1080);
        Vec2 top_left = view.world_to_screen({-board_half_w, board_half_h});
        Vec2 bottom_right = view.world_to_screen({board_half_w, -board_half_h});
        PixelRect board{top_left.x, top_left.y, bottom_right.x - top_left.x, bottom_right.y - top_left.y};

        for (SceneObject* o : canvas_objects(*h.game)) {
            PixelRect r = o->text && !o->sprite ? text_rect(*o, view) : canvas_rect(*o, view);
            if (r.w <= 0.0f || r.h <= 0.0f) continue;
            EXPECT_FALSE(overlap(r, board)) << name << ": " << o->path() << " lies over the board";
        }
        std::vector<SceneObject*> all;
        for (auto& r : h.game->roots()) collect(*r, all);
        for (SceneObject* o : all) {
            if (o->colliders.empty() || o->tag == "Mstar") continue;  // Mstar: what catches a flying star
            Vec2 at = xy(o->position());
            EXPECT_TRUE(std::fabs(at.x) <= board_half_w && std::fabs(at.y) <= board_half_h)
                << name << ": " << o->path() << " at [" << at.x << ", " << at.y << "] lies off the board";
        }
    }
    EXPECT_EQ(levels, 20);
}

}  // namespace marbelo
