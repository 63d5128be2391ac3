// Every label a player reads in the shipped scenes speaks both languages: it carries its own
// Turkish and English texts, is filled by its scene's Language_Manager, or is written by a
// component (timers, counters, the tilt-mode label). Numbers, icons and names need neither.
#include <gtest/gtest.h>

#include <cctype>
#include <set>

#include "harness.h"

namespace marbelo {

namespace {

void collect(SceneObject& o, std::vector<SceneObject*>& out) {
    out.push_back(&o);
    for (auto& c : o.children()) collect(*c, out);
}

/// Objects that some component of the scene names in a field: the labels components write.
std::set<const SceneObject*> referenced(const std::vector<SceneObject*>& all) {
    std::set<const SceneObject*> out;
    for (SceneObject* o : all)
        for (auto& c : o->components()) {
            out.insert(o);  // a component may write its own object's label
            for (auto& f : c->type().fields) {
                FieldValue v = f.get(*c);
                if (auto* ref = std::get_if<ObjectRef>(&v)) out.insert(ref->get());
                if (auto* list = std::get_if<ObjectList>(&v))
                    for (auto& r : *list) out.insert(r.get());
            }
        }
    return out;
}

/// Text that reads the same in both languages: an icon of one or two signs ("II", "B", "?"),
/// no word of two letters or more, or a name.
bool language_neutral(const std::string& text) {
    static const std::set<std::string> names{"Marbelo", "English", "Türkçe"};
    if (names.count(text)) return true;
    size_t signs = 0;
    for (unsigned char c : text) signs += (c & 0xC0) != 0x80;  // UTF-8 sequences, not bytes
    if (signs <= 2) return true;
    int letters_in_a_row = 0;
    for (unsigned char c : text) {
        letters_in_a_row = std::isalpha(c) || c >= 0x80 ? letters_in_a_row + 1 : 0;
        if (letters_in_a_row >= 2 && c < 0x80) return false;
    }
    return true;
}

TEST(Localisation, EveryShippedLabelSpeaksTurkishAndEnglish) {
    Harness h;
    const auto& scenes = h.game->build_list().scenes;
    ASSERT_FALSE(scenes.empty());
    for (int index = 0; index < static_cast<int>(scenes.size()); ++index) {
        if (scenes[static_cast<size_t>(index)].name == "Test_Roll") continue;  // a test box, not on the player's path
        std::vector<std::string> errors;
        ASSERT_TRUE(h.game->open_now(index, errors)) << scenes[static_cast<size_t>(index)].name;
        std::vector<SceneObject*> all;
        for (auto& r : h.game->roots()) collect(*r, all);
        auto written = referenced(all);
        for (SceneObject* o : all) {
            if (!o->text || o->text->text.empty()) continue;
            const TextLabel& t = *o->text;
            bool own = !t.tr.empty() && !t.en.empty();
            if (own || written.count(o) || language_neutral(t.text)) continue;
            ADD_FAILURE() << scenes[static_cast<size_t>(index)].name << ": " << o->path() << " (\"" << t.text
                          << "\") has no Turkish and English text: give it \"tr\" and \"en\" "
                             "(docs/scene-format.md), or list it in the scene's Language_Manager";
        }
    }
}

}  // namespace

}  // namespace marbelo
