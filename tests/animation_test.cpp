// The animator's tracks: each one moves its own property by its own keys, also where a track's
// keys repeat the one before it (a scale's x and y), whose value is then sampled once for both.
#include <gtest/gtest.h>

#include <cmath>

#include "harness.h"
#include "case_names.h"

namespace marbelo {

namespace {

// Tracks in the order a clip lists them: x after a track whose target is missing (its value
// is still the keys' own), y and rotation whose keys are equal numbers but not equal bits
// (0 and -0 end apart), and alpha with keys of its own.
const char* const clip_scene = R"({"objects": [{"name": "A", "sprite": {}, "animator": {
    "default": "s", "states": {"s": {"duration": 1, "tracks": [
        {"property": "scale_x", "keys": [[0, 2], [1, 4]]},
        {"property": "scale_y", "keys": [[0, 2], [1, 4]]},
        {"property": "alpha", "child": "Missing", "keys": [[0, 0], [1, 1]]},
        {"property": "x", "keys": [[0, 0], [1, 1]]},
        {"property": "y", "keys": [[0, 0], [1, -0.0]]},
        {"property": "rotation", "keys": [[0, 0], [1, 0]]},
        {"property": "alpha", "keys": [[0, 1], [0.5, 0.5], [1, 0.25]]}]}}}}]})";

struct ClipValues {
    float at;  // game time after the frames
    float scale, x, alpha;
};

struct ClipTracks : ::testing::TestWithParam<ClipValues> {};

TEST_P(ClipTracks, EachTrackFollowsItsOwnKeys) {
    const ClipValues& c = GetParam();
    Harness h;
    h.load(clip_scene);
    h.frames(static_cast<int>(c.at / 0.25f), 0.25f);
    SceneObject& a = h.obj("A");
    EXPECT_FLOAT_EQ(a.local_scale().x, c.scale);
    EXPECT_FLOAT_EQ(a.local_scale().y, c.scale);
    EXPECT_FLOAT_EQ(a.local_position().x, c.x);
    EXPECT_FLOAT_EQ(a.sprite->color.a, c.alpha);
    if (c.at >= 1.0f) {
        EXPECT_TRUE(std::signbit(a.local_position().y)) << "y ends on its own -0";
        EXPECT_FALSE(std::signbit(a.rotation())) << "the rotation ends on its own 0";
    }
}

INSTANTIATE_TEST_SUITE_P(Times, ClipTracks, ::testing::Values(
    ClipValues{0.25f, 2.5f, 0.25f, 0.75f},
    ClipValues{0.75f, 3.5f, 0.75f, 0.375f},
    ClipValues{1.5f, 4.0f, 1.0f, 0.25f}),
    [](const auto& param_info) { return "at_" + name_part(param_info.param.at) + "_seconds"; });

}  // namespace

}  // namespace marbelo
