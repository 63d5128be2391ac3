#pragma once
// Marks of a chosen state that do not lean on colour alone: a mark object (a frame and a tick)
// shown while a stored choice holds a value (the tilt mode in use), or while a stored name is its
// own object's (the selected skin's button: "main_sc" names it).
#include <string>

#include "core/fields.h"

namespace marbelo {

class Stored_Choice_Mark : public Component {
public:
    std::string key;    // an integer preference key ("gyromode")
    int32_t value = 0;  // the value this control stores
    ObjectRef Mark;

    void tick(float dt) override;
    static ComponentType describe();
};

class Stored_Name_Mark : public Component {
public:
    std::string key;  // a string preference key ("main_sc")
    ObjectRef Mark;

    void tick(float dt) override;
    static ComponentType describe();
};

}  // namespace marbelo
