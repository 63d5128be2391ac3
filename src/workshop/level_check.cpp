// The checks a workshop level passes before it is saved: the board's own, then the loader's.
#include <cmath>
#include <numbers>

#include "engine/files/regular_file.h"
#include "engine/scene/scene_loader.h"
#include "workshop/level_scene.h"

namespace marbelo {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

constexpr float kHalfWidth = 8.0f, kHalfHeight = 4.5f;  // the inside of prefabs/walled_box.json
constexpr float kWallThickness = 0.4f;
constexpr float kBallRadius = 0.5f * 0.3883474f;  // prefabs/ball.json: radius 0.5 at its scale
constexpr float kPickupRadius = 0.3f;              // stars, hearts, the hole

/// What a piece takes up at the start: a turned box (a circle as the box round it).
struct Footprint {
    float x = 0, y = 0, half_w = kPickupRadius, half_h = kPickupRadius, radians = 0;
    bool solid = false;
    bool wall = false;
};

/// The root collider of a piece prefab: its box or circle, and whether it is solid.
void read_prefab_shape(const fs::path& data_dir, const std::string& prefab, Footprint& f) {
    std::string text, error;
    if (!read_regular_file(data_dir / "prefabs" / "pieces" / (prefab + ".json"), kMaxDataFileBytes, text, error)) return;
    json doc = json::parse(text, nullptr, false);
    if (!doc.is_object()) return;
    json colliders = doc.contains("colliders") ? doc["colliders"] : json::array({doc.value("collider", json())});
    float w = 0, h = 0;
    for (auto& c : colliders) {
        if (!c.is_object()) continue;
        if (!c.value("trigger", false)) f.solid = true;
        if (c.contains("radius") && c["radius"].is_number()) {
            w = std::max(w, c["radius"].get<float>());
            h = std::max(h, c["radius"].get<float>());
        } else if (c.contains("size") && c["size"].is_array() && c["size"].size() >= 2 && c["size"][0].is_number() &&
                   c["size"][1].is_number()) {
            w = std::max(w, c["size"][0].get<float>() / 2);
            h = std::max(h, c["size"][1].get<float>() / 2);
        }
    }
    if (w > 0 && h > 0) {
        f.half_w = w;
        f.half_h = h;
    }
}

Footprint footprint_of(const EditPiece& p, const fs::path& data_dir) {
    Footprint f;
    f.x = p.x;
    f.y = p.y;
    f.radians = p.degrees * std::numbers::pi_v<float> / 180.0f;
    if (p.kind == PieceKind::Wall) {
        f.half_w = kWallThickness / 2;
        f.half_h = p.length / 2;
        f.solid = f.wall = true;
    } else if (p.kind == PieceKind::Ball) {
        f.half_w = f.half_h = kBallRadius;
        f.solid = true;
    } else if (p.kind == PieceKind::Prefab) {
        read_prefab_shape(data_dir, p.prefab, f);
    }
    return f;
}

/// Half the extent of `f` along the unit axis (ax, ay).
float reach(const Footprint& f, float ax, float ay) {
    float c = std::cos(f.radians), s = std::sin(f.radians);
    return f.half_w * std::abs(ax * c + ay * s) + f.half_h * std::abs(-ax * s + ay * c);
}

bool inside_walls(const Footprint& f) {
    return std::abs(f.x) + reach(f, 1, 0) <= kHalfWidth && std::abs(f.y) + reach(f, 0, 1) <= kHalfHeight;
}

/// Two turned boxes overlap unless one of their four side directions separates them.
bool overlap(const Footprint& a, const Footprint& b) {
    for (const Footprint* f : {&a, &b}) {
        float c = std::cos(f->radians), s = std::sin(f->radians);
        for (auto [ax, ay] : {std::pair{c, s}, std::pair{-s, c}}) {
            float gap = std::abs((b.x - a.x) * ax + (b.y - a.y) * ay);
            if (gap >= reach(a, ax, ay) + reach(b, ax, ay) - 1e-4f) return false;
        }
    }
    return true;
}

void check_board(const EditState& level, const fs::path& data_dir, std::vector<LevelProblem>& problems) {
    std::vector<Footprint> prints;
    for (auto& p : level.pieces) prints.push_back(footprint_of(p, data_dir));
    for (size_t i = 0; i < prints.size(); ++i) {
        if (!inside_walls(prints[i])) problems.push_back({static_cast<int>(i), "outside the walls"});
        for (size_t j = 0; j < i; ++j) {
            // Walls may meet and cross: only what moves, or is hit, must start clear.
            if (prints[i].solid && prints[j].solid && !(prints[i].wall && prints[j].wall) && overlap(prints[i], prints[j]))
                problems.push_back({static_cast<int>(i), "overlaps " + scene_name_of(level, j) + " at the start"});
        }
    }
    int balls = 0, holes = 0, stars = 0;
    for (auto& p : level.pieces) {
        balls += p.kind == PieceKind::Ball;
        holes += p.kind == PieceKind::Hole;
        stars += p.kind == PieceKind::Star;
    }
    if (balls != 1) problems.push_back({-1, balls == 0 ? "no ball" : "more than one ball"});
    if (holes != 1) problems.push_back({-1, holes == 0 ? "no hole" : "more than one hole"});
    if (stars == 0) problems.push_back({-1, "no star"});
}

/// The piece a loader line is about: "workshop.json: Wall_3/Face: ..." marks Wall_3.
int piece_of_line(const EditState& level, const std::string& line) {
    std::string head = std::string(kWorkshopFileLabel) + ": ";
    if (line.rfind(head, 0) != 0) return -1;
    for (size_t i = 0; i < level.pieces.size(); ++i) {
        std::string name = scene_name_of(level, i);
        if (line.compare(head.size(), name.size(), name) != 0) continue;
        char after = line.size() > head.size() + name.size() ? line[head.size() + name.size()] : ':';
        if (after == ':' || after == '/') return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

std::vector<LevelProblem> check_level(const EditState& level, World& world, const ComponentRegistry& registry,
                                      const fs::path& data_dir) {
    std::vector<LevelProblem> problems;
    for (auto& p : level.pieces)
        if (p.kind == PieceKind::Prefab && !is_piece_prefab(data_dir, p.prefab))
            return {{-1, "no piece prefab \"" + p.prefab + "\" in prefabs/pieces"}};
    check_board(level, data_dir, problems);
    std::vector<std::string> lines;
    LoadedScene loaded;
    load_scene_text(world, registry, level_scene(level, kUnprovenLimits).dump(), kWorkshopFileLabel, data_dir, loaded,
                    lines);
    for (auto& line : lines) problems.push_back({piece_of_line(level, line), line});
    return problems;
}

}  // namespace marbelo
