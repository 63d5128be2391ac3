// A window at rest is not drawn again frame after frame: a menu that nothing changes presents a
// frame now and then, any change on screen presents at once, and the loop keeps to the display's
// rate when presents do not wait for it.
#include <SDL.h>

#include <functional>

#include "front/frame_pacer.h"
#include "front_harness.h"

namespace marbelo {

namespace {

/// How many of `n` frames of 1/60 s the front end presented.
int presented_of(FrontHarness& h, int n) {
    int presented = 0;
    for (int i = 0; i < n; ++i) {
        h.step();
        presented += h.front->presented();
    }
    return presented;
}

}  // namespace

/// The first shown object (in scene order) that `wanted` picks.
SceneObject* first_shown(Game& game, const std::function<bool(const SceneObject&)>& wanted) {
    SceneObject* found = nullptr;
    std::function<void(SceneObject&)> look = [&](SceneObject& o) {
        if (!found && o.active_in_hierarchy() && wanted(o)) found = &o;
        for (auto& c : o.children()) look(*c);
    };
    for (auto& r : game.roots()) look(*r);
    return found;
}

TEST(RestFrames, AMenuAtRestPresentsRarelyAndAnyChangeAtOnce) {
    // The level list and the shop have nothing that moves by itself (the main menu turns a marble).
    for (const char* scene : {"Level_Scene", "Shop"}) {
        SCOPED_TRACE(scene);
        FrontHarness h;
        std::vector<std::string> errors;
        ASSERT_TRUE(h.game->open_now(scene, errors)) << (errors.empty() ? "" : errors[0]);
        h.open_window();
        h.step(5);
        // Half a second at rest: about one frame (the one that stood half a second).
        EXPECT_LE(presented_of(h, 30), 2);

        SceneObject* label = first_shown(*h.game, [](const SceneObject& o) { return o.text && !o.text->text.empty(); });
        SceneObject* button = first_shown(*h.game, [](const SceneObject& o) { return o.button && o.sprite; });
        ASSERT_TRUE(label && button);
        struct Change { const char* what; std::function<void()> make; };
        const Change changes[] = {
            {"a label's text", [&] { label->text->text += "!"; }},
            {"a button moved", [&] { Vec3 p = button->position(); button->set_position({p.x + 10.0f, p.y, p.z}); }},
            {"the pointer over a button", [&] { h.push_mouse(SDL_MOUSEMOTION, h.on_screen_canvas(*button)); }},
            {"the window's size", [&] { SDL_SetWindowSize(h.front->window(), 1001, 667); }},
            {"the keys' focus ring", [&] { h.push_key(SDL_SCANCODE_DOWN, true); }},
            {"a notice", [&] { h.front->show_notice("A line across the top."); }},  // last: it stays a while
        };
        for (const Change& c : changes) {
            h.step(40);  // at rest again
            c.make();
            h.step();
            EXPECT_TRUE(h.front->presented()) << c.what;
        }
    }
}

TEST(FramePacer, PresentsThatDoNotWaitAreCaughtAndTheLoopWaitsItself) {
    // `work_ms`: how long each frame takes before its present (a present that waits for vsync
    // makes the frame last a refresh).
    struct Case { bool vsync; int work_ms; bool presented; bool honoured; bool paced; };
    const Case cases[] = {
        {true, 0, true, false, true},     // vsync asked for, not honoured
        {true, 17, true, true, false},    // honoured: the display paces the loop
        {true, 0, false, true, true},     // nothing presented: nothing waited for the display
        {false, 0, true, false, true},    // no vsync
    };
    constexpr int frames = 30;
    constexpr int frames_to_doubt = 8;  // presented frames that came back at once before vsync is doubted
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "vsync " << c.vsync << ", " << c.work_ms << " ms, presented " << c.presented);
        FramePacer pacer(60, c.vsync);
        Uint64 start = SDL_GetPerformanceCounter();
        for (int i = 0; i < frames; ++i) {
            pacer.frame_started();
            if (c.work_ms) SDL_Delay(static_cast<Uint32>(c.work_ms));
            pacer.frame_done(c.presented);
        }
        double seconds = static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(SDL_GetPerformanceFrequency());
        EXPECT_EQ(pacer.vsync_honoured(), c.honoured);
        // A paced loop takes at least its frames' periods (a busy machine only makes it longer).
        const int paced = frames - (c.vsync && c.presented ? frames_to_doubt : 0) - 1;
        if (c.paced) {
            EXPECT_GE(seconds, paced * pacer.period_seconds());
        }
    }
}

}  // namespace marbelo
