#pragma once
// Three small menu components: the result-sound toggle, the first-start tutorial, and tabs that
// bring one of three overlapping panels to the front.
#include "core/fields.h"

namespace marbelo {

class Settings : public Component {
public:
    void start() override;
    static ComponentType describe();
    /// The sound toggle changed: stores its state (no save).
    void Setting_audio();

private:
    ObjectRef m_Toggle;  // this object, which carries the toggle
};

class Tutorial_Manager : public Component {
public:
    ObjectRef Tutorial_1;
    ObjectRef Tutorial_2;
    ObjectRef Gyro_panel;

    void start() override;
    static ComponentType describe();
    /// The tutorial was dismissed: it stays hidden from the next start on (no save).
    void Tut_off();
};

class Tabs : public Component {
public:
    ObjectRef Tab_1;
    ObjectRef Tab_2;
    ObjectRef Tab_3;

    static ComponentType describe();
    void Tab_1_click();
    void Tab_2_click();
    void Tab_3_click();
};

}  // namespace marbelo
