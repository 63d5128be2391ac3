#pragma once
// A shop skin button: remembers across visits whether it is shown (its visibility key), and
// shows which skin is selected ("main_sc", the select button's own object name).
#include "core/fields.h"

namespace marbelo {

class Active_State : public Component {
public:
    void start() override;
    void on_disable() override;
    static ComponentType describe();

    /// Selects this select button's skin.
    void Who_change();

private:
    void click();

    std::string button_name;
    std::string main_sc;
    ObjectRef Click_sound;
};

}  // namespace marbelo
