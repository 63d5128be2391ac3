// Any bytes as a shared level file, imported as the game imports one, with a proof check
// that lets every proof through so the whole of the level's reading is reached. A crash, a
// sanitizer report, or a level the import accepts that the game then cannot open is a finding.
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
#include "workshop/level_file.h"
#include "workshop/level_scene.h"

using namespace marbelo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ShippedGame& shared = *new ShippedGame;
    const std::string text(reinterpret_cast<const char*>(data), size);
    MemoryStore store;
    HeadlessApp app;
    RecordingAudio audio;
    ScriptedServices scripted;  // an import reaches no network
    Game game(shared.registry, store, app, audio, shared.list, scripted.connections());
    std::string reason;
    auto any_proof_wins = [](const nlohmann::json&, const std::string&) { return std::string(); };
    auto file = import_level_text(text, shared.list.data_dir, game, shared.registry, any_proof_wins, reason);
    if (!file) {
        if (reason.empty() || reason.find('\n') != std::string::npos) __builtin_trap();  // one line, always
        return 0;
    }
    std::vector<std::string> errors;
    if (!game.open_json(level_scene(file->level, kUnprovenLimits).dump(), 3, errors, kWorkshopFileLabel)) {
        for (auto& e : errors) std::fprintf(stderr, "open: %s\n", e.c_str());
        __builtin_trap();
    }
    for (int i = 0; i < 30; ++i) game.frame(1.0f / 60.0f);
    return 0;
}
