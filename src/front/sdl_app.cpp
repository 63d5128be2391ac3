/*
 * Log lines take one path: log() passes each through the limiter, and write_out() sends whatever
 * comes back to standard error and the log file. Captures are only queued here as paths, until
 * take_captures() hands them over.
 */
#include "front/sdl_app.h"

#include <SDL.h>

#include <ctime>
#include <iostream>

#include "engine/runtime/headless_app.h"

namespace marbelo {

std::filesystem::path game_pref_dir() {
    char* pref = SDL_GetPrefPath("", "marbelo");
    std::filesystem::path dir = pref ? std::filesystem::path(pref) : std::filesystem::temp_directory_path() / "marbelo";
    // SDL_free accepts the null that a failed SDL_GetPrefPath returns.
    SDL_free(pref);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir;
}

// The log's path is built from pref_dir_, which is declared first and so already set; player_dir
// has been moved from by then.
SdlApp::SdlApp(std::filesystem::path player_dir, LogLimiter::Clock clock)
    : pref_dir_(std::move(player_dir)), log_file_(pref_dir_ / "marbelo.log"), limiter_(std::move(clock)) {
    if (!log_file_.ok()) std::cerr << "log: cannot write " << (pref_dir_ / "marbelo.log").string() << '\n';
}

SdlApp::~SdlApp() { write_out(limiter_.flush()); }

void SdlApp::open_url(std::string_view url) {
    // The copy supplies the terminating zero that a string_view need not have.
    if (SDL_OpenURL(std::string(url).c_str()) != 0) log("cannot open " + std::string(url) + ": " + SDL_GetError());
}

void SdlApp::keep_screen_awake() { SDL_DisableScreenSaver(); }

void SdlApp::want_text(bool on) {
    // A desktop takes text all along; a phone shows its keyboard only while asked to.
    if (on) SDL_StartTextInput();
    else if (SDL_HasScreenKeyboardSupport()) SDL_StopTextInput();
}

void SdlApp::capture_screen(std::string_view file_name) {
    // Only a file name: a capture never lands outside the game's own folder.
    std::filesystem::path name = std::filesystem::path(std::string(file_name)).filename();
    // "a/shot.png" was cut to "shot.png"; "a/" leaves nothing and ends here.
    if (name.empty()) {
        log("capture: no file name");
        return;
    }
    captures_.push_back(pref_dir_ / name);
}

std::vector<std::filesystem::path> SdlApp::take_captures() {
    auto out = std::move(captures_);
    // A moved-from vector's contents are unspecified; clearing makes has_captures() false again.
    captures_.clear();
    return out;
}

LocalTime SdlApp::local_time() const { return machine_local_time(); }

void SdlApp::log(std::string_view line) { write_out(limiter_.pass(line)); }

void SdlApp::write_out(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        std::cerr << line << '\n';
        log_file_.write(line);
    }
}

}  // namespace marbelo
