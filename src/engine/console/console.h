#pragma once
// The script console: drives the real scenes and a real store headless, one command a line.
// Its commands are documented in docs/console.md; tests outside the unit tests rely on them.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <limits>
#include <string>

namespace marbelo {

class Game;
class HeadlessApp;
class RecordingAudio;
class ScriptedSocialNetwork;
class SqliteStore;

/// Draws the current frame of `game` into the PNG `file`; false with `error` set. The front end
/// provides it: the engine itself draws nothing.
using Screenshot = std::function<bool(Game& game, const std::string& file, std::string& error)>;

/// The player's keys, gamepad and window as the game's window takes them (the console's `key`,
/// `pad`, `window` and `print focus`). The app provides it: the engine itself reads no keys.
class ConsolePlayer {
public:
    virtual ~ConsolePlayer() = default;
    /// False with a reason for a name it does not know.
    virtual bool key(const std::string& name, std::string& error) = 0;
    virtual bool pad(const std::string& name, std::string& error) = 0;
    virtual bool window(const std::string& change, std::string& error) = 0;
    /// The pointer pressed ("down"), moved ("move") or lifted ("up") at a world point, as the
    /// window takes the mouse: on a widget it clicks it, elsewhere it works the world.
    virtual bool pointer(const std::string& phase, float x, float y, std::string& error) = 0;
    /// The path of the focused widget, "" when none.
    virtual std::string focus() = 0;
    /// The player drops a file (or a folder) on the window: it is imported into "My levels"
    /// as the window imports it, to its end; the notice line it ends with.
    virtual std::string drop(const std::string& file) = 0;
    /// The window's notice line shown now, "" when none.
    virtual std::string notice() = 0;
    /// Runs before each of the script's frames, as the window does before the game's.
    virtual void before_frame() = 0;
};

/// Bounds for a script from an untrusted source (the fuzzer): the game's own scripts use none.
struct ConsoleLimits {
    int64_t max_frames = std::numeric_limits<int64_t>::max();  // over the whole script
};

struct ConsoleContext {
    Game& game;
    SqliteStore& store;
    HeadlessApp& app;
    RecordingAudio& audio;
    ScriptedSocialNetwork& social;  // the `social` commands steer it
    Screenshot screenshot = {};  // empty: `screenshot` is refused
    ConsoleLimits limits = {};
    ConsolePlayer* player = nullptr;  // none: `key`, `pad`, `window` and `print focus` are refused
};

/// Runs a script. Returns 0 when every expect held, 1 when one failed, 2 on a malformed line.
int run_script(std::istream& in, ConsoleContext& context, std::ostream& out, std::ostream& err);

}  // namespace marbelo
