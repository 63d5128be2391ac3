#pragma once
// Plain value types of the game's 2D world: points, colours and the move-toward rule, and the
// constants of turning, defined here only.
#include <cmath>

namespace marbelo {

/// Pi as the game's float arithmetic works with it, and as a double for the few sums in double.
inline constexpr float pi = 3.14159265358979f;
inline constexpr double pi_double = 3.14159265358979323846;
/// Degrees in one radian, 180 / pi.
inline constexpr float degrees_per_radian = 57.29577951308232f;

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;
};

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
};

inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
inline bool operator==(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }
inline bool operator==(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline float length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
inline Vec2 xy(Vec3 v) { return {v.x, v.y}; }

/// Moves p toward q by at most max_distance; lands exactly on q when within reach.
/// The result is a plane point (z = 0), as every mover in the game expects.
inline Vec3 move_towards(Vec2 p, Vec2 q, float max_distance) {
    Vec2 delta = q - p;
    float distance = length(delta);
    if (distance == 0.0f || distance <= max_distance) return {q.x, q.y, 0.0f};
    Vec2 moved = p + delta * (max_distance / distance);
    return {moved.x, moved.y, 0.0f};
}

}  // namespace marbelo
