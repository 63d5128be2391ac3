#pragma once
// What the game reads of the player's input, sampled once per frame.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/math.h"

namespace marbelo {

enum class DeviceType { Desktop, Handheld };

struct InputState {
    float horizontal = 0.0f;           // axis "Horizontal", -1..1
    float vertical = 0.0f;             // axis "Vertical", -1..1
    Vec3 acceleration{0.0f, 0.0f, -1.0f};  // in g; a phone lying flat reads (0, 0, -1)
    DeviceType device = DeviceType::Desktop;

    /// The pointer (the mouse, or the finger working it) on the world where no widget is, for a
    /// screen the player draws on (the workshop's board). Presses and releases are counted, so a
    /// press and a release within one frame are both seen, each at its own place.
    struct BoardPointer {
        bool held = false;
        Vec2 at;                 // world units, while held
        Vec2 pressed_at, released_at;
        uint32_t presses = 0, releases = 0;

        void press(Vec2 p) {
            held = true;
            at = pressed_at = p;
            ++presses;
        }
        void move(Vec2 p) {
            if (held) at = p;
        }
        void release(Vec2 p) {
            if (!held) return;
            held = false;
            at = released_at = p;
            ++releases;
        }
    } board;
    /// Text the player typed since the last frame (UTF-8), for a field that takes it.
    std::string typed;

    /// The value of a named input axis; an unknown name reads 0.
    float axis(std::string_view name) const {
        if (name == "Horizontal") return horizontal;
        if (name == "Vertical") return vertical;
        return 0.0f;
    }
};

}  // namespace marbelo
