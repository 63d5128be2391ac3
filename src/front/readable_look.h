#pragma once
// The readability settings as the renderer draws them: shapes that double the colour cues,
// a larger text, a calmer screen and a high-contrast canvas. All off (100 % text) draws the
// scenes exactly as they are made.
#include <vector>

#include "core/math.h"
#include "core/widgets.h"

namespace marbelo {

class PreferenceStore;
class SceneObject;

struct ReadableLook {
    bool cues = false;      // every colour cue doubled by a shape
    bool calm = false;      // reduced motion: fewer particles (looping clips hold in the animator)
    bool contrast = false;  // the canvas in black, white and yellow
    int text_percent = 100;

    /// From the player's keys; a size other than 125 or 150 reads as 100.
    static ReadableLook read(const PreferenceStore& store);
    float text_factor() const { return static_cast<float>(text_percent) / 100.0f; }
    bool any() const { return cues || calm || contrast || text_percent != 100; }
};

/// The shapes a cue is drawn in. Keys and their doors share one of the first four, chosen by the
/// key's colour, so two keys of different colours never share a shape.
enum class CueShape { Circle, Triangle, Diamond, Square, Cross, Ring };

/// The shape of a key (and its door) of colour `c`, by hue: yellow and orange, pink and red,
/// blue and violet, green and cyan each have their own.
CueShape key_cue(Color c);

/// The outline of a filled shape in units of its size (centred on 0), as triangles' fan points;
/// empty for the circle and the ring, which are drawn round.
std::vector<Vec2> cue_outline(CueShape s);

/// A cue to draw on the level: the shape, centred on the object, `size` world units across.
struct WorldCue {
    const SceneObject* object;
    CueShape shape;
    float size;
};

/// Every cue of the level under `root`: on each key and its door's leaves, each enemy and the hole.
void collect_cues(const SceneObject& root, std::vector<WorldCue>& out);

/// How many of an effect's `count` particles a calm screen shows: a quarter, at least one.
int calm_particles(int count);

/// A canvas colour in the high-contrast palette: widgets (buttons, toggles, dropdowns) bright yellow,
/// every other plate black,
/// both at their own opacity.
Color contrast_plate(Color c, bool button);
/// Text in the high-contrast palette: black on a button, white elsewhere.
Color contrast_text(Color c, bool on_button);

}  // namespace marbelo
