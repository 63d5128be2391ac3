#include "workshop/edit_level.h"

#include <cmath>

namespace marbelo {

const char* piece_kind_name(PieceKind kind) {
    switch (kind) {
        case PieceKind::Wall: return "wall";
        case PieceKind::Prefab: return "piece";
        case PieceKind::Star: return "star";
        case PieceKind::Heart: return "heart";
        case PieceKind::Hole: return "hole";
        case PieceKind::Ball: return "ball";
    }
    return "piece";
}

float snap_to_grid(float v) {
    // Worked out in double and divided last, so 2.6 is the float a file's "2.6" reads as.
    double steps = std::round(static_cast<double>(v) / static_cast<double>(kGridStep));
    float snapped = static_cast<float>(steps / std::round(1.0 / static_cast<double>(kGridStep)));
    return snapped == 0.0f ? 0.0f : snapped;  // no -0 in a saved file
}

float snap_degrees(float degrees) {
    float d = std::fmod(std::round(degrees / kRotationStep) * kRotationStep, 360.0f);
    if (d < 0) d += 360.0f;
    return d == 0.0f ? 0.0f : d;
}

const EditPiece* EditLevel::selection() const {
    if (selected_ < 0 || static_cast<size_t>(selected_) >= state_.pieces.size()) return nullptr;
    return &state_.pieces[static_cast<size_t>(selected_)];
}

void EditLevel::reset() {
    uint64_t version = version_;
    *this = EditLevel{};
    version_ = version + 1;
}

void EditLevel::before_change() {
    ++version_;
    undo_.push_back(state_);
    redo_.clear();
    proof_.reset();
}

bool EditLevel::place(EditPiece piece) {
    if (state_.pieces.size() >= kMaxPieces) return false;
    before_change();
    piece.x = snap_to_grid(piece.x);
    piece.y = snap_to_grid(piece.y);
    piece.degrees = snap_degrees(piece.degrees);
    state_.pieces.push_back(std::move(piece));
    selected_ = static_cast<int>(state_.pieces.size()) - 1;
    return true;
}

bool EditLevel::select_at(float x, float y) {
    ++version_;
    selected_ = -1;
    float best = kSelectRadius;
    for (size_t i = 0; i < state_.pieces.size(); ++i) {
        float d = std::hypot(state_.pieces[i].x - x, state_.pieces[i].y - y);
        if (d <= best) {  // a later piece is drawn on top: it wins a tie
            best = d;
            selected_ = static_cast<int>(i);
        }
    }
    return selected_ >= 0;
}

bool EditLevel::move(float dx, float dy) {
    if (!selection()) return false;
    before_change();
    EditPiece& p = state_.pieces[static_cast<size_t>(selected_)];
    p.x = snap_to_grid(p.x + dx);
    p.y = snap_to_grid(p.y + dy);
    return true;
}

bool EditLevel::rotate(float degrees) {
    if (!selection()) return false;
    before_change();
    EditPiece& p = state_.pieces[static_cast<size_t>(selected_)];
    p.degrees = snap_degrees(p.degrees + degrees);
    return true;
}

bool EditLevel::duplicate() {
    if (!selection()) return false;
    EditPiece copy = *selection();
    copy.x += 0.5f;  // beside the original, so both can be seen and picked
    copy.y -= 0.5f;
    return place(std::move(copy));
}

bool EditLevel::remove() {
    if (!selection()) return false;
    before_change();
    state_.pieces.erase(state_.pieces.begin() + selected_);
    selected_ = -1;
    return true;
}

bool EditLevel::set_field(const std::string& key, const nlohmann::json& value) {
    if (!selection()) return false;
    before_change();
    state_.pieces[static_cast<size_t>(selected_)].fields[key] = value;
    return true;
}

bool EditLevel::set_length(float length) {
    if (!selection() || selection()->kind != PieceKind::Wall) return false;
    before_change();
    state_.pieces[static_cast<size_t>(selected_)].length = snap_to_grid(length);
    return true;
}

bool EditLevel::reshape(EditPiece piece) {
    if (!selection()) return false;
    piece.x = snap_to_grid(piece.x);
    piece.y = snap_to_grid(piece.y);
    piece.degrees = snap_degrees(piece.degrees);
    if (piece.kind == PieceKind::Wall) piece.length = snap_to_grid(piece.length);
    if (piece == *selection()) return false;
    before_change();
    state_.pieces[static_cast<size_t>(selected_)] = std::move(piece);
    return true;
}

void EditLevel::set_name(bool turkish, const std::string& text) {
    before_change();
    (turkish ? state_.name_tr : state_.name_en) = text;
}

void EditLevel::replace(EditState state) {
    before_change();
    state_ = std::move(state);
    selected_ = -1;
}

bool EditLevel::step_back(std::vector<EditState>& from, std::vector<EditState>& to) {
    if (from.empty()) return false;
    ++version_;
    to.push_back(std::move(state_));
    state_ = std::move(from.back());
    from.pop_back();
    proof_.reset();  // the proof was of the state left
    if (!selection()) selected_ = -1;
    return true;
}

void EditLevel::deselect() {
    ++version_;
    selected_ = -1;
}

bool EditLevel::undo() { return step_back(undo_, redo_); }

bool EditLevel::redo() { return step_back(redo_, undo_); }

}  // namespace marbelo
