#pragma once
// A game with no window, no saved progress and no network, for the commands that only read
// levels or play runs back (check, replay, import): its store lives in memory and goes with it.
#include <utility>

#include "engine/runtime/audio.h"
#include "engine/runtime/game.h"
#include "engine/runtime/headless_app.h"
#include "engine/services/scripted_services.h"
#include "engine/store/memory_store.h"
#include "game/registry.h"

namespace marbelo {

struct HeadlessGame {
    explicit HeadlessGame(BuildList list)
        : game(registry, store, app, audio, std::move(list), scripted.connections()) {}

    static ComponentRegistry every_component() {
        ComponentRegistry r;
        register_all_components(r);
        return r;
    }

    HeadlessApp app;
    MemoryStore store;
    RecordingAudio audio;
    ComponentRegistry registry = every_component();
    ScriptedServices scripted;  // nothing here reaches a network
    Game game;  // last: it holds references to everything above
};

}  // namespace marbelo
