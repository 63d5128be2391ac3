#pragma once
// What a level's own components say about the play so far, for the programs that watch a level
// from outside it (the demo): whether the win panel has finished, the rating's time, points and
// three-star limit, and the level's name label. They read the gameplay classes here, in the
// registry's room, so the programs need only core's scene objects.
#include <optional>
#include <string>

#include "core/scene_object.h"

namespace marbelo {

/// True once the win panel's level is finished (false without a win panel).
bool level_finished(const SceneObject* win_panel);

struct LevelRating {
    float time = 0.0f;            // game time played, as the rating counts it
    float points = 0.0f;          // the score it would give now
    int three_star_limit = 0;     // seconds for three stars (0 when the level sets none)
};
/// The rating on the level's camera; none when the camera carries no rating.
std::optional<LevelRating> level_rating(const SceneObject* camera);

/// The English text of a level's name label; empty when the label carries none.
std::string level_name_text(const SceneObject* label);

}  // namespace marbelo
