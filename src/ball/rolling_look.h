#pragma once
// How the ball shows its rolling: the marks on its surface turn as a marble would under the
// camera (rolled by the ball's travel, spun by its body's turn), and its shine and its shadow
// stay upright, lit from one side. Drawing only: it moves the ball's child sprites, never the ball.
#include <array>
#include <cstdint>
#include <vector>

#include "core/fields.h"

namespace marbelo {

class Rolling_Look : public Component {
public:
    /// Level data: the mark objects (children of the ball). Each one's scene position, read in
    /// 3D as (x, y, z), is the direction from the ball's centre to the mark on the sphere.
    ObjectList marks;
    /// The shine, a child of the ball that keeps its scene offset and stays upright.
    ObjectRef shine;
    /// The shadow on the floor, kept at its scene offset and upright the same way (none: none).
    ObjectRef shadow;

    void start() override;
    void tick(float dt) override;
    static ComponentType describe();

    /// Rolls the orientation by the ball's travel `moved` (world units) and turn `spun` (degrees)
    /// for a ball of radius `radius`.
    void roll(Vec2 moved, float spun, float radius);
    /// The direction of mark i in the world (unit length; z toward the camera).
    Vec3 mark_direction(size_t i) const;

private:
    using Matrix = std::array<float, 9>;
    /// A turn about z by some degrees, as its cosine and sine (worked out once for all the parts).
    struct Turn {
        float c = 1.0f, s = 0.0f;
        Turn() = default;
        explicit Turn(float degrees);
        Vec2 operator()(Vec2 p) const { return {p.x * c - p.y * s, p.x * s + p.y * c}; }
    };
    /// Directions by coordinate (all x, then all y, then all z), so that one run of arithmetic
    /// turns several marks at once.
    struct Directions {
        std::vector<float> x, y, z;
        size_t size() const { return x.size(); }
        Vec3 operator[](size_t i) const { return {x[i], y[i], z[i]}; }
        void push_back(Vec3 d) {
            x.push_back(d.x);
            y.push_back(d.y);
            z.push_back(d.z);
        }
        void resize(size_t n) {
            x.resize(n);
            y.resize(n);
            z.resize(n);
        }
    };
    /// Places the marks, the shine and the shadow for the ball's turn of `body_turn` degrees.
    void place_parts(float body_turn);
    /// This tick's direction in the world of the first `count` marks, into seen_.
    void turn_marks(size_t count);
    void place_marks(float body_turn, const Turn& back);
    /// Shows the first `count` marks facing the camera and hides the others; lists the shown
    /// ones in near_ and near_objects_ and gives their number.
    size_t list_near_marks(size_t count);
    /// The angles of the first `shown` marks of near_, into radial_.
    void angle_near_marks(size_t shown);
    void place_upright(const ObjectRef& part, Vec3 offset, float body_turn, const Turn& back) const;
    void straighten();

    Matrix orientation_{1, 0, 0, 0, 1, 0, 0, 0, 1};
    Directions directions_;  // of the marks, in the ball's own frame
    std::vector<Vec3> mark_scales_;
    Directions seen_;             // this tick's direction of each mark in the world
    std::vector<uint32_t> near_;  // the marks facing the camera this tick, by index
    std::vector<SceneObject*> near_objects_;  // and their objects, found alive this tick
    std::vector<float> radial_;   // and their angles about the ball's centre, in degrees
    Vec3 shine_offset_;
    Vec3 shadow_offset_;
    Turn back_;               // the turn back for the body's turn below
    uint32_t back_for_ = 0;   // that body's turn, bit for bit
    bool back_known_ = false;
    float last_rotation_ = 0.0f;
    int steps_since_straighten_ = 0;
};

}  // namespace marbelo
