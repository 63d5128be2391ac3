#include "menus/loading_text.h"

#include <string>

#include "core/keys.h"

namespace marbelo {

namespace {

struct LoadingMessages {
    const char* greeting;
    const char* stars;
    const char* ball;
    const char* menu;
};

constexpr LoadingMessages turkish{"MERHABA!", "YILDIZLAR GELİYOR...", "TOP YÜKLENİYOR...", "MENÜ YÜKLENİYOR..."};
constexpr LoadingMessages english{"HELLO!", "STARS ARE COMING...", "BALL LOADING...", "LOADING MENU..."};

/// The messages of a language, or nullptr for a language the game does not speak.
const LoadingMessages* messages_for(const std::string& language) {
    if (language == "tr") return &turkish;
    if (language == "en") return &english;
    return nullptr;
}

}  // namespace

ComponentType Loading_Text::describe() {
    return make_type<Loading_Text>("Loading_Text", {field("loading_text", &Loading_Text::loading_text)}, {});
}

void Loading_Text::start() {
    if (const LoadingMessages* m = messages_for(store().get_string(keys::language)))
        set_label(loading_text.get(), m->greeting);
    start_routine(show_messages());
}

Routine Loading_Text::show_messages() {
    // The language is read once: a switch during the messages does not mix two languages.
    const LoadingMessages* m = messages_for(store().get_string(keys::language));
    if (!m) co_return;  // an unknown language leaves the screen as authored and opens nothing
    set_label(loading_text.get(), m->greeting);
    co_await wait(message_seconds);
    set_label(loading_text.get(), m->stars);
    co_await wait(message_seconds);
    set_label(loading_text.get(), m->ball);
    co_await wait(message_seconds);
    set_label(loading_text.get(), m->menu);
    world().open_scene("Main_Menu");
}

ComponentType Loading_Ball::describe() {
    return make_type<Loading_Ball>("Loading_Ball", {state("rotationspeed", &Loading_Ball::rotationspeed)}, {});
}

void Loading_Ball::tick(float dt) { object().set_rotation(object().rotation() + rotationspeed * dt); }

}  // namespace marbelo
