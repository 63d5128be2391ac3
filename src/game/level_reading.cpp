/*
 * Copies a few values out of the gameplay components on a level's objects, answering false,
 * nullopt or an empty string when the object is null or lacks the component.
 */
#include "game/level_reading.h"

#include "flow/grade.h"
#include "flow/level_text.h"
#include "flow/star_win.h"

namespace marbelo {

bool level_finished(const SceneObject* win_panel) {
    const Star_Win* win = win_panel ? win_panel->get<Star_Win>() : nullptr;
    return win && win->level_finish_state;
}

std::optional<LevelRating> level_rating(const SceneObject* camera) {
    const Grade* grade = camera ? camera->get<Grade>() : nullptr;
    if (!grade) return std::nullopt;
    LevelRating out;
    out.time = grade->level_time;
    out.points = grade->desired_point;
    // Element 0 exists only in a non-empty list; otherwise the limit keeps its default of 0.
    if (!grade->difficult_level.empty()) out.three_star_limit = grade->difficult_level[0];
    return out;
}

std::string level_name_text(const SceneObject* label) {
    const Level_Text* text = label ? label->get<Level_Text>() : nullptr;
    return text ? text->en : std::string();
}

}  // namespace marbelo
