// The canvas in the still layer: every canvas object is a mark after the world's, with a hash of
// what it draws and the window box it can reach, so that the plates, icons and labels that stand
// still (a level's buttons, its star count) are drawn into the layer and a label that changes
// (the timer) is drawn over it.
#include <algorithm>

#include "engine/runtime/game.h"
#include "front/scene_renderer.h"

namespace marbelo {

namespace {

/// FNV-1a over plain values, for the canvas's hashes.
struct Hash {
    uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    template <class T>
    void add(const T& v) { bytes(&v, sizeof v); }
    void add(const std::string& s) {
        add(s.size());
        bytes(s.data(), s.size());
    }
    void add(Color c) { add(c.r), add(c.g), add(c.b), add(c.a); }
    void add(Vec2 v) { add(v.x), add(v.y); }
};

bool animated(const SceneObject& o) { return o.animator && o.animator->enabled && !o.animator->state.empty(); }

/// `into` grown to cover `box` too (`any`: whether `into` covers anything yet).
void cover(SDL_FRect& into, bool& any, const SDL_FRect& box) {
    if (!any) {
        into = box;
        any = true;
        return;
    }
    float x1 = std::max(into.x + into.w, box.x + box.w), y1 = std::max(into.y + into.h, box.y + box.h);
    into.x = std::min(into.x, box.x);
    into.y = std::min(into.y, box.y);
    into.w = x1 - into.x;
    into.h = y1 - into.y;
}

}  // namespace

uint64_t SceneRenderer::canvas_look(const SceneObject& o, const PointerState& pointer, SDL_FRect& reach_box,
                                    bool& can_hold) {
    Hash hash;
    hash.add(static_cast<const void*>(&o));
    const PixelRect box = canvas_rect(o, view_);
    hash.add(box.x), hash.add(box.y), hash.add(box.w), hash.add(box.h);
    hash.add(xy(o.position())), hash.add(o.world_scale()), hash.add(o.world_rotation());
    hash.add(look_of(o, pointer));
    bool any = false;
    reach_box = {box.x, box.y, 0.0f, 0.0f};
    // The hash holds all that an animation changes (place, scale, turn, colours): one that
    // keeps changing is never the same long enough to be held, one that stands still is.
    can_hold = true;
    if (o.sprite) {
        const Sprite& s = *o.sprite;
        hash.add(s.enabled), hash.add(s.shape), hash.add(s.size), hash.add(s.color), hash.add(s.image);
        hash.add(animated(o));
        for (Vec2 p : s.points) hash.add(p);
        if (s.enabled) cover(reach_box, any, canvas_sprite_reach(o));
    }
    if (o.toggle) {
        hash.add(o.toggle->is_on);
        cover(reach_box, any, {box.x, box.y, box.w, box.h});
    }
    if (o.text) {
        const LabelLook label = label_look(o, box);
        hash.add(o.text->text), hash.add(label.size), hash.add(label.color), hash.add(o.text->align);
        SDL_FRect lines;
        if (label.color.a > 0.0f && text_reach(o.text->text, label.size, o.text->align, box, lines)) {
            constexpr float margin = 2.0f;  // as a sprite's: rounding to whole pixels
            cover(reach_box, any, {lines.x - margin, lines.y - margin, lines.w + 2.0f * margin, lines.h + 2.0f * margin});
        }
    }
    if (o.dropdown) {
        hash.add(o.dropdown->value);
        for (const std::string& option : o.dropdown->options) hash.add(option);
        // Its value and arrow are texts of their own sizes: it is drawn over the layer, and what
        // comes after it in the canvas is too.
        can_hold = false;
        reach_box = {0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_)};
    }
    return hash.h;
}

uint64_t SceneRenderer::mark_canvas(Game& game, const PointerState& pointer) {
    canvas_objects(game, canvas_);
    std::vector<StillLayer::Mark>& marks = still_.marks();
    const SDL_FRect window{0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_)};
    static const Sprite no_sprite;
    auto add_mark = [&](const void* object, uint64_t look, const SDL_FRect& box, bool can_hold) {
        marks.resize(marks.size() + 1);
        StillLayer::Mark& m = marks.back();
        m.object = object;
        m.placement = {};
        m.sprite = no_sprite;  // assigned in place: the mark keeps its room
        m.look = look;
        m.box = box;
        m.can_hold = can_hold;
    };
    // The ghost of the best run moves while the level may stand still, and doors' cues turn:
    // both are drawn between the level and the canvas, never into the layer.
    RunDesk* runs = game.run_desk();
    std::optional<Vec2> ghost = runs ? runs->ghost_position() : std::nullopt;
    if (ghost || look_.cues) add_mark(&canvas_first_, 0, window, false);
    canvas_first_ = marks.size();
    Hash hash;
    for (SceneObject* o : canvas_) {
        SDL_FRect box;
        bool can_hold = false;
        uint64_t look = canvas_look(*o, pointer, box, can_hold);
        hash.add(look);
        add_mark(o, look, box, can_hold);
    }
    SceneObject* open = pointer.open_dropdown.get();
    hash.add(static_cast<const void*>(open && open->active_in_hierarchy() ? open : nullptr));
    hash.add(pointer.hovered_option);
    if (SceneObject* focused = pointer.focused.get(); focused && focused->active_in_hierarchy()) {
        PixelRect ring = canvas_rect(*focused, view_);
        hash.add(static_cast<const void*>(focused)), hash.add(ring.x), hash.add(ring.y), hash.add(ring.w), hash.add(ring.h);
    }
    hash.add(ghost.has_value());
    if (ghost) hash.add(*ghost);
    if (look_.any()) hash.add(look_.cues), hash.add(look_.contrast), hash.add(look_.text_percent);
    return hash.h;
}

}  // namespace marbelo
