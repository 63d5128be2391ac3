#include "menus/desktop_text.h"

#include "core/input.h"
#include "core/keys.h"
#include "core/scene_helpers.h"

namespace marbelo {

ComponentType Desktop_Text::describe() {
    return make_type<Desktop_Text>("Desktop_Text",
                                   {
                                       field("Label", &Desktop_Text::Label),
                                       field("desktop_en", &Desktop_Text::desktop_en),
                                       field("desktop_tr", &Desktop_Text::desktop_tr),
                                   },
                                   {});
}

void Desktop_Text::start() {
    if (world().input().device != DeviceType::Desktop) return;
    SceneObject* label = Label ? Label.get() : &object();
    std::string language = store().get_string(keys::language);
    if (language == "tr") set_label(label, desktop_tr);
    else if (language == "en") set_label(label, desktop_en);
}

ComponentType Device_Only::describe() {
    return make_type<Device_Only>("Device_Only", {field("desktop", &Device_Only::desktop)}, {});
}

void Device_Only::start() {
    bool on_desktop = world().input().device == DeviceType::Desktop;
    if (on_desktop != desktop) object().set_active(false);
}

}  // namespace marbelo
