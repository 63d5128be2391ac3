/*
 * Maps world units and canvas pixels onto the window and finds the canvas object under a pointer.
 * make_view derives the scales from the window size and the main camera, and the conversions and
 * canvas_rect read them from that View, so it must be made anew when either changes. Picking
 * flattens the scene tree into drawing order and searches it from the back, so the object drawn
 * last is hit first. widget_of then climbs from the hit object to the control it belongs to.
 */
#include "front/view.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/game.h"

namespace marbelo {

namespace {

constexpr float default_toggle_size = 40.0f;  // canvas pixels

// A destroyed or inactive object drops its whole subtree. Once an object starts the canvas,
// `inside` stays true for all below it, and parents go in before their children.
void collect_canvas(SceneObject& o, bool inside, std::vector<SceneObject*>& out) {
    if (o.destroyed() || !o.active_self()) return;
    inside = inside || starts_canvas(o);
    if (inside) out.push_back(&o);
    for (auto& c : o.children()) collect_canvas(*c, inside, out);
}

// A text label alone is not enough, so a pointer on it reaches whatever lies beneath.
bool catches_pointer(const SceneObject& o) {
    return (o.sprite && o.sprite->enabled) || o.button || o.toggle || o.dropdown;
}

}  // namespace

Vec2 View::world_to_screen(Vec2 w) const {
    return {area.x + area.w * 0.5f + (w.x - camera_centre.x) * pixels_per_unit,
            area.y + area.h * 0.5f - (w.y - camera_centre.y) * pixels_per_unit};
}

Vec2 View::screen_to_world(Vec2 s) const {
    return {camera_centre.x + (s.x - area.x - area.w * 0.5f) / pixels_per_unit,
            camera_centre.y - (s.y - area.y - area.h * 0.5f) / pixels_per_unit};
}

Vec2 View::canvas_to_screen(Vec2 c) const {
    return {area.x + area.w * 0.5f + c.x * canvas_scale, area.y + area.h * 0.5f - c.y * canvas_scale};
}

PixelRect letterbox(int window_width, int window_height) {
    // At least one pixel each way keeps pixels_per_unit above zero, and screen_to_world divides by
    // it.
    float w = static_cast<float>(std::max(window_width, 1));
    float h = static_cast<float>(std::max(window_height, 1));
    // A 1000 x 1000 window gives min(1000, 1777.8) = 1000 wide and 562.5 high, with the top at
    // floor(218.75) = 218.
    float area_w = std::min(w, h * 16.0f / 9.0f);
    float area_h = area_w * 9.0f / 16.0f;
    return {std::floor((w - area_w) * 0.5f), std::floor((h - area_h) * 0.5f), area_w, area_h};
}

View make_view(Game& game, int window_width, int window_height) {
    View v;
    v.area = letterbox(window_width, window_height);
    float half_height = 5.0f;
    if (SceneObject* cam = game.main_camera()) {
        v.camera_centre = xy(cam->position());
        if (cam->camera && cam->camera->half_height > 0.0f) half_height = cam->camera->half_height;
    }
    // An area 720 pixels high with half height 5 gives 72 pixels per unit.
    v.pixels_per_unit = v.area.h / (2.0f * half_height);
    v.canvas_scale = v.area.w / View::canvas_width;
    return v;
}

bool starts_canvas(const SceneObject& o) {
    if (!o.parent() && o.name == "Canvas") return true;
    return (o.sprite && o.sprite->ui) || o.text || o.button || o.toggle || o.dropdown;
}

PixelRect canvas_rect(const SceneObject& o, const View& view) {
    Vec2 size;
    if (o.sprite) size = o.sprite->size;
    else if (o.toggle) size = {default_toggle_size, default_toggle_size};
    Vec2 s = o.world_scale();
    // A negative scale mirrors the object; without fabs its box would have a negative width and
    // contain no point.
    float w = std::fabs(size.x * s.x) * view.canvas_scale;
    float h = std::fabs(size.y * s.y) * view.canvas_scale;
    Vec2 centre = view.canvas_to_screen(xy(o.position()));
    return {centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
}

std::vector<SceneObject*> canvas_objects(Game& game) {
    std::vector<SceneObject*> out;
    canvas_objects(game, out);
    return out;
}

void canvas_objects(Game& game, std::vector<SceneObject*>& out) {
    out.clear();
    for (auto& r : game.roots()) collect_canvas(*r, false, out);
}

SceneObject* ui_element_at(Game& game, const View& view, Vec2 point) {
    return ui_element_at(canvas_objects(game), view, point);
}

SceneObject* ui_element_at(const std::vector<SceneObject*>& objects, const View& view, Vec2 point) {
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        if (catches_pointer(**it) && canvas_rect(**it, view).contains(point)) return *it;
    return nullptr;
}

SceneObject* widget_of(SceneObject* element) {
    for (SceneObject* o = element; o; o = o->parent())
        if (o->button || o->toggle || o->dropdown) return o;
    return nullptr;
}

}  // namespace marbelo
