#include "flow/star_win.h"

#include "core/keys.h"

namespace marbelo {

ComponentType Star_Win::describe() {
    return make_type<Star_Win>("Star_Win",
                               {
                                   field("star_anim_1", &Star_Win::star_anim_1),
                                   field("star_anim_2", &Star_Win::star_anim_2),
                                   field("star_anim_3", &Star_Win::star_anim_3),
                                   field("star_back_1", &Star_Win::star_back_1),
                                   field("star_back_2", &Star_Win::star_back_2),
                                   field("star_back_3", &Star_Win::star_back_3),
                                   field("star_win_state", &Star_Win::star_win_state),
                                   field("level_finish_state", &Star_Win::level_finish_state),
                                   field("audioSource", &Star_Win::audioSource),
                               },
                               {});
}

void Star_Win::start() {
    for (auto& source : audioSource) set_active(source.get(), false);
}

void Star_Win::tick(float) {
    // Each reveal animation ends exactly on its slot; the middle star rises, the others slide.
    show_glow_in_slot(star_anim_1, star_back_1, false);
    show_glow_in_slot(star_anim_2, star_back_2, true);
    show_glow_in_slot(star_anim_3, star_back_3, false);
    // Our routines stop when the panel is hidden, so a new showing starts a new reveal.
    if (star_win_state >= 1 && routine_count() == 0) start_routine(WaitAndPrint());
}

void Star_Win::show_glow_in_slot(const ObjectRef& star, const ObjectRef& slot, bool vertical) {
    if (!star || !slot) return;
    Vec3 a = star->position();
    Vec3 b = slot->position();
    if (vertical ? a.y == b.y : a.x == b.x) set_active(star->child(0), true);
}

void Star_Win::reveal(const ObjectRef& star, const char* state, size_t sound_index) {
    if (store().get_int(keys::audio_state) == 1 && sound_index < audioSource.size())
        set_active(audioSource[sound_index].get(), true);
    if (star && star->animator) star->animator->play(state);
}

Routine Star_Win::WaitAndPrint() {
    co_await wait(0.1f);
    // The earned stars show one after another, half a second apart, and the reveal plays again
    // after a short pause for as long as the panel shows.
    for (;;) {
        int32_t stars = star_win_state;
        if (stars >= 1 && stars <= 3) reveal(star_anim_1, "star_win_1", 0);
        if (stars >= 2 && stars <= 3) {
            co_await wait(0.5f);
            reveal(star_anim_2, "star_win_2", 1);
        }
        if (stars == 3) {
            co_await wait(0.5f);
            reveal(star_anim_3, "star_win_3", 2);
        }
        co_await wait(0.1f);
    }
}

}  // namespace marbelo
