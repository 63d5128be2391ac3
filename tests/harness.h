#pragma once
// A headless game for component tests: build a scene from JSON text, step frames, inject input.
//
//   Harness h;
//   h.load(R"({"objects": [...]})");
//   h.input().horizontal = 1;
//   h.frames(60);
//   EXPECT_GT(h.obj("ball").position().x, 0);
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "core/fields.h"
#include "engine/runtime/audio.h"
#include "engine/runtime/game.h"
#include "engine/runtime/headless_app.h"
#include "engine/services/scripted_services.h"
#include "engine/store/memory_store.h"
#include "game/registry.h"
#include "engine/runtime/widget_actions.h"

namespace marbelo {

struct Harness {
    MemoryStore store;
    HeadlessApp app;
    RecordingAudio audio;
    ScriptedServices scripted;
    ComponentRegistry registry;
    std::unique_ptr<Game> game;

    /// `data_dir` is where prefabs and the build list are read (the shipped assets by default).
    explicit Harness(const std::string& data_dir = MARBELO_SOURCE_ASSETS) {
        register_all_components(registry);
        std::string error;
        BuildList list;
        if (auto loaded = BuildList::load(data_dir, error)) list = *loaded;
        list.data_dir = data_dir;
        game = std::make_unique<Game>(registry, store, app, audio, list, scripted.connections());
    }

    /// Builds a scene from JSON; fails the test with the loader's lines on any error.
    void load(const std::string& json, int build_index = 0) {
        std::vector<std::string> errors;
        bool ok = game->open_json(json, build_index, errors);
        std::string all;
        for (auto& e : errors) all += e + "\n";
        ASSERT_TRUE(ok) << all;
    }

    /// The loader's error lines for a scene that should be refused.
    std::vector<std::string> load_errors(const std::string& json) {
        std::vector<std::string> errors;
        game->open_json(json, 0, errors, "test.json");
        return errors;
    }

    void frames(int n = 1, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) game->frame(dt);
    }

    InputState& input() { return game->input_state(); }

    /// The object at a path or name (inactive ones too). When it is missing the test fails
    /// and stops there: GoogleTest reports the exception with its reason.
    SceneObject& obj(const std::string& path) {
        SceneObject* o = game->find_any(path);
        if (!o) stop_test("no object at " + path);
        return *o;
    }

    /// The component of class T on the object at `path`; a missing one fails and stops the test.
    template <class T>
    T& get(const std::string& path) {
        T* c = obj(path).get<T>();
        if (!c) stop_test(path + " has no such component");
        return *c;
    }

    [[noreturn]] static void stop_test(const std::string& why) { throw std::runtime_error(why); }
};

}  // namespace marbelo
