"""Building blocks of a level scene file: the shared prefabs every level holds, and the pieces
placed with their level data. Positions are world units; the play area is 16 x 9 around (0, 0)."""
import json
import math
import os
import textwrap

import look

COUNTER = [-9.23, 4.56]  # where collected stars fly: the star counter's marker, left of the top wall


# Canvas units (1080 to the screen's height) per world unit under the level camera (half height 5.6):
# a level's own canvas parts placed over a world point use it.
CANVAS_PER_UNIT = 1080 / 11.2
ANY_FINISH = 1000000000  # seconds: the 1-star limit, beyond any play, so every finish earns a star

# A star with a mark under it is written out in full (a placed prefab takes no children of its own).
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "prefabs",
                       "level_star.json")) as f:
    STAR_PREFAB = json.load(f)
    STAR_PREFAB.pop("comment", None)

WATCHED_BADGE = {"name": "Ring", "sprite": {"shape": "image", "image": "sprites/hole_glow.png", "size": [1.1, 1.1],
                                            "color": [1, 0.85, 0.3, 0.8], "order": 2}}

HINT_WIDTH = 46  # characters a line of the hint panel holds


def wrapped(text):
    """A hint in lines the hint panel holds (its own line breaks kept)."""
    return "\n".join(line for part in text.split("\n") for line in textwrap.wrap(part, HINT_WIDTH))


class Level:
    def __init__(self, number, theme, comment):
        self.number = number
        self.theme = theme
        self.comment = "Level %d, %s (made by scripts/make-levels)" % (number, comment)
        self.objects = []
        self.stars = 0
        self.walls = 0
        self.limits = [60, 120, 900]
        self.solution = []
        self.food_num = None
        self.manager_set = {}
        self.camera_set = {}  # more fields of the main camera's components ("Class.field": value)
        self.canvas_set = {}  # more settings of the canvas's parts ("Part:Class.field": value)

    # Pieces -------------------------------------------------------------------------------

    def wall(self, x, y, w, h, name=None, **extra):
        self.walls += 1
        self.objects.append(look.wall(name or "Wall_%d" % self.walls, x, y, w, h, self.theme, **extra))

    def wedge(self, x, y, points):
        """A solid triangle of wall at (x, y), its corners relative to that point (a funnel's side)."""
        self.walls += 1
        if self._clockwise(points):
            points = list(reversed(points))
        face = look.THEMES[self.theme]["face"]
        self.objects.append({"name": "Wall_%d" % self.walls, "position": [x, y],
                             "collider": {"shape": "polygon", "points": points},
                             "sprite": {"shape": "polygon", "points": points, "color": face, "order": 1}})

    @staticmethod
    def _clockwise(points):
        area = sum(a[0] * b[1] - b[0] * a[1] for a, b in zip(points, points[1:] + points[:1]))
        return area < 0

    def star(self, x, y, name=None, badge=None):
        """A star; `badge` gives it a mark under it (a child, so it flies and goes with the star)."""
        self.stars += 1
        name = name or "Food_%d" % self.stars
        if badge:
            obj = json.loads(json.dumps(STAR_PREFAB))
            obj.update({"name": name, "position": [x, y], "children": [badge]})
        else:
            obj = {"prefab": "prefabs/level_star.json", "name": name, "position": [x, y]}
        self.objects.append(obj)
        return obj["name"]

    def hole(self, x, y, **extra):
        self.objects.append(dict({"prefab": "prefabs/level_hole.json", "position": [x, y]}, **extra))

    def ball(self, x, y):
        self.objects.append({"prefab": "prefabs/ball.json", "position": [x, y]})

    def piece(self, prefab, x, y, name=None, set=None, **extra):
        obj = {"prefab": "prefabs/pieces/%s.json" % prefab, "position": [x, y]}
        if name:
            obj["name"] = name
        if set:
            obj["set"] = set
        obj.update(extra)
        self.objects.append(obj)
        if prefab == "destroyable_barrier":
            self.powder()
        return obj

    def powder(self):
        """The dust a bombed barrier leaves: one per level, shared by all its destroyable barriers."""
        if not any(o.get("prefab") == "prefabs/pieces/powder.json" for o in self.objects):
            self.objects.append({"prefab": "prefabs/pieces/powder.json"})

    def enemy(self, x, y, name=None):
        return self.piece("enemy", x, y, name, {"Enemy_dedect.GameOver_panel": "Canvas/Panel_gameover"})

    def wind_hazard(self, x, y, name=None, **extra):
        return self.piece("wind_hazard", x, y, name, {"Wind_state.GameOverPanel": "Canvas/Panel_gameover"}, **extra)

    def zone(self, name, component, x, y, w, h, color):
        """A trigger area drawn as a striped patch of floor."""
        self.objects.append({"name": name, "position": [x, y], "collider": {"size": [w, h], "trigger": True},
                             "sprite": {"shape": "image", "image": "sprites/zone.png", "size": [w, h],
                                        "color": color, "order": -10},
                             "components": [{"class": component}]})

    def countdown(self, seconds):
        """The gate's countdown in the HUD's right margin, over the power-up buttons, once the gate
        is armed: the seconds left in large figures and a caption below them."""
        self.objects.append({"name": "Gate_timer", "components": [
            {"class": "Gate_Countdown", "fields": {"seconds": seconds, "label": "Gate_timer/Count"}}],
            "children": [{"name": "Count", "active": False, "position": [890, 250],
                          "text": {"text": "", "size": 110, "color": [1, 0.85, 0.25, 1]},
                          "children": [{"name": "Caption", "position": [0, -80],
                                        "text": {"text": "seconds", "en": "seconds", "tr": "saniye", "size": 30,
                                                 "color": [1, 1, 1, 0.85]}}]}]})

    def rate(self, solution_time):
        """Rating limits from the measured solution time: 3 stars within about 1.3 times it, 2 within
        twice it, and 1 for any finish: the last limit lies decades away (past it the rating would keep
        the progress steps, so a slower finish could rate above a quicker one)."""
        if solution_time:
            self.limits = [math.ceil(solution_time * 1.3), math.ceil(solution_time * 2.0), ANY_FINISH]

    # The scene ----------------------------------------------------------------------------

    def scene(self):
        n = self.number
        nxt = [{"target": "Main Camera", "class": "Scene_Manager", "operation": "Who_Scene", "argument": n + 1}] \
            if n < 20 else [{"target": "Main Camera", "class": "Scene_Manager", "operation": "Level_End",
                             "argument": n + 1}]
        manager = {"Level_Manager:Level_Manager.food_num": self.food_num or self.stars}
        manager.update(self.manager_set)
        to_map = [{"target": "Main Camera", "class": "Scene_Manager", "operation": "Level_End", "argument": n + 1}]
        canvas = {"Panel_Win_2/Button_next:button.on_click": nxt, "Panel_Win_2/Button_map:button.on_click": to_map}
        canvas.update(self.canvas_set)
        if getattr(self, "name", None):
            canvas["Panel_pause/Level_name:Level_Text.en"] = self.name[0]
            canvas["Panel_pause/Level_name:Level_Text.tr"] = self.name[1]
        if getattr(self, "hint", None):
            canvas["Panel_Hint/Hint_text:Level_Text.en"] = wrapped(self.hint[0])
            canvas["Panel_Hint/Hint_text:Level_Text.tr"] = wrapped(self.hint[1])
        head = [
            {"prefab": "prefabs/level_camera.json", "set": dict({"Grade.difficult_level": self.limits},
                                                                **self.camera_set)},
            {"prefab": "prefabs/level_canvas.json", "set": canvas},
            {"prefab": "prefabs/level_objects.json", "set": manager},
            {"prefab": "prefabs/walled_box.json" if self.theme == 1 else "prefabs/walled_box_2.json"},
        ]
        return {"theme": self.theme, "comment": self.comment, "objects": head + self.objects,
                "solution": self.solution}


def star_gate(level, name, at, rotation, opens_to):
    """A bar held shut until its gold star, on a disc of the bar's colours 1.5 units before the bar
    (turned with it), is taken (prefabs/pieces/barrier_with_star.json). `at` is the bar's place,
    `opens_to` where it slides."""
    level.stars += 1  # the gold star is one of the level's stars
    return level.piece("barrier_with_star", at[0], at[1], name=name, rotation=rotation, set={
        "Barrier:Move_Barrier.target": list(opens_to), "Star:Food_Count.target": COUNTER,
        "Star:Food_Count.Particle_collect": "Level/Star_effect"})  # the sparkle of every level's stars


def key_and_door(level, name, hinge):
    """The gold key two units left of its door's hinge (prefabs/pieces/key_door.json): the door
    stands 1.5 up from the hinge and swings down to lie along +x once the key is touched."""
    return level.piece("key_door", hinge[0], hinge[1], name=name)


def key_door(level, name, key_at, hinge_at, color, closed=90):
    """A key of another colour than the gold one of the prefab, placed apart from its door: the
    door's leaf (1.5 long) turns about its hinge from `closed` degrees to 0 once the key is touched.
    Both wear the same colour and diamond."""
    color = list(color)
    level.objects.append({"name": name, "children": [
        {"name": "Key", "position": list(key_at), "collider": {"shape": "circle", "radius": 0.3, "trigger": True},
         "sprite": {"shape": "image", "image": "sprites/key.png", "size": [0.75, 0.75], "color": color, "order": 4},
         "components": [{"class": "Key_", "fields": {"door": "%s/Door" % name}}]},
        {"name": "Door", "position": list(hinge_at), "rotation": closed, "body": {"type": "kinematic"},
         "collider": {"size": [1.5, 0.2], "offset": [0.75, 0]},
         "children": [
             {"name": "Door_leaf", "position": [0.75, 0],
              "sprite": {"shape": "image", "image": "sprites/door.png", "size": [1.5, 0.22], "color": color,
                         "order": 4}},
             {"name": "Hinge", "sprite": {"shape": "circle", "size": [0.26, 0.26], "color": [0.2, 0.17, 0.14, 1],
                                          "order": 5}}]}]})
