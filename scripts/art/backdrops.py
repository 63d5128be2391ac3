"""The floor under each theme's levels: lit in the middle, darker at the edges, with a pattern
quiet enough that the pieces stay easy to read."""
import math

from canvas import Canvas, Noise, clamp, hex_color, mix, smoothstep

# Pixels per world unit: the backdrop fills the 16:9 view of 17.78 x 10 units (drawn a hair inside it:
# the software renderer misplaces the texture of a triangle that the view clips).
UNIT = 48
W, H = 864, 486


def vignette(x, y):
    dx, dy = (x / W - 0.5) * 2, (y / H - 0.5) * 2
    return 1.0 - 0.32 * smoothstep(0.35, 1.45, math.hypot(dx * 0.9, dy))


def garden():
    """Theme 1: a felt of meadow greens on a square grid, like a board game's table."""
    c = Canvas(W, H)
    top, bottom = hex_color("#78b060"), hex_color("#3f7a45")
    grain = Noise(11, 3.0)
    cloud = Noise(12, 90.0)
    px = c.px
    for y in range(H):
        base = mix(top, bottom, y / H)
        for x in range(W):
            u, v = x / UNIT, y / UNIT
            checker = ((int(math.floor(u)) + int(math.floor(v))) % 2) * 0.035
            seam = 1 - smoothstep(0.0, 0.04, min(u % 1.0, v % 1.0))
            k = vignette(x, y) * (1 + checker - 0.06 * seam + 0.06 * (grain(x, y) - 0.5) + 0.1 * (cloud(x, y) - 0.5))
            p = px[y * W + x]
            p[0], p[1], p[2], p[3] = clamp(base[0] * k), clamp(base[1] * k), clamp(base[2] * k), 1.0
    return c


def frost():
    """Theme 2: a night-blue ice floor with diamond tiles and faint points of light."""
    c = Canvas(W, H)
    top, bottom = hex_color("#34397a"), hex_color("#181b44")
    grain = Noise(21, 2.5)
    cloud = Noise(22, 120.0)
    glint = Noise(23, 1.0)
    px = c.px
    for y in range(H):
        base = mix(top, bottom, y / H)
        for x in range(W):
            u, v = x / UNIT, y / UNIT
            a, b = (u + v) * 0.7071, (u - v) * 0.7071
            line = 1 - smoothstep(0.0, 0.035, min(a % 1.0, b % 1.0, 1 - a % 1.0, 1 - b % 1.0))
            k = vignette(x, y) * (1 + 0.05 * (grain(x, y) - 0.5) + 0.22 * (cloud(x, y) - 0.5))
            col = (base[0] * k, base[1] * k, base[2] * k)
            col = mix(col, (0.55, 0.75, 1.0), 0.12 * line)
            g = glint(x * 0.37, y * 0.37)
            if g > 0.985:
                col = mix(col, (0.85, 0.92, 1.0), (g - 0.985) / 0.015 * 0.6)
            p = px[y * W + x]
            p[0], p[1], p[2], p[3] = clamp(col[0]), clamp(col[1]), clamp(col[2]), 1.0
    return c
