#include "pieces/propeller_move.h"

namespace marbelo {

ComponentType Propeller_move::describe() { return make_type<Propeller_move>("Propeller_move", {}, {}); }

void Propeller_move::tick(float) { object().set_rotation(object().rotation() + degrees_per_tick); }

}  // namespace marbelo
