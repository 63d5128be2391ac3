// The angle the ball's look gives each mark: std::atan2 in degrees to within a few of a float's
// last digits all the way round, with its exact answers on the axes and its signs at zero.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ball/direction_angle.h"

namespace marbelo {

namespace {

double exact_degrees(float y, float x) { return std::atan2(double{y}, double{x}) * 180.0 / M_PI; }

struct AngleCase {
    const char* name;
    float y, x;
};

class DirectionAngle : public ::testing::TestWithParam<AngleCase> {};

TEST_P(DirectionAngle, AgreesWithAtan2) {
    const AngleCase& c = GetParam();
    const float got = direction_degrees(c.y, c.x);
    const double want = exact_degrees(c.y, c.x);
    EXPECT_NEAR(got, want, 3e-5) << "(" << c.x << ", " << c.y << ")";
    // The sign too: -0 and -180 where atan2 gives them (a mark's turn flips with it).
    EXPECT_EQ(std::signbit(got), std::signbit(want)) << "(" << c.x << ", " << c.y << ")";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DirectionAngle,
    ::testing::Values(AngleCase{"origin", 0.0f, 0.0f}, AngleCase{"origin_below", -0.0f, 0.0f},
                      AngleCase{"origin_behind", 0.0f, -0.0f}, AngleCase{"origin_below_behind", -0.0f, -0.0f},
                      AngleCase{"right", 0.0f, 1.0f}, AngleCase{"up", 1.0f, 0.0f}, AngleCase{"left", 0.0f, -1.0f},
                      AngleCase{"left_below", -0.0f, -1.0f}, AngleCase{"down", -1.0f, 0.0f},
                      AngleCase{"up_behind_zero", 1.0f, -0.0f}, AngleCase{"diagonal", 1.0f, 1.0f},
                      AngleCase{"diagonal_behind", 1.0f, -1.0f}, AngleCase{"diagonal_below", -1.0f, -1.0f},
                      AngleCase{"octant_edge", 0.41421357f, 1.0f}, AngleCase{"octant_edge_below", 0.41421354f, 1.0f},
                      AngleCase{"near_left", 1e-7f, -1.0f}, AngleCase{"near_left_below", -1e-7f, -1.0f},
                      AngleCase{"near_up", 1.0f, 3e-8f}, AngleCase{"tiny", 3e-30f, 4e-30f},
                      AngleCase{"subnormal", 1e-41f, 1e-40f}, AngleCase{"subnormal_axis", 1e-45f, 0.0f},
                      AngleCase{"long", -3e30f, 4e30f}, AngleCase{"mark_on_the_rim", -0.6f, -0.8f}),
    [](const ::testing::TestParamInfo<AngleCase>& p) { return std::string(p.param.name); });

TEST(DirectionAngleSweep, StaysWithinAFewLastDigitsAllTheWayRound) {
    // Every 0.001 degree of the circle, at the marks' length and far above and below it.
    for (double length : {1.0, 0.46, 1e-20, 1e20}) {
        double worst = 0.0, worst_at = 0.0;
        for (int i = -180000; i <= 180000; ++i) {
            const double a = i * M_PI / 180000.0;
            const float y = static_cast<float>(length * std::sin(a)), x = static_cast<float>(length * std::cos(a));
            const double error = std::fabs(direction_degrees(y, x) - exact_degrees(y, x));
            if (error > worst) worst = error, worst_at = i / 1000.0;
        }
        EXPECT_LT(worst, 3e-5) << "length " << length << ", at " << worst_at << " degrees";
    }
}

TEST(DirectionAngleList, GivesEachListedDirectionWhatItGivesOneAlone) {
    // Odd counts leave directions beyond the last full group of four; every quadrant and axis
    // appears in each group. The list goes through the directions in its own order, some twice.
    std::vector<float> ys, xs;
    for (int i = 0; i < 37; ++i) {
        const double a = i * 0.7 - 12.0;
        ys.push_back(i % 9 == 0 ? 0.0f : static_cast<float>(std::sin(a)));
        xs.push_back(i % 7 == 0 ? -0.0f : static_cast<float>(std::cos(a)));
    }
    std::vector<uint32_t> index;
    for (uint32_t i = 0; i < 37; ++i) index.push_back(i * 11 % 37);
    index[20] = index[3];
    for (size_t count : {size_t{0}, size_t{1}, size_t{5}, size_t{12}, size_t{37}}) {
        std::vector<float> degrees(count + 1, 999.0f);
        direction_degrees(ys.data(), xs.data(), index.data(), degrees.data(), count);
        for (size_t k = 0; k < count; ++k)
            EXPECT_EQ(degrees[k], direction_degrees(ys[index[k]], xs[index[k]])) << "listed " << k << " of " << count;
        EXPECT_EQ(degrees[count], 999.0f) << "wrote past " << count;
    }
}

}  // namespace

}  // namespace marbelo
