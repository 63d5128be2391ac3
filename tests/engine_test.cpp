// The scene runtime: lookups, frame order, routines on scaled time, destruction, copies.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "engine/scene/scene_properties.h"
#include "harness.h"

namespace marbelo {

namespace {

/// Records what the engine called, to check the frame's order of steps.
class Probe : public Component {
public:
    static inline std::vector<std::string>* journal = nullptr;
    std::string label = "probe";
    float wait_seconds = 0.0f;
    ObjectRef other;

    void awake() override { note("awake"); }
    void start() override {
        note("start");
        if (wait_seconds > 0.0f) start_routine(after_wait());
    }
    void tick(float) override { note("tick"); }
    void on_disable() override { note("disable"); }
    void on_trigger_enter(SceneObject& o) override { note("enter " + o.name); }
    void on_trigger_exit(SceneObject& o) override { note("exit " + o.name); }
    void on_contact(SceneObject& o) override { note("contact " + o.name); }
    void on_tap() override { note("tap"); }
    void ping() { note("ping"); }
    void ping_with(int32_t n) { note("ping " + std::to_string(n)); }

    Routine after_wait() {
        note("wait begins");
        co_await wait(wait_seconds);
        note("wait ends");
    }

    static ComponentType describe() {
        return make_type<Probe>("Probe",
                                {field("label", &Probe::label), field("wait_seconds", &Probe::wait_seconds),
                                 field("other", &Probe::other)},
                                {operation("ping", &Probe::ping), operation("ping_with", &Probe::ping_with)});
    }

private:
    void note(const std::string& what) {
        if (journal) journal->push_back(label + " " + what);
    }
};

struct EngineTest : ::testing::Test {
    Harness h;
    std::vector<std::string> journal;
    void SetUp() override {
        h.registry.add<Probe>();
        Probe::journal = &journal;
    }
    void TearDown() override { Probe::journal = nullptr; }
    bool noted(const std::string& s) const { return std::find(journal.begin(), journal.end(), s) != journal.end(); }
};

TEST_F(EngineTest, PathLookupsFindHiddenObjectsAndNameLookupsDoNot) {
    h.load(R"({"objects": [
        {"name": "Canvas", "children": [{"name": "Panel_Win_2", "active": false}]},
        {"name": "Hidden", "active": false}
    ]})");
    EXPECT_NE(h.game->find("Canvas/Panel_Win_2"), nullptr);
    EXPECT_EQ(h.game->find("Panel_Win_2"), nullptr);
    EXPECT_EQ(h.game->find("Hidden"), nullptr);
    EXPECT_EQ(h.game->find("Canvas/Missing"), nullptr);
}

TEST_F(EngineTest, StartRunsBeforeFirstTickAndLaterActivatedObjectsStartLate) {
    h.load(R"({"objects": [
        {"name": "A", "components": [{"class": "Probe", "fields": {"label": "a"}}]},
        {"name": "B", "active": false, "components": [{"class": "Probe", "fields": {"label": "b"}}]}
    ]})");
    h.frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a awake", "a start", "a tick"}));
    journal.clear();
    h.obj("B").set_active(true);
    h.frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"b awake", "b start", "a tick", "b tick"}));
    journal.clear();
    h.obj("B").set_active(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"b disable"}));
}

TEST_F(EngineTest, RoutinesWaitScaledGameTimeAndStandStillWhilePaused) {
    h.load(R"({"objects": [{"name": "A", "components": [{"class": "Probe", "fields": {"label": "a", "wait_seconds": 1.0}}]}]})");
    h.frames(30);  // half a second
    h.game->set_time_scale(0.0f);
    h.frames(600);  // ten paused seconds
    EXPECT_FALSE(noted("a wait ends"));
    h.game->set_time_scale(1.0f);
    h.frames(29);
    EXPECT_FALSE(noted("a wait ends"));
    h.frames(2);
    EXPECT_TRUE(noted("a wait ends"));
}

TEST_F(EngineTest, HidingAnObjectStopsItsRoutines) {
    h.load(R"({"objects": [{"name": "A", "components": [{"class": "Probe", "fields": {"label": "a", "wait_seconds": 0.5}}]}]})");
    h.frames(1);
    h.obj("A").set_active(false);
    h.obj("A").set_active(true);
    h.frames(60);
    EXPECT_FALSE(noted("a wait ends"));
    EXPECT_EQ(h.obj("A").get<Probe>()->routine_count(), 0u);
}

TEST_F(EngineTest, DestroyedObjectsGoAtFrameEndAndReferencesEmpty) {
    h.load(R"({"objects": [
        {"name": "Keeper", "components": [{"class": "Probe", "fields": {"label": "k", "other": "Star"}}]},
        {"name": "Star", "children": [{"name": "Sound"}]}
    ]})");
    h.frames(1);
    SceneObject& star = h.obj("Star");
    h.game->destroy(star);
    EXPECT_NE(h.game->find("Star"), nullptr);  // still here until the frame ends
    h.frames(1);
    EXPECT_EQ(h.game->find("Star"), nullptr);
    EXPECT_EQ(h.game->find_any("Star/Sound"), nullptr);
    EXPECT_FALSE(h.obj("Keeper").get<Probe>()->other);
}

TEST_F(EngineTest, CopiesKeepFieldsAndPointIntoTheirOwnTree) {
    h.load(R"({"objects": [
        {"name": "Template", "position": [1, 1], "children": [{"name": "Inner"}],
         "components": [{"class": "Probe", "fields": {"label": "t", "other": "Template/Inner"}}]}
    ]})");
    SceneObject* copy = h.game->instantiate(h.obj("Template"), {5, 2, 7}, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->position().x, 5.0f);
    Probe* probe = copy->get<Probe>();
    EXPECT_EQ(probe->label, "t");
    EXPECT_EQ(probe->other.get(), copy->child(0));
}

// Every built-in property the loader reads comes over to a copy with its values. A property
// added to the loader needs its row here: the test names any it has no row for.
TEST_F(EngineTest, CopiesTakeEveryPropertyTheLoaderReads) {
    h.load(R"({"objects": [
        {"name": "Template", "body": {"type": "kinematic"}, "collider": {"shape": "circle", "radius": 0.75},
         "sprite": {"size": [2, 3]}, "text": {"text": "copied"}, "button": {"back": true},
         "toggle": {"on": false}, "dropdown": {"value": 1, "options": ["a", "b"]},
         "animator": {"default": "idle", "states": {"idle": {"duration": 1, "tracks": []}}},
         "audio": {"sound": "star"}, "particles": {"count": 7}, "camera": {"half_height": 9}},
        {"name": "Listed", "colliders": [{"shape": "box", "size": [1, 2]}, {"shape": "circle", "radius": 1}]}
    ]})");
    h.obj("Template").particles->age = 0.4f;
    using Check = std::function<bool(const SceneObject&)>;
    const std::map<std::string, Check> rows = {
        {"body", [](const SceneObject& o) { return o.body_def && o.body_def->type == BodyType::Kinematic; }},
        {"collider", [](const SceneObject& o) { return o.colliders.size() == 1 && o.colliders[0].radius == 0.75f; }},
        {"colliders", [](const SceneObject& o) { return o.colliders.size() == 2; }},
        {"sprite", [](const SceneObject& o) { return o.sprite && o.sprite->size.y == 3.0f; }},
        {"text", [](const SceneObject& o) { return o.text && o.text->text == "copied"; }},
        {"button", [](const SceneObject& o) { return o.button && o.button->back; }},
        {"toggle", [](const SceneObject& o) { return o.toggle && !o.toggle->is_on; }},
        {"dropdown", [](const SceneObject& o) { return o.dropdown && o.dropdown->options.size() == 2; }},
        {"animator", [](const SceneObject& o) { return o.animator && o.animator->default_state == "idle"; }},
        {"audio", [](const SceneObject& o) { return o.audio && o.audio->sound == "star"; }},
        {"particles", [](const SceneObject& o) { return o.particles && o.particles->count == 7 && o.particles->age == 0.0f; }},
        {"camera", [](const SceneObject& o) { return o.camera && o.camera->half_height == 9.0f; }},
    };
    SceneObject* copy = h.game->instantiate(h.obj("Template"), {}, nullptr);
    SceneObject* listed = h.game->instantiate(h.obj("Listed"), {}, nullptr);
    ASSERT_TRUE(copy && listed);
    for (const PropertyReader& property : property_readers()) {
        auto row = rows.find(property.key);
        ASSERT_NE(row, rows.end()) << "no row for the property \"" << property.key << "\"";
        SceneObject& checked = std::string(property.key) == "colliders" ? *listed : *copy;
        EXPECT_TRUE(row->second(checked)) << property.key << " was not copied";
    }
}

TEST_F(EngineTest, ButtonsRunTheirBindingsOnlyWhenShownAndInteractable) {
    h.load(R"({"objects": [
        {"name": "Target", "components": [{"class": "Probe", "fields": {"label": "t"}}]},
        {"name": "Button", "button": {"on_click": [
            {"target": "Target", "class": "Probe", "operation": "ping"},
            {"target": "Target", "class": "Probe", "operation": "ping_with", "argument": 4}]}}
    ]})");
    EXPECT_TRUE(h.game->press(h.obj("Button")));
    EXPECT_TRUE(noted("t ping"));
    EXPECT_TRUE(noted("t ping 4"));
    journal.clear();
    h.obj("Button").button->interactable = false;
    EXPECT_FALSE(h.game->press(h.obj("Button")));
    h.obj("Button").button->interactable = true;
    h.obj("Button").set_active(false);
    EXPECT_FALSE(h.game->press(h.obj("Button")));
    EXPECT_TRUE(journal.empty());
}

TEST_F(EngineTest, TogglesAndDropdownsRunTheirBindingsOnChangeOnly) {
    h.load(R"({"objects": [
        {"name": "Target", "components": [{"class": "Probe", "fields": {"label": "t"}}]},
        {"name": "Sound", "toggle": {"on": true, "on_changed": [{"target": "Target", "class": "Probe", "operation": "ping"}]}},
        {"name": "Language", "dropdown": {"value": 0, "options": ["-", "English", "Türkçe"],
         "on_changed": [{"target": "Target", "class": "Probe", "operation": "ping_with", "argument": 2}]}}
    ]})");
    journal.clear();
    h.game->set_toggle(h.obj("Sound"), true);
    h.game->set_dropdown(h.obj("Language"), 0);
    EXPECT_TRUE(journal.empty());
    h.game->set_toggle(h.obj("Sound"), false);
    h.game->set_dropdown(h.obj("Language"), 2);
    EXPECT_EQ(journal, (std::vector<std::string>{"t ping", "t ping 2"}));
    EXPECT_FALSE(h.obj("Sound").toggle->is_on);
    EXPECT_EQ(h.obj("Language").dropdown->value, 2);
}

TEST_F(EngineTest, SiblingOrderCanBeChanged) {
    h.load(R"({"objects": [{"name": "Tabs", "children": [{"name": "T1"}, {"name": "T2"}, {"name": "T3"}]}]})");
    h.obj("Tabs/T1").set_as_last_sibling();
    EXPECT_EQ(h.obj("Tabs").child(0)->name, "T2");
    EXPECT_EQ(h.obj("Tabs").child(2)->name, "T1");
}

TEST_F(EngineTest, SceneChangesWaitForTheFrameEnd) {
    Harness shipped;  // the shipped build list
    shipped.load(R"({"objects": [{"name": "Old"}]})");
    shipped.game->open_scene("Test_Roll");
    EXPECT_NE(shipped.game->find("Old"), nullptr);
    shipped.frames(1);
    EXPECT_EQ(shipped.game->find("Old"), nullptr);
    EXPECT_EQ(shipped.game->scene_name(), "Test_Roll");
    EXPECT_NE(shipped.game->find("ball"), nullptr);
}

}  // namespace

}  // namespace marbelo
