#pragma once
// The level workshop's screen: the board with the level's pieces on its grid, the palette, the
// tools, the selection's fields and names, and the level's state line. It draws what the
// workshop (World::workshop) holds and hands it every click, drag, key and button; the level
// itself, its checks and its proof live there, so a test play leaves this screen as it was.
//
// Keys of its own (others steer the menus as ever): Q and E turn the selection 15° left and
// right (pad X and Y), the arrows and the D-pad step it one grid cell, Delete (or Backspace)
// removes it, Ctrl+D copies it, Ctrl+Z and Ctrl+Y undo and redo, and Escape (pad B) first lets
// go of the selection. While a name field takes typing it takes the typed text, Backspace,
// Enter (done) and Escape (done).
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/key_listener.h"
#include "core/workshop_desk.h"

namespace marbelo {

/// What a key or pad button does on the workshop's screen.
enum class WorkshopKey { None, TurnLeft, TurnRight, StepLeft, StepRight, StepUp, StepDown, Remove, Duplicate, Undo,
                         Redo, LetGo };
/// The key's meaning; `selected` says whether a piece is selected (stepping and letting go need one).
WorkshopKey workshop_key(InputDevice device, const std::string& name, bool selected);
/// Runs it on the desk; false when it changed nothing.
bool run_workshop_key(WorkshopDesk& desk, WorkshopKey key);

class Workshop_Screen : public KeyListener {
public:
    ObjectRef Pieces;     // world: the pieces' pictures are drawn under it
    ObjectRef Part;       // world template: one picture of a piece
    ObjectRef Highlight;  // world: round the selected piece
    ObjectRef Mark;       // world: round the piece the state line speaks of
    ObjectRef Cursor;     // world: where a palette entry lands
    ObjectRef Palette;    // canvas: the palette's tiles are made under it
    ObjectRef Tile;       // canvas template: one palette tile, a button with a Label child
    ObjectRef Tile_part;  // canvas template: one picture on a tile
    ObjectList Rows;      // canvas: the fields panel's rows (Label, Value, Less, More)
    ObjectRef Field_title;  // the fields panel's title: what is selected
    ObjectRef Name_en;    // the name buttons; their Label child shows the name
    ObjectRef Name_tr;
    ObjectRef State;      // the state line
    ObjectRef Notice;     // the line a save, an export or a refusal leaves

    void start() override;
    void tick(float dt) override;
    /// Leaving the screen (the Menu button, Escape) keeps a name being typed.
    void on_disable() override { finish_name(); }
    void heard(InputDevice device, const std::string& name) override;
    bool takes(InputDevice device, const std::string& name) const override;
    static ComponentType describe();

    // The buttons.
    void Place(const std::string& item);
    void Undo();
    void Redo();
    void Turn_left();
    void Turn_right();
    void Duplicate();
    void Delete();
    void Field_less(int32_t row);
    void Field_more(int32_t row);
    void Edit_name_en();
    void Edit_name_tr();
    void Test();
    void Save();
    void Export();

private:
    /// The desk, once any typing is done; nullptr without one.
    WorkshopDesk* ready();
    void tool(WorkshopKey key);
    /// Draws a change a button made.
    void show_changes();
    bool turkish();
    void say(const std::string& en, const std::string& tr);
    void follow_pointer();
    void type_into_name();
    void finish_name();
    void start_name(int which);
    void draw();
    void draw_pieces(const std::vector<WorkshopPieceView>& pieces);
    void draw_frame(SceneObject* frame, const std::vector<WorkshopPieceView>& pieces, int index);
    void draw_fields();
    void draw_names();
    void draw_state();
    void build_palette();

    WorkshopDesk* desk_ = nullptr;
    uint64_t drawn_ = 0;
    uint32_t presses_seen_ = 0, releases_seen_ = 0;
    int naming_ = -1;       // 0 English, 1 Turkish while a name takes typing
    std::string typing_;    // the name as typed so far
    std::vector<ObjectRef> drawn_parts_;
};

}  // namespace marbelo
