#pragma once
// The subcommands of the marbelo program.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/scene/build_list.h"

namespace marbelo {

struct CommandLine {
    std::string command;
    std::string script;
    std::string scene_file;  // check: one scene file to check instead of the build list's
    std::string data_dir;
    std::string store_path;
    std::string device;
    bool tilt_mouse = false;
    std::string level;      // demo: one level number, or empty for all
    bool headless = false;  // demo: no window even with a display
    std::optional<unsigned> seed;  // demo: the random draws' seed (swinging blocks), else the fixed one
    std::optional<unsigned> human;  // demo: play at a human pace, the hand's wobble (and the swings) from this seed
    int runs = 1;                   // demo --human: seeds human, human + 1, ... played per level
    std::string record;  // demo: write the runs it plays (a file for one level, else a folder)
    std::string run_file;  // replay: the run file to play
    std::string level_file;  // import: the shared level file to add to My levels
    int frames = 0;  // play: quit after this many frames (0: until the window closes)
};

/// The assets folder: --data, else the game's own, found from the program's path.
std::filesystem::path data_dir_of(const CommandLine& cl);
/// The build list of that folder; on a mistake it is written to standard error and none comes back.
std::optional<BuildList> load_build_list(const CommandLine& cl);

int run_script_command(const CommandLine& cl);
int run_check_command(const CommandLine& cl);
int run_play_command(const CommandLine& cl);
int run_demo_command(const CommandLine& cl);
int run_replay_command(const CommandLine& cl);
int run_import_command(const CommandLine& cl);

}  // namespace marbelo
