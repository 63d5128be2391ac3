#include "pieces/wall_impact.h"

namespace marbelo {

ComponentType Wall_impact::describe() { return make_type<Wall_impact>("Wall_impact", {}, {}); }

float Wall_impact::HitFactor(Vec2 BallPos, Vec2 RacketPos, float RacketHeight) {
    // Always the y coordinates, whichever wall is hit.
    return (BallPos.y - RacketPos.y) / RacketHeight;
}

void Wall_impact::on_contact(SceneObject& other) {
    // The bouncer reads its own tag: there is no second collider kind to ask in this game.
    const std::string& tag = object().tag;
    Vec2 own = xy(object().position());
    Vec2 theirs = xy(other.position());
    Vec2 other_size = world().bounds(other).size();
    Vec2 direction;
    if (tag == "W_top" || tag == "W_bottom") {
        direction = {HitFactor(own, theirs, other_size.x), -1.0f};
    } else if (tag == "W_left" || tag == "W_right") {
        direction = {1.0f, HitFactor(own, theirs, other_size.y)};
    } else {
        return;
    }
    Body* body = object().body();
    if (!body) return;
    body->set_velocity(direction * (bounce_speed / length(direction)));
}

}  // namespace marbelo
