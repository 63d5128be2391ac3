// Any bytes as a scene file: loaded as `marbelo check` loads it, then opened and run for 30
// frames as the game would. A crash, a sanitizer report, or a scene that check accepts and
// open refuses is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/runtime/game.h"
#include "engine/runtime/headless_app.h"
#include "engine/services/scripted_services.h"
#include "engine/store/memory_store.h"
#include "game/registry.h"
#include "shipped_game.h"
#include "engine/scene/scene_loader.h"

using namespace marbelo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ShippedGame& shared = *new ShippedGame;
    const std::string text(reinterpret_cast<const char*>(data), size);
    MemoryStore store;
    HeadlessApp app;
    RecordingAudio audio;
    ScriptedServices scripted;
    Game game(shared.registry, store, app, audio, shared.list, scripted.connections());

    std::vector<std::string> check_errors, open_errors;
    LoadedScene checked;
    bool check_ok = load_scene_text(game, shared.registry, text, "fuzz.json", shared.list.data_dir, checked,
                                    check_errors);
    // A level scene: build index 3 is level 1.
    bool open_ok = game.open_json(text, 3, open_errors, "fuzz.json");
    if (check_ok != open_ok || check_errors != open_errors) {
        std::fprintf(stderr, "check %s, open %s\n", check_ok ? "accepts" : "refuses", open_ok ? "accepts" : "refuses");
        for (auto& e : check_errors) std::fprintf(stderr, "check: %s\n", e.c_str());
        for (auto& e : open_errors) std::fprintf(stderr, "open:  %s\n", e.c_str());
        __builtin_trap();
    }
    if (!open_ok) return 0;
    for (int i = 0; i < 30; ++i) game.frame(1.0f / 60.0f);
    return 0;
}
