// The workshop screen's drawing: the pieces' pictures on the board, the selection's outline and
// the marked piece's, the cursor, the palette's tiles, the fields panel, the names and the state.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "core/scene_helpers.h"
#include "core/scene_object.h"
#include "core/world.h"
#include "menus/workshop_screen.h"

namespace marbelo {

namespace {

struct ItemName {
    const char* item;
    const char* en;
    const char* tr;
};

// What the palette calls its entries; a piece prefab not listed shows its file's name.
constexpr ItemName item_names[] = {
    {"wall", "Wall", "Duvar"},
    {"star", "Star", "Yıldız"},
    {"heart", "Heart", "Kalp"},
    {"hole", "Hole", "Delik"},
    {"ball", "Ball", "Top"},
    {"barrier_with_star", "Star gate", "Yıldız kapısı"},
    {"bomb", "Bomb", "Bomba"},
    {"bouncer", "Bouncer", "Sektirici"},
    {"breakable", "Breakable", "Kırılır blok"},
    {"destroyable_barrier", "Barrier", "Engel"},
    {"enemy", "Enemy", "Düşman"},
    {"key_door", "Key and door", "Kilitli kapı"},
    {"obstacle", "Swing", "Sallanan"},
    {"powder", "Powder", "Toz"},
    {"propeller", "Propeller", "Pervane"},
    {"shrinker", "Shrinker", "Küçültücü"},
    {"trampoline", "Trampoline", "Trambolin"},
    {"wind_area", "Wind", "Rüzgâr"},
    {"wind_hazard", "Wind hazard", "Rüzgâr tuzağı"},
};

/// The name a table gives `item` in the language, or `item` itself.
template <size_t N>
std::string from_table(const ItemName (&table)[N], const std::string& item, bool turkish) {
    for (auto& n : table)
        if (item == n.item) return turkish ? n.tr : n.en;
    return item;
}

std::string shown_name(const std::string& item, bool turkish) { return from_table(item_names, item, turkish); }

Vec2 turned(Vec2 v, float degrees) {
    float r = degrees * std::numbers::pi_v<float> / 180.0f;
    return {v.x * std::cos(r) - v.y * std::sin(r), v.x * std::sin(r) + v.y * std::cos(r)};
}

void set_picture(SceneObject& o, const WorkshopPicture& p, Vec2 size, int order_base) {
    if (!o.sprite) o.sprite.emplace();
    bool ui = o.sprite->ui;
    o.sprite->shape = p.shape;
    o.sprite->image = p.image;
    o.sprite->size = size;
    o.sprite->color = p.color;
    o.sprite->sorting_order = order_base + p.order;
    o.sprite->ui = ui;
    o.sprite->enabled = true;
}

// What the fields panel calls the parts of a piece and the fields it shows; another shows its own name.
constexpr ItemName part_names[] = {
    {"Barrier", "Barrier", "Engel"},
    {"Star", "Star", "Yıldız"},
    {"Key", "Key", "Anahtar"},
    {"Door", "Door", "Kapı"},
};
constexpr ItemName field_names[] = {
    {"length", "Length", "Uzunluk"},
    {"target", "Target", "Hedef"},
    {"speed", "Speed", "Hız"},
    {"negative", "Swings the other way", "Ters yöne sallanır"},
};

std::string field_label(const WorkshopField& f, bool turkish) {
    std::string part = f.part.empty() ? "" : from_table(part_names, f.part, turkish) + ": ";
    return part + from_table(field_names, f.field, turkish) + (f.axis == 0 ? " x" : f.axis == 1 ? " y" : "");
}

std::string number_text(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(v));
    std::string s = buffer;
    while (s.back() == '0') s.pop_back();  // 2.50 -> 2.5, 3.00 -> 3
    if (s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

}  // namespace

void Workshop_Screen::build_palette() {
    SceneObject* palette = Palette.get();
    SceneObject* tile = Tile.get();
    SceneObject* part = Tile_part.get();
    if (!palette || !tile || !part) return;
    constexpr float kColumn = 127, kRow = 80, kTop = 366;
    constexpr float kPictureWidth = 96, kPictureHeight = 44, kPictureRise = 10;
    const auto& items = desk_->palette();
    for (size_t i = 0; i < items.size(); ++i) {
        const WorkshopItem& item = items[i];
        SceneObject* t = world().instantiate(*tile, {}, palette);
        t->name = "Tile_" + item.name;
        t->set_local_position({i % 2 == 0 ? -kColumn / 2 : kColumn / 2, kTop - kRow * static_cast<float>(i / 2), 0});
        if (t->button && !t->button->on_click.empty()) t->button->on_click.front().argument = item.name;
        set_label(t->find_child("Label"), shown_name(item.name, turkish()));
        float scale = std::min(kPictureWidth / (2 * item.half_size.x), kPictureHeight / (2 * item.half_size.y));
        for (const WorkshopPicture& p : item.pictures) {
            SceneObject* o = world().instantiate(*part, {}, t);
            o->set_local_transform({p.offset.x * scale, p.offset.y * scale + kPictureRise, 0}, p.degrees, {1, 1, 1});
            set_picture(*o, p, {p.size.x * scale, p.size.y * scale}, 1);
        }
    }
}

void Workshop_Screen::draw() {
    drawn_ = desk_->revision();
    auto pieces = desk_->pieces();
    WorkshopStatus status = desk_->status();
    draw_pieces(pieces);
    draw_frame(Highlight.get(), pieces, desk_->selected());
    draw_frame(Mark.get(), pieces, status.valid ? -1 : status.marked);
    if (SceneObject* c = Cursor.get()) c->set_local_position({desk_->cursor().x, desk_->cursor().y, 0});
    draw_fields();
    draw_names();
    draw_state();
}

void Workshop_Screen::draw_pieces(const std::vector<WorkshopPieceView>& pieces) {
    SceneObject* board = Pieces.get();
    SceneObject* part = Part.get();
    if (!board || !part) return;
    // The pictures drawn before are used again, in order, so a drag moves objects rather than
    // making new ones every frame; the ones left over go.
    constexpr int kAboveGrid = 10;
    size_t used = 0;
    for (const WorkshopPieceView& piece : pieces)
        for (const WorkshopPicture& p : piece.pictures) {
            SceneObject* o = used < drawn_parts_.size() ? drawn_parts_[used].get() : nullptr;
            if (!o) {
                o = world().instantiate(*part, {}, board);
                if (used < drawn_parts_.size()) drawn_parts_[used] = o;
                else drawn_parts_.emplace_back(o);
            }
            ++used;
            Vec2 at = turned(p.offset, piece.degrees);
            o->set_local_transform({piece.at.x + at.x, piece.at.y + at.y, 0}, piece.degrees + p.degrees, {1, 1, 1});
            set_picture(*o, p, p.size, kAboveGrid);
        }
    for (size_t i = used; i < drawn_parts_.size(); ++i)
        if (SceneObject* o = drawn_parts_[i].get()) world().destroy(*o);
    drawn_parts_.resize(used);
}

void Workshop_Screen::draw_frame(SceneObject* frame, const std::vector<WorkshopPieceView>& pieces, int index) {
    if (!frame) return;
    bool shown = index >= 0 && static_cast<size_t>(index) < pieces.size();
    if (frame->active_self() != shown) frame->set_active(shown);
    if (!shown) return;
    const WorkshopPieceView& p = pieces[static_cast<size_t>(index)];
    constexpr float kMargin = 0.12f;
    frame->set_local_transform({p.at.x, p.at.y, 0}, p.degrees,
                               {2 * p.half_size.x + kMargin, 2 * p.half_size.y + kMargin, 1});
}

void Workshop_Screen::draw_fields() {
    const bool tr = turkish();
    auto rows = desk_->fields();
    int selected = desk_->selected();
    std::string title = tr ? "Seçili parça yok" : "Nothing selected";
    if (selected >= 0) {
        auto pieces = desk_->pieces();
        if (static_cast<size_t>(selected) < pieces.size()) title = shown_name(pieces[static_cast<size_t>(selected)].name, tr);
    }
    set_label(Field_title.get(), title);
    for (size_t i = 0; i < Rows.size(); ++i) {
        SceneObject* row = Rows[i].get();
        if (!row) continue;
        bool shown = i < rows.size();
        if (row->active_self() != shown) row->set_active(shown);
        if (!shown) continue;
        const WorkshopField& f = rows[i];
        set_label(row->find_child("Label"), field_label(f, tr));
        std::string value = f.kind == WorkshopFieldKind::Flag ? (f.value != 0 ? (tr ? "Açık" : "On") : (tr ? "Kapalı" : "Off"))
                                                              : number_text(f.value);
        set_label(row->find_child("Value"), value);
    }
}

void Workshop_Screen::draw_names() {
    const bool tr = turkish();
    auto show = [&](SceneObject* button, int which, const char* en, const char* trs) {
        if (!button) return;
        std::string name = naming_ == which ? typing_ + "|" : desk_->name(which == 1);
        set_label(button->find_child("Label"), std::string(tr ? trs : en) + name);
    };
    show(Name_en.get(), 0, "English name: ", "İngilizce ad: ");
    show(Name_tr.get(), 1, "Turkish name: ", "Türkçe ad: ");
}

/// The board's own reasons in Turkish ("Food_3: outside the walls" -> "Food_3: duvarların
/// dışında"); the scene loader's lines stay as the loader wrote them.
std::string problem_in(const std::string& problem, bool turkish) {
    if (!turkish) return problem;
    constexpr ItemName reasons[] = {
        {"no ball", "", "top yok"},
        {"no hole", "", "delik yok"},
        {"no star", "", "yıldız yok"},
        {"more than one ball", "", "birden çok top"},
        {"more than one hole", "", "birden çok delik"},
        {"outside the walls", "", "duvarların dışında"},
    };
    size_t colon = problem.find(": ");
    std::string head = colon == std::string::npos ? "" : problem.substr(0, colon + 2);
    std::string reason = colon == std::string::npos ? problem : problem.substr(colon + 2);
    for (auto& r : reasons)
        if (reason == r.item) return head + r.tr;
    const std::string overlaps = "overlaps ", at_start = " at the start";
    if (reason.rfind(overlaps, 0) == 0 && reason.size() > overlaps.size() + at_start.size() &&
        reason.compare(reason.size() - at_start.size(), at_start.size(), at_start) == 0)
        return head + "başlangıçta " +
               reason.substr(overlaps.size(), reason.size() - overlaps.size() - at_start.size()) + " ile çakışıyor";
    return problem;
}

void Workshop_Screen::draw_state() {
    SceneObject* line = State.get();
    if (!line) return;
    const bool tr = turkish();
    WorkshopStatus s = desk_->status();
    std::string text = s.valid ? (tr ? "Geçerli" : "Valid") : (tr ? "Geçersiz: " : "Not valid: ") + problem_in(s.problem, tr);
    text += s.proven ? (tr ? "  ·  Kanıtlandı" : "  ·  Proven")
                     : (tr ? "  ·  Kanıtlanmadı: Dene ile her yıldızla kazan" : "  ·  Not proven: win it with every star in Test");
    set_label(line, text);
    if (line->text) line->text->color = s.valid ? Color{0.55f, 0.95f, 0.6f, 1} : Color{1, 0.55f, 0.5f, 1};
}

}  // namespace marbelo
