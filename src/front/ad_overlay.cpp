#include "front/ad_overlay.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/keys.h"
#include "core/math.h"
#include "front/text.h"
#include "engine/runtime/game.h"

namespace marbelo {

namespace {

struct Rgba {
    Uint8 r, g, b, a;
};

/// Draws in the 1920x1080 reference of the canvas, centred and scaled into the target.
class Painter {
public:
    Painter(SDL_Renderer* renderer, TextCache& text, int width, int height)
        : renderer_(renderer), text_(text), area_(letterbox(width, height)), scale_(area_.w / View::canvas_width) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }

    /// A point of the reference (x right, y down from the top left) in target pixels.
    SDL_FPoint at(float x, float y) const { return {area_.x + x * scale_, area_.y + y * scale_}; }
    float scale() const { return scale_; }

    void polygon(const std::vector<SDL_FPoint>& points, Rgba c) {
        if (points.size() < 3) return;
        std::vector<SDL_Vertex> v;
        std::vector<int> index;
        for (const SDL_FPoint& p : points) v.push_back({p, {c.r, c.g, c.b, c.a}, {0, 0}});
        for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i) index.insert(index.end(), {0, i, i + 1});
        SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), index.data(),
                           static_cast<int>(index.size()));
    }
    void circle(float x, float y, float radius, Rgba c) {
        std::vector<SDL_FPoint> points;
        for (int i = 0; i < 40; ++i) {
            float a = 2.0f * pi * static_cast<float>(i) / 40.0f;
            points.push_back(at(x + radius * std::cos(a), y + radius * std::sin(a)));
        }
        polygon(points, c);
    }
    /// A ring from the top clockwise over `fraction` of its turn.
    void arc(float x, float y, float radius, float thickness, float fraction, Rgba c) {
        int steps = std::max(1, static_cast<int>(60.0f * fraction));
        for (int i = 0; i < steps; ++i) {
            float a0 = -pi / 2 + 2 * pi * fraction * static_cast<float>(i) / static_cast<float>(steps);
            float a1 = -pi / 2 + 2 * pi * fraction * static_cast<float>(i + 1) / static_cast<float>(steps);
            float r0 = radius - thickness, r1 = radius;
            polygon({at(x + r0 * std::cos(a0), y + r0 * std::sin(a0)), at(x + r1 * std::cos(a0), y + r1 * std::sin(a0)),
                     at(x + r1 * std::cos(a1), y + r1 * std::sin(a1)), at(x + r0 * std::cos(a1), y + r0 * std::sin(a1))},
                    c);
        }
    }
    void star(float x, float y, float radius, float turn, Rgba c) {
        // A fan from the centre: every point of the outline is a corner of it.
        std::vector<SDL_FPoint> points{at(x, y)};
        for (int i = 0; i <= 10; ++i) {
            float a = turn - pi / 2 + pi * static_cast<float>(i) / 5.0f;
            float r = i % 2 == 0 ? radius : radius * 0.45f;
            points.push_back(at(x + r * std::cos(a), y + r * std::sin(a)));
        }
        polygon(points, c);
    }
    void rect(float x, float y, float w, float h, Rgba c) {
        polygon({at(x, y), at(x + w, y), at(x + w, y + h), at(x, y + h)}, c);
    }
    /// One line of text centred on (x, y), `size` reference pixels high.
    void text(const std::string& line, float x, float y, float size, Rgba c) {
        int w = 0, h = 0;
        SDL_Texture* texture = text_.line(line, std::max(8, static_cast<int>(size * scale_)), w, h);
        if (!texture) return;
        SDL_FPoint centre = at(x, y);
        SDL_FRect box{centre.x - static_cast<float>(w) / 2, centre.y - static_cast<float>(h) / 2, static_cast<float>(w),
                      static_cast<float>(h)};
        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture, c.a);
        SDL_RenderCopyF(renderer_, texture, nullptr, &box);
    }

private:
    SDL_Renderer* renderer_;
    TextCache& text_;
    PixelRect area_;
    float scale_;
};

Uint8 alpha(float a) { return static_cast<Uint8>(std::clamp(a, 0.0f, 1.0f) * 255.0f); }

float smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

void draw_backdrop(SDL_Renderer* renderer, Painter& p, float seconds) {
    // The whole target, bars included: nothing of the game shows through.
    SDL_SetRenderDrawColor(renderer, 12, 14, 30, 255);
    SDL_RenderFillRect(renderer, nullptr);
    for (int band = 0; band < 24; ++band) {
        float f = static_cast<float>(band) / 23.0f;
        Rgba c{static_cast<Uint8>(20 + 40 * f), static_cast<Uint8>(24 + 10 * f), static_cast<Uint8>(60 + 40 * f), 255};
        p.rect(0, 1080.0f * f - 1, 1920, 1080.0f / 23.0f + 2, c);
    }
    // Far stars twinkling, each at its own pace.
    for (int i = 0; i < 28; ++i) {
        float x = std::fmod(137.0f * static_cast<float>(i) + 60.0f, 1920.0f);
        float y = std::fmod(251.0f * static_cast<float>(i) + 90.0f, 700.0f) + 120.0f;
        float glow = 0.35f + 0.35f * std::sin(seconds * (1.5f + 0.1f * static_cast<float>(i % 7)) + static_cast<float>(i));
        p.circle(x, y, 3.0f + static_cast<float>(i % 3), {255, 244, 200, alpha(glow)});
    }
}

/// The plank's tilt and the marble's way along it over the video (0..1).
struct Scene {
    float tilt;       // radians
    float ball_at;    // 0..1 along the plank
    float sinking;    // 0..1 into the hole at the end
};

Scene scene_at(float t, float seconds) {
    Scene s;
    s.ball_at = smooth(std::min(t / 0.8f, 1.0f));
    s.sinking = smooth((t - 0.8f) / 0.15f);
    // The player tilts right to roll, and wobbles a little as they steer.
    s.tilt = 0.06f + 0.03f * std::sin(seconds * 2.2f);
    return s;
}

void draw_promo(Painter& p, float t, float seconds, bool turkish) {
    Scene s = scene_at(t, seconds);
    const float cx = 960, cy = 640, half = 640;
    float dx = std::cos(s.tilt), dy = std::sin(s.tilt);
    auto along = [&](float u, float lift) {  // a point at u (-1..1) on the plank, `lift` above it
        return SDL_FPoint{cx + dx * half * u + dy * lift, cy + dy * half * u - dx * lift};
    };
    // The plank.
    SDL_FPoint a = along(-1, 0), b = along(1, 0), c = along(1, -36), d = along(-1, -36);
    p.polygon({p.at(a.x, a.y), p.at(b.x, b.y), p.at(c.x, c.y), p.at(d.x, d.y)}, {146, 98, 60, 255});
    p.polygon({p.at(a.x, a.y), p.at(b.x, b.y), p.at(along(1, 8).x, along(1, 8).y), p.at(along(-1, 8).x, along(-1, 8).y)},
              {196, 140, 90, 255});
    // The hole at the right end.
    SDL_FPoint hole = along(0.86f, 4);
    p.circle(hole.x, hole.y, 48, {8, 8, 14, 255});
    p.circle(hole.x, hole.y, 40, {30, 30, 46, 255});
    // Three stars, each gone once the marble has rolled past it.
    const float ball_u = -0.86f + 1.72f * s.ball_at;
    for (int i = 0; i < 3; ++i) {
        float u = -0.5f + 0.45f * static_cast<float>(i);
        SDL_FPoint at = along(u, 70 + 10 * std::sin(seconds * 3 + static_cast<float>(i)));
        if (ball_u < u) p.star(at.x, at.y, 34, seconds * 0.8f, {255, 214, 60, 255});
        else if (ball_u < u + 0.12f) p.circle(at.x, at.y, 20 + 300 * (ball_u - u), {255, 230, 120, alpha(1 - (ball_u - u) / 0.12f)});
    }
    // The marble: rolling along, then sinking into the hole.
    float radius = 44 * (1 - 0.7f * s.sinking);
    SDL_FPoint ball = along(ball_u, 44 - 40 * s.sinking);
    p.circle(ball.x, ball.y, radius, {236, 236, 240, alpha(1 - s.sinking)});
    float spin = ball_u * 6;
    p.circle(ball.x + radius * 0.45f * std::cos(spin), ball.y + radius * 0.45f * std::sin(spin), radius * 0.22f,
             {190, 60, 70, alpha(1 - s.sinking)});

    float title_in = smooth(seconds / 0.6f);
    p.text("Marbelo", 960, 230, 150 * (0.7f + 0.3f * title_in), {255, 255, 255, alpha(title_in)});
    const char* line = turkish ? "Eğ, yuvarla, bütün yıldızları topla!" : "Tilt, roll, collect every star!";
    p.text(line, 960, 360, 56, {255, 226, 140, alpha(smooth((seconds - 0.5f) / 0.6f))});
    if (s.sinking > 0.5f) p.text(turkish ? "Şimdi oyna!" : "Play now!", 960, 860, 72, {140, 230, 160, alpha(2 * s.sinking - 1)});
}

/// The keys' focus ring, as the menus draw it: a gold frame inside a dark one, round the box.
void draw_focus_ring(Painter& p, float x, float y, float w, float h) {
    constexpr float t = 6;  // 4 pixels on a 1280-wide window, as on the menus
    auto frame = [&p](float fx, float fy, float fw, float fh, Rgba c) {
        p.rect(fx, fy, fw, t, c);
        p.rect(fx, fy + fh - t, fw, t, c);
        p.rect(fx, fy + t, t, fh - 2 * t, c);
        p.rect(fx + fw - t, fy + t, t, fh - 2 * t, c);
    };
    frame(x - 2 * t, y - 2 * t, w + 4 * t, h + 4 * t, {20, 15, 38, 230});
    frame(x - t, y - t, w + 2 * t, h + 2 * t, {255, 214, 51, 255});
}

void draw_chrome(Painter& p, const AdPlayback& playback, bool turkish, bool close_ring) {
    float t = playback.duration > 0 ? std::clamp(playback.elapsed / playback.duration, 0.0f, 1.0f) : 1.0f;
    // Countdown: the seconds left in a ring that empties.
    p.circle(110, 110, 62, {0, 0, 0, 150});
    p.arc(110, 110, 62, 10, 1 - t, {255, 214, 60, 255});
    p.text(std::to_string(playback.seconds_left()), 110, 110, 64, {255, 255, 255, 255});
    p.text(turkish ? "Ödüllü video" : "Rewarded video", 360, 110, 40, {220, 220, 235, 220});
    // Close: a skipped video pays nothing.
    p.circle(1810, 110, 62, {0, 0, 0, 150});
    p.text("×", 1810, 104, 96, {255, 255, 255, 255});
    if (close_ring) draw_focus_ring(p, 1810 - 62, 110 - 62, 124, 124);
    // Progress along the bottom.
    p.rect(0, 1060, 1920, 20, {0, 0, 0, 140});
    p.rect(0, 1060, 1920 * t, 20, {255, 214, 60, 255});
}

}  // namespace

PixelRect ad_close_button(int width, int height) {
    PixelRect area = letterbox(width, height);
    float s = area.w / View::canvas_width;
    // A generous square around the drawn circle, so a quick click does not miss it.
    return {area.x + (1810 - 80) * s, area.y + (110 - 80) * s, 160 * s, 160 * s};
}

void draw_ad_overlay(SDL_Renderer* renderer, TextCache& text, const AdPlayback& playback, int width, int height,
                     bool turkish, bool close_ring) {
    Painter p(renderer, text, width, height);
    float t = playback.duration > 0 ? std::clamp(playback.elapsed / playback.duration, 0.0f, 1.0f) : 1.0f;
    draw_backdrop(renderer, p, playback.elapsed);
    draw_promo(p, t, playback.elapsed, turkish);
    draw_chrome(p, playback, turkish, close_ring);
}

}  // namespace marbelo

namespace marbelo {

bool draw_ad_overlay_of(Game& game, SDL_Renderer* renderer, TextCache& text, int width, int height,
                        bool close_ring) {
    auto playback = game.ad_driver().playback();
    if (!playback) return false;
    draw_ad_overlay(renderer, text, *playback, width, height, game.store().get_string(keys::language) == "tr",
                    close_ring);
    return true;
}

}  // namespace marbelo
