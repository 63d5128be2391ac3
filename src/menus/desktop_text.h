#pragma once
// A label that speaks of keys and the gamepad on a desktop: when its scene starts on a desktop,
// it shows its desktop text in the stored language; on a handheld device it keeps the text the
// scene gave it (the phone's tilt). On a shown object beside a hidden panel, it sets the panel's
// label before the panel's first frame.
#include <string>

#include "core/fields.h"

namespace marbelo {

class Desktop_Text : public Component {
public:
    ObjectRef Label;  // the label; none: the component's own object
    std::string desktop_en;
    std::string desktop_tr;

    void start() override;
    static ComponentType describe();
};

/// A part of a screen shown on one kind of device only: hidden when its scene starts on the other.
class Device_Only : public Component {
public:
    bool desktop = true;  // true: shown on a desktop only; false: on a handheld only

    void start() override;
    static ComponentType describe();
};

}  // namespace marbelo
