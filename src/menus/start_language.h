#pragma once
// The start scene: every launch begins in English with the default skin, then hands over to
// the loading screen after a short wait for the title.
#include "core/fields.h"

namespace marbelo {

class Start_Language : public Component {
public:
    static constexpr float title_seconds = 4.0f;

    void start() override;
    static ComponentType describe();

private:
    Routine open_loading_screen();
};

}  // namespace marbelo
