// The workshop's palette and the pictures of its pieces, read from the prefabs themselves, and
// the fields of a piece prefab that the fields panel steps.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/files/regular_file.h"
#include "engine/scene/scene_loader.h"
#include "workshop/level_file.h"
#include "workshop/workshop.h"

namespace marbelo {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

constexpr float kWallThickness = 0.4f;  // as the workshop's walls are written (level_scene.cpp)

// Gives a null value when the file cannot be read and a discarded one when it does not parse,
// without throwing; is_object() is false for both, and that is what callers test.
json read_prefab(const fs::path& file) {
    std::string text, error;
    if (!read_regular_file(file, kMaxDataFileBytes, text, error)) return json();
    return json::parse(text, nullptr, false);
}

// Elements after the second are ignored, so a position of [0.3, 0.1, 0.9] gives (0.3, 0.1).
Vec2 pair_of(const json& j, Vec2 fallback) {
    if (!j.is_array() || j.size() < 2 || !j[0].is_number() || !j[1].is_number()) return fallback;
    return {j[0].get<float>(), j[1].get<float>()};
}

// An unknown name is drawn as a box rather than refused.
SpriteShape shape_named(const std::string& name) {
    if (name == "image") return SpriteShape::Image;
    if (name == "circle") return SpriteShape::Circle;
    if (name == "rounded_box") return SpriteShape::RoundedBox;
    if (name == "star") return SpriteShape::Star;
    return SpriteShape::Box;
}

/// Every shown sprite of a prefab object and its children, placed in the prefab's root.
/// Long on purpose: one walk that carries position, turn and scale down the tree.
void collect_pictures(const json& o, Vec2 origin, float degrees, Vec2 scale, std::vector<WorkshopPicture>& out,
                      int depth) {
    // Hidden parts (a ball's skins and effects) are not drawn, nor the ball's marks, which its
    // look places as it rolls.
    if (!o.is_object() || depth > 8 || !o.value("active", true) || o.value("name", json()) == "Marks") return;
    Vec2 s = pair_of(o.value("scale", json()), {1, 1});
    // Scales multiply down the tree: a child of scale 0.2 under a parent of 0.4 is drawn at 0.08
    // of its sprite's size.
    scale = {scale.x * s.x, scale.y * s.y};
    float own = o.value("rotation", 0.0f);
    // A sprite shown only when its piece is at work (a bombed barrier's dust) is drawn too, so
    // that the author sees where it is.
    if (const json& sp = o.value("sprite", json()); sp.is_object()) {
        WorkshopPicture p;
        // The caller has already worked out this object's place, so its own rotation turns its
        // sprite and its children but does not move it.
        p.offset = origin;
        p.degrees = degrees + own;
        Vec2 size = pair_of(sp.value("size", json()), {1, 1});
        p.size = {size.x * scale.x, size.y * scale.y};
        p.shape = shape_named(sp.value("shape", std::string("box")));
        p.image = sp.value("image", std::string());
        if (const json& c = sp.value("color", json()); c.is_array() && c.size() == 4 && c[0].is_number())
            p.color = {c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c[3].get<float>()};
        p.order = sp.value("order", 0);
        out.push_back(p);
    }
    const json& children = o.value("children", json());
    if (!children.is_array()) return;
    float r = (degrees + own) * std::numbers::pi_v<float> / 180.0f;
    for (const json& child : children) {
        Vec2 at = pair_of(child.value("position", json()), {0, 0});
        // Scaled first, then turned, then added to the parent's place. Under a parent of scale 0.4
        // turned by 90 degrees, a child at (0.25, -0.3) becomes (0.1, -0.12) and then (0.12, 0.1).
        at = {at.x * scale.x, at.y * scale.y};
        Vec2 turned{at.x * std::cos(r) - at.y * std::sin(r), at.x * std::sin(r) + at.y * std::cos(r)};
        // The depth limit stops the walk after the root and eight levels of children.
        collect_pictures(child, {origin.x + turned.x, origin.y + turned.y}, degrees + own, scale, out, depth + 1);
    }
}

/// The box round the pictures (each as the circle round it, so a turn never pokes out).
Vec2 half_size_of(const std::vector<WorkshopPicture>& pictures) {
    // The starting value is also the least box, so a piece with no pictures or tiny ones still has
    // some extent.
    Vec2 half{0.2f, 0.2f};
    for (auto& p : pictures) {
        bool turned = std::fmod(p.degrees, 360.0f) != 0;
        // A 3 by 4 picture at offset (1, 0) reaches 2.5 by 2 when upright; turned, its circle has
        // radius 2.5 and it reaches 3.5 by 2.5. The box is centred on the piece, so offsets count
        // by their absolute value.
        float round_reach = std::hypot(p.size.x, p.size.y) / 2;
        half.x = std::max(half.x, std::abs(p.offset.x) + (turned ? round_reach : p.size.x / 2));
        half.y = std::max(half.y, std::abs(p.offset.y) + (turned ? round_reach : p.size.y / 2));
    }
    return half;
}

WorkshopItem item_from(const std::string& name, const json& prefab) {
    WorkshopItem item{name, {}, {}};
    collect_pictures(prefab, {0, 0}, 0, {1, 1}, item.pictures, 0);
    // Stable, so pictures of equal order stay as the walk found them, a parent before its
    // children.
    std::stable_sort(item.pictures.begin(), item.pictures.end(),
                     [](const WorkshopPicture& a, const WorkshopPicture& b) { return a.order < b.order; });
    item.half_size = half_size_of(item.pictures);
    return item;
}

WorkshopItem wall_item(float length) {
    WorkshopPicture back{{0, 0}, 0, {kWallThickness, length}, SpriteShape::Box, "", {0.42f, 0.27f, 0.14f, 1}, 0};
    // The face is 0.12 shorter and sits 0.06 higher, so the tops meet and a strip of the back
    // shows below: at length 2 the back spans -1 to 1 and the face -0.88 to 1. The max keeps a
    // wall shorter than 0.12 from getting a negative size.
    WorkshopPicture face{{0, 0.06f}, 0, {kWallThickness, std::max(length - 0.12f, 0.0f)}, SpriteShape::Box, "",
                         {0.71f, 0.5f, 0.29f, 1}, 1};
    return {"wall", {back, face}, {kWallThickness / 2, length / 2}};
}

}  // namespace

const std::vector<WorkshopItem>& Workshop::palette() {
    // Built on the first call and kept, so a prefab added to the folder later is not seen by this
    // Workshop. The list does not change after that, which keeps the pointers item_named() gives
    // out valid.
    if (palette_) return *palette_;
    palette_.emplace();
    palette_->push_back(wall_item(2));
    const std::pair<const char*, const char*> kinds[] = {{"star", "prefabs/level_star.json"},
                                                         {"heart", "prefabs/level_heart.json"},
                                                         {"hole", "prefabs/level_hole.json"},
                                                         {"ball", "prefabs/ball.json"}};
    for (auto& [name, file] : kinds) palette_->push_back(item_from(name, read_prefab(data_dir_ / file)));
    // Every piece prefab the folder holds, by name: a new one joins the palette by itself.
    std::vector<std::string> names;
    // With the error code, a missing folder gives an empty loop instead of an exception, and the
    // palette holds just the built-in kinds.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(data_dir_ / "prefabs" / "pieces", ec))
        if (entry.path().extension() == ".json" && is_piece_prefab(data_dir_, entry.path().stem().string()))
            names.push_back(entry.path().stem().string());
    // A directory is listed in no particular order; sorting keeps the palette the same from run to
    // run.
    std::sort(names.begin(), names.end());
    for (auto& n : names) palette_->push_back(item_from(n, read_prefab(data_dir_ / "prefabs" / "pieces" / (n + ".json"))));
    return *palette_;
}

const WorkshopItem* Workshop::item_named(const std::string& name) {
    for (auto& item : palette())
        if (item.name == name) return &item;
    return nullptr;
}

WorkshopPieceView Workshop::view_of(const EditPiece& piece) {
    WorkshopPieceView v;
    v.name = piece.kind == PieceKind::Prefab ? piece.prefab : piece_kind_name(piece.kind);
    v.at = {piece.x, piece.y};
    v.degrees = piece.degrees;
    // A wall's pictures depend on its length, so they are made for this piece instead of taken
    // from the palette. The item lives in the function's scope because `found` may point to it.
    WorkshopItem item = piece.kind == PieceKind::Wall ? wall_item(piece.length) : WorkshopItem{};
    const WorkshopItem* found = piece.kind == PieceKind::Wall ? &item : item_named(v.name);
    // A name the palette lacks still gives a view with its place and turn, only without pictures.
    if (found) {
        v.pictures = found->pictures;
        v.half_size = found->half_size;
    }
    return v;
}

// The order of this list is what a row number means: fields() shows it and change_field() looks a
// row up in it, so both must get it from here.
std::vector<Workshop::PrefabField> Workshop::prefab_fields(const EditPiece& piece) {
    std::vector<PrefabField> out;
    if (piece.kind != PieceKind::Prefab) return out;
    json prefab = read_prefab(data_dir_ / "prefabs" / "pieces" / (piece.prefab + ".json"));
    auto add_from = [&out](const json& o, const std::string& child) {
        const json& components = o.value("components", json());
        if (!components.is_array()) return;
        for (const json& c : components) {
            const json& fields = c.value("fields", json());
            if (!c.value("class", json()).is_string() || !fields.is_object()) continue;
            // A star's flight to the counter belongs to the level's canvas, not to the piece.
            if (c["class"] == "Food_Count") continue;
            std::string head = (child.empty() ? "" : child + ":") + c["class"].get<std::string>() + ".";
            for (auto& [field, value] : fields.items()) {
                // A number or flag gives one row. A point gives two with the same key, one for
                // each axis, and values of other kinds are left out.
                if (value.is_number() || value.is_boolean()) out.push_back({head + field, value, -1});
                else if (value.is_array() && value.size() == 2 && value[0].is_number() && value[1].is_number())
                    for (int axis = 0; axis < 2; ++axis) out.push_back({head + field, value, axis});
            }
        }
    };
    if (!prefab.is_object()) return out;
    // The root's components come first, then those of its direct children; deeper objects are not
    // read. A child without a name is skipped, as its key could not say which it is.
    add_from(prefab, "");
    if (const json& children = prefab.value("children", json()); children.is_array())
        for (const json& child : children)
            if (child.is_object() && child.value("name", json()).is_string())
                add_from(child, child["name"].get<std::string>());
    return out;
}

std::vector<WorkshopField> Workshop::fields() {
    std::vector<WorkshopField> rows;
    const EditPiece* s = edit_.selection();
    if (!s) return rows;
    // The length is a wall's one row, the row 0 that change_field() expects, since prefab_fields()
    // returns nothing for kinds other than Prefab.
    if (s->kind == PieceKind::Wall) rows.push_back({"", "length", -1, WorkshopFieldKind::Number, s->length});
    for (auto& f : prefab_fields(*s)) {
        // The piece's own value wins over the prefab's. The key is tested first because the piece
        // is const here, and indexing a const object needs the key to exist.
        const json& value = s->fields.contains(f.key) ? s->fields[f.key] : f.fallback;
        WorkshopField row;
        // "Barrier:Move_Barrier.speed" splits into part "Barrier" and field "speed";
        // "Trampoline.target" has no colon, so its part is empty.
        size_t colon = f.key.find(':'), dot = f.key.rfind('.');
        row.part = colon == std::string::npos ? "" : f.key.substr(0, colon);
        row.field = f.key.substr(dot + 1);
        row.axis = f.axis;
        row.kind = value.is_boolean() ? WorkshopFieldKind::Flag : WorkshopFieldKind::Number;
        if (value.is_boolean()) row.value = value.get<bool>() ? 1.0f : 0.0f;
        else if (f.axis < 0 && value.is_number()) row.value = value.get<float>();
        else row.value = pair_of(value, {0, 0}).x * (f.axis == 0) + pair_of(value, {0, 0}).y * (f.axis == 1);
        rows.push_back(row);
    }
    return rows;
}

bool Workshop::change_field(size_t row, int direction) {
    const EditPiece* s = edit_.selection();
    if (!s || (direction != 1 && direction != -1)) return false;
    constexpr float kLengthStep = 0.5f, kPointStep = 0.5f, kNumberStep = 1.0f;
    if (s->kind == PieceKind::Wall) {
        if (row != 0) return false;
        // The lower clamp can take a length off the half steps: 0.5 stepped down becomes 0.1, and
        // the next step up gives 0.6.
        float length = std::clamp(s->length + static_cast<float>(direction) * kLengthStep, 0.1f, 20.0f);
        return changed(edit_.set_length(length));
    }
    auto all = prefab_fields(*s);
    if (row >= all.size()) return false;
    const PrefabField& f = all[row];
    // A copy: the new value is stored on the piece by set_field() below, and the prefab's own
    // value stays as it was.
    json value = s->fields.contains(f.key) ? s->fields[f.key] : f.fallback;
    if (value.is_boolean()) {
        // A flag flips whichever direction was asked for.
        value = !value.get<bool>();
    } else if (f.axis < 0 && value.is_number()) {
        // Rounding to hundredths keeps repeated steps from piling up floating-point error.
        value = std::round((value.get<double>() + direction * kNumberStep) * 100.0) / 100.0;
    } else {
        Vec2 p = pair_of(value, {0, 0});
        // A reference into p, so one coordinate steps and the other is written back beside it: [1,
        // 2] stepped up on axis 1 has 1 and 2.5 to write.
        float& v = f.axis == 0 ? p.x : p.y;
        v = std::round((v + static_cast<float>(direction) * kPointStep) * 100.0f) / 100.0f;
        value = json::array({grid_value(p.x), grid_value(p.y)});
    }
    // A value that field_problem() objects to is dropped here, before the level or the revision
    // changes.
    if (!field_problem(f.key, value).empty()) return false;
    return changed(edit_.set_field(f.key, value));
}

}  // namespace marbelo
