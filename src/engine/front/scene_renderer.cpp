#include "engine/front/scene_renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/front/ad_overlay.h"
#include "engine/game.h"

namespace marbelo {

namespace {

constexpr float pi = 3.14159265358979f;
constexpr int circle_segments = 40;
constexpr int corner_segments = 6;
constexpr float star_inner_ratio = 0.382f;
constexpr float rounded_corner_fraction = 0.25f;  // of the shorter side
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

/// The outline of a sprite's shape in its local units, around its centre.
std::vector<Vec2> outline(const Sprite& s) {
    std::vector<Vec2> pts;
    float hw = s.size.x * 0.5f, hh = s.size.y * 0.5f;
    switch (s.shape) {
        case SpriteShape::Box:
        case SpriteShape::Image: pts = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}}; break;
        case SpriteShape::Circle:
            for (int i = 0; i < circle_segments; ++i) {
                float a = 2.0f * pi * static_cast<float>(i) / circle_segments;
                pts.push_back({hw * std::cos(a), hh * std::sin(a)});
            }
            break;
        case SpriteShape::RoundedBox: {
            float r = rounded_corner_fraction * std::min(std::fabs(hw), std::fabs(hh)) * 2.0f;
            r = std::min(r, std::min(std::fabs(hw), std::fabs(hh)));
            const Vec2 centres[4] = {{hw - r, hh - r}, {-hw + r, hh - r}, {-hw + r, -hh + r}, {hw - r, -hh + r}};
            for (int c = 0; c < 4; ++c)
                for (int i = 0; i <= corner_segments; ++i) {
                    float a = (static_cast<float>(c) + static_cast<float>(i) / corner_segments) * pi * 0.5f;
                    pts.push_back({centres[c].x + r * std::cos(a), centres[c].y + r * std::sin(a)});
                }
            break;
        }
        case SpriteShape::Polygon:
            for (Vec2 p : s.points) pts.push_back({p.x * s.size.x, p.y * s.size.y});
            break;
        case SpriteShape::Star:
            for (int i = 0; i < 10; ++i) {
                float a = pi * 0.5f + pi * static_cast<float>(i) / 5.0f;
                float k = i % 2 == 0 ? 1.0f : star_inner_ratio;
                pts.push_back({hw * k * std::cos(a), hh * k * std::sin(a)});
            }
            break;
    }
    return pts;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream ss(text);
    for (std::string line; std::getline(ss, line);) out.push_back(line);
    if (out.empty()) out.emplace_back();
    return out;
}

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
      text_(renderer, std::move(font_path), Log(app, "text")) {}

SceneRenderer::~SceneRenderer() {
    for (auto& [file, texture] : images_) SDL_DestroyTexture(texture);
}

SDL_Texture* SceneRenderer::image(const std::string& file) {
    auto it = images_.find(file);
    if (it != images_.end()) return it->second;
    if (missing_images_.count(file)) return nullptr;
    std::filesystem::path path = data_dir_ / file;
    if (!std::filesystem::exists(path)) path = std::filesystem::path(MARBELO_SOURCE_ASSETS) / file;
    SDL_Texture* t = IMG_LoadTexture(renderer_, path.string().c_str());
    if (!t) {
        log_("cannot load the sprite " + file + ": " + IMG_GetError() + " (drawn as a box)");
        missing_images_.insert(file);
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);  // sprites are drawn smaller or larger than drawn
    images_[file] = t;
    return t;
}

void SceneRenderer::fill(const PixelRect& r, Color c) {
    SDL_Color s = to_sdl(c);
    SDL_SetRenderDrawColor(renderer_, s.r, s.g, s.b, s.a);
    SDL_FRect f{r.x, r.y, r.w, r.h};
    SDL_RenderFillRectF(renderer_, &f);
    drawn_.push_back(f);
}

void SceneRenderer::draw(Game& game, const PointerState& pointer) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    view_ = make_view(game, w, h);
    drawn_.clear();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);

    Color background = Camera{}.background;
    if (SceneObject* cam = game.main_camera(); cam && cam->camera) background = cam->camera->background;
    fill(view_.area, background);
    SDL_Rect clip{static_cast<int>(view_.area.x), static_cast<int>(view_.area.y), static_cast<int>(view_.area.w),
                  static_cast<int>(view_.area.h)};
    SDL_RenderSetClipRect(renderer_, &clip);

    std::vector<WorldItem> items;
    float alpha = game.physics_alpha();
    for (auto& r : game.roots()) collect_world(*r, nullptr, alpha, game, items);
    std::stable_sort(items.begin(), items.end(), [](const WorldItem& a, const WorldItem& b) {
        if (a.particles != b.particles) return !a.particles;  // effects over the level
        return a.order < b.order;
    });
    for (const WorldItem& item : items) {
        if (item.particles) draw_particles(*item.object, item.transform);
        else draw_sprite(*item.object, item.transform, item.object->sprite->color);
    }
    draw_canvas(game, pointer);
    SDL_RenderSetClipRect(renderer_, nullptr);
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
    if (o.sprite && o.sprite->enabled) out.push_back({&o, t, order, false});
    if (o.particles) out.push_back({&o, t, order, true});
    for (auto& c : o.children()) collect_world(*c, t.corrected ? &t : nullptr, alpha, game, out);
}

void SceneRenderer::draw_sprite(const SceneObject& o, const Transform& t, Color color) {
    const Sprite& s = *o.sprite;
    SDL_Texture* texture = s.shape == SpriteShape::Image && !s.image.empty() ? image(s.image) : nullptr;
    SDL_Color c = to_sdl(color);
    if (texture) {
        draw_image(texture, s.size, t, c);
        return;
    }
    std::vector<Vec2> pts = outline(s);
    if (pts.size() < 3) return;
    vertices_.clear();
    indices_.clear();
    Vec2 centre;
    for (Vec2 p : pts) centre = centre + p * (1.0f / static_cast<float>(pts.size()));
    auto vertex = [&](Vec2 local, Vec2 uv) {
        Vec2 p = t.to_screen(local, view_);
        vertices_.push_back({{p.x, p.y}, c, {uv.x, uv.y}});
    };
    vertex(centre, {});
    for (Vec2 p : pts) vertex(p, {});
    int n = static_cast<int>(pts.size());
    for (int i = 0; i < n; ++i) indices_.insert(indices_.end(), {0, 1 + i, 1 + (i + 1) % n});
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
    note_drawn_vertices();
}

void SceneRenderer::note_drawn_vertices() {
    if (vertices_.empty()) return;
    SDL_FPoint lo = vertices_[0].position, hi = lo;
    for (const SDL_Vertex& v : vertices_) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y)};
    }
    drawn_.push_back({lo.x, lo.y, hi.x - lo.x, hi.y - lo.y});
}

void SceneRenderer::draw_image(SDL_Texture* texture, Vec2 size, const Transform& t, SDL_Color c) {
    // A rotated copy rather than two textured triangles: SDL's software renderer (the one behind
    // screenshots) misplaces, and can crash on, the texture of large triangles; a copy is exact.
    Vec2 centre = t.to_screen({0.0f, 0.0f}, view_);
    Vec2 right = t.to_screen({size.x * 0.5f, 0.0f}, view_) - centre;
    Vec2 up = t.to_screen({0.0f, size.y * 0.5f}, view_) - centre;
    float w = 2.0f * length(right), h = 2.0f * length(up);
    if (!(w >= 0.5f && h >= 0.5f)) return;
    double degrees = std::atan2(right.y, right.x) * 180.0 / pi;  // clockwise on screen, as SDL turns
    // On screen (y down) an upright picture has "up" counter-clockwise from "right"; else it is mirrored.
    SDL_RendererFlip flip = right.x * up.y - right.y * up.x > 0.0f ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
    SDL_FRect dst{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, degrees, nullptr, flip);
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
    vertices_.clear();
    indices_.clear();
    unsigned salt = static_cast<unsigned>(e.count) * 7919u;
    float half = e.size * 0.5f;
    int count = std::min(e.count, 1000);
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
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
    note_drawn_vertices();
}

void SceneRenderer::draw_canvas(Game& game, const PointerState& pointer) {
    for (SceneObject* o : canvas_objects(game)) {
        PixelRect box = canvas_rect(*o, view_);
        Look look = Look::Normal;
        if (o->button && !o->button->interactable) look = Look::Disabled;
        else if (pointer.pressed.get() == o) look = Look::Pressed;
        else if (pointer.hovered.get() == o) look = Look::Hover;
        if (o->sprite && o->sprite->enabled) draw_sprite(*o, Transform::of(*o, true), tinted(o->sprite->color, look));
        if (o->toggle) draw_toggle_mark(*o, box, tinted(mark_color, look));
        if (o->dropdown) draw_dropdown_value(*o, box);
        if (o->text) draw_label(*o, box);
    }
    if (SceneObject* open = pointer.open_dropdown.get(); open && open->active_in_hierarchy())
        draw_open_dropdown(*open, pointer);
}

void SceneRenderer::draw_label(const SceneObject& o, const PixelRect& box) {
    const TextLabel& l = *o.text;
    Vec2 s = o.world_scale();
    draw_text(l.text, l.size * std::fabs(s.y), l.color, l.align, box);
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
    int px = static_cast<int>(std::lround(canvas_size * view_.canvas_scale));
    if (px < 1 || text.empty() || color.a <= 0.0f) return;
    auto lines = lines_of(text);
    TTF_Font* font = text_.font(px);
    if (!font) return;
    float line_height = static_cast<float>(TTF_FontLineSkip(font));
    float top = box.y + box.h * 0.5f - line_height * static_cast<float>(lines.size()) * 0.5f;
    SDL_Color c = to_sdl(color);
    for (size_t i = 0; i < lines.size(); ++i) {
        int w = 0, h = 0;
        SDL_Texture* t = text_.line(lines[i], px, w, h);
        if (!t) continue;
        float x = box.x;
        if (align == TextAlign::Center) x = box.x + (box.w - static_cast<float>(w)) * 0.5f;
        else if (align == TextAlign::Right) x = box.x + box.w - static_cast<float>(w);
        SDL_SetTextureColorMod(t, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(t, c.a);
        SDL_FRect dst{std::round(x), std::round(top + line_height * static_cast<float>(i)), static_cast<float>(w),
                      static_cast<float>(h)};
        SDL_RenderCopyF(renderer_, t, nullptr, &dst);
        drawn_.push_back(dst);
    }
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
    if (ok && IMG_SavePNG(shot, file.string().c_str()) != 0) {
        error = "cannot write " + file.string() + ": " + IMG_GetError();
        ok = false;
    }
    SDL_FreeSurface(shot);
    return ok;
}

bool render_to_png(Game& game, const std::filesystem::path& file, int width, int height, std::string& error) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!target) {
        error = SDL_GetError();
        return false;
    }
    bool ok = false;
    if (SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target)) {
        {
            SceneRenderer scene(renderer, game.build_list().data_dir, game.app());
            scene.draw(game, PointerState{});
            draw_ad_overlay_of(game, renderer, scene.text(), width, height);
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
