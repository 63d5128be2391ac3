#pragma once
// The levels the benchmarks run: the shipped level with the most bodies (chosen when the
// benchmark runs, since levels change), optionally with its bodies copied side by side.
#include <box2d/box2d.h>

#include <memory>
#include <string>
#include <vector>

#include "core/fields.h"
#include "game/registry.h"
#include "engine/runtime/audio.h"
#include "engine/runtime/game.h"
#include "engine/runtime/headless_app.h"
#include "engine/services/scripted_services.h"
#include "engine/store/memory_store.h"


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
    ScriptedServices scripted;
    ComponentRegistry registry;
    std::unique_ptr<Game> game;

    /// `copies` > 1 lays that many copies of the level's bodies side by side (a synthetic level).
    explicit LevelRun(const std::string& scene, int copies = 1, PreferenceStore* store = nullptr);
    bool ok() const { return game != nullptr; }
    int bodies() const;
    /// Objects whose bodies the tilt pushes (the ball and its copies).
    std::vector<SceneObject*> balls() const;
};

/// How the game moves the pieces of a level that are not dynamic (the propeller, swings,
/// barriers), as the velocity of each tick: taken from a run of the game itself, so that a bare
/// world can move the same pieces the same way with Box2D alone.
struct PieceMoves {
    struct Track {
        int body = 0;  // the body's place in Box2D's body list (the same in every copy of a level)
        bool kinematic = true;
        std::vector<b2Vec2> velocity;  // kinematic: the velocity of each tick
        std::vector<float> spin;
        std::vector<b2Vec2> position;  // not kinematic: put in place each tick
        std::vector<float> angle;
    };
    std::vector<Track> tracks;
    int ticks = 0;
};

/// Runs the level for `ticks` ticks with the ball rocking as `rock_every` says (half a push
/// that turns every that many ticks) and notes every non-dynamic body that moved.
PieceMoves record_piece_moves(const std::string& scene, int copies, int ticks, int rock_every);

/// The bare baseline of a game tick: the same Box2D world stepped alone, with the same push.
/// With `moves`, it also moves the pieces the game moves, as a plain Box2D program would: a
/// kinematic piece gets its velocity each tick, any other is put in place.
class BareStep {
public:
    explicit BareStep(LevelRun& level, const PieceMoves* moves = nullptr);
    void operator()();
    /// The way the push goes: 1 right, -1 left (as the game's horizontal input).
    void set_direction(float horizontal);
    /// Bodies the step moves besides the balls.
    size_t moved_pieces() const { return pieces_.size(); }

private:
    struct Piece {
        b2Body* body;
        const PieceMoves::Track* track;
    };
    void move_pieces();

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
    std::vector<Piece> pieces_;
    int tick_ = 0, ticks_ = 0;
};

}  // namespace marbelo::bench
