#pragma once
// The level map's "My levels" page: the player's own levels (built in the workshop or imported),
// a page of rows at a time, by the name in the stored language (the English one where a level
// has none), each with its stars and its fastest win; a row plays its level as a level of the map plays. Showing the page hides the map's own
// objects and going back shows again those that were shown. The map opens on this page when the
// player comes back from one of their levels.
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/level_shelf.h"

namespace marbelo {

class My_Levels_Page : public Component {
public:
    ObjectRef Page;        // the page itself, hidden while the map shows
    ObjectList Map;        // the map's objects, hidden while the page shows
    ObjectList Rows;       // one button a level; children "Name", "Stars", "Time"
    ObjectRef Empty;       // says how to make or import a level, shown while there is none
    ObjectRef Page_label;  // "2 / 5"
    ObjectRef Previous;    // the page buttons, shown only while there is more than one page
    ObjectRef Next;
    std::string best_en = "Best";
    std::string best_tr = "En iyi";
    std::string unplayed_en = "Not won yet";
    std::string unplayed_tr = "Henüz kazanılmadı";

    void start() override;
    void tick(float dt) override;
    static ComponentType describe();

    // Button operations.
    void Show_my_levels();
    void Show_map();
    void Next_page();
    void Previous_page();
    /// Plays the level of row `row` (from 1) of the page shown.
    void Play(int32_t row);

    /// The stars of a row: "★★☆" for two of three.
    static std::string stars_text(int32_t stars);

private:
    /// Reads the shelf again: its levels by the name shown in the stored language.
    void read_levels();
    const std::string& shown_name(const ShelfLevel& level) const;
    int32_t page_count() const;
    void fill();
    void fill_row(SceneObject& row, const ShelfLevel& level);

    std::vector<bool> map_shown_;  // the map objects' own flags when the page was shown
    std::vector<ShelfLevel> levels_;
    bool turkish_ = false;
    int32_t page_ = 0;
    uint64_t filled_revision_ = 0;
    bool shown_ = false;
};

}  // namespace marbelo
