#include "level_fixture.h"

#include <box2d/box2d.h>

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

BareStep::BareStep(LevelRun& level) : level_(level) {
    for (SceneObject* ball : level.balls()) {
        auto* movement = ball->get<Ball_Movement>();
        pushes_.push_back({box2d_body_at(BenchSeam::box2d(*level.game), ball->position()), movement->speed,
                           movement->maxspeed, Vec2{movement->speed, 0.0f}});
    }
}

void BareStep::set_direction(float horizontal) {
    for (Push& p : pushes_) p.force = Vec2{horizontal * p.speed, 0.0f};
}

void BareStep::operator()() {
    for (const Push& p : pushes_) {
        if (!p.body || p.body->GetLinearVelocity().Length() >= p.limit) continue;
        p.body->ApplyForceToCenter(b2Vec2(p.force.x, p.force.y), true);
    }
    BenchSeam::box2d(*level_.game).Step(PhysicsWorld::fixed_step, 8, 3);
}

}  // namespace marbelo::bench
