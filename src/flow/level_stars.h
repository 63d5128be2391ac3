#pragma once
// A level button of the level map: shows the stars stored for its level. The button's object
// name is the level number, which is also the key of those stars.
#include "core/fields.h"

namespace marbelo {

class Level_stars : public Component {
public:
    int32_t level_star = 0;

    void start() override;
    void tick(float dt) override;
    static ComponentType describe();

private:
    /// The button's three star images: children 3, 4 and 5 of its child 2.
    SceneObject* star_image(size_t index) const;
};

}  // namespace marbelo
