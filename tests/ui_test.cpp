// The screen canvas as the player uses it: buttons and their looks, the interactable flag,
// toggles, dropdowns, and sibling order deciding what draws on top and what takes the click.
#include "front/scene_renderer.h"
#include "front_harness.h"

namespace marbelo {

namespace {

/// Notes what the widgets bound to it asked for.
class Ui_Probe : public Component {
public:
    // The scene loader creates the probe from its class name, so a test has no instance to hand
    // its vector to and shares it through this static pointer. While it is null, note() drops what
    // it is told.
    static inline std::vector<std::string>* journal = nullptr;
    // `who` is the "argument" text of the binding in the scene, so each button signs the journal
    // with its own name: pressing "Under" adds "hit under".
    void hit(const std::string& who) { note("hit " + who); }
    // Like the game's settings, these read the widget's new value from the widget.
    void switched() {
        // Looked up at the moment of the call, so the journal shows whether the toggle had already
        // flipped when its binding ran. A toggle that is not found reads as "off".
        SceneObject* t = world().find("Canvas/Sound");
        note(std::string("switched ") + (t && t->toggle->is_on ? "on" : "off"));
    }
    void chose() {
        // A dropdown that is not found is noted as -1, which is no option's index, so it cannot
        // pass for a real choice.
        SceneObject* d = world().find("Canvas/Language");
        note("chose " + std::to_string(d ? d->dropdown->value : -1));
    }
    static ComponentType describe() {
        // The scene's bindings find these by class and operation name, so the strings here must
        // match "class" and "operation" in ui_scene.
        return make_type<Ui_Probe>("Ui_Probe", {},
                                   {operation("hit", &Ui_Probe::hit), operation("switched", &Ui_Probe::switched),
                                    operation("chose", &Ui_Probe::chose)});
    }

private:
    void note(const std::string& s) {
        if (journal) journal->push_back(s);
    }
};

// Positions are centres in canvas units, y up. "Under" covers x from -550 to -250 and "Over" from
// -450 to -150, so they share -450 to -250, and left of -450 there is only "Under". Moving or
// resizing either one breaks the offsets of 100 and -100 used in the tests.
const char* ui_scene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "camera": {"background": [0, 0, 0, 1]}},
  {"name": "Probe", "components": [{"class": "Ui_Probe"}]},
  {"name": "Canvas", "children": [
    {"name": "Under", "position": [-400, 0], "sprite": {"size": [300, 200], "color": [1, 0, 0, 1]},
     "button": {"on_click": [{"target": "Probe", "class": "Ui_Probe", "operation": "hit", "argument": "under"}]}},
    {"name": "Over", "position": [-300, 0], "sprite": {"size": [300, 200], "color": [0, 0, 1, 1]},
     "button": {"on_click": [{"target": "Probe", "class": "Ui_Probe", "operation": "hit", "argument": "over"}]}},
    {"name": "Locked", "position": [300, 300], "sprite": {"size": [300, 120], "color": [1, 1, 1, 1]},
     "button": {"interactable": false,
                "on_click": [{"target": "Probe", "class": "Ui_Probe", "operation": "hit", "argument": "locked"}]},
     "children": [{"name": "Label", "text": {"text": "SEÇİLDİ", "size": 40}}]},
    {"name": "Plain", "position": [300, 100], "sprite": {"size": [300, 120], "color": [1, 1, 1, 1]},
     "button": {"on_click": [{"target": "Probe", "class": "Ui_Probe", "operation": "hit", "argument": "plain"}]},
     "children": [{"name": "Label", "text": {"text": "EĞİM", "size": 40}}]},
    {"name": "Sound", "position": [300, -100], "sprite": {"size": [60, 60], "color": [1, 1, 1, 1]},
     "toggle": {"on": true, "on_changed": [{"target": "Probe", "class": "Ui_Probe", "operation": "switched"}]}},
    {"name": "Language", "position": [300, -250], "sprite": {"size": [300, 80], "color": [1, 1, 1, 1]},
     "dropdown": {"value": 0, "options": ["-", "English", "Türkçe"],
                  "on_changed": [{"target": "Probe", "class": "Ui_Probe", "operation": "chose"}]}}
  ]}
]})";

struct UiTest : ::testing::Test {
    FrontHarness h;
    std::vector<std::string> journal;
    void SetUp() override {
        // Registered before the load, because the scene names Ui_Probe as a component class.
        h.registry.add<Ui_Probe>();
        Ui_Probe::journal = &journal;
        h.load(ui_scene);
        h.open_window();
        h.step();
    }
    // The journal is a member of the fixture and dies with it, so the static pointer must not
    // outlive the test.
    void TearDown() override { Ui_Probe::journal = nullptr; }
    // Turns a widget's centre plus an offset in canvas units into a window position through the
    // current view, so the tests hold no pixel positions of their own. A negative y offset is
    // further down the screen: {0, -240} lies below the widget.
    Vec2 at(const char* path, Vec2 canvas_offset = {}) {
        return h.front->current_view().canvas_to_screen(xy(h.obj(path).position()) + canvas_offset);
    }
    // Hands over the entries and leaves the journal empty, so each check sees just what was noted
    // since the one before.
    std::vector<std::string> taken() { return std::exchange(journal, {}); }
};

TEST_F(UiTest, AClickRunsTheButtonUnderThePointerAndTheLaterSiblingIsOnTop) {
    h.click(at("Canvas/Plain"));
    h.click(at("Canvas/Plain", {0, 0}));  // its label child passes the click to it
    h.click(at("Canvas/Under", {-100, 0}));  // only the lower button is here
    h.click(at("Canvas/Under", {100, 0}));   // where both overlap, the later sibling takes it
    // The whole list is compared, so an extra hit fails too: in the overlap "Under" must not hear
    // the click that "Over" took.
    EXPECT_EQ(taken(), (std::vector<std::string>{"hit plain", "hit plain", "hit under", "hit over"}));
    auto f = h.frame();
    SDL_Color overlap = pixel(f.get(), at("Canvas/Under", {100, 0}).x, at("Canvas/Under", {100, 0}).y);
    EXPECT_GT(overlap.b, 200);  // "Over" drawn over "Under"
    EXPECT_LT(overlap.r, 50);

    // Only the order among siblings changes, not a position, so the same point must now give the
    // other button both the click and the top colour.
    h.obj("Canvas/Over").set_sibling_index(0);  // now "Under" is the later sibling
    h.click(at("Canvas/Under", {100, 0}));
    EXPECT_EQ(taken(), (std::vector<std::string>{"hit under"}));
    // The picture has to be drawn anew; the one in `f` still shows the old order.
    f = h.frame();
    overlap = pixel(f.get(), at("Canvas/Under", {100, 0}).x, at("Canvas/Under", {100, 0}).y);
    EXPECT_GT(overlap.r, 200);
    EXPECT_LT(overlap.b, 50);
}

TEST_F(UiTest, ANotInteractableButtonIgnoresClicksAndLooksDisabled) {
    h.click(at("Canvas/Locked"));
    EXPECT_TRUE(taken().empty());
    auto f = h.frame();
    Vec2 corner = at("Canvas/Locked", {-140, 50});  // off its label
    SDL_Color locked = pixel(f.get(), corner.x, corner.y);
    // 255 * 0.78 * 0.5 is about 99, and the bounds leave room on both sides for rounding and
    // blending.
    EXPECT_LT(locked.r, 140);  // white at 0.78 and half alpha over black
    EXPECT_GT(locked.r, 60);
    h.obj("Canvas/Locked").button->interactable = true;  // a level opening up
    h.click(at("Canvas/Locked"));
    EXPECT_EQ(taken(), (std::vector<std::string>{"hit locked"}));
}

TEST_F(UiTest, ButtonLooksDarkenUnderThePointerAndWhileHeld) {
    struct Case { Look look; float k; float alpha; };
    const Case cases[] = {{Look::Normal, 1.0f, 1.0f}, {Look::Hover, 0.96f, 1.0f}, {Look::Pressed, 0.78f, 1.0f},
                          {Look::Disabled, 0.78f, 0.5f}};
    for (const Case& c : cases) {
        // The channels differ so that a look has to scale each one: green starts at 0.5, so
        // Pressed must give 0.39. Alpha stays as it was except for Disabled, which halves it.
        Color t = tinted({1.0f, 0.5f, 0.25f, 1.0f}, c.look);
        EXPECT_FLOAT_EQ(t.r, c.k);
        EXPECT_FLOAT_EQ(t.g, 0.5f * c.k);
        EXPECT_FLOAT_EQ(t.a, c.alpha);
    }
    // Ten units inside the left and top edges of the 300 x 120 box, where the label does not cover
    // the white being measured.
    Vec2 p = at("Canvas/Plain", {-140, 50});
    auto normal = pixel(h.frame().get(), p.x, p.y);
    h.push_mouse(SDL_MOUSEMOTION, p);
    h.step();
    auto hover = pixel(h.frame().get(), p.x, p.y);
    h.push_mouse(SDL_MOUSEBUTTONDOWN, p);
    h.step();
    auto pressed = pixel(h.frame().get(), p.x, p.y);
    EXPECT_EQ(normal.r, 255);
    // White times 0.96 is 244.8 and times 0.78 is 198.9, hence 245 and 199, give or take one for
    // rounding.
    EXPECT_NEAR(hover.r, 245, 1);
    EXPECT_NEAR(pressed.r, 199, 1);
    // "Sound" is at y -100, so this point is at y -300, ten units below the bottom edge of
    // "Language" and on no widget.
    h.push_mouse(SDL_MOUSEMOTION, at("Canvas/Sound", {0, -200}));  // dragged off: no click on release
    h.push_mouse(SDL_MOUSEBUTTONUP, at("Canvas/Sound", {0, -200}));
    h.step();
    EXPECT_TRUE(taken().empty());
}

TEST_F(UiTest, AFingerWorksTheWidgetsAsTheLeftButtonDoes) {
    // The place is kept as a widget and an offset, and becomes a window position only when the
    // touch is played.
    struct Touch { Uint32 type; const char* widget; Vec2 offset; SDL_FingerID finger; };
    struct Case { const char* name; std::vector<Touch> touches; std::vector<std::string> heard; };
    const Case cases[] = {
        {"a_tap_presses_the_button",
         {{SDL_FINGERDOWN, "Canvas/Plain", {}, 1}, {SDL_FINGERUP, "Canvas/Plain", {}, 1}}, {"hit plain"}},
        {"dragged_off_before_lifting_presses_nothing",
         {{SDL_FINGERDOWN, "Canvas/Plain", {}, 1}, {SDL_FINGERMOTION, "Canvas/Sound", {0, -200}, 1},
          {SDL_FINGERUP, "Canvas/Sound", {0, -200}, 1}},
         {}},
        {"dragged_back_before_lifting_presses_it",
         {{SDL_FINGERDOWN, "Canvas/Plain", {}, 1}, {SDL_FINGERMOTION, "Canvas/Sound", {0, -200}, 1},
          {SDL_FINGERMOTION, "Canvas/Plain", {}, 1}, {SDL_FINGERUP, "Canvas/Plain", {}, 1}},
         {"hit plain"}},
        {"a_second_finger_takes_the_pointer_over",
         {{SDL_FINGERDOWN, "Canvas/Under", {-100, 0}, 1}, {SDL_FINGERDOWN, "Canvas/Plain", {}, 2},
          {SDL_FINGERUP, "Canvas/Under", {-100, 0}, 1}, {SDL_FINGERUP, "Canvas/Plain", {}, 2}},
         {"hit plain"}},
        {"a_tap_flips_a_toggle",
         {{SDL_FINGERDOWN, "Canvas/Sound", {}, 1}, {SDL_FINGERUP, "Canvas/Sound", {}, 1}}, {"switched off"}},
        {"a_tap_opens_a_dropdown_and_a_tap_chooses",
         {{SDL_FINGERDOWN, "Canvas/Language", {}, 1}, {SDL_FINGERUP, "Canvas/Language", {}, 1},
          {SDL_FINGERDOWN, "Canvas/Language", {0, -80 * 3}, 3}, {SDL_FINGERUP, "Canvas/Language", {0, -80 * 3}, 3}},
         {"chose 2"}},
    };
    // The cases run in one window without a reload, so what one changes stays for the next; a new
    // case must not count on the toggle or the dropdown being as the scene set them.
    for (const Case& c : cases) {
        for (const Touch& t : c.touches) {
            h.push_finger(t.type, at(t.widget, t.offset), t.finger);
            // A step after each touch, so that a press, a move and a lift are handled one after
            // another and not as one batch.
            h.step();
        }
        EXPECT_EQ(taken(), c.heard) << c.name;
        // A lifted finger points nowhere, unlike a mouse at rest, so no widget may keep its hover
        // look.
        EXPECT_EQ(h.front->pointer().hovered.get(), nullptr) << c.name << ": lit after the finger went";
    }
}

TEST_F(UiTest, AToggleFlipsAndTellsItsBindingsTheNewValue) {
    // The scene starts the toggle on, so the first click turns it off.
    h.click(at("Canvas/Sound"));
    EXPECT_FALSE(h.obj("Canvas/Sound").toggle->is_on);
    h.click(at("Canvas/Sound"));
    EXPECT_TRUE(h.obj("Canvas/Sound").toggle->is_on);
    EXPECT_EQ(taken(), (std::vector<std::string>{"switched off", "switched on"}));
    // Its mark shows when on (dark inner square), and the plain box when off.
    auto on = pixel(h.frame().get(), at("Canvas/Sound").x, at("Canvas/Sound").y);
    h.obj("Canvas/Sound").toggle->is_on = false;
    auto off = pixel(h.frame().get(), at("Canvas/Sound").x, at("Canvas/Sound").y);
    EXPECT_LT(on.r, 60);
    EXPECT_GT(off.r, 240);  // the box, in its hover look (the pointer is still on it)
}

TEST_F(UiTest, ADropdownOpensItsOptionsAndAChosenOneRunsItsBindings) {
    h.click(at("Canvas/Language"));  // opens the list below it
    ASSERT_EQ(h.front->pointer().open_dropdown.get(), &h.obj("Canvas/Language"));
    // Each row is as high as the box, 80 units, and the list starts right under it, so option n is
    // centred 80 * (n + 1) below: 240 for index 2.
    h.click(at("Canvas/Language", {0, -80 * 3}));  // the third option, "Türkçe"
    EXPECT_EQ(h.obj("Canvas/Language").dropdown->value, 2);
    EXPECT_EQ(h.front->pointer().open_dropdown.get(), nullptr);
    EXPECT_EQ(taken(), (std::vector<std::string>{"chose 2"}));

    h.click(at("Canvas/Language"));
    // Index 2 is already the value, so nothing changes and on_changed does not run; the empty
    // journal further down checks this.
    h.click(at("Canvas/Language", {0, -80 * 3}));  // the same option again changes nothing
    h.click(at("Canvas/Language"));
    h.click(at("Canvas/Under"));  // a click outside closes the list and does nothing else
    EXPECT_TRUE(taken().empty());
    EXPECT_EQ(h.front->pointer().open_dropdown.get(), nullptr);
}

}  // namespace

}  // namespace marbelo
