#pragma once
// The keyboard's and gamepad's focus on the menus: which widget the ring is on, how the arrows
// and Tab move it, and what Enter does to it. A widget can hold the focus when a click on its
// centre would reach it; with a panel shown (an object with a "Back" or "Veil" backdrop child)
// only the topmost panel's widgets can. In a level the keys roll the ball, so only a shown
// panel's widgets take the focus there.
#include <vector>

#include "core/object_ref.h"
#include "front/view.h"

namespace marbelo {

class Game;
class SceneObject;

enum class NavDirection { Up, Down, Left, Right };

/// Whether a click on the widget's centre would reach it: it is shown and nothing drawn over
/// it catches the pointer there.
bool click_reaches(Game& game, const View& view, SceneObject& widget);
/// The same among the canvas objects `objects`, in drawing order.
bool click_reaches(const std::vector<SceneObject*>& objects, const View& view, SceneObject& widget);

/// The widgets the focus can reach on the shown screen, in reading order (rows from the top,
/// each from the left).
std::vector<SceneObject*> focusable_widgets(Game& game, const View& view);
/// The same into `out`, with `objects` as the buffer of the canvas objects: a caller asking on
/// every frame keeps both and allocates nothing once they have grown.
void focusable_widgets(Game& game, const View& view, std::vector<SceneObject*>& objects,
                       std::vector<SceneObject*>& out);

/// Of `candidates`, the nearest one in `direction` from `from`'s centre (closer along the
/// direction and less off to the side wins); nullptr when none lies that way.
SceneObject* nearest_in_direction(const std::vector<SceneObject*>& candidates, const SceneObject& from,
                                  NavDirection direction, const View& view);

class MenuFocus {
public:
    SceneObject* focused() const { return focused_.get(); }
    /// Whether the ring is drawn: after a key, until the mouse moves.
    bool ring_shown() const { return ring_ && focused(); }
    void hide_ring() { ring_ = false; }

    /// Keeps the focus on a reachable widget: a focus that went away (its panel closed, a new
    /// screen) moves to the screen's main action. Called every frame and before each key.
    void refresh(Game& game, const View& view);
    /// Arrows: the nearest widget that way, or the next option of an open list.
    void move(Game& game, const View& view, NavDirection direction);
    /// Tab / Shift-Tab: the next or previous widget in reading order, round the end.
    void step(Game& game, const View& view, bool forward);
    /// Enter, Space, the pad's A: presses a button, flips a toggle, opens a dropdown's list or
    /// chooses the list's marked option.
    void activate(Game& game, const View& view);
    /// Escape with an open list closes it: true when there was one.
    bool close_list();

    /// The dropdown whose list the keys opened, and its marked option.
    SceneObject* open_list() const { return list_.get(); }
    int list_option() const { return option_; }

private:
    /// Shows the ring; false when it was hidden (the key that shows it does nothing else).
    bool reveal();

    /// The widgets the focus can reach now, into `widgets_`.
    const std::vector<SceneObject*>& reachable(Game& game, const View& view);

    ObjectRef focused_;
    ObjectRef list_;
    std::vector<SceneObject*> objects_;  // buffers kept from frame to frame
    std::vector<SceneObject*> widgets_;
    int option_ = 0;
    bool ring_ = false;
};

}  // namespace marbelo
