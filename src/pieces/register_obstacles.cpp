#include "core/fields.h"
#include "pieces/destroyable_barrier.h"
#include "pieces/enemy_dedect.h"
#include "pieces/explosion.h"
#include "pieces/key_.h"
#include "pieces/move_barrier.h"
#include "pieces/obstacle_move.h"
#include "pieces/propeller_move.h"
#include "pieces/smaller.h"
#include "pieces/trampoline.h"
#include "pieces/wall_impact.h"
#include "pieces/wall_locator.h"
#include "pieces/wind_dedect.h"
#include "pieces/wind_state.h"

namespace marbelo {

void register_obstacle_pieces(ComponentRegistry& registry) {
    registry.add<Move_Barrier>();
    registry.add<Obstacle_move>();
    registry.add<Propeller_move>();
    registry.add<Wall_Locator>();
    registry.add<Wall_impact>();
    registry.add<Trampoline>();
    registry.add<Wind_dedect>();
    registry.add<Wind_state>();
    registry.add<Enemy_dedect>();
    registry.add<Explosion>();
    registry.add<Smaller>();
    registry.add<Key_>();
    registry.add<Destroyable_barrier>();
}

}  // namespace marbelo
