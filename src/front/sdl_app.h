#pragma once
// Application services of the windowed game on SDL: links through the system browser, quitting
// at the end of the frame, the screen kept awake, captures saved as PNG files in the player's
// folder (the store's: SDL's pref path, or the folder of a --store), the machine's clock, and the
// log on standard error and in "marbelo.log" in that folder (kept under a size cap, with one
// older copy), both behind one limit on repeated lines and floods (LogLimiter).
#include <filesystem>
#include <string>
#include <vector>

#include "core/app.h"
#include "engine/runtime/log_limiter.h"
#include "engine/store/log_file.h"

namespace marbelo {

class SdlApp final : public AppServices {
public:
    /// `player_dir` is the player's folder: the store's folder, which the game's start works out
    /// (SDL's pref path for the game, or the folder of the store a --store names).
    explicit SdlApp(std::filesystem::path player_dir, LogLimiter::Clock clock = {});
    ~SdlApp() override;  // writes the counts of lines held back
    SdlApp(const SdlApp&) = delete;
    SdlApp& operator=(const SdlApp&) = delete;

    void open_url(std::string_view url) override;
    void quit() override { quit_requested_ = true; }
    void keep_screen_awake() override;
    void want_text(bool on) override;
    void capture_screen(std::string_view file_name) override;
    LocalTime local_time() const override;
    void log(std::string_view line) override;

    bool quit_requested() const { return quit_requested_; }
    const std::filesystem::path& pref_dir() const { return pref_dir_; }
    /// The captures asked for since the last call, as full paths (the front end saves them
    /// once the frame is drawn).
    std::vector<std::filesystem::path> take_captures();
    bool has_captures() const { return !captures_.empty(); }

private:
    void write_out(const std::vector<std::string>& lines);

    std::filesystem::path pref_dir_;
    LogFile log_file_;
    LogLimiter limiter_;
    bool quit_requested_ = false;
    std::vector<std::filesystem::path> captures_;
};

/// SDL's per-user folder for the game (created), or a folder under the temporary one.
std::filesystem::path game_pref_dir();

}  // namespace marbelo
