#pragma once
// Two scene-wide widget rules of the menus and levels: labels that carry their own Turkish and
// English texts, and the back button that Escape presses.
#include <memory>
#include <string>
#include <vector>

#include "core/scene_object.h"

namespace marbelo {

/// Puts each label's own text for `language` ("tr" or "en") into the text it shows, in the whole
/// tree under `root`. Any other language, or a label without that text, keeps the authored text.
void choose_label_texts(SceneObject& root, const std::string& language);

/// The back button of the screen the player sees: of the shown buttons flagged `back`, the one
/// drawn last (later siblings draw on top, so an open panel's button wins over the screen's).
/// nullptr when the screen marks none.
SceneObject* shown_back_button(const std::vector<std::unique_ptr<SceneObject>>& roots);

}  // namespace marbelo
