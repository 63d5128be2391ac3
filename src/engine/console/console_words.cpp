#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "core/scene_object.h"
#include "engine/console/console_session.h"
#include "engine/console/game_workshop.h"
#include "engine/runtime/game.h"
#include "engine/scene/json_values.h"
#include "engine/scene/physical_limits.h"
#include "engine/store/sqlite_store.h"

namespace marbelo {

using nlohmann::json;

std::vector<Token> tokenize(const std::string& line) {
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i >= line.size()) break;
        size_t start = i;
        std::string text;
        if (line[i] == '"') {
            ++i;
            while (i < line.size() && line[i] != '"') text += line[i++];
            ++i;
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) text += line[i++];
        }
        tokens.push_back({text, start});
    }
    return tokens;
}

std::string strip_comment(const std::string& line) {
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        if (line[i] == '#' && !quoted) return line.substr(0, i);
    }
    return line;
}

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    size_t b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

namespace {

/// Whether `s` is all of one number to strtod/strtoll: no blanks around it, nothing after.
template <class Parse>
bool whole_word(const std::string& s, Parse parse) {
    if (s.empty() || std::isspace(static_cast<unsigned char>(s[0]))) return false;
    char* end = nullptr;
    errno = 0;
    parse(s.c_str(), &end);
    return end == s.c_str() + s.size();
}

}  // namespace

float script_float(const std::string& s) {
    double d = 0.0;
    if (!whole_word(s, [&](const char* p, char** end) { d = std::strtod(p, end); }))
        throw ScriptError("expected a number, not \"" + s + "\"");
    // Out-of-float numbers would turn into infinities that no part of the game can use.
    if (!fits_float(d))
        throw ScriptError("the number " + s + " is out of range");
    return static_cast<float>(d);
}

int32_t script_int(const std::string& s) {
    long long v = 0;
    bool range_error = false;
    if (!whole_word(s, [&](const char* p, char** end) {
            v = std::strtoll(p, end, 10);
            range_error = errno == ERANGE;
        }))
        throw ScriptError("expected a whole number, not \"" + s + "\"");
    if (range_error || !fits_int32(static_cast<double>(v)))
        throw ScriptError("the whole number " + s + " is out of range (-2147483648 to 2147483647)");
    return static_cast<int32_t>(v);
}

json loose_json(const std::string& text) {
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) return json(text);
    return j;
}

Session::Session(ConsoleContext& context, std::ostream& output)
    : c(context),
      out(output),
      saves_at_start(context.store.committed_transactions()),
      workshop(make_game_workshop(context.game, context.store.path().parent_path())) {
    c.game.set_workshop(&workshop);
}

Session::~Session() { c.game.set_workshop(nullptr); }

std::string Session::rest(size_t i) const { return trim(line.substr(words[i].start)); }

void Session::need(size_t low, size_t high, const std::string& usage) const {
    if (words.size() < low || words.size() > high) throw ScriptError("usage: " + usage);
}

SceneObject& Session::object(const std::string& path) const {
    SceneObject* o = c.game.find_any(path);
    if (!o) throw ScriptError("no object at " + path);
    return *o;
}

Component& Session::component(const std::string& path, const std::string& cls) const {
    Component* comp = object(path).component(cls);
    if (!comp) throw ScriptError(path + " has no component " + cls);
    return *comp;
}

void Session::frames(int64_t n, float dt) {
    if (n > c.limits.max_frames - frames_run) throw ScriptError("the script's frame budget is used up");
    frames_run += n;
    for (int64_t i = 0; i < n; ++i) {
        if (c.player) c.player->before_frame();
        c.game.frame(dt);
    }
}

void Session::print_line(const json& j) { out << printable_dump(j) << '\n'; }

}  // namespace marbelo
