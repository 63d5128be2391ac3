#pragma once
// A readability setting of the settings panel, stored under its own key (`key`): a toggle stores
// 1 when on and 0 when off; a dropdown of text sizes stores 100, 125 or 150 (its first, second or
// third option). Absent keys read as off and 100 %.
#include "core/fields.h"

namespace marbelo {

class Readable_Setting : public Component {
public:
    std::string key;  // one of the readability keys (colour_cues, reduced_motion, high_contrast, text_percent)

    void start() override;
    static ComponentType describe();
    /// The toggle or the dropdown changed: stores its state and saves.
    void Setting_readable();
};

/// The text sizes the dropdown offers, in its order.
inline constexpr int text_percents[] = {100, 125, 150};

}  // namespace marbelo
