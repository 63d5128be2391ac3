#include "economy/ball_selection.h"

#include "core/keys.h"

namespace marbelo {

ComponentType Ball_selection::describe() {
    return make_type<Ball_selection>("Ball_selection",
                                     {
                                         field("balls_name", &Ball_selection::balls_name),
                                         field("balls", &Ball_selection::balls),
                                     },
                                     {});
}

void Ball_selection::start() {
    std::string selected = store().get_string(keys::main_sc);
    for (size_t i = 0; i < balls.size() && i < balls_name.size(); ++i) {
        SceneObject* skin = balls[i].get();
        if (skin && balls_name[i] == selected) wear(*skin);
    }
}

void Ball_selection::wear(SceneObject& skin) {
    if (skin.sprite && object().sprite) {
        // The look changes; where and how large the ball is drawn stays the ball's own.
        Sprite& own = *object().sprite;
        Sprite look = *skin.sprite;
        look.size = own.size;
        look.sorting_order = own.sorting_order;
        look.ui = own.ui;
        look.enabled = own.enabled;
        own = look;
    }
    // Stripes, spots and marks ride on the ball as children, so they roll and shrink with it; a
    // skin with marks of its own wears them instead of the plain marble's rolling spots.
    if (!skin.children().empty()) set_active(object().find_child("Marks"), false);
    for (auto& decoration : skin.children()) {
        if (decoration->destroyed()) continue;
        Vec2 offset = object().to_world(xy(decoration->local_position()));
        world().instantiate(*decoration, {offset.x, offset.y, 0.0f}, &object());
    }
}

}  // namespace marbelo
