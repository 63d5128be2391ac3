#pragma once
// What a drag on the workshop's board makes of a piece: moved by the drag, or a wall with one
// end pulled to a new place (its length and turn follow, the other end stays). Both land on the
// board's grid and rotation steps.
#include "workshop/edit_level.h"

namespace marbelo {

/// How near the pointer must be to a selected wall's end to take that end instead of the wall.
inline constexpr float kWallEndReach = 0.3f;
/// The shortest and longest wall a drag makes.
inline constexpr float kShortestWall = 0.1f, kLongestWall = 20.0f;

/// The piece moved by a drag from (from_x, from_y) to (to_x, to_y), snapped to the grid.
EditPiece dragged_piece(const EditPiece& piece, float from_x, float from_y, float to_x, float to_y);

/// Which end of a wall (x, y) is within kWallEndReach of: 0 the end a standing wall has on top,
/// 1 the other, -1 neither.
int wall_end_at(const EditPiece& wall, float x, float y);

/// The wall with end `end` pulled to (x, y): the other end stays, the length becomes the
/// distance (within kShortestWall..kLongestWall) and the turn the direction, both snapped.
EditPiece wall_with_end_at(const EditPiece& wall, int end, float x, float y);

}  // namespace marbelo
