// marbelo: play the game, run a console script, or check the scenes.
//
//   marbelo [--data DIR] [--store PATH] [--device desktop|handheld] [--tilt-mouse] [--frames N]   play
//   marbelo script FILE|- [--data DIR] [--store PATH]                    run a script headless
//   marbelo check [FILE] [--data DIR]                                   validate every scene, or FILE
//   marbelo demo [LEVEL] [--headless] [--seed N] [--record FILE] [--data DIR] [--store PATH]   play the shipped solutions
//   marbelo demo [LEVEL] --human SEED [--runs N] [--headless]   the same at a human pace, over N seeds
//   marbelo replay FILE [--data DIR]                                    play a recorded run headless
//   marbelo import FILE [--store PATH] [--data DIR]                     add a shared level to My levels
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "app/commands.h"

int main(int argc, char** argv) {
    marbelo::CommandLine cl;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                std::cerr << "marbelo: " << a << " needs a value\n";
                return false;
            }
            out = argv[++i];
            return true;
        };
        if (a == "--data") { if (!value(cl.data_dir)) return 2; }
        else if (a == "--store") { if (!value(cl.store_path)) return 2; }
        else if (a == "--device") { if (!value(cl.device)) return 2; }
        else if (a == "--tilt-mouse") cl.tilt_mouse = true;
        else if (a == "--headless" && cl.command == "demo") cl.headless = true;
        else if (a == "--record" && cl.command == "demo") { if (!value(cl.record)) return 2; }
        else if ((a == "--seed" || a == "--human" || a == "--runs") && cl.command == "demo") {
            std::string n;
            if (!value(n)) return 2;
            char* end = nullptr;
            unsigned long number = std::strtoul(n.c_str(), &end, 10);
            bool runs = a == "--runs";
            if (n.empty() || n[0] == '-' || *end != '\0' || number > (runs ? 1000ul : 0xFFFFFFFFul) ||
                (runs && number == 0)) {
                std::cerr << "marbelo: " << a << (runs ? " needs a whole number from 1 to 1000\n"
                                                       : " needs a whole number from 0 to 4294967295\n");
                return 2;
            }
            if (a == "--seed") cl.seed = static_cast<unsigned>(number);
            else if (a == "--human") cl.human = static_cast<unsigned>(number);
            else cl.runs = static_cast<int>(number);
        }
        else if (a == "--frames") {
            std::string n;
            if (!value(n)) return 2;
            cl.frames = std::atoi(n.c_str());
        }
        else if (a == "--help" || a == "-h") {
            std::cout << "usage: marbelo [script FILE|- | check [FILE] | demo [LEVEL] [--headless] [--seed N] [--human SEED [--runs N]] [--record FILE] | replay FILE | import FILE] [--data DIR] [--store PATH] [--device desktop|handheld] [--tilt-mouse] [--frames N]\n";
            return 0;
        } else if (cl.command.empty() && (a == "script" || a == "check" || a == "play" || a == "demo" || a == "replay" || a == "import")) cl.command = a;
        else if (cl.command == "import" && cl.level_file.empty()) cl.level_file = a;
        else if (cl.command == "replay" && cl.run_file.empty()) cl.run_file = a;
        else if (cl.command == "script" && cl.script.empty()) cl.script = a;
        else if (cl.command == "demo" && cl.level.empty()) cl.level = a;
        else if (cl.command == "check" && cl.scene_file.empty()) cl.scene_file = a;
        else {
            std::cerr << "marbelo: unexpected argument " << a << "\n";
            return 2;
        }
    }
    if (cl.command.empty()) cl.command = "play";
    if (cl.command == "script") return marbelo::run_script_command(cl);
    if (cl.command == "check") return marbelo::run_check_command(cl);
    if (cl.command == "demo") return marbelo::run_demo_command(cl);
    if (cl.command == "replay") return marbelo::run_replay_command(cl);
    if (cl.command == "import") return marbelo::run_import_command(cl);
    return marbelo::run_play_command(cl);
}
