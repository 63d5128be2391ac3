#pragma once
// A text of the level itself on its canvas (its name on the pause panel, its hint), given in
// both languages by the level: the label shows the one of the stored "language" when the scene
// starts, the English one for any language but Turkish.
#include <string>

#include "core/fields.h"

namespace marbelo {

class Level_Text : public Component {
public:
    std::string en;
    std::string tr;

    void awake() override;
    static ComponentType describe();
};

}  // namespace marbelo
