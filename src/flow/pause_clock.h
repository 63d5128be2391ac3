#pragma once
// The level's time so far against its three-star limit, on the pause panel: "Time 7 s of 16 s
// for three stars" (in Turkish "Süre 7 sn, üç yıldız için 16 sn"), read from the rating on the
// main camera on every tick while the panel is shown.
#include <string>

#include "core/fields.h"

namespace marbelo {

class Pause_Clock : public Component {
public:
    void tick(float dt) override;
    static ComponentType describe();

    /// The line for `seconds` so far against a three-star limit of `limit` whole seconds.
    static std::string line(float seconds, int32_t limit, bool turkish);
};

}  // namespace marbelo
