#pragma once
// Inside the script console: the words of a line, and the state a running script keeps.
// The command and print tables (console_commands.cpp, console_print.cpp) work on a Session.
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/console/console.h"
#include "workshop/workshop.h"

namespace marbelo {

class Component;
class SceneObject;

/// A malformed line: the script stops with exit code 2.
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Token {
    std::string text;
    size_t start;  // offset in the line, so a value can take the rest of the line
};

/// The words of a line; a double-quoted word may hold spaces ("Main Camera").
std::vector<Token> tokenize(const std::string& line);
/// A line without its comment: '#' outside double quotes starts one.
std::string strip_comment(const std::string& line);
std::string trim(const std::string& s);
/// A number a script wrote: finite and within a float, else a ScriptError saying which.
float script_float(const std::string& s);
/// A whole number within int32, else a ScriptError saying which.
int32_t script_int(const std::string& s);
/// JSON when the text is JSON, else the text itself as a string (so bare paths work).
nlohmann::json loose_json(const std::string& text);

class Session {
public:
    Session(ConsoleContext& context, std::ostream& out);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    ConsoleContext& c;
    std::ostream& out;
    bool failed = false;
    size_t log_seen = 0;
    size_t sounds_seen = 0;
    size_t ads_seen = 0;
    size_t social_seen = 0;
    int saves_at_start = 0;
    int64_t frames_run = 0;
    /// The level workshop (`edit ...` and the Workshop screen), kept across scenes: a test play
    /// leaves it as it was. Its `test_play_fair` says the test play so far was played as a player
    /// plays (no `put`, `set`, `pref` ...): only then does its win prove the level.
    Workshop workshop;

    // The line being run.
    std::string line;
    std::vector<Token> words;

    const std::string& word(size_t i) const { return words[i].text; }
    /// The rest of the line from word `i` on, as typed.
    std::string rest(size_t i) const;
    void need(size_t low, size_t high, const std::string& usage) const;
    SceneObject& object(const std::string& path) const;
    Component& component(const std::string& path, const std::string& cls) const;
    /// Runs frames of `dt` seconds; a script past its frame budget stops.
    void frames(int64_t n, float dt);
    /// One JSON line on the output, printable whatever bytes its strings hold.
    void print_line(const nlohmann::json& j);
};

/// The value of a `print` or `expect` subject ("pos ball", "keys", ...).
nlohmann::json evaluate(Session& session, const std::string& what);

/// One console command: its name, the word counts it takes (the name included) and its usage.
struct Command {
    const char* name;
    size_t min_words;
    size_t max_words;
    const char* usage;
    void (*run)(Session& session);
};

const std::vector<Command>& console_commands();
/// The commands of the player's controls: `key`, `pad`, `window`, `calibrate` (console_controls.cpp).
const std::vector<Command>& control_commands();
/// `edit ...`: the level workshop (console_edit.cpp).
const std::vector<Command>& edit_commands();
/// Takes up a test play's win since as the level's proof, if it may be one (console_edit.cpp).
void take_up_proof(Session& session);
/// A test play from now on proves nothing unless `command` is one a player's run records.
void note_command_for_proof(Session& session, const std::string& command);
/// `print edit`; nullopt for any other subject.
std::optional<nlohmann::json> edit_subject(Session& session, const std::vector<Token>& words);
/// `print focus` and `print tilt`; nullopt for any other subject.
std::optional<nlohmann::json> control_subject(Session& session, const std::vector<Token>& words);

}  // namespace marbelo
