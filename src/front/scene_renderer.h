#pragma once
// Draws the current scene of a Game with an SDL renderer: the camera's view of the level
// (sprites, particles; bodies between their last two physics states), then the screen canvas
// (panels, images, labels, buttons in their looks, toggles, dropdowns). Drawing only: nothing
// here changes the game.
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/object_ref.h"
#include "core/widgets.h"
#include "front/shape_textures.h"
#include "front/solid_fills.h"
#include "front/readable_look.h"
#include "front/still_layer.h"
#include "front/text.h"
#include "front/turned_copies.h"
#include "front/view.h"

namespace marbelo {

class Game;
class SceneObject;

/// What the pointer is doing to the canvas, for the looks of buttons and the open dropdown.
struct PointerState {
    ObjectRef hovered;        // the widget under the pointer
    ObjectRef pressed;        // the widget the pointer went down on and is still held over
    ObjectRef open_dropdown;  // a dropdown whose option list is shown
    int hovered_option = -1;
    ObjectRef focused;        // the widget the keys' focus ring is drawn around (none: no ring)
    bool video_close_focused = false;  // the ring sits on the rewarded video's close button
};

/// The tint of a widget's look: normal, hover, pressed, disabled (not interactable).
enum class Look { Normal, Hover, Pressed, Disabled };
Color tinted(Color base, Look look);

/// The boxes of an open dropdown's options, one under another below the dropdown.
std::vector<PixelRect> option_rects(const SceneObject& dropdown, const View& view);

/// The lines of text the canvas's labels show at `view`, each with the pixel size it is drawn at:
/// what a first frame will ask the text cache for, so that they can be rendered ahead.
std::vector<TextLine> label_lines(Game& game, const View& view);

/// The picture files the shown objects of the open scene draw (as the scene names them), in the
/// order of the scene: what a first frame will decode.
std::vector<std::string> shown_pictures(Game& game);

class SceneRenderer {
public:
    /// Problems (a sprite file that will not load, no font) go to `app`'s log.
    SceneRenderer(SDL_Renderer* renderer, std::filesystem::path data_dir, AppServices& app,
                  std::string font_path = MARBELO_FONT_PATH);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Clears the target and draws one frame of the game at the target's size (no present).
    void draw(Game& game, const PointerState& pointer);
    /// Whether the frame would be the one drawn last, pixel for pixel (the world's items and the
    /// canvas as they were); a window at rest need not be drawn again. When not, the frame is
    /// made ready, and the next draw() (which must follow) draws it.
    bool same_picture(Game& game, const PointerState& pointer);
    /// Tells the next draw() that the target still shows the last frame drawn, untouched (the
    /// window's surface of SDL's software renderer keeps it from present to present; nothing was
    /// drawn over it and no window event came since): what did not change need not be copied
    /// again. Every other draw() copies the whole still layer.
    void target_kept(bool kept) { target_kept_ = kept && software_; }
    /// The view the last frame was drawn with.
    const View& view() const { return view_; }
    TextCache& text() { return text_; }
    /// How many items (world and canvas) the last frame copied from the still layer instead of
    /// drawing them, and whether one of them was the object's.
    size_t still_items() const { return still_items_; }
    bool in_still_layer(const void* object) const { return still_items_ > 0 && still_.held_last(object); }

private:
    friend struct FrontBenchSeam;  // the benchmarks draw bare what the game drew
    /// The window box of every sprite, fill and line of text the last frame drew, in order,
    /// kept only once a benchmark asked for them.
    const std::vector<SDL_FRect>& drawn_boxes() const { return drawn_; }
    void note_drawn(const SDL_FRect& box) {
        if (record_drawn_) drawn_.push_back(box);
    }

    struct Transform;
    struct WorldItem;

    /// Fills the still layer's marks from this frame's world items; how many it holds (or, with
    /// `rebuild`, wants drawn into it now).
    size_t still_held(bool& rebuild);
    /// Collects and orders this frame's world items and fills the still layer's marks.
    void prepare(Game& game, const PointerState& pointer);
    /// Collects the canvas objects and adds their marks to the still layer's, after the world's
    /// (and one that stands for the ghost and the colour cues, drawn between the two); returns a
    /// hash of what the canvas will draw (every object's box, look, sprite, mark and text, the
    /// focus ring, an open list, the ghost's place).
    uint64_t mark_canvas(Game& game, const PointerState& pointer);
    /// A hash of what one canvas object draws, and the window box it can reach (false: it can
    /// never be held, as an open list's box).
    uint64_t canvas_look(const SceneObject& o, const PointerState& pointer, SDL_FRect& reach, bool& can_hold);
    /// Which of a frame's items (world and canvas, by their place among the still layer's marks)
    /// a drawing pass draws: all; those the layer holds (all, or those under or above the first
    /// item drawn over it, for a layer drawn in two); those it does not; or, for the box drawn
    /// again from the lower layer up, the items from the first one drawn over it that meet the box.
    enum class Pass { All, Held, HeldBelow, HeldAbove, NotHeld, Region };
    bool in_pass(size_t mark, Pass pass, const SDL_Rect* region = nullptr) const;
    /// Draws the layer's held items into it (in two, when it is drawn in two); false without a layer.
    bool build_layer(const PointerState& pointer, Color background, const SDL_Rect& clip, int w, int h);
    /// Clears, fills the camera's colour and draws the world items of `pass`.
    void draw_bottom(Color background, const SDL_Rect& clip, int w, int h, Pass pass);
    void draw_world(Pass pass, const SDL_Rect& clip);
    void draw_item(const WorldItem& item, const SDL_Rect& clip);
    /// The window box a world sprite's pixels can fall in.
    SDL_FRect reach(const Sprite& s, const Transform& t) const;
    SDL_FRect canvas_sprite_reach(const SceneObject& o) const;
    void collect_world(SceneObject& o, const Transform* moved, float alpha, Game& game, std::vector<WorldItem>& out);
    /// Whether a world item is an upright picture without clear pixels, and where it is drawn.
    bool opaque_floor(const WorldItem& item, PixelRect& box);
    /// Clears the `w` x `h` target to black, but for the inside of `floor` within `clip`, which
    /// the floor's copy is about to cover (an empty `floor`: all of it).
    void clear_around(const PixelRect& floor, const SDL_Rect& clip, int w, int h);
    void draw_sprite(const SceneObject& o, const Transform& t, Color color);
    bool draw_as_rect(const Sprite& s, const Transform& t, Color color);
    void draw_shape(const SceneObject& o, const Transform& t, Color color);
    void draw_polygon(const Sprite& s, const Transform& t, SDL_Color c);
    /// `turn_free`: the picture looks the same turned or mirrored; `resize`: it keeps its size, so
    /// a copy scaled once may stand in for it.
    void draw_image(SDL_Texture* texture, Vec2 size, const Transform& t, SDL_Color c, bool turn_free = false,
                    bool resize = false);
    void draw_particles(const SceneObject& o, const Transform& t);
    /// The ghost of the best run, over the level and under the canvas (when one is shown).
    void draw_ghost(Game& game);
    /// The shapes that double the level's colour cues (the colour-blind setting).
    void draw_cues(Game& game);
    void draw_cue_disc(const Transform& t, float size, Color c);
    /// A canvas sprite's colour in the palette the settings ask for.
    Color plate_color(const SceneObject& o) const;
    /// A label's size at `factor`, shrunk back toward its own until it fits its box.
    struct Room {
        float w, h;  // pixels
    };
    float fitted_size(const std::string& text, float canvas_size, float factor, Room room);
    /// How far a label may reach: its own box, its plate's, or the window's about its centre,
    /// shared half and half with the labels above and below it.
    Room label_room(const SceneObject& o, const PixelRect& box);
    float text_height(const std::string& text, float canvas_size);
    float widest_line(const std::string& text, float canvas_size);
    /// The canvas objects of `pass`; then draw_canvas_top, the focus ring and an open list.
    void draw_canvas(const PointerState& pointer, Pass pass, const SDL_Rect* region = nullptr);
    void draw_canvas_top(const PointerState& pointer);
    static Look look_of(const SceneObject& o, const PointerState& pointer);
    struct LabelLook {
        float size;  // canvas units
        Color color;
    };
    /// The size and colour a label is drawn in (the readable look's, fitted to its room).
    LabelLook label_look(const SceneObject& o, const PixelRect& box);
    void draw_label(const SceneObject& o, const PixelRect& box);
    void draw_toggle_mark(const SceneObject& o, const PixelRect& box, Color tint);
    void draw_dropdown_value(const SceneObject& o, const PixelRect& box);
    void draw_open_dropdown(const SceneObject& o, const PointerState& pointer);
    void draw_text(const std::string& text, float canvas_size, Color color, TextAlign align, const PixelRect& box);
    /// Calls `each` with the texture and window box of every line of a text, as drawn.
    template <class Each>
    void lay_out_text(const std::string& text, int line_skip, int px, TextAlign align, const PixelRect& box, Each each);
    /// The window box the lines of a text cover; false when it draws none.
    bool text_reach(const std::string& text, float canvas_size, TextAlign align, const PixelRect& box, SDL_FRect& reach);
    /// `tiled`: an opaque fill on the software renderer is copied from a tile of its colour
    /// (false: SDL fills it, as for a screen of one colour with no tile made for it).
    void fill(const PixelRect& r, Color c, bool tiled = true);
    /// The focus ring: a bright frame with a dark edge around the box, seen on light and dark.
    void draw_focus_ring(const PixelRect& box);
    void note_drawn_vertices(size_t first);
    void flush_triangles();
    SDL_Texture* image(const std::string& file);
    /// The picture scaled to `w` x `h` and multiplied by `tint`, made once; nullptr if it cannot be.
    SDL_Texture* sized_image(SDL_Texture* texture, int w, int h, SDL_Color tint);
    /// A new surface of the picture scaled and tinted so (the caller frees it), or nullptr.
    SDL_Surface* sized_pixels(SDL_Texture* texture, int w, int h, SDL_Color tint);
    /// Draws the picture at `w` x `h` in `tint`, turned, from a copy turned once; false if it cannot.
    bool draw_turned(SDL_Texture* texture, int w, int h, SDL_Color tint, double degrees, bool flip, Vec2 centre);
    /// Whether copying the picture to `dst` (whole pixels, upright) scales the whole of it into a
    /// new surface before blending, as SDL's software renderer does; a copy scaled once may stand
    /// in for it, pixel for pixel.
    bool stretches_whole(SDL_Texture* texture, const SDL_FRect& dst) const;
    void clear_sized_images();

    SDL_Renderer* renderer_;
    std::filesystem::path data_dir_;
    Log log_;
    TextCache text_;
    View view_;
    std::map<std::string, SDL_Texture*> images_;
    std::set<std::string> missing_images_;
    std::map<SDL_Texture*, SDL_Surface*> image_pixels_;  // each picture as loaded, for scaled copies
    std::map<std::tuple<SDL_Texture*, int, int, Uint32>, SDL_Texture*> sized_images_;  // picture, size, RGBA tint
    ShapeTextures shapes_;
    SolidFills fills_;
    TurnedCopies turned_;
    StillLayer still_;
    size_t still_items_ = 0;
    bool software_ = false;  // SDL's software renderer, drawing into the window's own surface
    bool target_kept_ = false;
    bool last_region_on_ = false;  // the last frame drew last_region_ again from the lower layer up
    SDL_Rect last_region_{};
    bool top_shown_last_ = false;  // the last frame drew a focus ring or an open list
    // The frame prepared by same_picture() for the draw() that follows it.
    bool prepared_ = false;
    int width_ = 0, height_ = 0;
    Color background_;
    StillLayer::Frame frame_{};
    uint64_t canvas_hash_ = 0, drawn_canvas_hash_ = 0;
    // Triangles (polygons, particles) gathered until something else is drawn, then sent at once.
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<SDL_FRect> drawn_;
    bool record_drawn_ = false;
    // Kept from frame to frame so that drawing a frame allocates nothing.
    std::vector<WorldItem> items_;
    std::vector<SceneObject*> canvas_;  // this frame's canvas objects, in drawing order
    size_t canvas_first_ = 0;           // the still layer's mark of the first of them
    std::vector<Vec2> outline_;
    ReadableLook look_;
    std::vector<WorldCue> cues_;
    std::string line_;
};

/// Saves what the renderer's target holds now as a PNG file; false with a reason.
bool save_png(SDL_Renderer* renderer, const std::filesystem::path& file, std::string& error);

/// Draws the current frame of a game into a fresh software-rendered image of the given size and
/// saves it as a PNG (no window needed), with the window's notice line `notice` over it when
/// one shows; false with a reason.
bool render_to_png(Game& game, const std::filesystem::path& file, int width, int height, std::string& error,
                   const PointerState& shown = {}, const std::string& notice = {});

}  // namespace marbelo
