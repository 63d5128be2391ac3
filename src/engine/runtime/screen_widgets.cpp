/*
 * Two depth-first walks over the scene's objects: one replaces label texts in place, hidden
 * objects included, the other picks the back button among shown ones.
 */
#include "engine/runtime/screen_widgets.h"

namespace marbelo {

void choose_label_texts(SceneObject& root, const std::string& language) {
    if (root.text) {
        const std::string& own = language == "tr" ? root.text->tr : language == "en" ? root.text->en : root.text->text;
        if (!own.empty()) root.text->text = own;
    }
    for (auto& child : root.children()) choose_label_texts(*child, language);
}

namespace {

void last_back_button(SceneObject& o, SceneObject*& found) {
    if (!o.active_self() || o.destroyed()) return;  // a hidden object hides what it holds
    // The walk goes on after a match, so a later one overwrites it: a child wins over its parent,
    // a later sibling over an earlier.
    if (o.button && o.button->back) found = &o;
    for (auto& child : o.children()) last_back_button(*child, found);
}

}  // namespace

SceneObject* shown_back_button(const std::vector<std::unique_ptr<SceneObject>>& roots) {
    SceneObject* found = nullptr;
    for (auto& root : roots) last_back_button(*root, found);
    return found;
}

}  // namespace marbelo
