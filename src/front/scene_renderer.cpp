#include "front/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "core/math.h"
#include "front/ad_overlay.h"
#include "front/notice_banner.h"
#include "engine/runtime/game.h"

namespace marbelo {

namespace {

constexpr Color mark_color{0.15f, 0.15f, 0.15f, 1.0f};
constexpr Color option_color{0.96f, 0.96f, 0.96f, 1.0f};
constexpr Color option_hover_color{0.78f, 0.86f, 1.0f, 1.0f};
constexpr Color option_text_color{0.1f, 0.1f, 0.1f, 1.0f};

Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
SDL_Color to_sdl(Color c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

/// Spreads particles evenly around the circle with a little fixed jitter, the same every frame.
float jitter(int i, unsigned salt) {
    unsigned h = (static_cast<unsigned>(i) + salt) * 2654435761u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

/// Calls `each` with every line of a text, without copying it.
template <class Each>
void for_each_line(std::string_view text, Each each) {
    size_t start = 0;
    for (;;) {
        size_t end = text.find('\n', start);
        each(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos || end + 1 >= text.size()) return;
        start = end + 1;
    }
}

// A label's letters in canvas units: its size, scaled as its object is.
float label_size(const SceneObject& o) { return o.text->size * std::fabs(o.world_scale().y); }

// The pixel size text of `canvas_size` canvas units is drawn at.
int text_pixels(float canvas_size, const View& view) {
    return static_cast<int>(std::lround(canvas_size * view.canvas_scale));
}

size_t line_count(std::string_view text) {
    size_t n = 0;
    for_each_line(text, [&](std::string_view) { ++n; });
    return n;
}

/// The pixel size a changing (animated) shape is drawn into: sizes 6 % apart share a texture,
/// so a pulse reuses a handful of textures instead of making one each frame.
int quantised(float pixels) {
    if (pixels <= 8.0f) return std::max(1, static_cast<int>(std::lround(pixels)));
    float steps = std::round(std::log2(pixels) * 12.0f);
    return static_cast<int>(std::lround(std::exp2(steps / 12.0f)));
}

bool opaque(SDL_Color c) { return c.a == 255; }

constexpr SDL_Color white{255, 255, 255, 255};
Uint32 rgba(SDL_Color c) {
    return static_cast<Uint32>(c.r) << 24 | static_cast<Uint32>(c.g) << 16 | static_cast<Uint32>(c.b) << 8 | c.a;
}

/// Multiplies every pixel of an ARGB8888 surface by a tint, as SDL's colour and alpha modulation
/// does when it copies (each channel times the tint's, over 255).
void apply_tint(SDL_Surface* s, SDL_Color tint) {
    if (rgba(tint) == rgba(white)) return;
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return;
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            Uint32 p = row[x];
            Uint32 a = (p >> 24) * tint.a / 255, r = (p >> 16 & 0xff) * tint.r / 255;
            Uint32 g = (p >> 8 & 0xff) * tint.g / 255, b = (p & 0xff) * tint.b / 255;
            row[x] = a << 24 | r << 16 | g << 8 | b;
        }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
}

/// Whether a picture has a pixel that is not fully opaque (then it is blended when drawn).
bool has_clear_pixels(SDL_Surface* s) {
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return true;
    bool clear = false;
    for (int y = 0; y < s->h && !clear; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w && !clear; ++x) clear = (row[x] & s->format->Amask) != s->format->Amask;
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return clear;
}

/// Whether an object's look keeps changing (an animation plays on it).
bool animated(const SceneObject& o) { return o.animator && o.animator->enabled && !o.animator->state.empty(); }

}  // namespace

/// An object's placement: local units to window pixels. World objects also carry the drawing
/// correction of the nearest body above them (between its last two physics states).
struct SceneRenderer::Transform {
    Vec2 origin;
    Vec2 scale{1.0f, 1.0f};
    float cos_a = 1.0f, sin_a = 0.0f;
    bool canvas = false;
    // Drawing correction: rotate by (cos_d, sin_d) about `from`, then move `from` to `to`.
    bool corrected = false;
    Vec2 from, to;
    float cos_d = 1.0f, sin_d = 0.0f;

    static Transform of(const SceneObject& o, bool canvas) {
        Transform t;
        t.origin = xy(o.position());
        t.scale = o.world_scale();
        float a = o.world_rotation() * pi / 180.0f;
        t.cos_a = std::cos(a);
        t.sin_a = std::sin(a);
        t.canvas = canvas;
        return t;
    }
    Vec2 to_space(Vec2 local) const {
        Vec2 s{local.x * scale.x, local.y * scale.y};
        Vec2 p{origin.x + s.x * cos_a - s.y * sin_a, origin.y + s.x * sin_a + s.y * cos_a};
        if (!corrected) return p;
        Vec2 d = p - from;
        return {to.x + d.x * cos_d - d.y * sin_d, to.y + d.x * sin_d + d.y * cos_d};
    }
    Vec2 to_screen(Vec2 local, const View& v) const {
        Vec2 p = to_space(local);
        return canvas ? v.canvas_to_screen(p) : v.world_to_screen(p);
    }
};

struct SceneRenderer::WorldItem {
    const SceneObject* object;
    Transform transform;
    int order;
    bool particles;
    size_t place;  // in the scene's order, which breaks ties
};

Color tinted(Color c, Look look) {
    // The usual button looks: a touch darker under the pointer, darker held, faded when disabled.
    float k = 1.0f, alpha = 1.0f;
    switch (look) {
        case Look::Normal: break;
        case Look::Hover: k = 0.96f; break;
        case Look::Pressed: k = 0.78f; break;
        case Look::Disabled: k = 0.78f, alpha = 0.5f; break;
    }
    return {c.r * k, c.g * k, c.b * k, c.a * alpha};
}

std::vector<PixelRect> option_rects(const SceneObject& dropdown, const View& view) {
    std::vector<PixelRect> out;
    if (!dropdown.dropdown) return out;
    PixelRect box = canvas_rect(dropdown, view);
    for (size_t i = 0; i < dropdown.dropdown->options.size(); ++i)
        out.push_back({box.x, box.y + box.h * static_cast<float>(i + 1), box.w, box.h});
    return out;
}

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, std::filesystem::path data_dir, AppServices& app,
                             std::string font_path)
    : renderer_(renderer),
      data_dir_(std::move(data_dir)),
      log_(app, "renderer"),
      text_(renderer, std::move(font_path), Log(app, "text"), drawn_lines_dir(data_dir_)),
      shapes_(renderer),
      fills_(renderer),
      turned_(renderer),
      still_(renderer) {
    SDL_RendererInfo info;
    software_ = renderer && SDL_RenderGetWindow(renderer) && SDL_GetRendererInfo(renderer, &info) == 0 &&
                (info.flags & SDL_RENDERER_SOFTWARE);
}

SceneRenderer::~SceneRenderer() {
    clear_sized_images();
    for (auto& [file, texture] : images_) SDL_DestroyTexture(texture);
    for (auto& [texture, surface] : image_pixels_) SDL_FreeSurface(surface);
}

SDL_Texture* SceneRenderer::image(const std::string& file) {
    auto it = images_.find(file);
    if (it != images_.end()) return it->second;
    if (missing_images_.count(file)) return nullptr;
    const std::filesystem::path path = picture_path(data_dir_, file);
    std::string error;
    SDL_Surface* surface = take_prepared_picture(path);  // the first scene's, decoded on a worker
    if (!surface) surface = decode_picture(path, error);
    // A picture without clear pixels is copied as it is, in the window's own pixel format.
    bool clear = surface && has_clear_pixels(surface);
    SDL_Texture* t = !surface ? nullptr : clear ? SDL_CreateTextureFromSurface(renderer_, surface) : opaque_texture(renderer_, surface);
    if (!t) {
        log_("cannot load the sprite " + file + ": " + (surface ? SDL_GetError() : error) + " (drawn as a box)");
        SDL_FreeSurface(surface);
        missing_images_.insert(file);
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, clear ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);  // sprites are drawn smaller or larger than drawn
    images_[file] = t;
    image_pixels_[t] = surface;
    return t;
}

SDL_Surface* SceneRenderer::sized_pixels(SDL_Texture* texture, int w, int h, SDL_Color tint) {
    auto pixels = image_pixels_.find(texture);
    if (pixels == image_pixels_.end() || w > 4096 || h > 4096) return nullptr;
    bool same_size = pixels->second->w == w && pixels->second->h == h;
    SDL_Surface* scaled = same_size ? SDL_DuplicateSurface(pixels->second)
                                    : SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (scaled && !same_size && SDL_SoftStretchLinear(pixels->second, nullptr, scaled, nullptr) != 0) {
        SDL_FreeSurface(scaled);
        return nullptr;
    }
    if (scaled) apply_tint(scaled, tint);
    return scaled;
}

SDL_Texture* SceneRenderer::sized_image(SDL_Texture* texture, int w, int h, SDL_Color tint) {
    // A picture shown at one size and in one tint frame after frame is scaled and tinted once, so
    // that drawing it is a plain copy (SDL's software renderer tints every pixel of every copy
    // through its slowest blitter).
    auto key = std::make_tuple(texture, w, h, rgba(tint));
    if (auto it = sized_images_.find(key); it != sized_images_.end()) return it->second;
    auto pixels = image_pixels_.find(texture);
    if (pixels == image_pixels_.end()) return nullptr;
    if (pixels->second->w == w && pixels->second->h == h && rgba(tint) == rgba(white)) return texture;
    if (sized_images_.size() >= 256) clear_sized_images();  // sizes come and go with the window
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(texture, &blend);
    SDL_Surface* scaled = sized_pixels(texture, w, h, tint);
    SDL_Texture* made = !scaled                       ? nullptr
                        : blend == SDL_BLENDMODE_NONE ? opaque_texture(renderer_, scaled)
                                                      : SDL_CreateTextureFromSurface(renderer_, scaled);
    SDL_FreeSurface(scaled);
    if (!made) return nullptr;
    SDL_SetTextureBlendMode(made, blend);
    sized_images_.emplace(key, made);
    return made;
}

bool SceneRenderer::draw_turned(SDL_Texture* texture, int w, int h, SDL_Color tint, double degrees, bool flip,
                                Vec2 centre) {
    auto key = TurnedCopies::key(texture, w, h, rgba(tint), degrees, flip);
    const TurnedCopies::Copy* copy = turned_.find(key);
    if (!copy) {
        // A turning picture is scaled and tinted once for all the angles it meets in a row.
        SDL_Surface* sized = turned_.holds_picture(key) ? nullptr : sized_pixels(texture, w, h, tint);
        copy = turned_.make(key, sized);  // nullptr too when there was no picture to turn
        SDL_FreeSurface(sized);
        turned_.turning(key, degrees);  // one that keeps turning has its next angles turned ahead
        if (!copy) return false;
    }
    SDL_FRect dst{std::round(centre.x + copy->left), std::round(centre.y + copy->top), static_cast<float>(copy->w),
                  static_cast<float>(copy->h)};
    SDL_RenderCopyF(renderer_, copy->texture, nullptr, &dst);
    note_drawn(dst);
    return true;
}

bool SceneRenderer::stretches_whole(SDL_Texture* texture, const SDL_FRect& dst) const {
    // Only where SDL's software renderer scales the whole picture into a surface of the copy's
    // size before it blends: a blended picture, smoothly scaled, whose copy no edge clips (a
    // clipped copy scales a part of the picture, and other renderers scale as they copy).
    if (!turned_.active() || !(dst.w >= 1.0f && dst.h >= 1.0f)) return false;
    int tw = 0, th = 0;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_ScaleMode scale = SDL_ScaleModeNearest;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0 || (tw == dst.w && th == dst.h)) return false;
    if (SDL_GetTextureBlendMode(texture, &blend) != 0 || blend != SDL_BLENDMODE_BLEND) return false;
    if (SDL_GetTextureScaleMode(texture, &scale) != 0 || scale != SDL_ScaleModeLinear) return false;
    SDL_Rect clip{0, 0, width_, height_};
    if (SDL_RenderIsClipEnabled(renderer_)) SDL_RenderGetClipRect(renderer_, &clip);
    clip.w = std::min(clip.x + clip.w, width_) - std::max(clip.x, 0);
    clip.h = std::min(clip.y + clip.h, height_) - std::max(clip.y, 0);
    clip.x = std::max(clip.x, 0);
    clip.y = std::max(clip.y, 0);
    return dst.x >= static_cast<float>(clip.x) && dst.y >= static_cast<float>(clip.y) &&
           dst.x + dst.w <= static_cast<float>(clip.x + clip.w) && dst.y + dst.h <= static_cast<float>(clip.y + clip.h);
}

void SceneRenderer::clear_sized_images() {
    for (auto& [key, texture] : sized_images_)
        if (texture != std::get<0>(key)) SDL_DestroyTexture(texture);
    sized_images_.clear();
}

void SceneRenderer::fill(const PixelRect& r, Color c, bool tiled) {
    flush_triangles();
    SDL_Color s = to_sdl(c);
    if (s.a == 0) return;
    SDL_FRect f{r.x, r.y, r.w, r.h};
    note_drawn(f);
    if (tiled && fills_.fill(f, s)) return;
    // An opaque colour replaces what is under it: blending would only cost a read of every pixel.
    SDL_SetRenderDrawBlendMode(renderer_, opaque(s) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, s.r, s.g, s.b, s.a);
    SDL_RenderFillRectF(renderer_, &f);
}

void SceneRenderer::prepare(Game& game, const PointerState& pointer) {
    SDL_GetRendererOutputSize(renderer_, &width_, &height_);
    view_ = make_view(game, width_, height_);
    look_ = ReadableLook::read(game.store());
    items_.clear();
    float alpha = game.physics_alpha();
    for (auto& r : game.roots()) collect_world(*r, nullptr, alpha, game, items_);
    // Ties keep the scene's order through `place`: std::stable_sort would take a buffer each frame.
    std::sort(items_.begin(), items_.end(), [](const WorldItem& a, const WorldItem& b) {
        if (a.particles != b.particles) return !a.particles;  // effects over the level
        if (a.order != b.order) return a.order < b.order;
        return a.place < b.place;
    });
    background_ = Camera{}.background;
    if (SceneObject* cam = game.main_camera(); cam && cam->camera) background_ = cam->camera->background;
    std::vector<StillLayer::Mark>& marks = still_.marks();
    marks.resize(items_.size());
    for (size_t i = 0; i < items_.size(); ++i) {
        const WorldItem& item = items_[i];
        const Transform& t = item.transform;
        StillLayer::Mark& m = marks[i];
        m.object = item.object;
        const ParticleEmitter* e = item.particles ? &*item.object->particles : nullptr;
        m.placement = {t.origin.x, t.origin.y, t.scale.x, t.scale.y, t.cos_a, t.sin_a, t.corrected ? 1.0f : 0.0f,
                       t.from.x, t.from.y, t.to.x, t.to.y, t.cos_d, t.sin_d, e ? 1.0f : 0.0f, e ? e->age : 0.0f,
                       e ? static_cast<float>(e->count) : 0.0f};
        if (!e) m.sprite = *item.object->sprite;  // an effect may have no sprite
        m.can_hold = !e && !animated(*item.object);
        // An effect's reach is not worked out: it counts as the whole window.
        m.box = e ? SDL_FRect{0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_)}
                  : reach(*item.object->sprite, t);
        m.look = 0;
    }
    const PixelRect& a = view_.area;
    frame_ = {static_cast<float>(width_), static_cast<float>(height_), a.x, a.y, a.w, a.h, view_.camera_centre.x,
              view_.camera_centre.y, view_.pixels_per_unit, background_.r, background_.g, background_.b, background_.a,
              look_.contrast ? 1.0f : 0.0f, static_cast<float>(look_.text_percent)};
    canvas_hash_ = mark_canvas(game, pointer);
}

bool SceneRenderer::same_picture(Game& game, const PointerState& pointer) {
    prepare(game, pointer);
    prepared_ = !(still_.same_as_last(frame_) && canvas_hash_ == drawn_canvas_hash_);
    return !prepared_;
}

void SceneRenderer::draw(Game& game, const PointerState& pointer) {
    if (!prepared_) prepare(game, pointer);
    prepared_ = false;
    const int w = width_, h = height_;
    drawn_.clear();
    turned_.next_frame();
    vertices_.clear();
    indices_.clear();
    drawn_canvas_hash_ = canvas_hash_;
    Color background = background_;
    SDL_Rect clip{static_cast<int>(view_.area.x), static_cast<int>(view_.area.y), static_cast<int>(view_.area.w),
                  static_cast<int>(view_.area.h)};
    // What stood still is copied from the still layer in one go.
    bool rebuild = false;
    size_t held = still_held(rebuild);
    if (rebuild && !build_layer(pointer, background, clip, w, h)) held = 0;  // no layer after all: drawn whole
    still_items_ = held;
    bool redrawn = false;  // the canvas's moving part was drawn again with what lies around it
    const bool kept = std::exchange(target_kept_, false) && !rebuild;
    const bool top_shown = pointer.focused.get() || pointer.open_dropdown.get();
    const bool was_region = std::exchange(last_region_on_, false);
    const bool top_was_shown = std::exchange(top_shown_last_, top_shown);
    if (held > 0) {
        SDL_Rect region;
        const SDL_Rect* moving = still_.region();
        const bool in_region = moving && SDL_IntersectRect(moving, &clip, &region);
        if (in_region && kept && was_region && !top_shown && !top_was_shown) {
            // The window still shows the last frame, drawn from this layer, and all that changed
            // lies in the boxes of what moved then and now: only those are copied again.
            SDL_Rect both;
            SDL_UnionRect(&last_region_, &region, &both);
            still_.copy(renderer_, &both);
            note_drawn({static_cast<float>(both.x), static_cast<float>(both.y), static_cast<float>(both.w),
                        static_cast<float>(both.h)});
        } else {
            still_.copy(renderer_);
            note_drawn({0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)});
        }
        if (in_region) {
            last_region_on_ = true;
            last_region_ = region;
            // Where what moves meets what lies above it: drawn again from the lower layer up.
            SDL_RenderSetClipRect(renderer_, &region);
            still_.copy_lower(renderer_, region);
            note_drawn({static_cast<float>(region.x), static_cast<float>(region.y), static_cast<float>(region.w),
                        static_cast<float>(region.h)});
            draw_world(Pass::Region, region);
            draw_canvas(pointer, Pass::Region, &region);
            redrawn = true;
        } else {
            SDL_RenderSetClipRect(renderer_, &clip);
            draw_world(Pass::NotHeld, clip);
        }
        SDL_RenderSetClipRect(renderer_, &clip);
    } else {
        draw_bottom(background, clip, w, h, Pass::All);
    }
    draw_ghost(game);  // it moves while the level may stand still: never part of the still layer
    if (look_.cues) draw_cues(game);  // over the level, never in the still layer: doors turn
    if (!redrawn) draw_canvas(pointer, held > 0 ? Pass::NotHeld : Pass::All);
    draw_canvas_top(pointer);
    flush_triangles();
    SDL_RenderSetClipRect(renderer_, nullptr);
}

bool SceneRenderer::build_layer(const PointerState& pointer, Color background, const SDL_Rect& clip, int w, int h) {
    const bool two = still_.in_two();
    if (!still_.begin_build(w, h, two)) return false;
    draw_bottom(background, clip, w, h, two ? Pass::HeldBelow : Pass::Held);
    draw_canvas(pointer, two ? Pass::HeldBelow : Pass::Held);
    flush_triangles();
    still_.finish_build();
    if (two) {
        // The whole layer: the lower one and the held items above the first moving one.
        if (!still_.begin_build(w, h)) return false;
        SDL_RenderSetClipRect(renderer_, nullptr);
        still_.copy_lower(renderer_, {0, 0, w, h});
        SDL_RenderSetClipRect(renderer_, &clip);
        draw_world(Pass::HeldAbove, clip);
        draw_canvas(pointer, Pass::HeldAbove);
        flush_triangles();
        still_.finish_build();
    }
    drawn_.clear();
    return true;
}

bool SceneRenderer::in_pass(size_t mark, Pass pass, const SDL_Rect* region) const {
    switch (pass) {
        case Pass::All: return true;
        case Pass::Held: return still_.holds(mark);
        case Pass::HeldBelow: return still_.holds(mark) && mark < still_.split();
        case Pass::HeldAbove: return still_.holds(mark) && mark >= still_.split();
        case Pass::NotHeld: return !still_.holds(mark);
        case Pass::Region: {
            if (mark < still_.split() || !region) return false;
            const SDL_FRect& b = still_.box(mark);
            return b.x < static_cast<float>(region->x + region->w) && static_cast<float>(region->x) < b.x + b.w &&
                   b.y < static_cast<float>(region->y + region->h) && static_cast<float>(region->y) < b.y + b.h;
        }
    }
    return false;
}

void SceneRenderer::draw_world(Pass pass, const SDL_Rect& clip) {
    for (size_t i = 0; i < items_.size(); ++i)
        if (in_pass(i, pass, &clip)) draw_item(items_[i], clip);
    flush_triangles();
}

size_t SceneRenderer::still_held(bool& rebuild) {
    rebuild = false;
    return still_.held(frame_, rebuild);
}

void SceneRenderer::draw_bottom(Color background, const SDL_Rect& clip, int w, int h, Pass pass) {
    // The camera's colour shows only where the level leaves the view open: under a floor
    // picture without clear pixels it is not drawn for nothing, only in the strips around it.
    PixelRect floor;
    bool floored = !items_.empty() && in_pass(0, pass) && opaque_floor(items_.front(), floor);
    clear_around(floored ? floor : PixelRect{}, clip, w, h);
    if (!floored) {
        // A view of the camera's colour alone (a menu, the title screen) is one plain fill: SDL
        // writes its pixels as a tile's copy would, without a 256 KB tile made for it.
        fill(view_.area, background, false);
    } else {
        const PixelRect& a = view_.area;
        float right = a.x + a.w, bottom = a.y + a.h;
        float top = std::clamp(floor.y, a.y, bottom), low = std::clamp(floor.y + floor.h, top, bottom);
        if (top > a.y) fill({a.x, a.y, a.w, top - a.y}, background);
        if (low < bottom) fill({a.x, low, a.w, bottom - low}, background);
        float left = std::clamp(floor.x, a.x, right), end = std::clamp(floor.x + floor.w, left, right);
        if (left > a.x) fill({a.x, top, left - a.x, low - top}, background);
        if (end < right) fill({end, top, right - end, low - top}, background);
    }
    SDL_RenderSetClipRect(renderer_, &clip);
    draw_world(pass, clip);
}

void SceneRenderer::draw_item(const WorldItem& item, const SDL_Rect& clip) {
    if (item.particles) {
        draw_particles(*item.object, item.transform);
        return;
    }
    // A sprite wholly beyond the view draws nothing: it is left out before any SDL call.
    const SDL_FRect box = reach(*item.object->sprite, item.transform);
    if (box.x + box.w < static_cast<float>(clip.x) || box.x > static_cast<float>(clip.x + clip.w) ||
        box.y + box.h < static_cast<float>(clip.y) || box.y > static_cast<float>(clip.y + clip.h))
        return;
    draw_sprite(*item.object, item.transform, item.object->sprite->color);
}

SDL_FRect SceneRenderer::reach(const Sprite& s, const Transform& t) const {
    // The window box a sprite's pixels can fall in: a polygon's corners are its points, the rest
    // fill their box (a round circle drawn upright stays inside its box however it is turned).
    const Vec2 half = s.size * 0.5f;
    float x0 = 0.0f, x1 = 0.0f, y0 = 0.0f, y1 = 0.0f;
    bool first = true;
    auto take = [&](Vec2 local) {
        Vec2 p = t.to_screen(local, view_);
        if (first) {
            x0 = x1 = p.x;
            y0 = y1 = p.y;
            first = false;
        }
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    };
    if (s.shape == SpriteShape::Polygon && s.points.size() >= 3) {
        for (Vec2 p : s.points) take({p.x * s.size.x, p.y * s.size.y});
    } else {
        for (Vec2 c : {Vec2{-half.x, -half.y}, Vec2{half.x, -half.y}, Vec2{-half.x, half.y}, Vec2{half.x, half.y}}) take(c);
    }
    // A margin for rounding to whole pixels and the smoothed edges of turned copies.
    constexpr float margin = 4.0f;
    return {x0 - margin, y0 - margin, x1 - x0 + 2.0f * margin, y1 - y0 + 2.0f * margin};
}

SDL_FRect SceneRenderer::canvas_sprite_reach(const SceneObject& o) const {
    return reach(*o.sprite, Transform::of(o, true));
}

void SceneRenderer::clear_around(const PixelRect& floor, const SDL_Rect& clip, int w, int h) {
    // What the opaque floor will cover (where it is drawn inside the view) is not cleared for
    // nothing: a frame writes each of those pixels once instead of twice. A pixel's margin inside
    // its edge is cleared too, so that rounding its place never leaves a pixel of the last frame.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    int x0 = std::max(static_cast<int>(floor.x) + 1, clip.x), y0 = std::max(static_cast<int>(floor.y) + 1, clip.y);
    int x1 = std::min(static_cast<int>(floor.x + floor.w) - 1, clip.x + clip.w);
    int y1 = std::min(static_cast<int>(floor.y + floor.h) - 1, clip.y + clip.h);
    if (x1 <= x0 || y1 <= y0) {
        SDL_RenderClear(renderer_);
        return;
    }
    const SDL_Rect around[] = {{0, 0, w, y0}, {0, y1, w, h - y1}, {0, y0, x0, y1 - y0}, {x1, y0, w - x1, y1 - y0}};
    for (const SDL_Rect& r : around)
        if (r.w > 0 && r.h > 0) SDL_RenderFillRect(renderer_, &r);
}

bool SceneRenderer::opaque_floor(const WorldItem& item, PixelRect& box) {
    const SceneObject& o = *item.object;
    if (item.particles || !o.sprite || o.sprite->shape != SpriteShape::Image || o.sprite->image.empty()) return false;
    if (o.sprite->color.a < 1.0f || animated(o)) return false;
    SDL_Texture* texture = image(o.sprite->image);
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    if (!texture || SDL_GetTextureBlendMode(texture, &blend) != 0 || blend != SDL_BLENDMODE_NONE) return false;
    const Vec2 half = o.sprite->size * 0.5f;
    Vec2 a = item.transform.to_screen({-half.x, -half.y}, view_), b = item.transform.to_screen({half.x, half.y}, view_);
    Vec2 c = item.transform.to_screen({-half.x, half.y}, view_);
    constexpr float slack = 0.01f;
    if (std::fabs(c.x - a.x) > slack || std::fabs(b.y - c.y) > slack) return false;  // turned
    if (a.x > b.x || c.y > a.y) return false;  // mirrored
    // Where draw_image puts it: on whole pixels.
    Vec2 centre = (a + b) * 0.5f;
    float w = b.x - a.x, h = a.y - c.y;
    box = {std::round(centre.x - w * 0.5f), std::round(centre.y - h * 0.5f), std::round(w), std::round(h)};
    return box.w >= 1.0f && box.h >= 1.0f;
}

void SceneRenderer::collect_world(SceneObject& o, const Transform* moved, float alpha, Game& game,
                                  std::vector<WorldItem>& out) {
    if (o.destroyed() || !o.active_self() || starts_canvas(o)) return;
    Transform t = Transform::of(o, false);
    if (auto pose = game.physics().draw_pose(o, alpha)) {
        float d = (pose->drawn_degrees - pose->stepped_degrees) * pi / 180.0f;
        t.corrected = true;
        t.from = pose->stepped;
        t.to = pose->drawn;
        t.cos_d = std::cos(d);
        t.sin_d = std::sin(d);
    } else if (moved) {
        t.corrected = true;
        t.from = moved->from;
        t.to = moved->to;
        t.cos_d = moved->cos_d;
        t.sin_d = moved->sin_d;
    }
    int order = o.sprite ? o.sprite->sorting_order : 0;
    if (o.sprite && o.sprite->enabled) out.push_back({&o, t, order, false, out.size()});
    if (o.particles) out.push_back({&o, t, order, true, out.size()});
    for (auto& c : o.children()) collect_world(*c, t.corrected ? &t : nullptr, alpha, game, out);
}

void SceneRenderer::draw_sprite(const SceneObject& o, const Transform& t, Color color) {
    const Sprite& s = *o.sprite;
    SDL_Texture* texture = s.shape == SpriteShape::Image && !s.image.empty() ? image(s.image) : nullptr;
    if (texture) {
        flush_triangles();
        draw_image(texture, s.size, t, to_sdl(color), false, !animated(o));
        return;
    }
    switch (s.shape) {
        case SpriteShape::Polygon: draw_polygon(s, t, to_sdl(color)); return;
        case SpriteShape::Box:
        case SpriteShape::Image:  // a picture that will not load shows as its box
            if (draw_as_rect(s, t, color)) return;
            break;
        default: break;
    }
    draw_shape(o, t, color);
}

bool SceneRenderer::draw_as_rect(const Sprite& s, const Transform& t, Color color) {
    // A box that stands square to the screen is a plain rectangle fill.
    Vec2 a = t.to_screen({-s.size.x * 0.5f, -s.size.y * 0.5f}, view_);
    Vec2 b = t.to_screen({s.size.x * 0.5f, -s.size.y * 0.5f}, view_);
    Vec2 c = t.to_screen({-s.size.x * 0.5f, s.size.y * 0.5f}, view_);
    constexpr float slack = 0.01f;  // pixels
    bool square = (std::fabs(b.y - a.y) < slack && std::fabs(c.x - a.x) < slack) ||
                  (std::fabs(b.x - a.x) < slack && std::fabs(c.y - a.y) < slack);
    if (!square) return false;
    float x0 = std::min({a.x, b.x, c.x}), x1 = std::max({a.x, b.x, c.x});
    float y0 = std::min({a.y, b.y, c.y}), y1 = std::max({a.y, b.y, c.y});
    if (!(x1 - x0 > 0.0f && y1 - y0 > 0.0f)) return true;  // nothing to see
    fill({x0, y0, x1 - x0, y1 - y0}, color);
    return true;
}

void SceneRenderer::draw_ghost(Game& game) {
    RunDesk* runs = game.run_desk();
    std::optional<Vec2> at = runs ? runs->ghost_position() : std::nullopt;
    SceneObject* ball = at ? game.find_any("ball") : nullptr;
    if (!ball || !ball->sprite) return;
    Transform t = Transform::of(*ball, false);  // the ball's size, unturned, where the ghost is
    t.origin = *at;
    t.cos_a = 1.0f;
    t.sin_a = 0.0f;
    Vec2 size = ball->sprite->size;
    float across = 2.0f * length(t.to_screen({size.x * 0.5f, 0.0f}, view_) - t.to_screen({0.0f, 0.0f}, view_));
    if (!(across >= 1.0f) || across > 8192.0f) return;
    int d = static_cast<int>(std::lround(across));
    SDL_Texture* disc = shapes_.get(SpriteShape::Circle, d, d, SDL_Color{255, 255, 255, 255});
    if (!disc) return;
    flush_triangles();
    // A pale, see-through ball with a darker core, so it reads as a ghost on either theme's floor.
    draw_image(disc, size, t, SDL_Color{225, 240, 255, 150}, true);
    draw_image(disc, {size.x * 0.45f, size.y * 0.45f}, t, SDL_Color{90, 140, 230, 150}, true);
}

void SceneRenderer::draw_shape(const SceneObject& o, const Transform& t, Color color) {
    // A shape whose size or colour keeps changing is drawn white at a near size and tinted, so
    // it does not make a texture every frame; a still one is drawn in its colour at its size.
    const Sprite& s = *o.sprite;
    bool changing = animated(o);
    Vec2 centre = t.to_screen({0.0f, 0.0f}, view_);
    float w = 2.0f * length(t.to_screen({s.size.x * 0.5f, 0.0f}, view_) - centre);
    float h = 2.0f * length(t.to_screen({0.0f, s.size.y * 0.5f}, view_) - centre);
    if (!(w >= 0.5f && h >= 0.5f) || w > 8192.0f || h > 8192.0f) return;
    SDL_Color c = to_sdl(color);
    if (c.a == 0) return;
    int pw = changing ? quantised(w) : std::max(1, static_cast<int>(std::lround(w)));
    int ph = changing ? quantised(h) : std::max(1, static_cast<int>(std::lround(h)));
    SDL_Color baked = changing ? SDL_Color{255, 255, 255, 255} : c;
    SDL_Texture* texture = shapes_.get(s.shape, pw, ph, baked);
    if (!texture) return;
    flush_triangles();
    // A round circle looks the same however it is turned or mirrored.
    bool turn_free = s.shape == SpriteShape::Circle && std::fabs(w - h) < 0.5f;
    draw_image(texture, s.size, t, changing ? c : SDL_Color{255, 255, 255, 255}, turn_free);
}

void SceneRenderer::draw_polygon(const Sprite& s, const Transform& t, SDL_Color c) {
    if (s.points.size() < 3 || c.a == 0) return;
    size_t first = vertices_.size();
    int base = static_cast<int>(first);
    Vec2 centre;
    for (Vec2 p : s.points) centre = centre + Vec2{p.x * s.size.x, p.y * s.size.y} * (1.0f / static_cast<float>(s.points.size()));
    auto vertex = [&](Vec2 local) {
        Vec2 p = t.to_screen(local, view_);
        vertices_.push_back({{p.x, p.y}, c, {0.0f, 0.0f}});
    };
    vertex(centre);
    for (Vec2 p : s.points) vertex({p.x * s.size.x, p.y * s.size.y});
    int n = static_cast<int>(s.points.size());
    for (int i = 0; i < n; ++i) indices_.insert(indices_.end(), {base, base + 1 + i, base + 1 + (i + 1) % n});
    note_drawn_vertices(first);
}

void SceneRenderer::flush_triangles() {
    if (indices_.empty()) return;
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
    vertices_.clear();
    indices_.clear();
}

void SceneRenderer::note_drawn_vertices(size_t first) {
    if (!record_drawn_ || vertices_.size() <= first) return;
    SDL_FPoint lo = vertices_[first].position, hi = lo;
    for (size_t i = first; i < vertices_.size(); ++i) {
        const SDL_FPoint& p = vertices_[i].position;
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    note_drawn({lo.x, lo.y, hi.x - lo.x, hi.y - lo.y});
}

void SceneRenderer::draw_image(SDL_Texture* texture, Vec2 size, const Transform& t, SDL_Color c, bool turn_free,
                               bool resize) {
    // A rotated copy rather than two textured triangles: SDL's software renderer (the one behind
    // screenshots) misplaces, and can crash on, the texture of large triangles; a copy is exact.
    Vec2 centre = t.to_screen({0.0f, 0.0f}, view_);
    Vec2 right = t.to_screen({size.x * 0.5f, 0.0f}, view_) - centre;
    Vec2 up = t.to_screen({0.0f, size.y * 0.5f}, view_) - centre;
    float w = 2.0f * length(right), h = 2.0f * length(up);
    if (!(w >= 0.5f && h >= 0.5f)) return;
    double degrees = turn_free ? 0.0 : std::atan2(right.y, right.x) * 180.0 / pi;  // clockwise on screen, as SDL turns
    // On screen (y down) an upright picture has "up" counter-clockwise from "right"; else it is mirrored.
    SDL_RendererFlip flip = !turn_free && right.x * up.y - right.y * up.x > 0.0f ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
    SDL_FRect dst{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
    bool upright = std::fabs(degrees) < 0.01 && flip == SDL_FLIP_NONE;
    if (upright) {
        // A plain copy on whole pixels, so a texture made at this size is not stretched.
        dst = {std::round(dst.x), std::round(dst.y), std::round(w), std::round(h)};
        if (resize && dst.w >= 1.0f && dst.h >= 1.0f) {
            if (SDL_Texture* sized = sized_image(texture, static_cast<int>(dst.w), static_cast<int>(dst.h), c)) {
                texture = sized;
                c = white;  // the copy carries the tint
            }
        } else if (stretches_whole(texture, dst)) {
            // A picture whose size or tint keeps changing (a pulse): SDL's software renderer
            // would scale it into a new surface at every copy and then tint and blend that; the
            // scaled copy is made once a size, and SDL tints and blends it as it would have.
            if (SDL_Texture* sized = sized_image(texture, static_cast<int>(dst.w), static_cast<int>(dst.h), white))
                texture = sized;
        }
    } else if (resize && w >= 1.0f && h >= 1.0f) {
        // Turned: on the software renderer turned once for each angle; else scaled and tinted
        // once, so that SDL only has the turn to make.
        float sw = std::round(w), sh = std::round(h);
        if (turned_.active() && draw_turned(texture, static_cast<int>(sw), static_cast<int>(sh), c, degrees,
                                            flip == SDL_FLIP_VERTICAL, centre))
            return;
        if (SDL_Texture* sized = sized_image(texture, static_cast<int>(sw), static_cast<int>(sh), c)) {
            texture = sized;
            c = white;
            dst = {centre.x - sw * 0.5f, centre.y - sh * 0.5f, sw, sh};
        }
    }
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    if (upright) {
        SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
    } else {
        SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, degrees, nullptr, flip);
    }
    note_drawn(dst);
}

void SceneRenderer::draw_particles(const SceneObject& o, const Transform& t) {
    const ParticleEmitter& e = *o.particles;
    if (e.count <= 0 || e.lifetime <= 0.0f) return;
    float u = std::clamp(e.age / e.lifetime, 0.0f, 1.0f);
    Color c{e.start_color.r + (e.end_color.r - e.start_color.r) * u, e.start_color.g + (e.end_color.g - e.start_color.g) * u,
            e.start_color.b + (e.end_color.b - e.start_color.b) * u, e.start_color.a + (e.end_color.a - e.start_color.a) * u};
    SDL_Color sc = to_sdl(c);
    Transform at = t;
    at.scale = {1.0f, 1.0f};  // particles fly in world units from the object's centre
    at.cos_a = 1.0f;
    at.sin_a = 0.0f;
    size_t first = vertices_.size();
    unsigned salt = static_cast<unsigned>(e.count) * 7919u;
    float half = e.size * 0.5f;
    int count = std::min(look_.calm ? calm_particles(e.count) : e.count, 1000);
    for (int i = 0; i < count; ++i) {
        float a = 2.0f * pi * (static_cast<float>(i) + 0.8f * jitter(i, salt)) / static_cast<float>(count);
        float dist = e.speed * e.age * (0.6f + 0.4f * jitter(i, salt + 1));
        Vec2 p{std::cos(a) * dist, std::sin(a) * dist};
        int base = static_cast<int>(vertices_.size());
        for (Vec2 d : {Vec2{half, 0.0f}, Vec2{0.0f, half}, Vec2{-half, 0.0f}, Vec2{0.0f, -half}}) {
            Vec2 s = at.to_screen(p + d, view_);
            vertices_.push_back({{s.x, s.y}, sc, {0.0f, 0.0f}});
        }
        indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    note_drawn_vertices(first);
}

Look SceneRenderer::look_of(const SceneObject& o, const PointerState& pointer) {
    if (o.button && !o.button->interactable) return Look::Disabled;
    if (pointer.pressed.get() == &o) return Look::Pressed;
    if (pointer.hovered.get() == &o) return Look::Hover;
    return Look::Normal;
}

void SceneRenderer::draw_canvas(const PointerState& pointer, Pass pass, const SDL_Rect* region) {
    for (size_t k = 0; k < canvas_.size(); ++k) {
        if (!in_pass(canvas_first_ + k, pass, region)) continue;
        const SceneObject* o = canvas_[k];
        PixelRect box = canvas_rect(*o, view_);
        Look look = look_of(*o, pointer);
        if (o->sprite && o->sprite->enabled) draw_sprite(*o, Transform::of(*o, true), tinted(plate_color(*o), look));
        if (o->toggle) draw_toggle_mark(*o, box, tinted(look_.contrast ? Color{0, 0, 0, 1} : mark_color, look));
        if (o->dropdown) draw_dropdown_value(*o, box);
        if (o->text) draw_label(*o, box);
    }
}

void SceneRenderer::draw_canvas_top(const PointerState& pointer) {
    // The focus ring and an open list are drawn over everything, never into the layer.
    if (SceneObject* f = pointer.focused.get(); f && f->active_in_hierarchy()) draw_focus_ring(canvas_rect(*f, view_));
    if (SceneObject* open = pointer.open_dropdown.get(); open && open->active_in_hierarchy())
        draw_open_dropdown(*open, pointer);
}

void SceneRenderer::draw_focus_ring(const PixelRect& box) {
    auto frame = [this](PixelRect r, float t, Color c) {
        fill({r.x, r.y, r.w, t}, c);
        fill({r.x, r.y + r.h - t, r.w, t}, c);
        fill({r.x, r.y + t, t, r.h - 2.0f * t}, c);
        fill({r.x + r.w - t, r.y + t, t, r.h - 2.0f * t}, c);
    };
    float t = std::max(2.0f, 6.0f * view_.canvas_scale);  // 4 pixels on a 1280-wide window
    PixelRect outer{box.x - 2.0f * t, box.y - 2.0f * t, box.w + 4.0f * t, box.h + 4.0f * t};
    frame(outer, t, {0.08f, 0.06f, 0.15f, 0.9f});
    frame({outer.x + t, outer.y + t, outer.w - 2.0f * t, outer.h - 2.0f * t}, t, {1.0f, 0.84f, 0.2f, 1.0f});
}

SceneRenderer::LabelLook SceneRenderer::label_look(const SceneObject& o, const PixelRect& box) {
    const TextLabel& l = *o.text;
    if (!look_.contrast && look_.text_percent == 100) return {label_size(o), l.color};
    const SceneObject* parent = o.parent();
    bool on_button = o.button || (parent && parent->button);
    Color color = look_.contrast ? contrast_text(l.color, on_button) : l.color;
    return {fitted_size(l.text, label_size(o), look_.text_factor(), label_room(o, box)), color};
}

void SceneRenderer::draw_label(const SceneObject& o, const PixelRect& box) {
    LabelLook l = label_look(o, box);
    draw_text(o.text->text, l.size, l.color, o.text->align, box);
}

SceneRenderer::Room SceneRenderer::label_room(const SceneObject& o, const PixelRect& box) {
    // A label of its own size has that box; a bare one on a button or a plate has its parent's.
    if (box.w > 0.0f && box.h > 0.0f) return {box.w, box.h};
    const SceneObject* parent = o.parent();
    if (parent && parent->sprite && parent->sprite->enabled) {
        PixelRect plate = canvas_rect(*parent, view_);
        if (plate.w > 0.0f) return {plate.w * 0.92f, plate.h};
    }
    // Any other reaches the window's edges about its centre, and half way to each label beside
    // it above or below (which grows no further than its half either).
    Vec2 c{box.x + box.w * 0.5f, box.y + box.h * 0.5f};
    Room room{2.0f * std::min(c.x, static_cast<float>(width_) - c.x), 2.0f * std::min(c.y, static_cast<float>(height_) - c.y)};
    float own_w = widest_line(o.text->text, label_size(o)), own_h = text_height(o.text->text, label_size(o));
    if (!parent) return room;
    for (auto& sibling : parent->children()) {
        const SceneObject& n = *sibling;
        if (&n == &o || !n.text || !n.active_self() || n.text->text.empty() || n.sprite) continue;
        PixelRect nb = canvas_rect(n, view_);
        Vec2 nc{nb.x + nb.w * 0.5f, nb.y + nb.h * 0.5f};
        float n_w = widest_line(n.text->text, label_size(n)), n_h = text_height(n.text->text, label_size(n));
        bool beside = std::fabs(nc.x - c.x) < (own_w + n_w) * 0.5f;
        float dy = std::fabs(nc.y - c.y);
        if (!beside || dy < 0.5f) continue;
        room.h = std::min(room.h, std::max(own_h, dy - n_h * 0.5f + own_h * 0.5f));
    }
    return room;
}

float SceneRenderer::fitted_size(const std::string& text, float canvas_size, float factor, Room room) {
    // A larger text, but never past its room: a label that would overflow is drawn at the
    // largest size between its own and the asked one that still fits.
    float size = canvas_size * factor;
    float own_w = widest_line(text, canvas_size), own_h = text_height(text, canvas_size);
    auto fits = [&](float at) {
        return widest_line(text, at) <= std::max(room.w, own_w) && text_height(text, at) <= std::max(room.h, own_h);
    };
    while (size > canvas_size && !fits(size)) size = std::max(canvas_size, size - canvas_size * 0.05f);
    return size;
}

float SceneRenderer::text_height(const std::string& text, float canvas_size) {
    int px = text_pixels(canvas_size, view_);
    return px >= 1 ? static_cast<float>(text_.line_skip(px)) * static_cast<float>(line_count(text)) : 0.0f;
}

float SceneRenderer::widest_line(const std::string& text, float canvas_size) {
    int px = text_pixels(canvas_size, view_);
    float widest = 0.0f;
    if (px < 1) return widest;
    for_each_line(text, [&](std::string_view line) {
        line_.assign(line);
        int w = 0, h = 0;
        if (!line_.empty() && text_.line(line_, px, w, h)) widest = std::max(widest, static_cast<float>(w));
    });
    return widest;
}

Color SceneRenderer::plate_color(const SceneObject& o) const {
    if (!look_.contrast) return o.sprite->color;
    // Only the plates (boxes): pictures, icons and marks keep their own colours.
    bool plate = o.sprite->shape == SpriteShape::Box || o.sprite->shape == SpriteShape::RoundedBox;
    bool widget = o.button || o.toggle || o.dropdown;
    return plate ? contrast_plate(o.sprite->color, widget) : o.sprite->color;
}

void SceneRenderer::draw_cues(Game& game) {
    cues_.clear();
    for (auto& r : game.roots())
        if (!starts_canvas(*r)) collect_cues(*r, cues_);
    const Color dark{0.05f, 0.05f, 0.08f, 1.0f}, light{1.0f, 1.0f, 1.0f, 1.0f};
    for (const WorldCue& cue : cues_) {
        Transform t = Transform::of(*cue.object, false);
        t.cos_a = 1.0f, t.sin_a = 0.0f;  // upright, however the piece turns
        t.scale = {std::fabs(t.scale.x), std::fabs(t.scale.y)};
        if (cue.shape == CueShape::Ring) {
            draw_cue_disc(t, cue.size, dark);
            draw_cue_disc(t, cue.size * 0.8f, light);
            draw_cue_disc(t, cue.size * 0.55f, dark);
        } else if (cue.shape == CueShape::Circle) {
            draw_cue_disc(t, cue.size, dark);
            draw_cue_disc(t, cue.size * 0.68f, light);
        } else {
            Sprite s;
            s.points = cue_outline(cue.shape);
            s.size = {cue.size, cue.size};
            draw_polygon(s, t, to_sdl(dark));
            s.size = {cue.size * 0.62f, cue.size * 0.62f};
            draw_polygon(s, t, to_sdl(light));
        }
    }
    flush_triangles();
}

void SceneRenderer::draw_cue_disc(const Transform& t, float size, Color c) {
    float across = 2.0f * length(t.to_screen({size * 0.5f, 0.0f}, view_) - t.to_screen({0.0f, 0.0f}, view_));
    if (!(across >= 1.0f) || across > 8192.0f) return;
    int d = static_cast<int>(std::lround(across));
    SDL_Texture* disc = shapes_.get(SpriteShape::Circle, d, d, SDL_Color{255, 255, 255, 255});
    if (!disc) return;
    flush_triangles();
    draw_image(disc, {size, size}, t, to_sdl(c), true);
}

namespace {

void collect_pictures(const SceneObject& o, std::vector<std::string>& out) {
    if (!o.active_self()) return;
    if (o.sprite && o.sprite->enabled && o.sprite->shape == SpriteShape::Image && !o.sprite->image.empty())
        out.push_back(o.sprite->image);
    for (const auto& child : o.children()) collect_pictures(*child, out);
}

}  // namespace

std::vector<std::string> shown_pictures(Game& game) {
    std::vector<std::string> out;
    for (const auto& root : game.roots()) collect_pictures(*root, out);
    return out;
}

std::vector<TextLine> label_lines(Game& game, const View& view) {
    std::vector<TextLine> out;
    for (SceneObject* o : canvas_objects(game)) {
        if (!o->text || o->text->color.a <= 0.0f) continue;
        const int px = text_pixels(label_size(*o), view);
        if (px < 1) continue;
        for_each_line(o->text->text, [&](std::string_view line) {
            if (!line.empty()) out.emplace_back(std::string(line), px);
        });
    }
    return out;
}

void SceneRenderer::draw_toggle_mark(const SceneObject& o, const PixelRect& box, Color tint) {
    if (!o.toggle->is_on) return;
    float inset = 0.225f;
    fill({box.x + box.w * inset, box.y + box.h * inset, box.w * (1.0f - 2.0f * inset), box.h * (1.0f - 2.0f * inset)},
         tint);
}

void SceneRenderer::draw_dropdown_value(const SceneObject& o, const PixelRect& box) {
    const Dropdown& d = *o.dropdown;
    float pad = box.h * 0.2f;
    PixelRect inner{box.x + pad, box.y, box.w - 2.0f * pad, box.h};
    // The arrow tells a player that the box opens a list, even while it shows a blank option.
    draw_text("\u25BC", box.h * 0.35f / view_.canvas_scale, option_text_color, TextAlign::Right, inner);
    if (d.value < 0 || d.value >= static_cast<int>(d.options.size())) return;
    draw_text(d.options[static_cast<size_t>(d.value)], box.h * 0.5f / view_.canvas_scale, option_text_color,
              TextAlign::Left, inner);
}

void SceneRenderer::draw_open_dropdown(const SceneObject& o, const PointerState& pointer) {
    auto rects = option_rects(o, view_);
    for (size_t i = 0; i < rects.size(); ++i) {
        fill(rects[i], static_cast<int>(i) == pointer.hovered_option ? option_hover_color : option_color);
        float pad = rects[i].h * 0.2f;
        PixelRect inner{rects[i].x + pad, rects[i].y, rects[i].w - 2.0f * pad, rects[i].h};
        draw_text(o.dropdown->options[i], rects[i].h * 0.5f / view_.canvas_scale, option_text_color, TextAlign::Left,
                  inner);
    }
}

void SceneRenderer::draw_text(const std::string& text, float canvas_size, Color color, TextAlign align,
                              const PixelRect& box) {
    int px = text_pixels(canvas_size, view_);
    if (px < 1 || text.empty() || color.a <= 0.0f) return;
    const int skip = text_.line_skip(px);
    if (skip <= 0) return;  // no font
    flush_triangles();
    SDL_Color c = to_sdl(color);
    lay_out_text(text, skip, px, align, box, [&](SDL_Texture* t, const SDL_FRect& dst) {
        SDL_SetTextureColorMod(t, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(t, c.a);
        SDL_RenderCopyF(renderer_, t, nullptr, &dst);
        note_drawn(dst);
    });
}

template <class Each>
void SceneRenderer::lay_out_text(const std::string& text, int line_skip, int px, TextAlign align, const PixelRect& box,
                                 Each each) {
    float line_height = static_cast<float>(line_skip);
    float top = box.y + box.h * 0.5f - line_height * static_cast<float>(line_count(text)) * 0.5f;
    int i = 0;
    for_each_line(text, [&](std::string_view line) {
        float y = top + line_height * static_cast<float>(i++);
        line_.assign(line);  // the cache's key; this buffer keeps its room from frame to frame
        int w = 0, h = 0;
        SDL_Texture* t = text_.line(line_, px, w, h);
        if (!t) return;
        float x = box.x;
        if (align == TextAlign::Center) x = box.x + (box.w - static_cast<float>(w)) * 0.5f;
        else if (align == TextAlign::Right) x = box.x + box.w - static_cast<float>(w);
        each(t, SDL_FRect{std::round(x), std::round(y), static_cast<float>(w), static_cast<float>(h)});
    });
}

bool SceneRenderer::text_reach(const std::string& text, float canvas_size, TextAlign align, const PixelRect& box,
                               SDL_FRect& reach) {
    int px = text_pixels(canvas_size, view_);
    // The line skip, not the font: a line drawn ahead is laid out without opening the font.
    const int skip = px >= 1 && !text.empty() ? text_.line_skip(px) : 0;
    if (skip <= 0) return false;
    bool any = false;
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    lay_out_text(text, skip, px, align, box, [&](SDL_Texture*, const SDL_FRect& dst) {
        if (!any) x0 = dst.x, y0 = dst.y, x1 = dst.x + dst.w, y1 = dst.y + dst.h;
        x0 = std::min(x0, dst.x), y0 = std::min(y0, dst.y);
        x1 = std::max(x1, dst.x + dst.w), y1 = std::max(y1, dst.y + dst.h);
        any = true;
    });
    reach = {x0, y0, x1 - x0, y1 - y0};
    return any;
}

bool save_png(SDL_Renderer* renderer, const std::filesystem::path& file, std::string& error) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        error = std::string("no frame to save: ") + SDL_GetError();
        return false;
    }
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) {
        error = SDL_GetError();
        return false;
    }
    bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
    if (!ok) error = std::string("cannot read the frame: ") + SDL_GetError();
    const ImageLibrary* img = ok ? image_library(error) : nullptr;
    if (ok && !img) ok = false;
    if (ok && img->save_png(shot, file.string().c_str()) != 0) {
        error = "cannot write " + file.string() + ": " + SDL_GetError();
        ok = false;
    }
    SDL_FreeSurface(shot);
    return ok;
}

bool render_to_png(Game& game, const std::filesystem::path& file, int width, int height, std::string& error,
                   const PointerState& shown, const std::string& notice) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!target) {
        error = SDL_GetError();
        return false;
    }
    bool ok = false;
    if (SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target)) {
        {
            SceneRenderer scene(renderer, game.build_list().data_dir, game.app());
            scene.draw(game, shown);
            draw_ad_overlay_of(game, renderer, scene.text(), width, height, shown.video_close_focused);
            NoticeBanner banner;
            banner.show(notice);
            banner.draw(renderer, scene.text(), width, height);
            ok = save_png(renderer, file, error);
        }
        SDL_DestroyRenderer(renderer);
    } else {
        error = std::string("no software renderer: ") + SDL_GetError();
    }
    SDL_FreeSurface(target);
    return ok;
}

}  // namespace marbelo
