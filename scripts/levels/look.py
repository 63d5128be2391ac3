"""The look of each theme in scene-file terms: its floor, and walls drawn as blocks (a top face with a
lit rim over a darker side, with a shadow on the floor)."""

THEMES = {
    1: {"floor": "sprites/floor_garden.png", "side": [0.42, 0.27, 0.14, 1], "face": [0.71, 0.5, 0.29, 1],
        "margin": [0.38, 0.46, 0.38, 1], "gloss": [0.86, 0.67, 0.43, 1]},
    2: {"floor": "sprites/floor_frost.png", "side": [0.15, 0.32, 0.52, 1], "face": [0.56, 0.81, 0.94, 1],
        "margin": [0.45, 0.45, 0.6, 1], "gloss": [0.86, 0.96, 1, 1]},
}

SIDE = 0.12  # depth of the block's side seen below its top face
GLOSS = 0.05  # the lit rim along the far edge of the top face
SHADOW = (0.09, -0.11)


def r(v):
    return round(v, 4)


def wall(name, x, y, w, h, theme, **extra):
    """A fixed wall block of w x h units centred on (x, y)."""
    t = THEMES[theme]
    side = min(SIDE, h * 0.3)
    gloss = min(GLOSS, (h - side) * 0.3)
    obj = {"name": name, "position": [r(x), r(y)], "collider": {"size": [r(w), r(h)]},
           "sprite": {"size": [r(w), r(h)], "color": t["side"]},
           "children": [
               {"name": "Face", "position": [0, r(side / 2)],
                "sprite": {"size": [r(w), r(h - side)], "color": t["face"], "order": 1}},
               {"name": "Gloss", "position": [0, r(h / 2 - gloss / 2)],
                "sprite": {"size": [r(w), r(gloss)], "color": t["gloss"], "order": 2}},
               {"name": "Shadow", "position": [SHADOW[0], SHADOW[1]],
                "sprite": {"size": [r(w), r(h)], "color": [0, 0, 0, 0.28], "order": -50}}]}
    obj.update(extra)
    return obj


# The level camera's view (half height 5.6: 19.91 x 11.2 units) holds the walled 17 x 10 board and
# a margin round it for the HUD. Sprites stay a hair inside the view: the software renderer
# misplaces the texture of a triangle that the view clips.
VIEW = (19.88, 11.18)
BOARD = (16.6, 9.6)  # the floor, reaching under the outer walls


def backdrop(theme):
    """The theme's floor, darkened, under the HUD's margin: the table the board stands on."""
    t = THEMES[theme]
    return {"name": "Backdrop", "sprite": {"shape": "image", "image": t["floor"], "size": list(VIEW),
                                           "color": t["margin"], "order": -110}}


def floor(theme):
    return {"name": "Floor", "sprite": {"shape": "image", "image": THEMES[theme]["floor"], "size": list(BOARD),
                                        "order": -100}}


def walled_box(theme):
    """The four outer walls of a 16 x 9 play area, over the theme's floor."""
    return {"comment": "Four walls around the 16 x 9 play area of a level, over the floor of theme %d "
                       "(made by scripts/make-walls)." % theme,
            "name": "Walls",
            "children": [backdrop(theme), floor(theme),
                         wall("Wall_top", 0, 4.75, 17, 0.5, theme),
                         wall("Wall_bottom", 0, -4.75, 17, 0.5, theme),
                         wall("Wall_left", -8.25, 0, 0.5, 9, theme),
                         wall("Wall_right", 8.25, 0, 0.5, 9, theme)]}
