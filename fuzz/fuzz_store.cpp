// A store file damaged in any way, opened as the game opens it at launch. The input picks the
// damage to a real store (holding ints, floats, a long string) the way disks and people damage
// files: replaced whole, cut short, or with bytes changed in place. A crash, a sanitizer report,
// or a value saved to a store that says it writes its file and then not read back, is a finding.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/store/sqlite_store.h"

namespace {

using namespace marbelo;
namespace fs = std::filesystem;

std::string read_all(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_all(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// Removed when the fuzzer exits, however many inputs it ran.
fs::path scratch_dir;
void remove_scratch() {
    std::error_code ec;
    fs::remove_all(scratch_dir, ec);
}

/// A scratch folder for the run and the bytes of a clean store written by the game itself.
struct Shared {
    fs::path dir;
    std::string clean;
    Shared() {
        std::error_code ec;
        fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        dir = base / ("marbelo-fuzz-store-" + std::to_string(getpid()));
        scratch_dir = dir;
        std::atexit(remove_scratch);
        fs::create_directories(dir);
        {
            auto store = SqliteStore::open(dir / "clean.sqlite", [](std::string_view) {});
            store->set_int("star_score", 2147483647);
            store->set_int("g_coin", -5);
            store->set_float("volume", 0.75f);
            store->set_string("language", "tr");
            store->set_string("route", std::string(3000, 'r'));
            store->save();
        }
        clean = read_all(dir / "clean.sqlite");
    }
};

/// The damage the input describes: byte 0 picks whole / cut short / changed in place.
std::string damaged(const std::string& clean, const uint8_t* data, size_t size) {
    if (size == 0) return clean;
    const uint8_t* rest = data + 1;
    size_t rest_size = size - 1;
    switch (data[0] % 3) {
        case 0: return std::string(reinterpret_cast<const char*>(rest), rest_size);
        case 1: {
            size_t keep = rest_size >= 2 ? (static_cast<size_t>(rest[0]) << 8 | rest[1]) * 16 : 0;
            return clean.substr(0, std::min(keep, clean.size()));
        }
        default: {
            std::string bytes = clean;  // three bytes a change: offset (two) and the bits to flip
            for (size_t i = 0; i + 2 < rest_size; i += 3) {
                size_t at = (static_cast<size_t>(rest[i]) << 8 | rest[i + 1]) % std::max<size_t>(bytes.size(), 1);
                if (!bytes.empty()) bytes[at] = static_cast<char>(bytes[at] ^ rest[i + 2]);
            }
            return bytes;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Shared& shared = *new Shared;
    fs::path run = shared.dir / "run";
    std::error_code ec;
    fs::remove_all(run, ec);
    fs::create_directories(run);
    fs::path file = run / "prefs.sqlite";
    write_all(file, damaged(shared.clean, data, size));

    SqliteStore::Options quick;
    quick.busy_wait = std::chrono::milliseconds(0);
    bool writes_file = false;
    {
        auto store = SqliteStore::open(file, [](std::string_view) {}, quick);
        for (auto& entry : store->entries()) (void)entry;
        (void)store->get_string("route");
        store->set_int("fuzz_probe", 7);
        store->save();
        writes_file = !store->in_memory() && store->failed_saves() == 0;
    }
    if (writes_file) {
        auto again = SqliteStore::open(file, [](std::string_view) {}, quick);
        if (again->get_int("fuzz_probe") != 7) __builtin_trap();  // a save said done and was lost
    }
    return 0;
}
