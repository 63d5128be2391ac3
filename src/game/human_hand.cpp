#include "game/human_hand.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/game.h"
#include "pieces/enemy_dedect.h"
#include "pieces/wind_state.h"

namespace marbelo {

namespace {

constexpr float frame_guess = 1.0f / 60.0f;

/// The vector from the nearest point of a box to a point (zero inside it).
Vec2 from_box(const Bounds& box, Vec2 p) {
    Vec2 nearest{std::clamp(p.x, box.min.x, box.max.x), std::clamp(p.y, box.min.y, box.max.y)};
    return {p.x - nearest.x, p.y - nearest.y};
}

void collect_hazards(Game& game, SceneObject& object, std::vector<Bounds>& out) {
    if (!object.active_in_hierarchy()) return;
    if (object.get<Enemy_dedect>() || object.get<Wind_state>()) out.push_back(game.bounds(object));
    for (size_t i = 0; i < object.child_count(); ++i) collect_hazards(game, *object.child(i), out);
}

}  // namespace

void HumanHand::find_hazards(Game& game) {
    hazards_.clear();
    for (const auto& root : game.roots()) collect_hazards(game, *root, hazards_);
}

void HumanHand::observe(Game& game, float dt) {
    if (delay_frames_ == 0) delay_frames_ = std::max<size_t>(1, std::lround(pace_.view_delay / std::max(dt, frame_guess)));
    find_hazards(game);
    SceneObject* ball = game.find("ball");
    if (!ball || !ball->body()) return;
    Bounds b = game.bounds(*ball);
    if (b.size().x > 0.0f) ball_radius_ = b.size().x / 2.0f;
    if (first_radius_ <= 0.0f) first_radius_ = ball_radius_;
    Vec3 p = ball->position();
    seen_.push_back({{p.x, p.y}, ball->body()->velocity()});
    while (seen_.size() > delay_frames_ + 1) seen_.pop_front();
}

bool HumanHand::view(BallView& out) const {
    if (seen_.empty()) return false;
    out = seen_.front();  // the oldest kept look: a moment ago
    return true;
}

Vec2 HumanHand::keep_berth(Vec2 wanted, Vec2 seen_position) const {
    // Each hazard within reach pushes the wanted velocity straight away from itself, the harder
    // the closer the ball is; the push only takes away speed toward the hazard and adds some away.
    for (const Bounds& box : hazards_) {
        Vec2 off = from_box(box, seen_position);
        float gap = length(off) - ball_radius_;
        if (gap >= pace_.berth || length(off) < 1e-4f) continue;
        Vec2 away{off.x / length(off), off.y / length(off)};
        float toward = -(wanted.x * away.x + wanted.y * away.y);
        float push = pace_.berth_push * (1.0f - std::max(gap, 0.0f) / pace_.berth);
        float add = std::max(toward, 0.0f) + push;
        wanted = {wanted.x + away.x * add, wanted.y + away.y * add};
    }
    return wanted;
}

Vec2 HumanHand::shake(Vec2 axes) {
    // A slow random wander on each axis (it drifts back toward still over `shake_seconds`).
    float keep = std::exp(-frame_guess / pace_.shake_seconds);
    float kick = pace_.shake * std::sqrt(1.0f - keep * keep);
    wobble_ = {wobble_.x * keep + kick * normal_(random_), wobble_.y * keep + kick * normal_(random_)};
    // The tilt's pull on the ball goes with its mass, its area.
    float size = first_radius_ > 0.0f ? std::min(1.0f, ball_radius_ / first_radius_) : 1.0f;
    float calm = size * size;
    return {std::clamp((axes.x + wobble_.x) * calm, -1.0f, 1.0f), std::clamp((axes.y + wobble_.y) * calm, -1.0f, 1.0f)};
}

}  // namespace marbelo
