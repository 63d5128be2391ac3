/*
 * Works out the readability options without drawing: it reads the settings, picks the shape and
 * size of each colour cue, and gives the calm and high-contrast replacements. collect_cues walks
 * the scene and appends marks to the caller's list, taking a key's shape from its colour and
 * passing that same shape to the leaves of its door.
 */
#include "front/readable_look.h"

#include <algorithm>
#include <cmath>

#include "core/component.h"
#include "core/fields.h"
#include "core/keys.h"
#include "core/scene_object.h"
#include "core/store.h"

namespace marbelo {

ReadableLook ReadableLook::read(const PreferenceStore& store) {
    ReadableLook look;
    look.cues = store.get_int(keys::colour_cues) == 1;
    look.calm = store.get_int(keys::reduced_motion) == 1;
    look.contrast = store.get_int(keys::high_contrast) == 1;
    int percent = store.get_int(keys::text_percent);
    // Any other stored number, such as 130, falls back to 100 rather than to the nearest size.
    look.text_percent = percent == 125 || percent == 150 ? percent : 100;
    return look;
}

CueShape key_cue(Color c) {
    float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    float span = hi - lo;
    if (span < 0.05f) return CueShape::Circle;  // a grey key: no hue to go by
    float hue = 0.0f;                           // degrees
    // Adding 6 before the fmod keeps the hue from going negative. Pink (1, 0.4, 0.7) gives -0.5 +
    // 6 = 5.5, so 330 degrees and a triangle; gold (1, 0.8, 0) gives 48 and a circle.
    if (hi == c.r) hue = 60.0f * std::fmod((c.g - c.b) / span + 6.0f, 6.0f);
    else if (hi == c.g) hue = 60.0f * ((c.b - c.r) / span + 2.0f);
    else hue = 60.0f * ((c.r - c.g) / span + 4.0f);
    if (hue >= 20.0f && hue < 75.0f) return CueShape::Circle;     // orange, gold, yellow
    if (hue >= 75.0f && hue < 195.0f) return CueShape::Square;    // green, cyan
    if (hue >= 195.0f && hue < 285.0f) return CueShape::Diamond;  // blue, violet
    return CueShape::Triangle;                                    // magenta, pink, red
}

std::vector<Vec2> cue_outline(CueShape s) {
    switch (s) {
        case CueShape::Triangle: return {{0.0f, 0.5f}, {-0.5f, -0.4f}, {0.5f, -0.4f}};
        case CueShape::Diamond: return {{0.0f, 0.5f}, {-0.5f, 0.0f}, {0.0f, -0.5f}, {0.5f, 0.0f}};
        case CueShape::Square: return {{-0.4f, -0.4f}, {0.4f, -0.4f}, {0.4f, 0.4f}, {-0.4f, 0.4f}};
        case CueShape::Cross: {  // an X: twelve points round the outline
            // The points alternate between arm ends at a and notches at b from the centre, in
            // order round the shape, so a fan from the centre fills it without overlap.
            const float a = 0.5f, b = 0.16f;
            return {{0.0f, b},  {a - b, a},   {a, a - b},   {b, 0.0f},  {a, b - a},  {a - b, -a},
                    {0.0f, -b}, {b - a, -a},  {-a, b - a},  {-b, 0.0f}, {-a, a - b}, {b - a, a}};
        }
        default: return {};
    }
}

namespace {

// A missing field or one of another type gives an empty reference, and collect_cues then marks the
// key alone.
ObjectRef door_of(const Component& key) {
    const FieldInfo* f = key.type().field("door");
    if (!f) return {};
    FieldValue v = f->get(key);
    if (auto* ref = std::get_if<ObjectRef>(&v)) return *ref;
    return {};
}

// The door's leaves: the pictures under the door that turn with it (not its round hinge).
void door_leaves(const SceneObject& door, CueShape shape, std::vector<WorldCue>& out) {
    // A round hinge gets no mark itself, but its children are still searched; an inactive child is
    // skipped with all beneath it.
    for (auto& c : door.children()) {
        if (c->destroyed() || !c->active_self()) continue;
        if (c->sprite && c->sprite->enabled && c->sprite->shape != SpriteShape::Circle)
            out.push_back({c.get(), shape, std::min(c->sprite->size.x, c->sprite->size.y) * 2.2f});
        door_leaves(*c, shape, out);
    }
}

// Scales by the shorter side: a 1 by 0.5 sprite with part 0.6 gives 0.3. Without a sprite the size
// is a fixed 0.4.
float across(const SceneObject& o, float part) {
    return o.sprite ? std::min(o.sprite->size.x, o.sprite->size.y) * part : 0.4f;
}

}  // namespace

// The list is appended to, not cleared, so one list can gather several roots.
void collect_cues(const SceneObject& root, std::vector<WorldCue>& out) {
    if (root.destroyed() || !root.active_self()) return;
    if (const Component* key = root.component("Key_")) {
        CueShape shape = key_cue(root.sprite ? root.sprite->color : Color{});
        out.push_back({&root, shape, across(root, 0.6f)});
        if (SceneObject* door = door_of(*key).get()) door_leaves(*door, shape, out);
    }
    if (root.component("Enemy_dedect")) out.push_back({&root, CueShape::Cross, across(root, 0.55f)});
    if (root.component("Hole_Dedect")) out.push_back({&root, CueShape::Ring, across(root, 0.8f)});
    for (auto& c : root.children()) collect_cues(*c, out);
}

// Whole division, then a floor of one: 10 gives 2, 3 gives 1, and 0 or less gives 0.
int calm_particles(int count) { return count <= 0 ? 0 : std::max(1, count / 4); }

Color contrast_plate(Color c, bool button) {
    return button ? Color{1.0f, 0.86f, 0.0f, c.a} : Color{0.0f, 0.0f, 0.0f, c.a};
}

Color contrast_text(Color c, bool on_button) {
    return on_button ? Color{0.0f, 0.0f, 0.0f, c.a} : Color{1.0f, 1.0f, 1.0f, c.a};
}

}  // namespace marbelo
