#pragma once
// A shrinker: the first thing to enter is shrunk; eight seconds of game time later the ball
// grows back to its normal size. Used up once fired, and shown grey.
#include "core/fields.h"

namespace marbelo {

class Smaller : public Component {
public:
    static constexpr float shrunk_size = 0.2098785f;
    static constexpr float shrink_seconds = 8.0f;
    static constexpr Color spent_color{0.5f, 0.5f, 0.5f, 1.0f};

    void on_trigger_enter(SceneObject& other) override;
    static ComponentType describe();

private:
    Routine smaller_time();

    bool disposable = false;  // fired already; it fires once per scene
};

}  // namespace marbelo
