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

const std::vector<ShelfLevel>& My_Levels_Page::levels() {
    LevelShelf* shelf = world().level_shelf();
    return shelf ? shelf->levels() : none_;
}

int32_t My_Levels_Page::page_count() {
    size_t per_page = std::max<size_t>(1, Rows.size());
    return static_cast<int32_t>(std::max<size_t>(1, (levels().size() + per_page - 1) / per_page));
}

void My_Levels_Page::start() {
    set_active(Page.get(), false);
    // Back from one of the player's levels: the page that lists it.
    const std::string left = world().left_own_level();
    if (left.empty() || !world().level_shelf()) return;
    const auto& all = levels();
    auto found = std::find_if(all.begin(), all.end(), [&](const ShelfLevel& l) { return l.key == left; });
    if (found == all.end()) return;
    page_ = static_cast<int32_t>(static_cast<size_t>(found - all.begin()) / std::max<size_t>(1, Rows.size()));
    Show_my_levels();
}

void My_Levels_Page::tick(float) {
    // A level added while the page is shown (a file dropped on the window) shows at once.
    LevelShelf* shelf = world().level_shelf();
    if (shown_ && shelf && shelf->revision() != filled_revision_) fill();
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
    const auto& all = levels();
    if (index >= all.size()) return;
    world().set_time_scale(1.0f);
    world().level_shelf()->play(all[index].key);
}

void My_Levels_Page::fill() {
    if (LevelShelf* shelf = world().level_shelf()) filled_revision_ = shelf->revision();
    const auto& all = levels();
    page_ = std::clamp(page_, 0, page_count() - 1);
    bool turkish = store().get_string(keys::language) == "tr";
    size_t first = static_cast<size_t>(page_) * Rows.size();
    for (size_t i = 0; i < Rows.size(); ++i) {
        SceneObject* row = Rows[i].get();
        bool used = first + i < all.size();
        set_active(row, used);
        if (used && row) fill_row(*row, all[first + i], turkish);
    }
    set_active(Empty.get(), all.empty());
    bool pages = page_count() > 1;
    set_active(Previous.get(), pages);
    set_active(Next.get(), pages);
    set_active(Page_label.get(), pages);
    set_label(Page_label.get(), std::to_string(page_ + 1) + " / " + std::to_string(page_count()));
}

void My_Levels_Page::fill_row(SceneObject& row, const ShelfLevel& level, bool turkish) {
    PreferenceStore& prefs = store();
    const std::string& name = turkish && !level.name_tr.empty() ? level.name_tr : level.name_en;
    set_label(row.find_child("Name"), name);
    int32_t stars = std::clamp(prefs.get_int(keys::own_level_stars(level.key)), 0, 3);
    set_label(row.find_child("Stars"), stars_text(stars));
    float best = prefs.get_float(keys::own_level_time(level.key));
    std::string time = best > 0.0f ? (turkish ? best_tr : best_en) + " " + Best_Run::time_text(best, turkish)
                                   : (turkish ? unplayed_tr : unplayed_en);
    set_label(row.find_child("Time"), time);
}

}  // namespace marbelo
