#pragma once
// The levels the benchmarks run: the shipped level with the most bodies (chosen when the
// benchmark runs, since levels change), optionally with its bodies copied side by side.
#include <memory>
#include <string>
#include <vector>

#include "core/fields.h"
#include "game/registry.h"
#include "engine/runtime/audio.h"
#include "engine/runtime/game.h"
#include "engine/runtime/headless_app.h"
#include "engine/store/memory_store.h"

class b2Body;

namespace marbelo::bench {

/// A shipped level and its body count once started.
struct LevelChoice {
    std::string name;
    int bodies = 0;
};

/// The shipped level ("Level_N") with the most bodies; the first of them on a tie.
const LevelChoice& heaviest_level();

/// A headless game with a level open and started, the ball pushed right (as a player holds a key).
struct LevelRun {
    MemoryStore memory;
    HeadlessApp app;
    RecordingAudio audio;
    ComponentRegistry registry;
    std::unique_ptr<Game> game;

    /// `copies` > 1 lays that many copies of the level's bodies side by side (a synthetic level).
    explicit LevelRun(const std::string& scene, int copies = 1, PreferenceStore* store = nullptr);
    bool ok() const { return game != nullptr; }
    int bodies() const;
    /// Objects whose bodies the tilt pushes (the ball and its copies).
    std::vector<SceneObject*> balls() const;
};

/// The bare baseline of a game tick: the same Box2D world stepped alone, with the same push.
class BareStep {
public:
    explicit BareStep(LevelRun& level);
    void operator()();
    /// The way the push goes: 1 right, -1 left (as the game's horizontal input).
    void set_direction(float horizontal);

private:
    /// A ball's Box2D body, pushed straight: the game's Body gathers a push for the game's
    /// next frame, which a bare step never runs.
    struct Push {
        b2Body* body;
        float speed;  // the ball's push at full tilt
        float limit;  // the ball's top speed, above which the game stops pushing
        Vec2 force;
    };
    LevelRun& level_;
    std::vector<Push> pushes_;
};

}  // namespace marbelo::bench
