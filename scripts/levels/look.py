"""The look of each theme in scene-file terms: its floor, and walls drawn as blocks (a lit top face
over a darker side, with a shadow on the floor)."""

THEMES = {
    1: {"floor": "sprites/floor_garden.png", "side": [0.42, 0.27, 0.14, 1], "face": [0.71, 0.5, 0.29, 1]},
    2: {"floor": "sprites/floor_frost.png", "side": [0.15, 0.32, 0.52, 1], "face": [0.56, 0.81, 0.94, 1]},
}

SIDE = 0.12  # depth of the block's side seen below its top face
SHADOW = (0.09, -0.11)


def r(v):
    return round(v, 4)


def wall(name, x, y, w, h, theme, **extra):
    """A fixed wall block of w x h units centred on (x, y)."""
    t = THEMES[theme]
    side = min(SIDE, h * 0.3)
    obj = {"name": name, "position": [r(x), r(y)], "collider": {"size": [r(w), r(h)]},
           "sprite": {"size": [r(w), r(h)], "color": t["side"]},
           "children": [
               {"name": "Face", "position": [0, r(side / 2)],
                "sprite": {"size": [r(w), r(h - side)], "color": t["face"], "order": 1}},
               {"name": "Shadow", "position": [SHADOW[0], SHADOW[1]],
                "sprite": {"size": [r(w), r(h)], "color": [0, 0, 0, 0.28], "order": -50}}]}
    obj.update(extra)
    return obj


def floor(theme):
    return {"name": "Floor", "sprite": {"shape": "image", "image": THEMES[theme]["floor"], "size": [17.76, 9.98],
                                        "order": -100}}


def walled_box(theme):
    """The four outer walls of a 16 x 9 play area, over the theme's floor."""
    return {"comment": "Four walls around the 16 x 9 play area of a level, over the floor of theme %d "
                       "(made by scripts/make-walls)." % theme,
            "name": "Walls",
            "children": [floor(theme),
                         wall("Wall_top", 0, 4.75, 16.5, 0.5, theme),
                         wall("Wall_bottom", 0, -4.75, 16.5, 0.5, theme),
                         wall("Wall_left", -8.25, 0, 0.5, 9, theme),
                         wall("Wall_right", 8.25, 0, 0.5, 9, theme)]}
