#include "level_fixture.h"

#include <box2d/box2d.h>

#include <cmath>
#include <iostream>

#include "ball/ball_movement.h"
#include "engine/runtime/bench_seam.h"

namespace marbelo::bench {

namespace {

constexpr float copy_spacing = 40.0f;  // world units between copies: they never touch

bool holds_body(const SceneObject& o) {
    if (o.body()) return true;
    for (auto& c : o.children())
        if (holds_body(*c)) return true;
    return false;
}

/// Copies every root that holds a body `copies - 1` times, each copy further right.
void copy_bodies(Game& game, int copies) {
    std::vector<SceneObject*> originals;
    for (auto& r : game.roots())
        if (holds_body(*r)) originals.push_back(r.get());
    for (int k = 1; k < copies; ++k)
        for (SceneObject* o : originals) {
            Vec3 p = o->position();
            game.instantiate(*o, {p.x + copy_spacing * static_cast<float>(k), p.y, p.z}, nullptr);
        }
}

/// The dynamic body nearest a point: a ball's, looked up once by where the ball stands.
b2Body* box2d_body_at(b2World& world, Vec3 at) {
    b2Body* nearest = nullptr;
    float best = 0.0f;
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
        if (b->GetType() != b2_dynamicBody) continue;
        const float d = (b->GetPosition() - b2Vec2(at.x, at.y)).LengthSquared();
        if (!nearest || d < best) {
            nearest = b;
            best = d;
        }
    }
    return nearest;
}

}  // namespace

LevelRun::LevelRun(const std::string& scene, int copies, PreferenceStore* store) {
    register_all_components(registry);
    std::string error;
    auto list = BuildList::load(MARBELO_SOURCE_ASSETS, error);
    if (!list) {
        std::cerr << "bench: " << error << '\n';
        return;
    }
    game = std::make_unique<Game>(registry, store ? *store : memory, app, audio, std::move(*list),
                                  scripted.connections());
    std::vector<std::string> errors;
    if (!game->open_now(scene, errors)) {
        for (auto& e : errors) std::cerr << "bench: " << e << '\n';
        game.reset();
        return;
    }
    game->frame(PhysicsWorld::fixed_step);  // start steps
    if (copies > 1) copy_bodies(*game, copies);
    game->input_state().horizontal = 1.0f;
    for (int i = 0; i < 10; ++i) game->frame(PhysicsWorld::fixed_step);
}

int LevelRun::bodies() const { return game ? BenchSeam::box2d(*game).GetBodyCount() : 0; }

std::vector<SceneObject*> LevelRun::balls() const {
    std::vector<SceneObject*> out;
    std::vector<SceneObject*> stack;
    for (auto& r : game->roots()) stack.push_back(r.get());
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (o->get<Ball_Movement>() && o->body()) out.push_back(o);
        for (auto& c : o->children()) stack.push_back(c.get());
    }
    return out;
}

const LevelChoice& heaviest_level() {
    static const LevelChoice choice = [] {
        LevelChoice best;
        std::string error;
        auto list = BuildList::load(MARBELO_SOURCE_ASSETS, error);
        if (!list) return best;
        for (const SceneEntry& scene : list->scenes) {
            if (scene.name.rfind("Level_", 0) != 0 || scene.name.find_first_not_of("0123456789", 6) != std::string::npos)
                continue;
            LevelRun run(scene.name);
            if (run.ok() && run.bodies() > best.bodies) best = {scene.name, run.bodies()};
        }
        return best;
    }();
    return choice;
}

namespace {

std::vector<b2Body*> body_list(b2World& world) {
    std::vector<b2Body*> out;
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) out.push_back(b);
    return out;
}

/// The turn from one angle to the next the short way (the game may keep its angles in a turn).
float turn_between(float from, float to) {
    return std::remainder(to - from, 2.0f * b2_pi);
}

}  // namespace

PieceMoves record_piece_moves(const std::string& scene, int copies, int ticks, int rock_every) {
    PieceMoves moves;
    LevelRun run(scene, copies);
    if (!run.ok()) return moves;
    std::vector<b2Body*> bodies = body_list(BenchSeam::box2d(*run.game));
    std::vector<std::vector<b2Transform>> poses(bodies.size());
    auto note = [&] {
        for (size_t i = 0; i < bodies.size(); ++i)
            if (bodies[i]->GetType() != b2_dynamicBody) poses[i].push_back(bodies[i]->GetTransform());
    };
    note();
    float direction = 0.5f;
    run.game->input_state().horizontal = direction;
    for (int t = 0; t < ticks; ++t) {
        if (t > 0 && t % rock_every == 0) run.game->input_state().horizontal = direction = -direction;
        run.game->frame(PhysicsWorld::fixed_step);
        // A level the game stopped (the ball lost) moves nothing more worth copying.
        if (run.game->time_scale() <= 0.0f || run.game->scene_name() != scene) break;
        note();
        moves.ticks = t + 1;
    }
    const float per_second = 1.0f / PhysicsWorld::fixed_step;
    for (size_t i = 0; i < bodies.size(); ++i) {
        if (poses[i].size() < 2) continue;
        PieceMoves::Track track;
        track.body = static_cast<int>(i);
        track.kinematic = bodies[i]->GetType() == b2_kinematicBody;
        bool moved = false;
        for (int t = 0; t < moves.ticks; ++t) {
            const b2Transform &from = poses[i][t], &to = poses[i][t + 1];
            moved |= from.p != to.p || from.q.GetAngle() != to.q.GetAngle();
            track.velocity.push_back(per_second * (to.p - from.p));
            track.spin.push_back(per_second * turn_between(from.q.GetAngle(), to.q.GetAngle()));
            track.position.push_back(to.p);
            track.angle.push_back(to.q.GetAngle());
        }
        if (moved) moves.tracks.push_back(std::move(track));
    }
    return moves;
}

BareStep::BareStep(LevelRun& level, const PieceMoves* moves) : level_(level) {
    b2World& world = BenchSeam::box2d(*level.game);
    for (SceneObject* ball : level.balls()) {
        auto* movement = ball->get<Ball_Movement>();
        pushes_.push_back({box2d_body_at(world, ball->position()), movement->speed, movement->maxspeed,
                           Vec2{movement->speed, 0.0f}});
    }
    if (!moves || moves->ticks == 0) return;
    std::vector<b2Body*> bodies = body_list(world);
    ticks_ = moves->ticks;
    for (const PieceMoves::Track& track : moves->tracks)
        if (track.body < static_cast<int>(bodies.size())) pieces_.push_back({bodies[static_cast<size_t>(track.body)], &track});
}

void BareStep::move_pieces() {
    // After the last tick noted, the moves start over: a kinematic piece keeps its way of moving
    // (a propeller keeps turning), one put in place jumps back to where it started.
    const size_t t = static_cast<size_t>(tick_);
    tick_ = (tick_ + 1) % ticks_;
    for (const Piece& piece : pieces_) {
        const PieceMoves::Track& track = *piece.track;
        if (track.kinematic) {
            piece.body->SetLinearVelocity(track.velocity[t]);
            piece.body->SetAngularVelocity(track.spin[t]);
        } else {
            piece.body->SetTransform(track.position[t], track.angle[t]);
        }
    }
}

void BareStep::set_direction(float horizontal) {
    for (Push& p : pushes_) p.force = Vec2{horizontal * p.speed, 0.0f};
}

void BareStep::operator()() {
    if (!pieces_.empty()) move_pieces();
    for (const Push& p : pushes_) {
        if (!p.body || p.body->GetLinearVelocity().Length() >= p.limit) continue;
        p.body->ApplyForceToCenter(b2Vec2(p.force.x, p.force.y), true);
    }
    BenchSeam::box2d(*level_.game).Step(PhysicsWorld::fixed_step, 8, 3);
}

}  // namespace marbelo::bench
