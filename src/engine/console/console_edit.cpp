// `edit ...`: the level workshop driven from a script, and `print edit` (docs/console.md).
#include <limits>

#include "engine/console/console_session.h"
#include "engine/runtime/game.h"
#include "engine/store/sqlite_store.h"
#include "workshop/level_file.h"
#include "workshop/level_scene.h"
#include "workshop/my_levels.h"

namespace marbelo {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Drives the level workshop from script lines and reports its state as JSON. The handler behind
// the "edit" command takes up any pending proof first, then picks a branch by the second word;
// each branch checks its word count before reading arguments and changes the level held by the
// session's workshop. Failures leave as ScriptError with a message naming the edit word. The proof
// is shared state: it is also taken up before a command outside the listed ones clears the fair
// flag, and before the state is printed.
const fs::path& data_dir_of(Session& s) { return s.c.game.build_list().data_dir; }

// Built-in kinds are matched first, by exact spelling, so a prefab that shared a name such as
// "wall" could not be reached here. Any other word must pass is_piece_prefab, otherwise the
// command fails before a piece is placed.
EditPiece piece_named(Session& s, const std::string& what) {
    const std::pair<const char*, PieceKind> kinds[] = {{"wall", PieceKind::Wall},   {"star", PieceKind::Star},
                                                       {"heart", PieceKind::Heart}, {"hole", PieceKind::Hole},
                                                       {"ball", PieceKind::Ball}};
    EditPiece p;
    for (auto& [name, kind] : kinds)
        if (what == name) {
            p.kind = kind;
            return p;
        }
    if (!is_piece_prefab(data_dir_of(s), what)) throw ScriptError("edit place: no piece prefab \"" + what + "\"");
    p.kind = PieceKind::Prefab;
    p.prefab = what;
    return p;
}

void place(Session& s) {
    // The counts include "edit" and "place": "edit place wall 1 2" is five words, and a sixth
    // gives the degrees. Without it the piece keeps the rotation EditPiece starts with.
    s.need(5, 6, "edit place PREFAB|wall|star|heart|hole|ball X Y [DEGREES]");
    EditPiece p = piece_named(s, s.word(2));
    p.x = script_float(s.word(3));
    p.y = script_float(s.word(4));
    if (s.words.size() == 6) p.degrees = script_float(s.word(5));
    // A false result is reported as a full level, with kMaxPieces as the number in the message.
    if (!s.workshop.edit().place(std::move(p))) throw ScriptError("edit place: the level holds " + std::to_string(kMaxPieces) + " pieces");
}

/// Plays one of the player's levels (My levels) under its own key.
void play_mine(Session& s) {
    s.need(3, 3, "edit play KEY");
    std::string text, reason;
    // The folder that holds the store's file is where the level is looked up. On success text
    // carries the scene to open; on failure reason carries the message.
    if (!my_level_scene(s.c.store.path().parent_path(), s.word(2), text, reason))
        throw ScriptError("edit play: " + reason);
    std::vector<std::string> errors;
    // Only the first error is shown. The fallback sentence covers a failure that left the list
    // empty, where front() would be undefined.
    if (!s.c.game.open_own_level(text, s.word(2), errors, s.word(2) + ".json"))
        throw ScriptError("edit play: " + (errors.empty() ? std::string("the level did not open") : errors.front()));
}

// Turns the result of a selection edit into a script error. The edit runs while the argument is
// evaluated, so done already tells its outcome, and word 1 names the command: "edit rotate:
// nothing is selected".
void change_selection(Session& s, bool done) {
    if (!done) throw ScriptError("edit " + s.word(1) + ": nothing is selected");
}

void save(Session& s) {
    s.need(2, 3, "edit save [FILE]");
    // Three words mean a file was given; with two, the workshop chooses its own. The printed line
    // therefore tells the script where the level went.
    fs::path file = s.words.size() == 3 ? fs::path(s.word(2)) : s.workshop.saved_file();
    if (std::string problem = s.workshop.save_to(file); !problem.empty()) throw ScriptError("edit save: " + problem);
    s.print_line(json{{"edit", "save"}, {"file", file.string()}});
}

void export_level(Session& s) {
    s.need(3, 3, "edit export FILE");
    if (std::string problem = s.workshop.export_to(s.word(2)); !problem.empty())
        throw ScriptError("edit export: " + problem);
}

/// Plays the level at once as the player's own level "workshop"; the workshop's level stays as it is.
void test_play(Session& s) {
    s.need(2, 2, "edit test");
    if (std::string problem = s.workshop.test_play(); !problem.empty()) throw ScriptError("edit test: " + problem);
}

void name(Session& s) {
    // There is no upper limit because the name is the rest of the line: in "edit name en Two
    // Words" the text starts at word 3.
    s.need(4, std::numeric_limits<size_t>::max(), "edit name en|tr TEXT");
    if (s.word(2) != "en" && s.word(2) != "tr") throw ScriptError("usage: edit name en|tr TEXT");
    // The text is checked before set_name, so a refused name leaves the level as it was.
    if (std::string problem = name_problem(s.rest(3)); !problem.empty()) throw ScriptError("edit name: " + problem);
    s.workshop.edit().set_name(s.word(2) == "tr", s.rest(3));
}

/// Long on purpose: one table of the workshop's words, each a line or two.
void edit(Session& s) {
    const std::string& what = s.word(1);
    EditLevel& e = s.workshop.edit();
    // Must come before any branch: a win already earned belongs to the level as it stands now, and
    // the branches below may change it.
    take_up_proof(s);
    if (what == "new") {
        s.need(2, 2, "edit new");
        e.reset();
    } else if (what == "place") {
        place(s);
    } else if (what == "select") {
        s.need(4, 4, "edit select X Y");
        e.select_at(script_float(s.word(2)), script_float(s.word(3)));
    } else if (what == "move") {
        s.need(4, 4, "edit move DX DY");
        change_selection(s, e.move(script_float(s.word(2)), script_float(s.word(3))));
    } else if (what == "rotate") {
        s.need(3, 3, "edit rotate DEGREES");
        change_selection(s, e.rotate(script_float(s.word(2))));
    } else if (what == "length") {
        s.need(3, 3, "edit length L");
        float length = script_float(s.word(2));
        // Written as a negated range so that NaN, which fails both comparisons, is refused too.
        // Both ends are allowed: 0.1 and 20 pass.
        if (!(length >= 0.1f && length <= 20.0f)) throw ScriptError("edit length: L from 0.1 to 20");
        // With nothing selected, set_length is not called and the false result becomes the
        // "nothing is selected" error.
        change_selection(s, e.selection() && e.set_length(length));
    } else if (what == "duplicate" || what == "delete") {
        s.need(2, 2, "edit duplicate|delete");
        change_selection(s, what == "duplicate" ? e.duplicate() : e.remove());
    } else if (what == "undo" || what == "redo") {
        s.need(2, 2, "edit undo|redo");
        // The word itself completes the message, as in "edit undo: nothing to undo".
        if (!(what == "undo" ? e.undo() : e.redo())) throw ScriptError("edit " + what + ": nothing to " + what);
    } else if (what == "set") {
        s.need(4, std::numeric_limits<size_t>::max(), "edit set CLASS.FIELD VALUE");
        json value = loose_json(s.rest(3));
        // The field and value are checked before the selection is touched, so a bad value is
        // reported as such even when nothing is selected.
        if (std::string problem = field_problem(s.word(2), value); !problem.empty()) throw ScriptError("edit set: " + problem);
        change_selection(s, e.set_field(s.word(2), value));
    } else if (what == "name") {
        name(s);
    } else if (what == "test") {
        test_play(s);
    } else if (what == "save") {
        save(s);
    } else if (what == "export") {
        export_level(s);
    } else if (what == "play") {
        play_mine(s);
    } else {
        throw ScriptError("usage: edit new|place|select|move|rotate|length|duplicate|delete|undo|redo|set|name|test|save|export|play");
    }
}

}  // namespace

void take_up_proof(Session& s) { s.workshop.take_up_proof(); }

// Decides whether a script line leaves a test play fair. Listed commands return early; any other,
// such as "calibrate", clears the flag, so a new command counts as unfair until it is added to the
// list.
void note_command_for_proof(Session& s, const std::string& command) {
    // What a player does in a level, which its run records, and what only looks on.
    static const char* const played[] = {"tick", "wait",  "axes",   "accel",  "device", "press",      "tap",  "back",
                                         "key",  "pad",   "toggle", "choose", "print",  "expect", "screenshot", "edit",
                                         "click", "drag", "type"};
    for (const char* p : played)
        if (command == p) return;
    take_up_proof(s);  // a win before this line still counts
    s.workshop.test_play_fair = false;
}

// One row serves all the edit words, so its limits are loose: at least two words and no maximum.
// The exact counts are checked in the branches. The table is built on the first call and lives on,
// which keeps the returned reference valid.
const std::vector<Command>& edit_commands() {
    constexpr size_t any = std::numeric_limits<size_t>::max();
    static const std::vector<Command> commands = {
        {"edit", 2, any, "edit new|place|select|move|rotate|length|duplicate|delete|undo|redo|set|name|test|save|export|play ...", edit},
    };
    return commands;
}

// An empty optional means the word is not ours, and evaluate then reports it as unprintable. Extra
// words after "edit" are an error instead.
std::optional<json> edit_subject(Session& s, const std::vector<Token>& words) {
    if (words.empty() || words[0].text != "edit") return std::nullopt;
    if (words.size() != 1) throw ScriptError("usage: print edit");
    // Without this, "proven" below could miss a win not yet taken up.
    take_up_proof(s);
    const EditState& level = s.workshop.edit().state();
    json errors = json::array();
    for (auto& p : s.workshop.problems()) errors.push_back(s.workshop.problem_line(p));
    json selected = nullptr;
    // The selected piece is copied into a level of its own, so the level writer gives it the same
    // form as in a file; its one entry is then picked out. It stays null when nothing is selected.
    if (const EditPiece* p = s.workshop.edit().selection())
        selected = level_to_json(EditState{{*p}, "", ""})["pieces"][0];
    return json{{"objects", level.pieces.size()},
                {"valid", errors.empty()},
                {"errors", errors},
                {"proven", s.workshop.edit().proof().has_value()},
                {"limits", s.workshop.limits()},
                {"selected", selected},
                {"name", {{"en", level.name_en}, {"tr", level.name_tr}}}};
}

}  // namespace marbelo
