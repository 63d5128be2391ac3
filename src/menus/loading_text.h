#pragma once
// The loading screen's greeting and its three progress messages, two seconds apart;
// the main menu opens with the last one.
#include "core/fields.h"

namespace marbelo {

class Loading_Text : public Component {
public:
    static constexpr float message_seconds = 2.0f;

    ObjectRef loading_text;  // the screen's text label

    void start() override;
    static ComponentType describe();

private:
    Routine show_messages();
};

/// Turns the loading screen's ball about the axis out of the screen.
class Loading_Ball : public Component {
public:
    void tick(float dt) override;
    static ComponentType describe();

private:
    float rotationspeed = 10.0f;  // degrees per second
};

}  // namespace marbelo
