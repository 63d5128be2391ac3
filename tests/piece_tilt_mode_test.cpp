// The tilt-mode setting stores its choice without saving; the save of another operation keeps it.
#include <gtest/gtest.h>

#include "ball/gyro_mode.h"
#include "core/keys.h"
#include "harness.h"

namespace marbelo {

namespace {

TEST(TiltModeSetting, TheThreeControlsStoreTheirModeAndNeverSave) {
    Harness h;
    h.load(R"({"objects": [{"name": "Label", "text": "x"},
        {"name": "Settings", "components": [{"class": "Gyro_mode", "fields": {"Gyro_info": "Label"}}]}]})");
    h.frames(1);
    EXPECT_EQ(h.obj("Label").text->text, "x");  // no language stored: the scene's text stays
    auto& gyro = h.get<Gyro_mode>("Settings");
    gyro.Ninety_toggle();
    EXPECT_EQ(h.store.get_int(keys::gyromode), 90);
    gyro.Thirty_toggle();
    EXPECT_EQ(h.store.get_int(keys::gyromode), 30);
    gyro.Zero_toggle();
    EXPECT_TRUE(h.store.has(keys::gyromode));
    EXPECT_EQ(h.store.get_int(keys::gyromode), 0);
    EXPECT_EQ(h.store.saves, 0);
    h.store.set_string(keys::language, "en");
    h.frames(1);
    EXPECT_EQ(h.obj("Label").text->text, "Gyro Mode: 0");
}

}  // namespace

}  // namespace marbelo
