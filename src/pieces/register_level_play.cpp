#include "pieces/food_count.h"
#include "pieces/heart_dedect.h"
#include "pieces/hole_dedect.h"
#include "pieces/hole_effect.h"
#include "pieces/hole_move.h"

namespace marbelo {

void register_level_play_pieces(ComponentRegistry& registry) {
    registry.add<Food_Count>();
    registry.add<Heart_Dedect>();
    registry.add<Hole_Dedect>();
    registry.add<hole_effect>();
    registry.add<Hole_move>();
}

}  // namespace marbelo
