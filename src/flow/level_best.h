#pragma once
// The best score of a level on its level-map button: a label below the button (whose object name
// is the level number) shows "Best" (in the stored language) and the stored best, and nothing
// while the level has none.
#include <string>

#include "core/fields.h"

namespace marbelo {

class Level_Best : public Component {
public:
    std::string en = "Best";
    std::string tr = "En iyi";

    void tick(float dt) override;
    static ComponentType describe();

private:
    /// The level of the button this label belongs to, 0 when none above it is named by one.
    int32_t level() const;
};

}  // namespace marbelo
