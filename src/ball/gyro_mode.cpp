#include "ball/gyro_mode.h"

#include <string>

#include "core/keys.h"

namespace marbelo {

ComponentType Gyro_mode::describe() {
    return make_type<Gyro_mode>("Gyro_mode", {field("Gyro_info", &Gyro_mode::Gyro_info)},
                                {
                                    operation("Zero_toggle", &Gyro_mode::Zero_toggle),
                                    operation("Thirty_toggle", &Gyro_mode::Thirty_toggle),
                                    operation("Ninety_toggle", &Gyro_mode::Ninety_toggle),
                                });
}

// No save here: the mode becomes durable with the next save of any operation.
void Gyro_mode::Zero_toggle() { store().set_int(keys::gyromode, z); }
void Gyro_mode::Thirty_toggle() { store().set_int(keys::gyromode, t); }
void Gyro_mode::Ninety_toggle() { store().set_int(keys::gyromode, n); }

void Gyro_mode::tick(float) {
    std::string language = store().get_string(keys::language);
    std::string mode = std::to_string(store().get_int(keys::gyromode));
    if (language == "tr") set_label(Gyro_info.get(), "Eğim modu: " + mode);
    else if (language == "en") set_label(Gyro_info.get(), "Gyro Mode: " + mode);
}

}  // namespace marbelo
