/*
 * Judges whether a run ended by the ball's own doing, from distances between the ball and the
 * boxes of active objects. Each frame after_frame records the ball's position and radius, then
 * checks whether a pad or updraft has newly gone off out of the ball's reach. unfair_end reads
 * that record once the run is over: trouble noted earlier wins over everything else, and otherwise
 * the last known position is measured against the hole and the hazards.
 */
#include "game/fate_watch.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>

#include "engine/runtime/game.h"
#include "flow/level_manager.h"
#include "pieces/enemy_dedect.h"
#include "pieces/hole_dedect.h"
#include "pieces/trampoline.h"
#include "pieces/wind_dedect.h"
#include "pieces/wind_state.h"

namespace marbelo {

namespace {

constexpr float touch_margin = 0.35f;  // beyond the ball's own radius, still a touch
constexpr float hole_reach = 0.6f;     // the hole pulls the ball in from about this far

// Zero inside the box. With x from 0 to 2 and p.x = 5, dx is max(-5, 0, 3) = 3.
float gap_to(const Bounds& box, Vec2 p) {
    float dx = std::max({box.min.x - p.x, 0.0f, p.x - box.max.x});
    float dy = std::max({box.min.y - p.y, 0.0f, p.y - box.max.y});
    return length(Vec2{dx, dy});
}

void each_object(SceneObject& object, const std::function<void(SceneObject&)>& visit) {
    if (!object.active_in_hierarchy()) return;
    visit(object);
    for (size_t i = 0; i < object.child_count(); ++i) each_object(*object.child(i), visit);
}

void each_object(Game& game, const std::function<void(SceneObject&)>& visit) {
    for (const auto& root : game.roots()) each_object(*root, visit);
}

/// How far the ball is from the nearest object that has a component of type T.
template <class T>
float gap_to_nearest(Game& game, Vec2 ball) {
    // Stays infinite when no active object has a T, so the reach tests fail for a hazard the level
    // lacks.
    float best = std::numeric_limits<float>::infinity();
    each_object(game, [&](SceneObject& o) {
        if (o.get<T>()) best = std::min(best, gap_to(game.bounds(o), ball));
    });
    return best;
}

std::string away(const char* what, float gap) {
    char text[96];
    std::snprintf(text, sizeof text, "%s with the ball %.1f away", what, gap);
    return text;
}

// Applies to two build indices only, and is false without a Level_Manager object carrying the
// component.
bool gate_armed(Game& game) {
    int index = game.build_index();
    if (index != Level_Manager::gate_11_build_index && index != Level_Manager::gate_16_build_index) return false;
    SceneObject* o = game.find("Level_Manager");
    auto* m = o ? o->get<Level_Manager>() : nullptr;
    return m && (m->food_count == m->food_num || m->in_var == 4);
}

}  // namespace

void FateWatch::watch_carriers(Game& game) {
    // A spring pad or an updraft, once set off, carries the ball wherever it is.
    each_object(game, [&](SceneObject& o) {
        auto* pad = o.get<Trampoline>();
        auto* draft = o.get<Wind_dedect>();
        bool gone_off = (pad && pad->move_state) || (draft && draft->move_state);
        // The set lets each carrier be judged once, in the frame it is first found gone off; a
        // ball that moves away later does not turn a fair start into trouble.
        if (!gone_off || !carriers_gone_off_.insert(&o).second) return;
        float gap = gap_to(game.bounds(o), last_ball_) - ball_radius_;
        // With radius 0.3, a ball centre 0.8 from the box leaves a gap of 0.5, beyond the 0.35
        // margin. The first trouble found is kept.
        if (ball_seen_ && gap > touch_margin && trouble_.empty())
            trouble_ = away(pad ? "the spring pad went off" : "the updraft took hold", gap);
    });
}

void FateWatch::after_frame(Game& game) {
    // Must come before watch_carriers, which measures from this frame's position. If the ball is
    // gone, its last position and radius stay in use.
    if (SceneObject* ball = game.find("ball")) {
        Bounds b = game.bounds(*ball);
        if (b.size().x > 0.0f) ball_radius_ = b.size().x / 2.0f;
        last_ball_ = {ball->position().x, ball->position().y};
        ball_seen_ = true;
    }
    watch_carriers(game);
}

std::string FateWatch::unfair_end(Game& game, bool won) {
    if (!trouble_.empty() || !ball_seen_) return trouble_;
    float to_hole = gap_to_nearest<Hole_Dedect>(game, last_ball_) - ball_radius_;
    // A win returns here, before a cause is set.
    if (won) return to_hole <= hole_reach ? "" : away("won", to_hole);
    float to_spikes = gap_to_nearest<Enemy_dedect>(game, last_ball_) - ball_radius_;
    float to_storm = gap_to_nearest<Wind_state>(game, last_ball_) - ball_radius_;
    // The order decides when several are in reach: storm, then spikes, then hole. The gate counts
    // only when the ball touches none of them.
    if (to_storm <= touch_margin) cause_ = "storm";
    else if (to_spikes <= touch_margin) cause_ = "spikes";
    else if (to_hole <= hole_reach) cause_ = "hole";
    else if (gate_armed(game)) cause_ = "gate";
    if (!cause_.empty()) return "";
    return away("game over", std::min({to_hole, to_spikes, to_storm}));
}

}  // namespace marbelo
