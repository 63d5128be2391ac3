// Opening the heaviest shipped level (read, parse, build objects, components and bodies) against
// reading and parsing the same files with nlohmann-json alone.
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "bench_table.h"
#include "level_fixture.h"

namespace marbelo::bench {

namespace {

std::string read_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Every prefab a scene file names, at any depth, and the prefabs those name.
void collect_prefabs(const nlohmann::json& node, std::set<std::string>& out) {
    if (node.is_object()) {
        for (auto& [key, value] : node.items()) {
            if (key == "prefab" && value.is_string()) out.insert(value.get<std::string>());
            collect_prefabs(value, out);
        }
    } else if (node.is_array()) {
        for (auto& value : node) collect_prefabs(value, out);
    }
}

std::vector<std::filesystem::path> files_of(const BuildList& list, const std::string& scene) {
    std::filesystem::path file = list.data_dir / list.at(*list.index_of(scene))->file;
    std::vector<std::filesystem::path> files{file};
    std::set<std::string> prefabs, seen;
    collect_prefabs(nlohmann::json::parse(read_file(file)), prefabs);
    while (!prefabs.empty()) {
        std::string next = *prefabs.begin();
        prefabs.erase(prefabs.begin());
        if (!seen.insert(next).second) continue;
        files.push_back(list.data_dir / next);
        collect_prefabs(nlohmann::json::parse(read_file(list.data_dir / next)), prefabs);
    }
    return files;
}

void level_load(benchmark::State& state) {
    const std::string scene = heaviest_level().name;
    LevelRun level(scene);
    if (!level.ok()) {
        state.SkipWithError("cannot open the heaviest level");
        return;
    }
    auto files = files_of(level.game->build_list(), scene);
    size_t parsed = 0;
    auto bare = [&] {
        for (auto& f : files) parsed += nlohmann::json::parse(read_file(f)).size();
    };
    std::vector<std::string> errors;
    auto ours = [&] { level.game->open_now(scene, errors); };
    time_pair(state, 10, bare, ours);
    benchmark::DoNotOptimize(parsed);
    state.SetLabel(scene + ", " + std::to_string(files.size()) + " files");
}

}  // namespace

BENCHMARK(level_load)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace marbelo::bench
