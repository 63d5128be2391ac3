#pragma once
// Localised labels of a menu scene, filled when the scene starts, and the "new game" reset that
// deletes the whole saved game and restarts in a chosen language.
#include "core/fields.h"

namespace marbelo {

class Language_Manager : public Component {
public:
    ObjectList all_text;         // the scene's localised labels
    StringList all_content_tr;   // entry i: the Turkish text of label i
    StringList all_content_en;   // entry i: the English text of label i

    void start() override;
    static ComponentType describe();

    // Button operations: the language reset.
    void Set_tr();
    void Set_en();

private:
    void fill_labels(const StringList& contents);
    void start_over(const char* language);
};

/// The language dropdown: switches the language and keeps the saved game.
class Language_2 : public Component {
public:
    static constexpr int english_option = 1;
    static constexpr int turkish_option = 2;

    void start() override;
    static ComponentType describe();

    // Widget and button operations.
    void Lang_select();
    void Set_tr();
    void Set_en();

private:
    ObjectRef m_Dropdown;  // this object, which carries the dropdown
};

}  // namespace marbelo
