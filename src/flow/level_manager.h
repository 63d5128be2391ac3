#pragma once
// The per-level controller on the object "Level_Manager": the star counter and target, the
// three panels, the time scale they set, and the timed gates of levels 11 and 16.
#include <deque>

#include "core/fields.h"
#include "core/level_state.h"

namespace marbelo {

class Level_Manager : public LevelCounters {
public:
    static constexpr int gate_11_build_index = 13;  // level 11
    static constexpr int gate_16_build_index = 18;  // level 16
    static constexpr float gate_11_delay = 5.0f;
    static constexpr float gate_16_delay = 8.0f;

    ObjectList foods;  // the watched stars of level 16 (entries 0..3)
    std::string next_level;
    ObjectRef Panel_pause;
    bool In_state = false;
    bool In_state_temp = false;
    int32_t in_var = 0;

    void start() override;
    void tick(float dt) override;
    void on_disable() override;
    static ComponentType describe();

    /// Gate checks started and not yet made, by distinct due time (for tests and the console).
    size_t pending_gate_checks() const { return gate_checks_.size(); }

private:
    void apply_time_scale();
    void count_watched_stars();
    /// `index`: the scene's build index.
    void start_gate(int index);
    Routine Example();
    void gate_check();
    /// The ball has gone into the hole with every star (or the win panel is already up).
    bool ball_finished() const;

    BoolList in_bools = BoolList(4, false);
    // Game times at which a gate check is due. Every tick on which the gate condition holds asks
    // for one check a delay later; ticks at the same game time (a paused game) ask for the same
    // moment, so they share one entry and one routine serves them all.
    std::deque<double> gate_checks_;
    bool gate_fired_ = false;  // a check has shown the game-over panel
    SceneLookup<PowerFlags> powers_;
};

}  // namespace marbelo
