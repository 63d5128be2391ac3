/*
 * Builds the scene JSON for an edited level: four fixed prefabs come first, then one object per
 * piece in the level's order. Walls are written out in full, while other pieces refer to a prefab
 * file and add position, rotation and field values. Piece names come from scene_name_of(), which
 * check_level() also uses to trace a loader message back to its piece, so naming and building must
 * stay in step.
 */
#include "workshop/level_scene.h"

#include <algorithm>
#include <cmath>
#include <regex>

#include "engine/files/regular_file.h"

namespace marbelo {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// level_check.cpp has its own copy for the overlap test; the two must stay equal.
constexpr float kWallThickness = 0.4f;

// Walls and prefab pieces get "" here, because piece_object() deals with them before it would use
// the result.
const char* prefab_file_of(PieceKind kind) {
    switch (kind) {
        case PieceKind::Star: return "prefabs/level_star.json";
        case PieceKind::Heart: return "prefabs/level_heart.json";
        case PieceKind::Hole: return "prefabs/level_hole.json";
        case PieceKind::Ball: return "prefabs/ball.json";
        default: return "";
    }
}

// The face is 0.12 shorter than the wall and sits 0.06 higher, so the two are flush at the top. At
// length 2 it spans -0.88 to 1, leaving a strip of 0.12 at the bottom. The max() keeps its height
// from going negative on walls shorter than 0.12.
json wall_object(const EditPiece& p, const std::string& name) {
    json size = {grid_value(kWallThickness), grid_value(p.length)};  // standing, as the shipped walls; turned by degrees
    return {{"name", name},
            {"position", {grid_value(p.x), grid_value(p.y)}},
            {"rotation", grid_value(p.degrees)},
            {"collider", {{"size", size}}},
            {"sprite", {{"size", size}, {"color", {0.42, 0.27, 0.14, 1}}}},
            {"children", json::array({{{"name", "Face"},
                                       {"position", {0, 0.06}},
                                       {"sprite", {{"size", {grid_value(kWallThickness), grid_value(std::max(p.length - 0.12f, 0.0f))}},
                                                   {"color", {0.71, 0.5, 0.29, 1}},
                                                   {"order", 1}}}}})}};
}

json piece_object(const EditState& level, size_t index) {
    const EditPiece& p = level.pieces[index];
    std::string name = scene_name_of(level, index);
    if (p.kind == PieceKind::Wall) {
        json wall = wall_object(p, name);
        if (!p.fields.empty()) wall["set"] = p.fields;  // a wall has none: the loader says so
        return wall;
    }
    std::string prefab = p.kind == PieceKind::Prefab ? "prefabs/pieces/" + p.prefab + ".json" : prefab_file_of(p.kind);
    json o = {{"prefab", prefab}, {"position", {grid_value(p.x), grid_value(p.y)}}};
    // Ball and hole are written without a name, though scene_name_of() still has fixed ones for
    // them, used in problem messages and when matching loader lines.
    if (p.kind != PieceKind::Ball && p.kind != PieceKind::Hole) o["name"] = name;
    if (p.degrees != 0) o["rotation"] = grid_value(p.degrees);
    if (!p.fields.empty()) o["set"] = p.fields;
    return o;
}

int count_of(const EditState& level, PieceKind kind) {
    int n = 0;
    for (auto& p : level.pieces) n += p.kind == kind;
    return n;
}

}  // namespace

// Rounds up to whole seconds: 9.5 gives 12.35, so 13, and 19. The clamp keeps the conversion to
// int in range and a very short run at 1 or more. The last limit is fixed above the clamp's top,
// so the three never fall out of order.
LevelLimits limits_from_time(float seconds) {
    auto whole = [](float s) { return static_cast<int>(std::clamp(std::ceil(s), 1.0f, 1.0e8f)); };
    return {whole(seconds * 1.3f), whole(seconds * 2.0f), 1000000000};
}

// Widened to double before rounding to thousandths, so the result is the double nearest to the
// short decimal: 1.23456 becomes 1.235.
double grid_value(float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; }

// The number is the place in the whole list, not within the kind: wall, star, wall gives Wall_1,
// Food_2, Wall_3. Removing a piece therefore renames those after it. `index` must be within the
// list.
std::string scene_name_of(const EditState& level, size_t index) {
    const EditPiece& p = level.pieces[index];
    std::string n = std::to_string(index + 1);
    switch (p.kind) {
        case PieceKind::Wall: return "Wall_" + n;
        case PieceKind::Star: return "Food_" + n;
        case PieceKind::Heart: return "Heart_" + n;
        case PieceKind::Hole: return "Hole";
        case PieceKind::Ball: return "ball";
        case PieceKind::Prefab: return "Piece_" + n;
    }
    return "Piece_" + n;
}

// The star total is counted from the pieces, so it follows each edit. Callers choose the limits:
// checks and proof runs use kUnprovenLimits, and add_my_level() passes on those it was given.
json level_scene(const EditState& level, const LevelLimits& limits) {
    json canvas_set = {{"Panel_pause/Level_name:Level_Text.en", level.name_en},
                       {"Panel_pause/Level_name:Level_Text.tr", level.name_tr}};
    json objects = json::array({
        {{"prefab", "prefabs/level_camera.json"}, {"set", {{"Grade.difficult_level", limits}}}},
        {{"prefab", "prefabs/level_canvas.json"}, {"set", canvas_set}},
        {{"prefab", "prefabs/level_objects.json"},
         {"set", {{"Level_Manager:Level_Manager.food_num", count_of(level, PieceKind::Star)}}}},
        {{"prefab", "prefabs/walled_box.json"}},
    });
    for (size_t i = 0; i < level.pieces.size(); ++i) objects.push_back(piece_object(level, i));
    return {{"theme", 1}, {"comment", "A level made in the workshop."}, {"objects", objects}};
}

bool is_piece_prefab(const fs::path& data_dir, const std::string& name) {
    static const std::regex plain("[a-z0-9_]{1,64}");
    // Comes before the path is built: "../ball" fails on its dots and slash without touching the
    // disk.
    if (!std::regex_match(name, plain)) return false;
    return regular_file_problem(data_dir / "prefabs" / "pieces" / (name + ".json"), kMaxDataFileBytes).empty();
}

}  // namespace marbelo
