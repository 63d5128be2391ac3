#include "ball/tilt_setting.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/keys.h"
#include "core/scene_helpers.h"
#include "core/tilt_tuning.h"

namespace marbelo {

namespace {

/// A value rounded to its step, so that ten steps of 0.1 land on 1.5 and not beside it.
float on_step(float v, float step) { return std::round(v / step) * step; }

std::string fixed(float v, int decimals) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(v));
    return buffer;
}

}  // namespace

ComponentType Tilt_Setting::describe() {
    return make_type<Tilt_Setting>("Tilt_Setting",
                                   {
                                       field("Countdown", &Tilt_Setting::Countdown),
                                       field("Sensitivity_info", &Tilt_Setting::Sensitivity_info),
                                       field("Dead_zone_info", &Tilt_Setting::Dead_zone_info),
                                       state("hold_left", &Tilt_Setting::hold_left),
                                       state("holding", &Tilt_Setting::holding),
                                   },
                                   {
                                       operation("Set_level_here", &Tilt_Setting::Set_level_here),
                                       operation("Forget_level", &Tilt_Setting::Forget_level),
                                       operation("Sensitivity_up", &Tilt_Setting::Sensitivity_up),
                                       operation("Sensitivity_down", &Tilt_Setting::Sensitivity_down),
                                       operation("Dead_zone_up", &Tilt_Setting::Dead_zone_up),
                                       operation("Dead_zone_down", &Tilt_Setting::Dead_zone_down),
                                   });
}

void Tilt_Setting::Set_level_here() {
    holding = true;
    hold_left = hold_seconds;
    show_countdown();
}

void Tilt_Setting::Forget_level() {
    holding = false;
    clear_neutral_pose(store());
    set_label(Countdown.get(), store().get_string(keys::language) == "tr" ? "Düz tutuş" : "Held flat");
}

void Tilt_Setting::step_sensitivity(int direction) {
    float s = TiltTuning::read(store()).sensitivity + static_cast<float>(direction) * sensitivity_step;
    s = std::clamp(on_step(s, sensitivity_step), TiltTuning::min_sensitivity, TiltTuning::max_sensitivity);
    store().set_float(keys::tilt_sensitivity, s);
    store().save();
}

void Tilt_Setting::step_dead_zone(int direction) {
    float d = TiltTuning::read(store()).dead_zone + static_cast<float>(direction) * dead_zone_step;
    d = std::clamp(on_step(d, dead_zone_step), 0.0f, TiltTuning::max_dead_zone);
    store().set_float(keys::tilt_dead_zone, d);
    store().save();
}

void Tilt_Setting::show_countdown() {
    bool tr = store().get_string(keys::language) == "tr";
    if (holding) {
        std::string n = std::to_string(static_cast<int>(std::ceil(hold_left)));
        set_label(Countdown.get(), (tr ? "Sabit tutun… " : "Hold still… ") + n);
    } else {
        set_label(Countdown.get(), tr ? "Düzlem ayarlandı" : "Level set");
    }
}

void Tilt_Setting::tick(float) {
    // The hold counts real time: on the pause panel game time stands still.
    if (holding) {
        hold_left -= world().real_delta_time();
        if (hold_left <= 0.0f) {
            hold_left = 0.0f;
            holding = false;
            store_neutral_pose(store(), world().input().acceleration);
        }
        show_countdown();
    }
    TiltTuning t = TiltTuning::read(store());
    bool tr = store().get_string(keys::language) == "tr";
    set_label(Sensitivity_info.get(), (tr ? "Hassasiyet: " : "Sensitivity: ") + fixed(t.sensitivity, 1) + "×");
    set_label(Dead_zone_info.get(), (tr ? "Ölü bölge: " : "Dead zone: ") + fixed(t.dead_zone, 2) + " g");
}

}  // namespace marbelo
