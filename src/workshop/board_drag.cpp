#include "workshop/board_drag.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace marbelo {

namespace {

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;

/// The unit vector from a wall's centre to its top end, turned by `degrees` (counter-clockwise).
void top_direction(float degrees, float& dx, float& dy) {
    float r = degrees * kRadiansPerDegree;
    dx = -std::sin(r);
    dy = std::cos(r);
}

}  // namespace

EditPiece dragged_piece(const EditPiece& piece, float from_x, float from_y, float to_x, float to_y) {
    EditPiece moved = piece;
    moved.x = snap_to_grid(piece.x + (to_x - from_x));
    moved.y = snap_to_grid(piece.y + (to_y - from_y));
    return moved;
}

int wall_end_at(const EditPiece& wall, float x, float y) {
    if (wall.kind != PieceKind::Wall) return -1;
    float dx, dy;
    top_direction(wall.degrees, dx, dy);
    float half = wall.length / 2;
    float top = std::hypot(x - (wall.x + dx * half), y - (wall.y + dy * half));
    float bottom = std::hypot(x - (wall.x - dx * half), y - (wall.y - dy * half));
    if (std::min(top, bottom) > kWallEndReach) return -1;
    return top <= bottom ? 0 : 1;
}

EditPiece wall_with_end_at(const EditPiece& wall, int end, float x, float y) {
    float dx, dy;
    top_direction(wall.degrees, dx, dy);
    float half = wall.length / 2;
    // The end that stays, and the way from it to the pulled one.
    float sign = end == 0 ? 1.0f : -1.0f;
    float fixed_x = wall.x - sign * dx * half, fixed_y = wall.y - sign * dy * half;
    float vx = x - fixed_x, vy = y - fixed_y;
    EditPiece pulled = wall;
    pulled.length = snap_to_grid(std::clamp(std::hypot(vx, vy), kShortestWall, kLongestWall));
    if (std::hypot(vx, vy) > 1e-4f) {
        // The turn whose top end points along the pull (or whose bottom end does, for end 1).
        float degrees = std::atan2(-sign * vx, sign * vy) / kRadiansPerDegree;
        pulled.degrees = snap_degrees(degrees);
    }
    top_direction(pulled.degrees, dx, dy);
    pulled.x = snap_to_grid(fixed_x + sign * dx * pulled.length / 2);
    pulled.y = snap_to_grid(fixed_y + sign * dy * pulled.length / 2);
    return pulled;
}

}  // namespace marbelo
