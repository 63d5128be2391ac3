#pragma once
// The rating on the main camera: the level timer, the progress bar and stars, and once the
// level is finished its rating, score, best score and stored result.
#include <cstdint>
#include <string>

#include "core/fields.h"
#include "core/level_state.h"
#include "flow/star_win.h"

namespace marbelo {

class Grade : public RatingState {
public:
    static constexpr float step_points = 10000.0f;   // bonus per progress step
    static constexpr float step_fill = 0.33333334f;  // three steps fill the bar to exactly 1

    int32_t target_Star = 0;
    IntList difficult_level;  // time limits in whole seconds for 3, 2 and 1 stars
    ObjectRef level_point;
    float current_point = 0.0f;
    float last_point = 0.0f;
    float desired_point = 0.0f;
    float value = 0.0f;
    ObjectRef time_text;
    ObjectRef New_Record;
    ObjectRef Bar;
    float value_2 = 0.1f;
    ObjectList stars;
    ObjectRef Text_Time;

    void start() override;
    void tick(float dt) override;
    static ComponentType describe();

private:
    void show_timer();
    void take_progress_step();
    void show_progress_star(const Star_Win* win);
    void grow_bar(float dt);
    void finish(float dt);
    void store_best_score(int build_index);
    void count_up(float dt);
    void rate();
    void show_star(size_t index, bool shown);

    ComponentRef<Star_Win> star_Win;

    // The timer's text, made again only when its whole seconds or the stored language changed.
    uint64_t language_revision_ = UINT64_MAX;
    const char* timer_unit_ = nullptr;  // " sn", " sec", or none for another language
    int32_t timer_seconds_ = 0;
    std::string timer_text_;
};

}  // namespace marbelo
