#pragma once
// The level being built in the workshop: plain pieces on the board of a level, every change
// undoable, and the proof run that a change throws away.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace marbelo {

enum class PieceKind { Wall, Prefab, Star, Heart, Hole, Ball };

/// "wall", "star", ... ; a piece prefab's kind is "piece".
const char* piece_kind_name(PieceKind kind);

struct EditPiece {
    PieceKind kind = PieceKind::Star;
    std::string prefab;     // a piece prefab's name in prefabs/pieces ("bouncer"), else empty
    float x = 0, y = 0;     // on the board's grid
    float degrees = 0;      // in steps of kRotationStep
    float length = 2;       // a wall's length; the other kinds ignore it
    nlohmann::json fields = nlohmann::json::object();  // "Class.field" -> value, set on the piece
    bool operator==(const EditPiece&) const = default;
};

struct EditState {
    std::vector<EditPiece> pieces;
    std::string name_en, name_tr;
    bool operator==(const EditState&) const = default;
};

/// The board's grid and rotation steps: a placed or moved piece snaps to them.
inline constexpr float kGridStep = 0.1f;
inline constexpr float kRotationStep = 15.0f;
/// How near a click must be to a piece to select it.
inline constexpr float kSelectRadius = 0.6f;
/// The most pieces one level holds (the import refuses more too).
inline constexpr size_t kMaxPieces = 200;

float snap_to_grid(float v);
/// Rounded to the nearest step and brought into [0, 360).
float snap_degrees(float degrees);

class EditLevel {
public:
    const EditState& state() const { return state_; }
    /// The selected piece's index, or -1.
    int selected() const { return selected_; }
    const EditPiece* selection() const;

    /// An empty level (undo history too).
    void reset();
    /// Adds a piece, snapped, and selects it; false when the level is full.
    bool place(EditPiece piece);
    /// Selects the piece nearest to (x, y) within kSelectRadius; false (nothing selected) if none.
    bool select_at(float x, float y);
    void deselect();
    // Changes of the selection; each is false (and changes nothing) when nothing is selected.
    bool move(float dx, float dy);
    bool rotate(float degrees);
    bool duplicate();
    bool remove();
    bool set_field(const std::string& key, const nlohmann::json& value);
    bool set_length(float length);
    /// Puts `piece` in the selection's place, snapped: one change however much of it differs
    /// (a drag that moves, stretches and turns a wall at once); false when nothing is selected
    /// or nothing would change.
    bool reshape(EditPiece piece);
    void set_name(bool turkish, const std::string& text);
    /// Replaces the whole state (an imported level): undoable like any change.
    void replace(EditState state);

    bool undo();
    bool redo();

    /// Goes up with every change of the level, its selection or its proof.
    uint64_t version() const { return version_; }

    /// The winning run that proves the level, kept until the next change.
    const std::optional<nlohmann::json>& proof() const { return proof_; }
    void set_proof(nlohmann::json run) {
        proof_ = std::move(run);
        ++version_;
    }

private:
    /// Remembers the state for undo; every change goes through it and drops the proof.
    void before_change();
    /// Undo (from undo_ to redo_) or redo (the other way).
    bool step_back(std::vector<EditState>& from, std::vector<EditState>& to);

    EditState state_;
    int selected_ = -1;
    std::vector<EditState> undo_, redo_;
    std::optional<nlohmann::json> proof_;
    uint64_t version_ = 0;
};

}  // namespace marbelo
