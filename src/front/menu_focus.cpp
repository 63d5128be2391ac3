/*
 * Decides which menu widget holds the keyboard focus and what a key does to it. The canvas objects
 * are narrowed to one panel's widgets, tested one by one for whether a click would reach them, and
 * sorted into reading order; the focus then moves within that list. Moving, stepping and
 * activating each refresh first, so they act on a reachable widget or on none. The list lives in
 * buffers that are refilled on each query, so a reference to it shows the latest query's result.
 */
#include "front/menu_focus.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/game.h"
#include "engine/runtime/widget_actions.h"

namespace marbelo {

namespace {

// For an object with a button, `interactable` alone decides, even if it also has a toggle or
// dropdown.
bool is_widget(const SceneObject& o) {
    if (o.button) return o.button->interactable;
    return o.toggle.has_value() || o.dropdown.has_value();
}

// Only direct children are looked at, and only the child's own active flag: a panel hidden by its
// parent can still pass here. The click_reaches test on its widgets is what rules it out.
bool has_backdrop(const SceneObject& o) {
    for (auto& c : o.children())
        if ((c->name == "Back" || c->name == "Veil") && c->sprite && c->active_self()) return true;
    return false;
}

// The walk starts at the object itself, so a scope counts as inside itself; a null scope holds
// everything.
bool inside(const SceneObject& o, const SceneObject* scope) {
    if (!scope) return true;
    for (const SceneObject* p = &o; p; p = p->parent())
        if (p == scope) return true;
    return false;
}

Vec2 centre(const PixelRect& r) { return {r.x + r.w * 0.5f, r.y + r.h * 0.5f}; }

void in_reading_order(std::vector<SceneObject*>& widgets, const View& view) {
    // std::sort, not stable_sort: it sorts in place, so the frames allocate nothing.
    std::sort(widgets.begin(), widgets.end(), [&](SceneObject* a, SceneObject* b) {
        Vec2 ca = centre(canvas_rect(*a, view)), cb = centre(canvas_rect(*b, view));
        return ca.y < cb.y || (ca.y == cb.y && ca.x < cb.x);
    });
    // Widgets whose centres lie within half a row's height of the row's first make one row.
    size_t row = 0;
    // Rows are cut after the sort by height, because a comparison with a tolerance would not be a
    // consistent order for std::sort. The limit comes from the row's topmost widget, so a
    // staircase of widgets can't chain into one row: with a first centre at 100 and a height of
    // 40, a centre at 115 joins and one at 120 starts the next row.
    while (row < widgets.size()) {
        PixelRect first = canvas_rect(*widgets[row], view);
        size_t end = row + 1;
        while (end < widgets.size() && centre(canvas_rect(*widgets[end], view)).y < centre(first).y + first.h * 0.5f) ++end;
        std::sort(widgets.begin() + static_cast<long>(row), widgets.begin() + static_cast<long>(end),
                  [&](SceneObject* a, SceneObject* b) {
                      Vec2 ca = centre(canvas_rect(*a, view)), cb = centre(canvas_rect(*b, view));
                      return ca.x < cb.x || (ca.x == cb.x && ca.y < cb.y);
                  });
        row = end;
    }
}

/// The last widget marked main in reading order (on the level map every tile is, so the focus
/// starts on the furthest open level), else the first widget.
SceneObject* main_action(const std::vector<SceneObject*>& widgets) {
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it)
        if ((*it)->button && (*it)->button->main) return *it;
    return widgets.empty() ? nullptr : widgets.front();
}

}  // namespace

bool click_reaches(Game& game, const View& view, SceneObject& widget) {
    return click_reaches(canvas_objects(game), view, widget);
}

bool click_reaches(const std::vector<SceneObject*>& objects, const View& view, SceneObject& widget) {
    PixelRect r = canvas_rect(widget, view);
    // An empty rectangle or a hidden widget is turned down before the hit test.
    if (r.w <= 0.0f || r.h <= 0.0f || !widget.active_in_hierarchy()) return false;
    return widget_of(ui_element_at(objects, view, centre(r))) == &widget;
}

std::vector<SceneObject*> focusable_widgets(Game& game, const View& view) {
    std::vector<SceneObject*> objects, out;
    focusable_widgets(game, view, objects, out);
    return out;
}

void focusable_widgets(Game& game, const View& view, std::vector<SceneObject*>& objects,
                       std::vector<SceneObject*>& out) {
    out.clear();
    canvas_objects(game, objects);
    // The topmost shown panel that holds a widget takes the focus for itself.
    SceneObject* scope = nullptr;
    // Walked backwards because the objects are in drawing order, the topmost last. A panel without
    // a reachable widget is passed over, so a lower panel or the whole screen can still take the
    // focus.
    for (auto it = objects.rbegin(); it != objects.rend() && !scope; ++it)
        if (has_backdrop(**it))
            for (SceneObject* o : objects)
                if (is_widget(*o) && inside(*o, *it) && click_reaches(objects, view, *o)) {
                    scope = *it;
                    break;
                }
    // A panel's pages have backdrops of their own: the panel that holds them is the scope.
    for (SceneObject* p = scope ? scope->parent() : nullptr; p; p = p->parent())
        if (has_backdrop(*p)) scope = p;
    bool level = game.find_any("Level_Manager") != nullptr;
    // `out` was cleared above, so the caller gets an empty list and refresh drops the focus.
    if (level && !scope) return;  // the keys roll the ball
    for (SceneObject* o : objects)
        if (is_widget(*o) && inside(*o, scope) && click_reaches(objects, view, *o)) out.push_back(o);
    in_reading_order(out, view);
}

const std::vector<SceneObject*>& MenuFocus::reachable(Game& game, const View& view) {
    focusable_widgets(game, view, objects_, widgets_);
    return widgets_;
}

SceneObject* nearest_in_direction(const std::vector<SceneObject*>& candidates, const SceneObject& from,
                                  NavDirection direction, const View& view) {
    Vec2 origin = centre(canvas_rect(from, view));
    Vec2 axis = direction == NavDirection::Up     ? Vec2{0.0f, -1.0f}
                : direction == NavDirection::Down ? Vec2{0.0f, 1.0f}
                : direction == NavDirection::Left ? Vec2{-1.0f, 0.0f}
                                                  : Vec2{1.0f, 0.0f};
    SceneObject* best = nullptr;
    float best_score = 0.0f;
    for (SceneObject* c : candidates) {
        if (c == &from) continue;
        Vec2 d = centre(canvas_rect(*c, view)) - origin;
        float along = d.x * axis.x + d.y * axis.y;
        // The length of the offset across the axis, whichever side it falls on.
        float aside = std::fabs(d.x * axis.y - d.y * axis.x);
        if (along <= 0.5f || aside > along * 3.0f) continue;  // behind, beside, or far off to the side
        // A widget 100 ahead in line scores 100 and beats one 50 ahead and 20 aside, which scores
        // 50 + 60 = 110. On equal scores the earlier candidate stays.
        float score = along + 3.0f * aside;  // a widget in line wins over a nearer one off to the side
        if (!best || score < best_score) {
            best = c;
            best_score = score;
        }
    }
    return best;
}

void MenuFocus::refresh(Game& game, const View& view) {
    if (SceneObject* list = list_.get(); list && !list->active_in_hierarchy()) list_ = nullptr;
    const auto& widgets = reachable(game, view);
    SceneObject* f = focused();
    if (f && std::find(widgets.begin(), widgets.end(), f) != widgets.end()) return;
    focused_ = main_action(widgets);
    // An open list belongs to the focused dropdown, so it closes when the focus is lost.
    list_ = nullptr;
}

bool MenuFocus::reveal() {
    bool was = ring_;
    ring_ = true;
    return was;
}

void MenuFocus::move(Game& game, const View& view, NavDirection direction) {
    refresh(game, view);
    // reveal() must come first: it turns the ring on even when nothing is focused.
    if (!reveal() || !focused()) return;
    if (SceneObject* list = open_list()) {
        // With three options `last` is 2 and Down stops there; with none it is -1, and the clamp
        // to 0 keeps the mark from going negative. Left and Right leave an open list as it is.
        int last = static_cast<int>(list->dropdown->options.size()) - 1;
        if (direction == NavDirection::Up) option_ = std::max(option_ - 1, 0);
        if (direction == NavDirection::Down) option_ = std::min(option_ + 1, std::max(last, 0));
        return;
    }
    if (SceneObject* next = nearest_in_direction(reachable(game, view), *focused(), direction, view))
        focused_ = next;
}

void MenuFocus::step(Game& game, const View& view, bool forward) {
    refresh(game, view);
    if (!reveal() || !focused() || open_list()) return;
    const auto& widgets = reachable(game, view);
    auto it = std::find(widgets.begin(), widgets.end(), focused());
    if (it == widgets.end()) return;
    size_t i = static_cast<size_t>(it - widgets.begin());
    size_t n = widgets.size();
    // Adding `n` before subtracting keeps the unsigned index from wrapping below zero: with four
    // widgets, back from 0 gives (0 + 4 - 1) % 4 = 3.
    focused_ = widgets[forward ? (i + 1) % n : (i + n - 1) % n];
}

void MenuFocus::activate(Game& game, const View& view) {
    refresh(game, view);
    // Unlike the arrows and Tab, this key acts even when the ring was hidden.
    ring_ = true;
    SceneObject* f = focused();
    if (!f) return;
    if (SceneObject* list = open_list()) {
        // Cleared before the choice is made, so the list already counts as closed while
        // choose_option runs.
        list_ = nullptr;
        choose_option(game, *list, option_);
        return;
    }
    if (f->button) press(game, *f);
    else if (f->toggle) flip_toggle(game, *f);
    else if (f->dropdown) {
        list_ = f;
        // The mark starts on the current value, or on the first option when the value is negative.
        option_ = std::max(f->dropdown->value, 0);
    }
}

bool MenuFocus::close_list() {
    if (!open_list()) return false;
    list_ = nullptr;
    return true;
}

}  // namespace marbelo
