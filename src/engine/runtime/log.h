#pragma once
// One log for the whole game: the app's sink (AppServices::log; "marbelo.log" and standard
// error in the game, a list in memory in the console and the tests) receives every line.
// A subsystem writes through a Log that puts its name in front: "audio: no sound named ...".
#include <string>
#include <string_view>

#include "core/app.h"

namespace marbelo {

class Log {
public:
    /// Lines go to `app`'s log as "subsystem: message"; `app` must outlive this Log.
    Log(AppServices& app, std::string subsystem) : app_(&app), prefix_(std::move(subsystem) + ": ") {}

    void operator()(std::string_view message) const { app_->log(prefix_ + std::string(message)); }

private:
    AppServices* app_;
    std::string prefix_;
};

}  // namespace marbelo
