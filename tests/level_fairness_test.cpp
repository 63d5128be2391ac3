// What no shipped level may do to a player who makes no mistake: a loose body (the pushed bomb, a
// crate knocked free, a paddle that bounces on for ever, a swinging block) that can reach a piece
// reacting to any body (the hole, a storm box, the spring pad, an updraft, a shrinker) and end the
// level by itself; a key door
// whose swing sweeps across the hole; a swinging block that presses the ball into a wall; a narrow
// lane beside an updraft, whose touch lifts the ball into the hole with stars still missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "harness.h"
#include "pieces/enemy_dedect.h"
#include "pieces/explosion.h"
#include "pieces/hole_dedect.h"
#include "pieces/key_.h"
#include "pieces/obstacle_move.h"
#include "pieces/smaller.h"
#include "pieces/trampoline.h"
#include "pieces/wall_impact.h"
#include "pieces/wind_dedect.h"
#include "pieces/wind_state.h"

namespace marbelo {

namespace {

constexpr int first_level_index = 3;  // level N is build index N + 2
constexpr int last_level_index = 22;
constexpr float ball_width = 0.3883474f;  // the ball's diameter at its normal size
constexpr float margin = 0.08f;  // beyond the ball, so it rolls free instead of being squeezed
constexpr float board_half_w = 8.0f, board_half_h = 4.5f;  // the walled board's inner edges
constexpr float cell = 0.05f;

float gap(const Bounds& a, const Bounds& b) {
    float dx = std::max({a.min.x - b.max.x, b.min.x - a.max.x, 0.0f});
    float dy = std::max({a.min.y - b.max.y, b.min.y - a.max.y, 0.0f});
    return std::sqrt(dx * dx + dy * dy);
}

Bounds around(Vec2 p, float r) { return {{p.x - r, p.y - r}, {p.x + r, p.y + r}}; }

/// What moves over the board: a disc (a rolling bomb or crate, radius half its narrowest side), or
/// a box that never turns (a paddle: it cannot tip on its side to slip through a gap).
struct Mover {
    Vec2 half;
    bool round;

    /// Whether the mover centred at c keeps clear of (round) or off (box) the area.
    bool clear_of(const Bounds& area, Vec2 c) const {
        if (round) return gap(area, around(c, 0)) >= half.x;
        return gap(area, {c - half, c + half}) > 0;
    }
};

void collect(SceneObject& o, std::vector<SceneObject*>& out) {
    if (o.name == "Canvas" && !o.parent()) return;
    out.push_back(&o);
    for (auto& c : o.children()) collect(*c, out);
}

class Fairness : public ::testing::TestWithParam<int> {
protected:
    Harness h;
    std::vector<SceneObject*> objects;
    std::vector<Bounds> walls;  // fixed solid walls: no body of their own, no piece on them

    void SetUp() override {
        std::vector<std::string> errors;
        ASSERT_TRUE(h.game->open_now(GetParam(), errors)) << (errors.empty() ? "" : errors.front());
        h.frames(1);
        for (auto& root : h.game->roots()) collect(*root, objects);
        for (SceneObject* o : objects) {
            bool solid = std::any_of(o->colliders.begin(), o->colliders.end(), [](auto& c) { return !c.trigger; });
            bool fixed = !o->body() || o->body()->type() == BodyType::Static;
            if (solid && fixed && o->components().empty()) walls.push_back(h.game->bounds(*o));
        }
    }
    std::string level() const { return "level " + std::to_string(GetParam() - 2); }

    template <class T>
    std::vector<SceneObject*> with() const {
        std::vector<SceneObject*> out;
        for (SceneObject* o : objects)
            if (o->get<T>()) out.push_back(o);
        return out;
    }

    /// The cells of the board the mover's centre can reach from `from` round the walls.
    std::vector<Vec2> reachable(Vec2 from, const Mover& m) const;

    /// The pieces whose touch answers any body, whoever it is.
    std::vector<std::pair<const char*, SceneObject*>> answering_any_body() const {
        std::vector<std::pair<const char*, SceneObject*>> out;
        for (SceneObject* o : with<Hole_Dedect>()) out.emplace_back("the hole", o);
        for (SceneObject* o : with<Wind_state>()) out.emplace_back("a storm box", o);
        for (SceneObject* o : with<Trampoline>()) out.emplace_back("the spring pad", o);
        for (SceneObject* o : with<Wind_dedect>()) out.emplace_back("an updraft", o);
        for (SceneObject* o : with<Smaller>()) out.emplace_back("a shrinker", o);
        return out;
    }
};

std::vector<Vec2> Fairness::reachable(Vec2 from, const Mover& m) const {
    const int nx = static_cast<int>(2 * board_half_w / cell), ny = static_cast<int>(2 * board_half_h / cell);
    auto centre = [&](int i, int j) { return Vec2{-board_half_w + (i + 0.5f) * cell, -board_half_h + (j + 0.5f) * cell}; };
    auto free = [&](Vec2 c) {
        if (std::fabs(c.x) > board_half_w - m.half.x || std::fabs(c.y) > board_half_h - m.half.y) return false;
        return std::all_of(walls.begin(), walls.end(), [&](const Bounds& w) { return m.clear_of(w, c); });
    };
    std::vector<char> seen(static_cast<size_t>(nx * ny), 0);
    std::deque<std::pair<int, int>> todo;
    int si = std::clamp(static_cast<int>((from.x + board_half_w) / cell), 0, nx - 1);
    int sj = std::clamp(static_cast<int>((from.y + board_half_h) / cell), 0, ny - 1);
    todo.emplace_back(si, sj);
    seen[static_cast<size_t>(sj * nx + si)] = 1;
    std::vector<Vec2> out;
    while (!todo.empty()) {
        auto [i, j] = todo.front();
        todo.pop_front();
        out.push_back(centre(i, j));
        for (auto [di, dj] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            int a = i + di, b = j + dj;
            if (a < 0 || b < 0 || a >= nx || b >= ny || seen[static_cast<size_t>(b * nx + a)]) continue;
            seen[static_cast<size_t>(b * nx + a)] = 1;
            if (free(centre(a, b))) todo.emplace_back(a, b);
        }
    }
    return out;
}

TEST_P(Fairness, NoLooseBodyCanReachAPieceThatAnswersAnyBody) {
    struct Loose {
        SceneObject* object;
        Mover shape;
    };
    std::vector<Loose> loose;
    // The bodies the ball pushes along (bombs, the crates a bomb knocks free), and the paddles,
    // which fly off at a touch and bounce round the board for ever.
    for (SceneObject* o : objects) {
        Vec2 half = h.game->bounds(*o).size() * 0.5f;
        float narrow = std::min(half.x, half.y);
        if (o->tag == "Bomb" || o->get<Explosion>()) loose.push_back({o, {{narrow, narrow}, true}});
        if (o->get<Wall_impact>()) loose.push_back({o, {half, false}});
    }
    auto answering = answering_any_body();
    for (const Loose& l : loose) {
        std::vector<Vec2> cells = reachable(xy(l.object->position()), l.shape);
        for (auto [what, piece] : answering) {
            Bounds target = h.game->bounds(*piece);
            bool touched = std::any_of(cells.begin(), cells.end(), [&](Vec2 c) { return !l.shape.clear_of(target, c); });
            EXPECT_FALSE(touched) << level() << ": " << l.object->name << " can reach " << what << " (" << piece->name
                                  << ")";
        }
    }
}

TEST_P(Fairness, NoSwingingBlockSweepsOverAPieceThatAnswersAnyBody) {
    for (SceneObject* o : with<Obstacle_move>()) {
        auto* swing = o->get<Obstacle_move>();
        Vec2 a = swing->target_base, b = swing->target, half = h.game->bounds(*o).size() * 0.5f;
        Bounds swept{{std::min(a.x, b.x) - half.x, std::min(a.y, b.y) - half.y},
                     {std::max(a.x, b.x) + half.x, std::max(a.y, b.y) + half.y}};
        for (auto [what, piece] : answering_any_body())
            EXPECT_GT(gap(swept, h.game->bounds(*piece)), 0.0f) << level() << ": " << o->name << " sweeps over " << what
                                                                << " (" << piece->name << ")";
    }
}

TEST_P(Fairness, NoKeyDoorSweepsAcrossTheHole) {
    constexpr float leaf = 1.5f, leaf_half_width = 0.11f;
    for (SceneObject* key : with<Key_>()) {
        SceneObject* door = key->get<Key_>()->door.get();
        if (!door) continue;
        Vec2 hinge = xy(door->position());
        for (SceneObject* hole : with<Hole_Dedect>()) {
            float reach = leaf + leaf_half_width + h.game->bounds(*hole).size().x / 2;
            EXPECT_GT(length(xy(hole->position()) - hinge), reach) << level() << ": " << door->name << " of " << key->name;
        }
    }
}

TEST_P(Fairness, SwingingBlocksStayABallsWidthClearOfEveryWall) {
    for (SceneObject* o : with<Obstacle_move>()) {
        auto* swing = o->get<Obstacle_move>();
        Bounds here = h.game->bounds(*o);
        Vec2 a = swing->target_base, b = swing->target, half{here.size().x / 2, here.size().y / 2};
        Bounds swept{{std::min(a.x, b.x) - half.x, std::min(a.y, b.y) - half.y},
                     {std::max(a.x, b.x) + half.x, std::max(a.y, b.y) + half.y}};
        float nearest = board_half_w;
        for (const Bounds& w : walls) nearest = std::min(nearest, gap(swept, w));
        nearest = std::min({nearest, swept.min.x + board_half_w, board_half_w - swept.max.x, swept.min.y + board_half_h,
                            board_half_h - swept.max.y});
        EXPECT_GE(nearest, ball_width + margin) << level() << ": " << o->name << " swings " << nearest << " from a wall";
    }
}

TEST_P(Fairness, TheLanesBesideAnUpdraftAreWide) {
    // Its touch lifts the ball into the hole, a loss with stars still missing: a lane beside it
    // leaves a wobbly hand room on both sides of the ball.
    constexpr float lane = 2 * ball_width + 0.3f;
    for (SceneObject* draft : with<Wind_dedect>()) {
        Bounds area = h.game->bounds(*draft);
        std::vector<float> gaps{area.min.x + board_half_w, board_half_w - area.max.x, area.min.y + board_half_h,
                                board_half_h - area.max.y};
        for (const Bounds& w : walls) gaps.push_back(gap(area, w));
        for (float g : gaps) {
            if (g < ball_width) continue;  // too narrow for the ball: no lane there
            EXPECT_GE(g, lane) << level() << ": a lane " << g << " wide beside " << draft->name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, Fairness, ::testing::Range(first_level_index, last_level_index + 1),
                         [](const auto& param_info) { return "level_" + std::to_string(param_info.param - 2); });

}  // namespace

}  // namespace marbelo
