#pragma once
// Plain data of what a scene object can show or play: sprites, UI widgets, animations, sounds.
// The engine draws, clicks and plays them; components only read and change their fields.
#include <map>
#include <string>
#include <vector>

#include "core/field_value.h"
#include "core/math.h"
#include "core/same_text.h"

namespace marbelo {

/// The class name of the bindings that show or hide their target object itself
/// (`{"class": "GameObject", "operation": "SetActive", "argument": true}`).
inline constexpr const char* builtin_object_class = "GameObject";

/// One bound call of a UI widget: run `operation` of component `component_class` on `target`.
struct Binding {
    ObjectRef target;
    std::string component_class;
    std::string operation;
    FieldValue argument;  // monostate when the operation takes none
};

enum class TextAlign { Left, Center, Right };

struct TextLabel {
    std::string text;  // UTF-8
    float size = 36.0f;  // canvas pixels (reference 1920x1080)
    Color color{0.0f, 0.0f, 0.0f, 1.0f};
    TextAlign align = TextAlign::Center;
    /// The label's own Turkish and English texts (empty: none). The engine puts the one that
    /// "language" names into `text` when the scene starts; any other language keeps `text`.
    std::string tr;
    std::string en;
};

struct Button {
    bool interactable = true;
    /// The screen's back button: Escape (a gamepad's B, a phone's back key) presses the topmost
    /// shown one.
    bool back = false;
    /// The screen's (or its panel's) main action, where the keyboard's and pad's focus starts.
    bool main = false;
    std::vector<Binding> on_click;
};

struct Toggle {
    bool is_on = true;
    std::vector<Binding> on_changed;
};

struct Dropdown {
    int value = 0;
    std::vector<std::string> options;
    std::vector<Binding> on_changed;
};

enum class SpriteShape { Box, RoundedBox, Circle, Polygon, Star, Image };

struct Sprite {
    bool enabled = true;
    SpriteShape shape = SpriteShape::Box;
    Vec2 size{1.0f, 1.0f};  // local units, before the object's scale
    std::vector<Vec2> points;  // polygon corners
    std::string image;  // PNG under assets/, for SpriteShape::Image
    Color color;
    int sorting_order = 0;
    bool ui = false;  // drawn on the screen canvas instead of in the world
};

enum class AnimatedProperty { PositionX, PositionY, ScaleX, ScaleY, Rotation, ColorA, Active };

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
};

struct AnimationTrack {
    std::string child;  // "" for the animated object itself, else a child path below it
    AnimatedProperty property = AnimatedProperty::PositionX;
    std::vector<Keyframe> keys;  // sorted by time
    /// The keys are bit for bit those of the track before it in the clip (a scale's x and y
    /// usually are): its value is that track's, sampled once for both.
    bool keys_as_before = false;
};

struct AnimationClip {
    float duration = 0.0f;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
};

/// An animation player: plays one named state at a time, on scaled game time.
struct Animator {
    bool enabled = true;
    std::map<std::string, AnimationClip> states;
    std::string default_state;
    std::string state;  // current state; "" when none plays
    float time = 0.0f;
    /// Whole loops of a looping clip as of the last frame: its time is wrapped from them
    /// while it stays in the same loop, and searched for again when it does not.
    double loops = 0.0;

    /// Plays `name` from its start, unless it is the state already playing.
    void play(const std::string& name) {
        if (state == name) return;
        state = name;
        time = 0.0f;
    }
    /// Plays the current state again from its start.
    void replay() { time = 0.0f; }
    /// The clip of the current state, nullptr when there is none by that name. Asked every
    /// frame: the map is searched again only after the state changed.
    const AnimationClip* playing_clip() {
        if (!found_.known || !same_text(found_.state, state)) {
            auto it = states.find(state);
            found_.clip = it == states.end() ? nullptr : &it->second;
            found_.state = state;
            found_.known = true;
        }
        return found_.clip;
    }

private:
    /// The last clip found. A copy of the animator holds copies of the clips, so it starts
    /// without one and looks its own up.
    struct FoundClip {
        FoundClip() = default;
        FoundClip(const FoundClip&) {}
        FoundClip& operator=(const FoundClip&) {
            known = false;
            clip = nullptr;
            return *this;
        }
        bool known = false;
        std::string state;
        const AnimationClip* clip = nullptr;
    };
    FoundClip found_;
};

struct AudioSource {
    std::string sound;  // name of a synthesised sound ("click", "star", ...)
    bool play_on_show = false;  // plays when its object is shown (or the scene starts with it shown)
};

/// A burst of particles spawned when its object appears; the engine removes the object when done.
struct ParticleEmitter {
    int count = 12;
    float lifetime = 0.6f;
    float speed = 2.0f;
    float size = 0.08f;
    Color start_color;
    Color end_color{1.0f, 1.0f, 1.0f, 0.0f};
    float age = 0.0f;
};

struct Camera {
    float half_height = 5.0f;  // world units from the centre to the top of the view
    Color background{0.15f, 0.17f, 0.22f, 1.0f};
};

}  // namespace marbelo
