#include "economy/powers_management.h"

namespace marbelo {

ComponentType Powers_Management::describe() {
    return make_type<Powers_Management>("Powers_Management",
                                        {
                                            field("Tutorial_image", &Powers_Management::Tutorial_image),
                                            field("Panel_Hint", &Powers_Management::Panel_Hint),
                                            field("wall_state", &Powers_Management::wall_state),
                                            field("hint_state", &Powers_Management::hint_state),
                                            field("infinity_state", &Powers_Management::infinity_state),
                                            field("infinity_time", &Powers_Management::infinity_time),
                                            field("tutorial_state", &Powers_Management::tutorial_state),
                                        },
                                        {});
}

}  // namespace marbelo
