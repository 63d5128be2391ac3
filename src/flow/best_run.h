#pragma once
// The best run of a level where the player can reach it: its time in a label ("5.78 s") and a
// button that watches it, both shown only while a best run is kept. On a level-map button (the
// nearest object above named by a level number) it speaks for that level; on a level's pause
// panel, for the level being played.
#include <string>

#include "core/fields.h"

namespace marbelo {

class Best_Run : public Component {
public:
    ObjectRef label;  // shows the best run's time; emptied while there is none
    ObjectRef watch;  // the "Watch best run" button; hidden while there is none
    std::string en;   // words before the time, in English ("Best run")
    std::string tr;   // and in Turkish

    void tick(float dt) override;
    /// Button operation: plays the best run in its level with the player's controls off.
    void Watch();
    static ComponentType describe();

    /// A time as the label shows it: "5.78 s", in Turkish "5,78 sn".
    static std::string time_text(float seconds, bool turkish);

private:
    int32_t level() const;
};

}  // namespace marbelo
