#pragma once
// The power-up manager on the main camera: stock labels, the five power-up buttons and the
// infinity countdown; other pieces read its flags.
#include <array>
#include <cstdint>
#include <string>

#include "core/fields.h"
#include "core/level_state.h"

namespace marbelo {

class Powers_Management : public PowerFlags {
public:
    static constexpr float infinity_seconds = 5.0f;
    /// Level 2 (build index 4) gives a bomb to a player who has none.
    static constexpr int bomb_gift_build_index = 4;

    ObjectRef star_text;
    ObjectRef bomb_text;
    ObjectRef infinity_text;
    ObjectRef heart_text;
    ObjectRef hint_text;
    bool hint_state = false;  // the hint of this scene is used
    float infinity_time = 5.0f;  // seconds of infinity left; back to 5 when a run ends
    BodyConstraints originalConstraints;  // nothing sets it: a revive frees every axis
    ObjectRef i_time_text;

    void start() override;
    void tick(float dt) override;

    void Power_Wall_();
    void Power_Infinity_();
    void Power_Heart_Button();
    void Power_Hint_();
    void Power_Heart_();

    static ComponentType describe();

private:
    void bind_labels();
    void refresh_labels();
    /// The whole seconds of infinity left, as the countdown shows them.
    const std::string& seconds_left_text();
    void count_down_infinity(float dt);
    /// Takes one from a stock and saves; false (nothing written) when the stock is below 1.
    bool spend(const char* stock_key);
    Routine Recovery_time();
    Routine Call_();

    // What the labels show, formatted again only when the store or the seconds changed.
    static constexpr size_t stock_count = 5;
    std::array<std::string, stock_count> stock_texts_;
    uint64_t stocks_revision_ = UINT64_MAX;
    long seconds_shown_ = -1;
    std::string seconds_text_;

    /// The objects of the five stock labels, then the countdown's, as the references name them.
    using LabelObjects = std::array<SceneObject*, stock_count + 1>;
    /// Read on every tick: the references are asked again only after the scene changed (an
    /// object goes away, and its references empty, only then) or start() bound them anew.
    const LabelObjects& shown_labels();
    uint64_t labels_revision_ = UINT64_MAX;  // the scene revision label_objects_ were asked at
    LabelObjects label_objects_{};
};

}  // namespace marbelo
