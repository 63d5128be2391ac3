#pragma once
// Where things land on the window: the letterboxed 16:9 play area, the camera's world-to-pixel
// mapping, and the screen canvas (reference 1920x1080) scaled into the play area.
//
// Canvas objects are the subtree of a root object named "Canvas", and any object (with its
// children) that has a UI sprite (`"ui": true`), a text label, a button, a toggle or a dropdown.
// Their positions and sizes are canvas pixels, measured from the canvas centre with y up.
#include <vector>

#include "core/math.h"

namespace marbelo {

class Game;
class SceneObject;

struct PixelRect {
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;  // window pixels, y down
    bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
};

struct View {
    static constexpr float canvas_width = 1920.0f;
    static constexpr float canvas_height = 1080.0f;

    PixelRect area;          // the play area inside the window
    Vec2 camera_centre;      // world point at the centre of the play area
    float pixels_per_unit = 1.0f;
    float canvas_scale = 1.0f;  // window pixels per canvas pixel

    Vec2 world_to_screen(Vec2 w) const;
    Vec2 screen_to_world(Vec2 s) const;
    Vec2 canvas_to_screen(Vec2 c) const;
};

/// The 16:9 play area centred in a window, with bars on the long sides.
PixelRect letterbox(int window_width, int window_height);
/// The view of the game's main camera (the centre and half height 5 without one).
View make_view(Game& game, int window_width, int window_height);

/// Whether an object starts the screen canvas for itself and its children (see above).
bool starts_canvas(const SceneObject& object);

/// The object's box on the canvas in window pixels: its sprite's size (a toggle without one
/// gets a 40-pixel square) times its world scale, around its position. Zero size without either.
PixelRect canvas_rect(const SceneObject& object, const View& view);

/// Active canvas objects in drawing order: hierarchy order, later siblings over earlier ones.
std::vector<SceneObject*> canvas_objects(Game& game);
/// The same into `out` (cleared first), so a caller that asks every frame can keep its buffer.
void canvas_objects(Game& game, std::vector<SceneObject*>& out);

/// The topmost canvas object under a window point that catches the pointer (an enabled sprite
/// or a widget), or nullptr when the pointer is over the world.
SceneObject* ui_element_at(Game& game, const View& view, Vec2 point);
/// The same among `objects`, the canvas objects in drawing order (a caller asking often keeps them).
SceneObject* ui_element_at(const std::vector<SceneObject*>& objects, const View& view, Vec2 point);
/// The button, toggle or dropdown that a pointer on `element` works: itself or its nearest parent
/// with one; nullptr for a plain panel or image.
SceneObject* widget_of(SceneObject* element);

}  // namespace marbelo
