#pragma once
// The level workshop as its screen sees it: the palette, the pieces on the board with their
// pictures, the selection and its fields, the level's state, and every change the author makes
// with the pointer, the keys or the buttons. The desk itself lives above the engine
// (src/workshop); a world without one has no workshop and its screen shows an empty board.
#include <cstdint>
#include <string>
#include <vector>

#include "core/math.h"
#include "core/widgets.h"

namespace marbelo {

/// One picture of a piece as the board draws it: a sprite of its prefab, placed in the piece.
struct WorkshopPicture {
    Vec2 offset;        // from the piece's centre, before the piece's turn
    float degrees = 0;  // its own turn, before the piece's
    Vec2 size{1, 1};
    SpriteShape shape = SpriteShape::Box;
    std::string image;  // for SpriteShape::Image
    Color color{1, 1, 1, 1};
    int order = 0;
};

/// A palette entry: "wall", "star", "heart", "hole", "ball" or a piece prefab's name.
struct WorkshopItem {
    std::string name;
    std::vector<WorkshopPicture> pictures;
    Vec2 half_size{0.3f, 0.3f};  // what the pictures cover, for fitting them on a palette tile
};

/// A piece on the board as it is drawn (a piece being dragged is drawn where it would land).
struct WorkshopPieceView {
    std::string name;  // its palette entry
    Vec2 at;
    float degrees = 0;
    Vec2 half_size{0.3f, 0.3f};  // the box round it, before its turn: the selection's outline
    std::vector<WorkshopPicture> pictures;
};

enum class WorkshopFieldKind { Number, Flag };

/// One row of the selection's fields panel: a number stepped by −/+, or a flag flipped.
struct WorkshopField {
    std::string part;   // the prefab's child the field is on ("Barrier"), "" for the piece itself
    std::string field;  // "length" (a wall's), or the component's field ("target", "negative")
    int axis = -1;      // a point's x (0) or y (1); -1 for a number or a flag
    WorkshopFieldKind kind = WorkshopFieldKind::Number;
    float value = 0;    // a flag: 0 or 1
};

/// Whether the level can be saved, and whether it is proven.
struct WorkshopStatus {
    bool valid = false;
    std::string problem;  // the first reason it cannot be saved ("Wall_3: outside the walls")
    int marked = -1;      // the piece that reason marks, or -1 for the level as a whole
    bool proven = false;
};

/// What a save or an export did: a file written, or why not.
struct WorkshopResult {
    bool ok = false;
    std::string detail;  // the file, or the reason
};

class WorkshopDesk {
public:
    virtual ~WorkshopDesk() = default;

    /// Goes up with every change of the level, the selection or a drag: a screen drawn at one
    /// revision stays right while it stays the same.
    virtual uint64_t revision() const = 0;
    virtual const std::vector<WorkshopItem>& palette() = 0;
    virtual std::vector<WorkshopPieceView> pieces() = 0;
    /// The selected piece's index in pieces(), or -1.
    virtual int selected() const = 0;
    virtual WorkshopStatus status() = 0;
    /// The selection's fields panel (empty without a selection).
    virtual std::vector<WorkshopField> fields() = 0;
    virtual std::string name(bool turkish) const = 0;
    /// Where a palette entry lands: the board point last pressed where no piece was.
    virtual Vec2 cursor() const = 0;

    /// Adds a piece of a palette entry at the cursor and selects it; false when it cannot.
    virtual bool place(const std::string& item) = 0;
    /// The pointer on the board, in world units: press a piece to select and drag it (a selected
    /// wall's end to stretch and turn it), press the empty board to move the cursor.
    virtual void pointer_press(Vec2 at) = 0;
    virtual void pointer_drag(Vec2 at) = 0;
    virtual void pointer_release(Vec2 at) = 0;
    /// Moves the selection by whole grid cells.
    virtual bool step(int cells_x, int cells_y) = 0;
    /// Turns the selection by whole rotation steps (positive: counter-clockwise).
    virtual bool turn(int steps) = 0;
    virtual bool duplicate() = 0;
    virtual bool remove() = 0;
    virtual bool undo() = 0;
    virtual bool redo() = 0;
    virtual void deselect() = 0;
    /// Steps field `row` of fields() by `direction` (-1 or +1; a flag flips).
    virtual bool change_field(size_t row, int direction) = 0;
    /// Names the level; "" when it took the name, else why not.
    virtual std::string set_name(bool turkish, const std::string& text) = 0;

    /// Plays the level at once; "" when it opened, else why not.
    virtual std::string test_play() = 0;
    virtual WorkshopResult save() = 0;
    /// Writes the shared level file into the player's folder.
    virtual WorkshopResult export_level() = 0;
};

}  // namespace marbelo
