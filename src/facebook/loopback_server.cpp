#include "facebook/loopback_server.h"

#include <dlfcn.h>

#include <filesystem>
#include <mutex>

#include "engine/scene/program_paths.h"

namespace marbelo {

namespace {

constexpr const char* module_name = "marbelo-loopback.so";

/// The module beside the running program, or where an installed game keeps it.
std::string module_path() { return game_module_path(module_name).string(); }

}  // namespace

MakeLoopbackServer open_loopback_module(const std::string& path, std::string& error) {
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        error = "cannot load " + path + (why ? std::string(" (") + why + ")" : "");
        return nullptr;
    }
    // Kept for the life of the process: its servers' code lives in it.
    auto make = reinterpret_cast<MakeLoopbackServer>(dlsym(handle, "marbelo_make_loopback_server"));
    if (!make) {
        error = path + " lacks the loopback server's entry point";
        dlclose(handle);
    }
    return make;
}

std::string first_param(const LoopbackParams& params, const std::string& name) {
    auto it = params.find(name);
    return it == params.end() ? std::string() : it->second;
}

std::unique_ptr<LoopbackServer> make_loopback_server(std::string& error) {
    static std::once_flag once;
    static MakeLoopbackServer make = nullptr;
    static std::string failure;
    std::call_once(once, [] { make = open_loopback_module(module_path(), failure); });
    if (!make) {
        error = failure;
        return nullptr;
    }
    return std::unique_ptr<LoopbackServer>(make());
}

}  // namespace marbelo
