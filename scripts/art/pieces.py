"""The ball, the pickups, the hole and the level pieces."""
import math

from canvas import (Canvas, clamp, coverage, hex_color, mix, sd_box, sd_circle, sd_polygon, sd_segment, shade,
                    smoothstep, star_points)

WHITE = (1.0, 1.0, 1.0, 1.0)
BLACK = (0.0, 0.0, 0.0, 1.0)


def sphere_light(nx, ny):
    """Lambert light from the upper left on a unit sphere seen from above, 0..1."""
    nz = math.sqrt(max(0.0, 1.0 - nx * nx - ny * ny))
    lx, ly, lz = -0.45, -0.55, 0.70
    return clamp(nx * lx + ny * ly + nz * lz)


def ball(size=128):
    """The marble: round, lit evenly so that its turning never shows in the base (the shine
    and the marks are drawn on top by the ball's own children)."""
    c = Canvas(size, size)
    r = size / 2 - 1
    base = hex_color("#f4f1ea")

    def fn(x, y):
        d = sd_circle(x, y, size / 2, size / 2, r)
        a = coverage(d)
        if a <= 0:
            return None
        nr = min(1.0, math.hypot(x - size / 2, y - size / 2) / r)
        nz = math.sqrt(max(0.0, 1.0 - nr * nr))
        k = 0.62 + 0.38 * nz  # darker toward the rim, the same all round
        rim = smoothstep(0.80, 1.0, nr) * 0.25
        col = shade(base, k - rim)
        return (col, a)
    c.paint(fn)
    c.shape(lambda x, y: abs(sd_circle(x, y, size / 2, size / 2, r - 0.8)) - 0.8, (0.25, 0.22, 0.2, 0.55))
    return c


def ball_shine(size=64):
    """The light's reflection on the marble, drawn upright over its marks."""
    c = Canvas(size, size)
    cx, cy = size * 0.5, size * 0.5

    def fn(x, y):
        d = math.hypot(x - cx, y - cy) / (size * 0.5)
        a = (1.0 - smoothstep(0.0, 1.0, d)) * 0.55
        return (WHITE, a) if a > 0 else None
    c.paint(fn)
    c.shape(lambda x, y: sd_circle(x, y, cx - size * 0.06, cy - size * 0.06, size * 0.13), (1, 1, 1, 0.85), soft=2.5)
    return c


def star(size=96):
    """A gold star with light and dark facets and a soft halo; the star fills 75% of the image."""
    c = Canvas(size, size)
    cx = cy = size / 2
    r_out = size * 0.5 * 0.75
    r_in = r_out * 0.45
    halo = hex_color("#ffe27a")
    c.paint(lambda x, y: (halo, (1 - smoothstep(0.3, 1.0, math.hypot(x - cx, y - cy) / (size * 0.5))) * 0.35))
    pts = star_points(cx, cy, r_out, r_in)
    light, dark = hex_color("#ffe56b"), hex_color("#f0a91c")
    outline = hex_color("#9a5a0a")

    def fn(x, y):
        d = sd_polygon(x, y, pts)
        a = coverage(d)
        if a <= 0:
            return None
        ang = math.atan2(y - cy, x - cx) + math.pi / 2
        facet = (ang / (math.pi / 5)) % 2.0
        col = light if facet < 1.0 else dark
        col = mix(col, outline, smoothstep(-2.5, 0.0, d))
        return (col, a)
    c.paint(fn)
    c.shape(lambda x, y: sd_circle(x, y, cx - r_out * 0.2, cy - r_out * 0.25, r_out * 0.1), (1, 1, 1, 0.8), soft=2)
    return c


def heart(size=96):
    """The heart pickup: a glossy red heart with a dark rim and a soft pink halo; it fills 80% of the
    image."""
    c = Canvas(size, size)
    cx, cy = size / 2, size / 2
    r = size * 0.4
    halo = hex_color("#ff8aa0")
    c.paint(lambda x, y: (halo, (1 - smoothstep(0.3, 1.0, math.hypot(x - cx, y - cy) / (size * 0.5))) * 0.35))
    lobes = [(cx - r * 0.48, cy - r * 0.28), (cx + r * 0.48, cy - r * 0.28)]
    tip = [(cx - r * 0.98, cy - r * 0.12), (cx + r * 0.98, cy - r * 0.12), (cx, cy + r * 0.95)]

    def sd(x, y):
        return min(min(sd_circle(x, y, lx, ly, r * 0.52) for lx, ly in lobes), sd_polygon(x, y, tip))
    light, dark, rim = hex_color("#ff5a6e"), hex_color("#c01830"), hex_color("#6e0a1a")

    def fn(x, y):
        d = sd(x, y)
        a = coverage(d)
        if a <= 0:
            return None
        t = clamp((y - (cy - r)) / (2 * r) * 0.8 + (x - (cx - r)) / (2 * r) * 0.3)
        col = mix(light, dark, t)
        return (mix(col, rim, smoothstep(-3.0, 0.0, d)), a)
    c.paint(fn)
    c.shape(lambda x, y: sd_circle(x, y, cx - r * 0.5, cy - r * 0.38, r * 0.16), (1, 1, 1, 0.75), soft=2.5)
    return c


def hole(size=96):
    """The finish hole: a metal rim around a deep dark well."""
    c = Canvas(size, size)
    cx = cy = size / 2
    r = size / 2 - 1
    rim_light, rim_dark = hex_color("#d8dde6"), hex_color("#5d6472")

    def fn(x, y):
        d = sd_circle(x, y, cx, cy, r)
        a = coverage(d)
        if a <= 0:
            return None
        nr = math.hypot(x - cx, y - cy) / r
        if nr > 0.74:  # rim, lit from the upper left
            t = clamp(0.5 - 0.5 * ((x - cx) + (y - cy)) / (r * 1.2))
            return (mix(rim_dark, rim_light, t), a)
        depth = nr / 0.74
        inner = mix((0.0, 0.0, 0.02, 1.0), (0.16, 0.17, 0.22, 1.0), depth ** 2.2)
        edge = coverage(nr - 0.74, 0.02)
        return (mix(inner, rim_dark, 1 - edge) if edge < 1 else inner, a)
    c.paint(fn)
    return c


def hole_glow(size=128):
    """The ring of light around the hole once every star is collected (tinted by its sprite)."""
    c = Canvas(size, size)
    cx = cy = size / 2

    def fn(x, y):
        nr = math.hypot(x - cx, y - cy) / (size / 2)
        a = math.exp(-((nr - 0.55) / 0.2) ** 2) * (1 - smoothstep(0.9, 1.0, nr))
        return (WHITE, a) if a > 0.003 else None
    c.paint(fn)
    for i in range(8):  # short rays
        a = i * math.pi / 4
        ax, ay = cx + math.cos(a) * size * 0.3, cy + math.sin(a) * size * 0.3
        bx, by = cx + math.cos(a) * size * 0.47, cy + math.sin(a) * size * 0.47
        c.shape(lambda x, y: sd_segment(x, y, ax, ay, bx, by, size * 0.018), (1, 1, 1, 0.7), soft=2)
    return c


def enemy(size=96):
    """A red spiked mine with angry eyes: touching it ends the level."""
    c = Canvas(size, size)
    cx = cy = size / 2
    spikes = star_points(cx, cy, size * 0.49, size * 0.33, n=12)
    c.shape(lambda x, y: sd_polygon(x, y, spikes), hex_color("#5a0d12"))
    body_l, body_d = hex_color("#ff5a4a"), hex_color("#a3141e")

    def body(x, y):
        d = sd_circle(x, y, cx, cy, size * 0.34)
        a = coverage(d)
        if a <= 0:
            return None
        nx, ny = (x - cx) / (size * 0.34), (y - cy) / (size * 0.34)
        return (mix(body_d, body_l, sphere_light(nx, ny)), a)
    c.paint(body)
    for side in (-1, 1):
        ex = cx + side * size * 0.13
        ey = cy - size * 0.02
        c.shape(lambda x, y: sd_circle(x, y, ex, ey, size * 0.085), WHITE)
        c.shape(lambda x, y: sd_circle(x, y, ex + side * -size * 0.02, ey + size * 0.02, size * 0.045), BLACK)
        # Frowning brows slanting down toward the middle.
        c.shape(lambda x, y: sd_segment(x, y, ex - size * 0.1 * side * -1, ey - size * 0.15, ex + side * -size * 0.08,
                                        ey - size * 0.08, size * 0.025), hex_color("#3a0508"))
    return c


def hazard_vortex(size=128):
    """The wind hazard: a black-and-yellow warning frame around a swirling dark vortex."""
    c = Canvas(size, size)
    cx = cy = size / 2
    yellow, black = hex_color("#ffc21a"), hex_color("#1b1b1f")

    def frame(x, y):
        d = sd_box(x, y, cx, cy, size / 2 - 1, size / 2 - 1, size * 0.12)
        a = coverage(d)
        if a <= 0:
            return None
        stripe = ((x + y) / (size * 0.14)) % 2.0 < 1.0
        return (yellow if stripe else black, a)
    c.paint(frame)
    core_in, core_out = hex_color("#0b0614"), hex_color("#6a2a9a")

    def vortex(x, y):
        d = sd_box(x, y, cx, cy, size * 0.36, size * 0.36, size * 0.1)
        a = coverage(d)
        if a <= 0:
            return None
        rr = math.hypot(x - cx, y - cy) / (size * 0.42)
        ang = math.atan2(y - cy, x - cx)
        swirl = 0.5 + 0.5 * math.sin(ang * 3 + rr * 11.0)
        col = mix(core_in, core_out, clamp(rr * 0.9) * (0.45 + 0.55 * swirl))
        return (col, a)
    c.paint(vortex)
    c.shape(lambda x, y: sd_circle(x, y, cx, cy, size * 0.06), hex_color("#ff3b3b"))
    return c


def trampoline(w=192, h=48):
    """A spring pad: a green mat with a white zigzag on a dark frame."""
    c = Canvas(w, h)
    frame, mat = hex_color("#1f3b28"), hex_color("#3fd46a")
    c.shape(lambda x, y: sd_box(x, y, w / 2, h / 2, w / 2 - 1, h / 2 - 1, h * 0.45), frame)

    def pad(x, y):
        d = sd_box(x, y, w / 2, h / 2, w / 2 - h * 0.18, h / 2 - h * 0.18, h * 0.3)
        a = coverage(d)
        if a <= 0:
            return None
        return (shade(mat, 1.15 - 0.35 * (y / h)), a)
    c.paint(pad)
    n = 9
    pts = [(h * 0.35 + i * (w - h * 0.7) / n, h * 0.32 if i % 2 == 0 else h * 0.68) for i in range(n + 1)]
    for (ax, ay), (bx, by) in zip(pts, pts[1:]):
        c.shape(lambda x, y: sd_segment(x, y, ax, ay, bx, by, h * 0.06), (1, 1, 1, 0.9))
    return c


def wind(w=96, h=192):
    """A wind area: pale air with chevrons pointing up, the way it carries the ball."""
    c = Canvas(w, h)
    air = hex_color("#bfe6ff")

    def fn(x, y):
        d = sd_box(x, y, w / 2, h / 2, w / 2 - 1, h / 2 - 1, w * 0.2)
        a = coverage(d)
        if a <= 0:
            return None
        edge = 1 - smoothstep(0.0, w * 0.3, -d)
        return (air, (0.18 + 0.25 * edge) * a)
    c.paint(fn)
    for k in range(4):
        yy = h * (0.2 + 0.22 * k)
        for side in (-1, 1):
            ax, ay = w / 2, yy - w * 0.12
            bx, by = w / 2 + side * w * 0.26, yy + w * 0.1
            c.shape(lambda x, y: sd_segment(x, y, ax, ay, bx, by, w * 0.05), (1, 1, 1, 0.6))
    return c


def bouncer(w=128, h=48):
    """A rubber paddle: orange with a light stripe along its face."""
    c = Canvas(w, h)
    rub_l, rub_d = hex_color("#ffb04a"), hex_color("#c9561a")

    def fn(x, y):
        d = sd_box(x, y, w / 2, h / 2, w / 2 - 1, h / 2 - 1, h * 0.45)
        a = coverage(d)
        if a <= 0:
            return None
        col = mix(rub_l, rub_d, y / h)
        return (mix(col, hex_color("#5e2208"), smoothstep(-3, 0, d)), a)
    c.paint(fn)
    c.shape(lambda x, y: sd_box(x, y, w / 2, h * 0.33, w * 0.36, h * 0.07, h * 0.07), (1, 1, 1, 0.7))
    return c


def bricks(w=48, h=180):
    """A cracked brick wall that a bomb can blow away."""
    c = Canvas(w, h)
    mortar, brick = hex_color("#4a3a30"), hex_color("#b3643e")
    c.shape(lambda x, y: sd_box(x, y, w / 2, h / 2, w / 2, h / 2, 3), mortar)
    rows = 9
    bh = h / rows
    for r in range(rows):
        off = (r % 2) * w / 2
        for k in range(-1, 3):
            x0 = k * w / 2 + off - w / 4
            cx, cy = x0 + w / 4, r * bh + bh / 2
            tint = 0.85 + 0.3 * (((r * 7 + k * 3) % 5) / 4.0)
            c.shape(lambda x, y: sd_box(x, y, cx, cy, w / 4 - 2, bh / 2 - 2, 2), shade(brick, tint),
                    box=(cx - w / 4, cy - bh / 2, cx + w / 4, cy + bh / 2))
    crack = [(w * 0.3, h * 0.15), (w * 0.55, h * 0.32), (w * 0.4, h * 0.5), (w * 0.7, h * 0.68), (w * 0.45, h * 0.86)]
    for (ax, ay), (bx, by) in zip(crack, crack[1:]):
        c.shape(lambda x, y: sd_segment(x, y, ax, ay, bx, by, 1.4), hex_color("#1d140f"))
    return c


def crate(size=96):
    """A wooden crate held in place until a bomb knocks it loose."""
    c = Canvas(size, size)
    wood_l, wood_d, edge = hex_color("#d9a25e"), hex_color("#a66c33"), hex_color("#5c3715")
    c.shape(lambda x, y: sd_box(x, y, size / 2, size / 2, size / 2 - 1, size / 2 - 1, 4), edge)

    def planks(x, y):
        d = sd_box(x, y, size / 2, size / 2, size * 0.4, size * 0.4, 2)
        a = coverage(d)
        if a <= 0:
            return None
        band = int(y / (size / 5)) % 2
        return (wood_l if band else wood_d, a)
    c.paint(planks)
    m = size * 0.12
    for (ax, ay, bx, by) in ((m, m, size - m, size - m), (size - m, m, m, size - m)):
        c.shape(lambda x, y: sd_segment(x, y, ax, ay, bx, by, size * 0.06), edge)
    return c


def bomb(size=64):
    """A black bomb with a lit fuse."""
    c = Canvas(size, size)
    cx, cy, r = size * 0.47, size * 0.55, size * 0.38

    def body(x, y):
        d = sd_circle(x, y, cx, cy, r)
        a = coverage(d)
        if a <= 0:
            return None
        return (mix(hex_color("#0c0c10"), hex_color("#5a5f6e"), sphere_light((x - cx) / r, (y - cy) / r) ** 2), a)
    c.paint(body)
    c.shape(lambda x, y: sd_box(x, y, size * 0.62, size * 0.2, size * 0.07, size * 0.06, 2), hex_color("#8a8f99"))
    c.shape(lambda x, y: sd_segment(x, y, size * 0.65, size * 0.15, size * 0.8, size * 0.06, size * 0.025),
            hex_color("#c9a46a"))
    c.shape(lambda x, y: sd_polygon(x, y, star_points(size * 0.84, size * 0.08, size * 0.1, size * 0.04, n=6)),
            hex_color("#ffd23a"))
    return c


def shrinker(size=96):
    """Four arrows pointing in: drawn in light grey so that the sprite colour tints it (and the
    spent shrinker's grey turns it grey)."""
    c = Canvas(size, size)
    cx = cy = size / 2

    def disc(x, y):
        d = sd_circle(x, y, cx, cy, size / 2 - 1)
        a = coverage(d)
        if a <= 0:
            return None
        nr = math.hypot(x - cx, y - cy) / (size / 2)
        return (shade(WHITE, 0.55 + 0.45 * (1 - nr)), a)
    c.paint(disc)
    dark = (0.18, 0.18, 0.2, 1.0)
    for i in range(4):
        a = i * math.pi / 2 + math.pi / 4
        ux, uy = math.cos(a), math.sin(a)
        tip = (cx + ux * size * 0.16, cy + uy * size * 0.16)
        tail = (cx + ux * size * 0.38, cy + uy * size * 0.38)
        c.shape(lambda x, y: sd_segment(x, y, tip[0], tip[1], tail[0], tail[1], size * 0.035), dark)
        px, py = -uy, ux
        head = [tip, (tip[0] + ux * size * 0.12 + px * size * 0.08, tip[1] + uy * size * 0.12 + py * size * 0.08),
                (tip[0] + ux * size * 0.12 - px * size * 0.08, tip[1] + uy * size * 0.12 - py * size * 0.08)]
        c.shape(lambda x, y: sd_polygon(x, y, head), dark)
    c.shape(lambda x, y: sd_circle(x, y, cx, cy, size * 0.07), dark)
    return c


def diamond(cx, cy, r):
    return [(cx, cy - r), (cx + r * 0.75, cy), (cx, cy + r), (cx - r * 0.75, cy)]


def key(size=96):
    """A key whose bow holds a diamond, the cue its door repeats; white so that the sprite colour
    gives each key-and-door pair its own colour."""
    c = Canvas(size, size)
    outline = (0.12, 0.1, 0.08, 1.0)
    bow = (size * 0.3, size * 0.5)
    for grow, col in ((3.0, outline), (0.0, WHITE)):
        c.shape(lambda x, y: sd_circle(x, y, bow[0], bow[1], size * 0.22 + grow), col)
        c.shape(lambda x, y: sd_box(x, y, size * 0.64, size * 0.5, size * 0.3 + grow, size * 0.06 + grow), col)
        c.shape(lambda x, y: sd_box(x, y, size * 0.8, size * 0.62, size * 0.04 + grow, size * 0.09 + grow), col)
        c.shape(lambda x, y: sd_box(x, y, size * 0.68, size * 0.6, size * 0.035 + grow, size * 0.06 + grow), col)
    c.shape(lambda x, y: sd_polygon(x, y, diamond(bow[0], bow[1], size * 0.12)), outline)
    c.shape(lambda x, y: sd_circle(x, y, size * 0.22, size * 0.4, size * 0.04), (1, 1, 1, 0.9))
    return c


def door(w=192, h=26):
    """A door leaf: planks with a band of the key's colour and the key's diamond in the middle."""
    c = Canvas(w, h)
    dark = (0.2, 0.17, 0.14, 1.0)
    c.shape(lambda x, y: sd_box(x, y, w / 2, h / 2, w / 2 - 0.5, h / 2 - 0.5, 3), dark)
    c.shape(lambda x, y: sd_box(x, y, w / 2, h / 2, w / 2 - 3, h / 2 - 3, 2), (0.92, 0.92, 0.92, 1))
    for k in range(1, 6):
        xx = k * w / 6
        c.shape(lambda x, y: sd_box(x, y, xx, h / 2, 1.0, h / 2 - 3), (0.55, 0.55, 0.55, 1))
    c.shape(lambda x, y: sd_polygon(x, y, diamond(w / 2, h / 2, h * 0.42)), dark)
    c.shape(lambda x, y: sd_polygon(x, y, diamond(w / 2, h / 2, h * 0.24)), WHITE)
    return c


def propeller(size=160):
    """Two crossed blades with a hub, drawn white for its sprite colour."""
    c = Canvas(size, size)
    cx = cy = size / 2
    edge = (0.25, 0.25, 0.3, 1.0)
    for horizontal in (True, False):
        hw, hh = (size / 2 - 1, size * 0.05) if horizontal else (size * 0.05, size / 2 - 1)
        c.shape(lambda x, y: sd_box(x, y, cx, cy, hw + 1, hh + 1, size * 0.05), edge)
    for horizontal in (True, False):
        hw, hh = (size / 2 - 2.5, size * 0.05 - 1.5) if horizontal else (size * 0.05 - 1.5, size / 2 - 2.5)
        c.shape(lambda x, y: sd_box(x, y, cx, cy, hw, hh, size * 0.04), WHITE)
    c.shape(lambda x, y: sd_circle(x, y, cx, cy, size * 0.1), edge)
    c.shape(lambda x, y: sd_circle(x, y, cx, cy, size * 0.06), (0.85, 0.85, 0.9, 1))
    return c


def metal_block(size=64):
    """A riveted steel block (the swinging obstacle)."""
    c = Canvas(size, size)
    light, dark = hex_color("#c7ccd6"), hex_color("#646b7a")

    def fn(x, y):
        d = sd_box(x, y, size / 2, size / 2, size / 2 - 1, size / 2 - 1, 6)
        a = coverage(d)
        if a <= 0:
            return None
        t = clamp(1 - (x + y) / (2 * size))
        col = mix(dark, light, t)
        return (mix(col, hex_color("#2d313a"), smoothstep(-3, 0, d)), a)
    c.paint(fn)
    for rx in (0.22, 0.78):
        for ry in (0.22, 0.78):
            c.shape(lambda x, y: sd_circle(x, y, size * rx, size * ry, size * 0.06), hex_color("#3a3f4a"))
    return c


def zone(size=128):
    """A marked area of the floor (the gate zones of level 11): a see-through fill with diagonal
    stripes inside a solid border, white so that its sprite colour says what the zone does."""
    c = Canvas(size, size)

    def fn(x, y):
        d = sd_box(x, y, size / 2, size / 2, size / 2 - 1, size / 2 - 1, size * 0.08)
        a = coverage(d)
        if a <= 0:
            return None
        border = -d < size * 0.05
        stripe = ((x + y) / (size * 0.18)) % 2.0 < 0.8
        return (WHITE, a * (0.95 if border else 0.5 if stripe else 0.22))
    c.paint(fn)
    return c
