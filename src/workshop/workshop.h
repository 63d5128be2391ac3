#pragma once
// The level workshop behind its screen and the console's `edit` words: the level being built,
// what the pointer is dragging, the checks and the proof a won test play leaves, saving and
// exporting. The game owns one (World::workshop) and the screen and the console share it, so a
// test play and the way back leave everything as it was: pieces, selection and undo history.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/keys.h"
#include "core/workshop_desk.h"
#include "workshop/edit_level.h"
#include "workshop/level_scene.h"

namespace marbelo {

/// The own-level key a test play's results go under: none of the player's published levels.
inline constexpr const char* kTestPlayKey = keys::workshop_test_play;

class Workshop final : public WorkshopDesk {
public:
    /// Opens the level's scene text as the player's own level under kTestPlayKey; false with
    /// the loader's lines.
    using OpenTestPlay = std::function<bool(const std::string& scene_text, std::vector<std::string>& errors)>;

    Workshop(World& world, const ComponentRegistry& registry, std::filesystem::path data_dir,
             std::filesystem::path player_folder, OpenTestPlay open);

    EditLevel& edit() { return edit_; }
    /// Every reason the level cannot be saved (check_level).
    std::vector<LevelProblem> problems();
    /// "Wall_3: outside the walls", or the line alone for the level as a whole.
    std::string problem_line(const LevelProblem& p) const;
    /// The limits the level is saved with: its author's time once it is proven.
    LevelLimits limits() const;
    /// A test play won since with every star, in the level as it is now, becomes its proof
    /// (a change since leaves another level, whose win proves nothing).
    void take_up_proof();
    /// Whether the test play so far was played as a player plays (the console's `put`, `set`
    /// ... are nothing a run holds, so a win after them proves nothing).
    bool test_play_fair = false;
    /// Writes the level's scene file to `file`; "" or why not.
    std::string save_to(const std::filesystem::path& file);
    /// Writes the shared level file to `file`; "" or why not.
    std::string export_to(const std::filesystem::path& file);
    /// Adds the proven level to the player's My levels; "" or why not.
    std::string publish();
    /// Told when a level joins My levels, so a page listing them reads them again.
    std::function<void()> on_published;
    std::filesystem::path saved_file() const;
    std::filesystem::path exported_file() const;

    // WorkshopDesk: the screen.
    uint64_t revision() const override { return revision_ + edit_.version(); }
    const std::vector<WorkshopItem>& palette() override;
    std::vector<WorkshopPieceView> pieces() override;
    int selected() const override { return edit_.selected(); }
    WorkshopStatus status() override;
    std::vector<WorkshopField> fields() override;
    std::string name(bool turkish) const override;
    Vec2 cursor() const override { return cursor_; }
    bool place(const std::string& item) override;
    void pointer_press(Vec2 at) override;
    void pointer_drag(Vec2 at) override;
    void pointer_release(Vec2 at) override;
    bool step(int cells_x, int cells_y) override;
    bool turn(int steps) override;
    bool duplicate() override { return changed(edit_.duplicate()); }
    bool remove() override { return changed(edit_.remove()); }
    bool undo() override { return changed(edit_.undo()); }
    bool redo() override { return changed(edit_.redo()); }
    void deselect() override;
    bool change_field(size_t row, int direction) override;
    std::string set_name(bool turkish, const std::string& text) override;
    std::string test_play() override;
    WorkshopResult save() override;
    WorkshopResult export_level() override;

    /// A field of a piece prefab that the fields panel steps: where it is set and its value.
    struct PrefabField {
        std::string key;          // "Trampoline.target", "Barrier:Move_Barrier.speed"
        nlohmann::json fallback;  // the prefab's own value
        int axis = -1;            // a point's x (0) or y (1); -1 for a number or a flag
    };

private:
    /// A change of the screen's own (a drag, the cursor) for the screen to draw.
    bool changed(bool done) {
        revision_ += done;
        return done;
    }
    /// The palette entry's picture of a piece, and the box round it.
    WorkshopPieceView view_of(const EditPiece& piece);
    const WorkshopItem* item_named(const std::string& name);
    std::vector<PrefabField> prefab_fields(const EditPiece& piece);

    World& world_;
    const ComponentRegistry& registry_;
    std::filesystem::path data_dir_, player_folder_;
    OpenTestPlay open_;
    EditLevel edit_;
    uint64_t revision_ = 1;
    uint64_t proof_seen_ = 0;
    float proof_seconds_ = 0;
    std::optional<std::vector<WorkshopItem>> palette_;
    Vec2 cursor_;
    // The drag the pointer is making: what it took and where it is now.
    enum class Drag { None, Piece, WallEnd } drag_ = Drag::None;
    int wall_end_ = 0;
    Vec2 drag_from_, drag_to_;
    // The checks of the level as it was last checked (asked every frame, run once a change).
    std::optional<EditState> checked_state_;
    std::vector<LevelProblem> checked_;
};

}  // namespace marbelo
