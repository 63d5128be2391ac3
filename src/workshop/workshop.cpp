/*
 * Turns the screen's input into edits of one EditLevel, and lets a level be test played, saved or
 * exported only once check_level finds nothing wrong with it. A press chooses what is dragged,
 * moves only record where the pointer is, and the release writes the result as a single reshape;
 * pieces() shows the same result beforehand. test_play() hands out the level as scene text, and
 * take_up_proof() later compares a won run's text with the level as it stands. The proof it stores
 * decides the limits a save gets and is required before export_to() and publish().
 */
#include "workshop/workshop.h"

#include <algorithm>

#include "core/world.h"
#include "workshop/board_drag.h"
#include "workshop/level_file.h"
#include "workshop/my_levels.h"

namespace marbelo {

using nlohmann::json;
namespace fs = std::filesystem;

Workshop::Workshop(World& world, const ComponentRegistry& registry, fs::path data_dir, fs::path player_folder,
                   OpenTestPlay open)
    : world_(world),
      registry_(registry),
      data_dir_(std::move(data_dir)),
      player_folder_(std::move(player_folder)),
      open_(std::move(open)) {}

// The cache is keyed on the edit state alone, so a change in the data folder without an edit does
// not run the check again.
std::vector<LevelProblem> Workshop::problems() {
    if (!checked_state_ || !(*checked_state_ == edit_.state())) {
        checked_ = check_level(edit_.state(), world_, registry_, data_dir_);
        checked_state_ = edit_.state();
    }
    return checked_;
}

std::string Workshop::problem_line(const LevelProblem& p) const {
    // A negative piece index means the level as a whole, and it must return here before the cast
    // to size_t below. rfind with position 0 is a prefix test.
    if (p.piece < 0 || p.message.rfind(kWorkshopFileLabel, 0) == 0) return p.message;
    return scene_name_of(edit_.state(), static_cast<size_t>(p.piece)) + ": " + p.message;
}

LevelLimits Workshop::limits() const { return edit_.proof() ? limits_from_time(proof_seconds_) : kUnprovenLimits; }

void Workshop::take_up_proof() {
    RunDesk* desk = world_.run_desk();
    if (!desk || !desk->last_own_level_run()) return;
    const OwnLevelRun& run = *desk->last_own_level_run();
    if (run.serial == proof_seen_) return;
    // Noted before the run is judged, so each run is considered once; one refused below is not
    // looked at again.
    proof_seen_ = run.serial;
    if (run.key != kTestPlayKey || run.result.stars < 3 || !test_play_fair) return;
    // The text must be built exactly as test_play() builds it, with the unproven limits and the
    // compact dump, or no win would ever match.
    if (run.scene_text != level_scene(edit_.state(), kUnprovenLimits).dump()) return;
    edit_.set_proof(json(run.run_file));
    proof_seconds_ = run.result.time;
}

WorkshopStatus Workshop::status() {
    // Comes first so that a win just made already shows in `proven` below.
    take_up_proof();
    WorkshopStatus s;
    auto found = problems();
    s.valid = found.empty();
    if (!found.empty()) {
        s.problem = problem_line(found.front());
        s.marked = found.front().piece;
    }
    s.proven = edit_.proof().has_value();
    return s;
}

std::string Workshop::name(bool turkish) const { return turkish ? edit_.state().name_tr : edit_.state().name_en; }

bool Workshop::place(const std::string& item) {
    EditPiece p;
    const std::pair<const char*, PieceKind> kinds[] = {{"wall", PieceKind::Wall},   {"star", PieceKind::Star},
                                                       {"heart", PieceKind::Heart}, {"hole", PieceKind::Hole},
                                                       {"ball", PieceKind::Ball}};
    // Prefab stands for "no built-in kind matched": a name from the table replaces it, and what is
    // left must be a piece prefab or nothing is placed.
    p.kind = PieceKind::Prefab;
    for (auto& [name, kind] : kinds)
        if (item == name) p.kind = kind;
    if (p.kind == PieceKind::Prefab) {
        if (!is_piece_prefab(data_dir_, item)) return false;
        p.prefab = item;
    }
    p.x = cursor_.x;
    p.y = cursor_.y;
    return changed(edit_.place(std::move(p)));
}

void Workshop::pointer_press(Vec2 at) {
    drag_ = Drag::None;
    // The ends of the wall already selected are tried before any selection, so an end can be
    // grabbed even where another piece lies over it.
    if (const EditPiece* s = edit_.selection(); s && s->kind == PieceKind::Wall) {
        int end = wall_end_at(*s, at.x, at.y);
        if (end >= 0) {
            drag_ = Drag::WallEnd;
            wall_end_ = end;
        }
    }
    if (drag_ == Drag::None && edit_.select_at(at.x, at.y)) drag_ = Drag::Piece;
    // The cursor stays where a new piece lands inside the walls, whatever was pressed.
    constexpr float kCursorHalfWidth = 7.5f, kCursorHalfHeight = 4.0f;
    if (drag_ == Drag::None)
        cursor_ = {snap_to_grid(std::clamp(at.x, -kCursorHalfWidth, kCursorHalfWidth)),
                   snap_to_grid(std::clamp(at.y, -kCursorHalfHeight, kCursorHalfHeight))};
    // Both points start equal, so the preview has no travel until the pointer moves.
    drag_from_ = drag_to_ = at;
    changed(true);
}

void Workshop::pointer_drag(Vec2 at) {
    if (drag_ == Drag::None) return;
    // The level itself is not touched here, so problems() has nothing to check again while a drag
    // goes on.
    drag_to_ = at;
    changed(true);
}

void Workshop::pointer_release(Vec2 at) {
    if (drag_ == Drag::None) return;
    drag_to_ = at;
    const EditPiece* s = edit_.selection();
    // The selection can be gone by now, as when the piece was removed in mid-drag; the drag then
    // just ends.
    if (s) {
        EditPiece shaped = drag_ == Drag::Piece ? dragged_piece(*s, drag_from_.x, drag_from_.y, at.x, at.y)
                                                : wall_with_end_at(*s, wall_end_, at.x, at.y);
        edit_.reshape(std::move(shaped));
    }
    drag_ = Drag::None;
    changed(true);
}

bool Workshop::step(int cells_x, int cells_y) {
    return changed(edit_.move(static_cast<float>(cells_x) * kGridStep, static_cast<float>(cells_y) * kGridStep));
}

bool Workshop::turn(int steps) { return changed(edit_.rotate(static_cast<float>(steps) * kRotationStep)); }

void Workshop::deselect() {
    drag_ = Drag::None;
    edit_.deselect();
}

std::vector<WorkshopPieceView> Workshop::pieces() {
    std::vector<WorkshopPieceView> views;
    const auto& all = edit_.state().pieces;
    for (size_t i = 0; i < all.size(); ++i) {
        // A copy, so the preview below never alters the level.
        EditPiece p = all[i];
        // A piece being dragged is drawn where it would land.
        if (drag_ != Drag::None && static_cast<int>(i) == edit_.selected())
            p = drag_ == Drag::Piece ? dragged_piece(p, drag_from_.x, drag_from_.y, drag_to_.x, drag_to_.y)
                                     : wall_with_end_at(p, wall_end_, drag_to_.x, drag_to_.y);
        views.push_back(view_of(p));
    }
    return views;
}

std::string Workshop::set_name(bool turkish, const std::string& text) {
    if (std::string problem = name_problem(text); !problem.empty()) return problem;
    // An unchanged name succeeds without reaching the edit state.
    if (name(turkish) == text) return "";
    edit_.set_name(turkish, text);
    return "";
}

std::string Workshop::test_play() {
    test_play_fair = true;
    auto found = problems();
    if (!found.empty()) return problem_line(found.front());
    std::vector<std::string> errors;
    // An empty open_ counts as a failure with no lines of its own, hence the fallback message.
    if (!open_ || !open_(level_scene(edit_.state(), kUnprovenLimits).dump(), errors))
        return errors.empty() ? std::string("the level did not open") : errors.front();
    return "";
}

// "workshop" does not have the form of a my_level_key() key, so the draft cannot overwrite a
// published level.
fs::path Workshop::saved_file() const { return my_levels_dir(player_folder_) / "workshop.json"; }

fs::path Workshop::exported_file() const { return player_folder_ / "exports" / (my_level_key(edit_.state()) + ".level"); }

std::string Workshop::save_to(const fs::path& file) {
    auto found = problems();
    if (!found.empty()) return problem_line(found.front());
    std::string reason;
    // No proof is needed to save: limits() falls back to the unproven ones.
    if (!write_whole_file(file, level_scene(edit_.state(), limits()).dump(2) + "\n", reason)) return reason;
    return "";
}

std::string Workshop::export_to(const fs::path& file) {
    // A win the screen has not asked about yet still counts for this export.
    take_up_proof();
    auto found = problems();
    if (!found.empty()) return problem_line(found.front());
    // The string test also covers publish(), which reads the proof as a string without asking
    // again.
    if (!edit_.proof() || !edit_.proof()->is_string())
        return "the level is not proven: win it with every star in a test play first";
    std::string reason;
    if (!write_whole_file(file, level_file_text(edit_.state(), edit_.proof()->get<std::string>()), reason)) return reason;
    return "";
}

WorkshopResult Workshop::save() {
    std::string problem = save_to(saved_file());
    return {problem.empty(), problem.empty() ? saved_file().string() : problem};
}

WorkshopResult Workshop::export_level() {
    std::string problem = export_to(exported_file());
    // The shared file is written first; if publishing then fails, that file stays and the reason
    // is returned in place of its path.
    if (problem.empty()) problem = publish();
    return {problem.empty(), problem.empty() ? exported_file().string() : problem};
}

std::string Workshop::publish() {
    // Only a proven level gets here (export_to refused the rest), and its proof was won in this
    // game on this level, so it joins My levels without being played again as an import is.
    std::string reason;
    LevelFile file{edit_.state(), edit_.proof()->get<std::string>()};
    if (!add_my_level(player_folder_, my_level_key(edit_.state()), file, limits(), reason)) return reason;
    // Called only after the level was added, so a listener that reads the list again finds it
    // there.
    if (on_published) on_published();
    return "";
}

}  // namespace marbelo
