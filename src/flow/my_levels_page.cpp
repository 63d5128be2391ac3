#include "flow/my_levels_page.h"

#include <algorithm>

#include "core/keys.h"
#include "core/scene_helpers.h"
#include "flow/best_run.h"

namespace marbelo {

ComponentType My_Levels_Page::describe() {
    return make_type<My_Levels_Page>("My_Levels_Page",
                                     {
                                         field("Page", &My_Levels_Page::Page),
                                         field("Map", &My_Levels_Page::Map),
                                         field("Rows", &My_Levels_Page::Rows),
                                         field("Empty", &My_Levels_Page::Empty),
                                         field("Page_label", &My_Levels_Page::Page_label),
                                         field("Previous", &My_Levels_Page::Previous),
                                         field("Next", &My_Levels_Page::Next),
                                         field("best_en", &My_Levels_Page::best_en),
                                         field("best_tr", &My_Levels_Page::best_tr),
                                         field("unplayed_en", &My_Levels_Page::unplayed_en),
                                         field("unplayed_tr", &My_Levels_Page::unplayed_tr),
                                     },
                                     {
                                         operation("Show_my_levels", &My_Levels_Page::Show_my_levels),
                                         operation("Show_map", &My_Levels_Page::Show_map),
                                         operation("Next_page", &My_Levels_Page::Next_page),
                                         operation("Previous_page", &My_Levels_Page::Previous_page),
                                         operation("Play", &My_Levels_Page::Play),
                                     });
}

std::string My_Levels_Page::stars_text(int32_t stars) {
    std::string text;
    for (int32_t i = 0; i < 3; ++i) text += i < stars ? "\u2605" : "\u2606";
    return text;
}

void My_Levels_Page::read_levels() {
    turkish_ = store().get_string(keys::language) == "tr";
    LevelShelf* shelf = world().level_shelf();
    if (!shelf) return levels_.clear();
    filled_revision_ = shelf->revision();
    levels_ = shelf->levels();
    std::sort(levels_.begin(), levels_.end(), [this](const ShelfLevel& a, const ShelfLevel& b) {
        const std::string &name_a = shown_name(a), &name_b = shown_name(b);
        return name_a != name_b ? name_a < name_b : a.key < b.key;
    });
}

const std::string& My_Levels_Page::shown_name(const ShelfLevel& level) const {
    // A level its author never named still needs a line the player can read on its row.
    static const std::string untitled_en = "Untitled level", untitled_tr = "Adsız bölüm";
    if (turkish_ && !level.name_tr.empty()) return level.name_tr;
    if (!level.name_en.empty()) return level.name_en;
    if (turkish_ && level.name_tr.empty()) return untitled_tr;
    return level.name_tr.empty() ? untitled_en : level.name_tr;
}

int32_t My_Levels_Page::page_count() const {
    size_t per_page = std::max<size_t>(1, Rows.size());
    return static_cast<int32_t>(std::max<size_t>(1, (levels_.size() + per_page - 1) / per_page));
}

void My_Levels_Page::start() {
    set_active(Page.get(), false);
    // Back from one of the player's levels: the page that lists it.
    const std::string left = world().left_own_level();
    if (left.empty() || !world().level_shelf()) return;
    read_levels();
    auto found = std::find_if(levels_.begin(), levels_.end(), [&](const ShelfLevel& l) { return l.key == left; });
    if (found == levels_.end()) return;
    page_ = static_cast<int32_t>(static_cast<size_t>(found - levels_.begin()) / std::max<size_t>(1, Rows.size()));
    Show_my_levels();
}

void My_Levels_Page::tick(float) {
    // A level added while the page is shown (a file dropped on the window) shows at once.
    LevelShelf* shelf = world().level_shelf();
    if (shown_ && shelf && shelf->revision() != filled_revision_) {
        read_levels();
        fill();
    }
}

void My_Levels_Page::Show_my_levels() {
    if (shown_) return;
    shown_ = true;
    map_shown_.clear();
    for (auto& o : Map) {
        map_shown_.push_back(o && o->active_self());
        set_active(o.get(), false);
    }
    set_active(Page.get(), true);
    read_levels();
    fill();
}

void My_Levels_Page::Show_map() {
    if (!shown_) return;
    shown_ = false;
    set_active(Page.get(), false);
    for (size_t i = 0; i < Map.size() && i < map_shown_.size(); ++i) set_active(Map[i].get(), map_shown_[i]);
}

void My_Levels_Page::Next_page() {
    page_ = (page_ + 1) % page_count();
    fill();
}

void My_Levels_Page::Previous_page() {
    page_ = (page_ + page_count() - 1) % page_count();
    fill();
}

void My_Levels_Page::Play(int32_t row) {
    if (row < 1 || static_cast<size_t>(row) > Rows.size()) return;
    size_t index = static_cast<size_t>(page_) * Rows.size() + static_cast<size_t>(row - 1);
    LevelShelf* shelf = world().level_shelf();
    if (index >= levels_.size() || !shelf) return;
    world().set_time_scale(1.0f);
    shelf->play(levels_[index].key);
}

void My_Levels_Page::fill() {
    page_ = std::clamp(page_, 0, page_count() - 1);
    size_t first = static_cast<size_t>(page_) * Rows.size();
    for (size_t i = 0; i < Rows.size(); ++i) {
        SceneObject* row = Rows[i].get();
        bool used = first + i < levels_.size();
        set_active(row, used);
        if (used && row) fill_row(*row, levels_[first + i]);
    }
    set_active(Empty.get(), levels_.empty());
    bool pages = page_count() > 1;
    set_active(Previous.get(), pages);
    set_active(Next.get(), pages);
    set_active(Page_label.get(), pages);
    set_label(Page_label.get(), std::to_string(page_ + 1) + " / " + std::to_string(page_count()));
}

void My_Levels_Page::fill_row(SceneObject& row, const ShelfLevel& level) {
    PreferenceStore& prefs = store();
    set_label(row.find_child("Name"), shown_name(level));
    int32_t stars = std::clamp(prefs.get_int(keys::own_level_stars(level.key)), 0, 3);
    set_label(row.find_child("Stars"), stars_text(stars));
    float best = prefs.get_float(keys::own_level_time(level.key));
    std::string time = best > 0.0f ? (turkish_ ? best_tr : best_en) + " " + Best_Run::time_text(best, turkish_)
                                   : (turkish_ ? unplayed_tr : unplayed_en);
    set_label(row.find_child("Time"), time);
}

}  // namespace marbelo
