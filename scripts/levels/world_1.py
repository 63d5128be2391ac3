"""Levels 1 to 10, the first world (theme 1): each level brings one new piece, alone, with a hint
that says what it does; level 9 mixes what came before round its sliding hole.
Every level lists its winning route (`solution`) and the rating limits measured from it."""
import json
import os

from scene import CANVAS_PER_UNIT, Level, key_and_door, star_gate

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")

# Solution times measured with `marbelo demo N` (seconds of game time); the rating limits follow
# from them (scene.Level.rate).
MEASURED = {1: 5.78, 2: 8.35, 3: 12.13, 4: 12.35, 5: 13.93, 6: 13.15, 7: 12.82, 8: 14.17, 9: 14.57, 10: 18.12}

BOMB_BUTTON = "Canvas/Button_pups_1"


def first_roll(number):
    L = Level(number, 1, "First Roll: three stars round one wall, then the hole.")
    L.name = ("First Roll", "İlk Tur")
    L.hint = ("Tilt to roll the ball (arrow keys on a computer). Take every star, then drop into the "
              "hole. A quick finish earns three stars.",
              "Topu yuvarlamak için eğ (bilgisayarda ok tuşları). Bütün yıldızları al, sonra deliğe "
              "gir. Hızlı bitiren üç yıldız kazanır.")
    L.ball(-6.5, -3.2)
    L.wall(0, -2.0, 0.4, 5.0)
    L.star(-4, -1.2)
    L.star(-1.8, 2.6)
    L.star(2.2, 2.6)
    L.hole(4.6, -2.2)
    L.solution = [[-4, -1.2], [-1.8, 2.6], [0, 2.6], [2.2, 2.6], {"to": [4.6, -2.2], "within": 0.2}]
    return L


def brick_wall(number):
    L = Level(number, 1, "Brick Wall: the hole's pocket is shut by bricks; the free bomb of this level "
                         "blows them away.")
    L.name = ("Brick Wall", "Tuğla Duvar")
    L.hint = ("Bricks shut the hole's pocket. Press the bomb button, then tap the bricks to blow "
              "them away. This level gives you one bomb.",
              "Tuğlalar deliğin cebini kapatıyor. Bomba düğmesine bas, sonra tuğlalara dokunup "
              "onları patlat. Bu bölüm sana bir bomba verir.")
    L.ball(-6.5, -3.0)
    # The pocket at the right, its mouth at x 5 shut by the bricks.
    L.wall(6.6, 1.95, 2.8, 0.4)
    L.wall(6.6, 0.05, 2.8, 0.4)
    L.piece("destroyable_barrier", 5.2, 1.0, name="Bricks")
    L.hole(6.7, 1.0)
    L.wall(-2.5, 0.5, 0.4, 4.0)
    L.star(-5, 2.6)
    L.star(-0.6, -2.6)
    L.star(2.4, 2.8)
    bomb_cue(L, (5.2, 1.0))
    L.camera_set["Powers_Management.tutorial_state"] = True
    L.camera_set["Powers_Management.Tutorial_image"] = "Bomb_cue"
    L.canvas_set["Button_pups_1:button.on_click"] = [
        {"target": "Bomb_tutorial", "class": "Power_Wall", "operation": "Power_Wall_"}]
    L.objects.append({"name": "Bomb_tutorial", "components": [{"class": "Power_Wall", "fields": {
        "Tutorial_image": "Bomb_cue", "wall_text": "Canvas/Button_pups_1/Count", "tutorial_state": True}}]})
    L.solution = [[-5, 2.6], [-5, -1.6], [-0.6, -2.6], [2.4, 2.8], {"to": [3.6, 1.0], "within": 0.3},
                  {"press": BOMB_BUTTON}, {"tap": "Bricks"}, {"to": [6.7, 1.0], "within": 0.2}]
    return L


def bomb_cue(level, at):
    """The bomb lesson's cue on the screen canvas: an arrow bobbing under the bricks and what to do,
    shown while the bomb is armed."""
    x, y = at[0] * CANVAS_PER_UNIT, at[1] * CANVAS_PER_UNIT  # world units to canvas units
    level.objects.append({"name": "Bomb_cue", "active": False, "position": [x - 120, y - 150], "children": [
        {"name": "Plate", "sprite": {"shape": "rounded_box", "size": [400, 80], "color": [0.1, 0.08, 0.06, 0.8],
                                     "ui": True}},
        {"name": "Label", "text": {"text": "Tap the bricks!", "en": "Tap the bricks!", "tr": "Tuğlalara dokun!",
                                   "size": 40, "color": [1, 0.9, 0.4, 1]}},
        {"name": "Arrow", "position": [120, 60],
         "sprite": {"shape": "polygon", "points": [[-22, -18], [22, -18], [0, 22]], "color": [1, 0.9, 0.4, 1],
                    "ui": True},
         "animator": {"default": "bob", "states": {"bob": {"duration": 0.8, "loop": True, "tracks": [
             {"property": "y", "keys": [[0, 50], [0.4, 68], [0.8, 50]]}]}}}}]})


def golden_gate(number):
    L = Level(number, 1, "Golden Gate: the gold star below the hole's room slides its bar open.")
    L.name = ("Golden Gate", "Altın Kapı")
    L.hint = ("A gold star holds a bar shut. Take the star and the bar slides open. The hole waits "
              "behind it.",
              "Altın yıldız bir çubuğu kapalı tutar. Yıldızı al, çubuk kayarak açılır. Delik onun "
              "arkasında bekliyor.")
    L.ball(6.5, -3.0)
    # The hole's room at the top left: its floor at y 1 with a gap at x -4 to -2 that the bar shuts,
    # the gold star 1.5 below the bar.
    L.wall(-6.0, 1.0, 4.0, 0.4)
    L.wall(1.5, 1.0, 7.0, 0.4)
    L.wall(-1.5, 2.85, 0.4, 3.3)
    star_gate(L, "Gate", (-3.0, 1.0), 90, (-3.0, 4.75))
    L.hole(-6.0, 3.0)
    L.star(6.5, 2.8)
    L.star(1.5, 3.2)
    L.star(1.0, -2.8)
    L.star(-6.0, -2.5)
    L.solution = [[6.5, 2.8], [1.5, 3.2], [5.8, 0.0], [1.0, -2.8], [-6.0, -2.5], {"to": [-3.0, -0.5], "within": 0.2},
                  {"wait": 0.3}, [-3.0, 2.2], {"to": [-6.0, 3.0], "within": 0.2}]
    return L


def pendulum_hall(number):
    L = Level(number, 1, "Pendulum Hall: four rooms whose doorways hold swinging blocks.")
    L.name = ("Pendulum Hall", "Sarkaç Salonu")
    L.hint = ("Metal blocks swing to and fro in the doorways. They never hurt, but they stand in the "
              "way: slip past while there is room.",
              "Metal bloklar kapı aralıklarında ileri geri sallanır. Zarar vermezler ama yolu keserler: "
              "yer açıldığında yanlarından geç.")
    L.ball(-6.5, -3.2)
    # Walls at x -4.5, -1.5 and 3; each doorway 2.4 tall with a block swinging in its middle,
    # half a unit from either jamb at the ends of its swing: the ball always slips by above or
    # below it and is never pressed into a jamb.
    for x, gap in ((-4.5, (1.6, 4.0)), (-1.5, (-4.0, -1.6)), (3.0, (1.6, 4.0))):
        lo, hi = gap
        L.wall(x, (-4.5 + lo) / 2, 0.4, lo + 4.5)
        L.wall(x, (hi + 4.5) / 2, 0.4, 4.5 - hi)
        L.piece("obstacle", x - 0.2, lo + 0.75)
    L.star(-6.2, 2.6)
    L.star(-3.0, 3.0)
    L.star(-3.0, -3.0)
    L.star(0.8, -2.8)
    L.star(0.8, 2.8)
    L.hole(6.2, -1.8)
    L.solution = [[-6.2, 2.6], [-5.2, 3.55], [-3.8, 3.55], [-3.0, 3.0], [-3.0, -3.0], [-2.2, -2.05], [-0.8, -2.05],
                  [0.8, -2.8], [0.8, 2.8], [2.3, 3.55], [3.7, 3.55], {"to": [6.2, -1.8], "within": 0.2}]
    return L


def bumper_yard(number):
    L = Level(number, 1, "Bumper Yard: orange paddles guard the box that holds the hole.")
    L.name = ("Bumper Yard", "Raket Bahçesi")
    L.hint = ("Orange paddles fly off when the ball hits them and keep bouncing around the room. "
              "Push one aside to clear the way into the box.",
              "Turuncu raketler top çarpınca fırlar ve odada sekmeye devam eder. Kutunun yolunu açmak "
              "için birini kenara it.")
    L.ball(-6.5, 0)
    # The box round the hole, entered by a doorway in its right side. The paddles never turn, and
    # the doorway is lower than a standing paddle is tall while the cell's mouth is narrower than a
    # lying one is long: no paddle bouncing round the room can reach the hole, the ball can.
    L.wall(0, 1.6, 6.4, 0.4)
    L.wall(0, -1.6, 6.4, 0.4)
    L.wall(-3.0, 0, 0.4, 2.8)
    L.wall(3.0, -0.7875, 0.4, 1.225)
    L.wall(3.0, 0.9875, 0.4, 0.825)
    # The hole's cell just inside the doorway, open at the top.
    L.wall(0.9125, -0.3, 0.625, 0.2)
    L.wall(2.3875, -0.3, 0.825, 0.2)
    L.wall(0.7, -0.8, 0.2, 1.2)
    L.piece("bouncer", 3.9, 0.0, name="Paddle_1", tag="W_left", rotation=90)
    L.piece("bouncer", -5.0, 3.0, name="Paddle_2", tag="W_top")
    L.piece("bouncer", -3.5, -3.0, name="Paddle_3", tag="W_top")
    L.hole(1.6, -0.9)
    L.star(-6.0, 3.2)
    L.star(0.0, 3.3)
    L.star(6.5, 2.6)
    L.star(6.5, -2.4)
    L.star(1.5, -3.1)
    L.solution = [[-6.0, 3.2], [-3.0, 3.0], [0.0, 3.3], [6.5, 2.6], [6.5, -2.4], [1.5, -3.1],
                  [3.6, -2.0], [4.6, -0.8], [3.6, 0.2], [1.6, 0.2],
                  {"to": [1.6, -0.9], "within": 0.2}]
    return L


def spike_garden(number):
    L = Level(number, 1, "Spike Garden: red spikes line the way; a heart waits among them.")
    L.name = ("Spike Garden", "Diken Bahçesi")
    L.hint = ("Red spikes end the level at a touch. The heart adds one revive to your stock: "
              "after a fall, the heart button starts you again.",
              "Kırmızı dikenler dokununca bölümü bitirir. Kalp stoğuna bir can ekler: düşersen kalp "
              "düğmesi seni yeniden başlatır.")
    L.ball(-6.8, 0)
    for x, y in ((-4.6, 1.2), (-4.6, -1.2), (-1.6, 3.1), (-1.6, 0), (-1.6, -3.1), (1.4, 1.6),
                 (1.4, -1.6), (4.4, 3.0), (4.4, 0.2), (4.4, -2.6)):
        L.enemy(x, y)
    L.objects.append({"prefab": "prefabs/level_heart.json", "position": [-3.1, 1.6]})
    L.star(-3.1, -1.6)
    L.star(-0.1, 1.6)
    L.star(2.9, -3.3)
    L.star(2.9, 3.3)
    L.star(6.4, 1.6)
    L.hole(6.6, -1.2)
    L.solution = [[-6.0, 0], [-3.1, 0], [-3.1, 1.6], [-3.1, -1.6], [-1.6, -1.55], [-0.1, -0.0], [-0.1, 1.6],
                  [1.4, 3.3], [2.9, 3.3], [2.9, 1.6], [2.9, -1.6], [2.9, -3.3], [2.9, -1.4], [4.4, -1.2],
                  [5.7, -0.7], [5.9, 1.4], [6.4, 1.6], {"to": [6.6, -1.2], "within": 0.2}]
    return L


def windmills(number):
    L = Level(number, 1, "Windmills: two propellers turn in the doorways.")
    L.name = ("Windmills", "Yel Değirmenleri")
    L.hint = ("Propellers never stop turning and knock the ball aside. Pass at the edge of a doorway, "
              "clear of their arms.",
              "Pervaneler hiç durmadan döner ve topu savurur. Kapı aralığının kenarından, kollarından "
              "uzak geç.")
    L.ball(-6.5, 3.0)
    # Two walls, each with a wide doorway; a propeller turns in it off its centre.
    L.wall(-2.5, 2.95, 0.4, 3.1)
    L.wall(-2.5, -3.55, 0.4, 1.9)
    L.piece("propeller", -2.5, 0.4, name="Propeller_1")
    L.wall(2.5, -2.95, 0.4, 3.1)
    L.wall(2.5, 3.55, 0.4, 1.9)
    L.piece("propeller", 2.5, -0.4, name="Propeller_2")
    L.star(-6.0, -3.0)
    L.star(-5.0, 0.4)
    L.star(0.0, 3.4)
    L.star(0.0, -3.4)
    L.star(6.8, -0.4)
    L.star(4.0, 3.6)
    L.hole(6.8, 2.9)
    L.solution = [[-5.0, 0.4], [-6.0, -3.0], [-4.0, -1.7], [-1.0, -1.7], [0.0, -3.4], [0.0, 3.4], [0.0, 1.4],
                  [1.4, 1.6], [3.6, 1.6], [4.0, 3.6], [5.6, 3.2], [6.8, -0.4], {"to": [6.8, 2.9], "within": 0.2}]
    return L


def lock_and_key(number):
    L = Level(number, 1, "Lock and Key: the gold key opens the door of the hole's room.")
    L.name = ("Lock and Key", "Kilit ve Anahtar")
    L.hint = ("The hole's room is locked. Touch the key and its door swings open; keys and their doors "
              "wear the same colour.",
              "Deliğin odası kilitli. Anahtara dokun, kapısı açılır; anahtar ve kapısı aynı renktedir.")
    L.ball(-6.5, -3.2)
    # The room at the right: its wall at x 3.5, the door from y -1.5 to 0 above the room's floor.
    L.wall(5.75, -1.7, 4.5, 0.4)
    L.wall(3.5, 2.3, 0.4, 4.4)
    key_and_door(L, "Lock", (3.5, -1.5))
    L.wall(-3.0, -1.0, 0.4, 7.0)
    L.star(-5.5, 3.2)
    L.star(-5.5, -0.5)
    L.star(-1.2, -3.2)
    L.star(-1.2, 3.4)
    L.star(6.5, -3.0)
    L.hole(6.4, 2.6)
    L.solution = [[-5.5, -0.5], [-5.5, 3.2], [-3.0, 3.4], [-1.2, 3.4], [-1.2, 0.0], [-1.2, -3.2], [6.5, -3.0],
                  {"to": [1.5, -1.3], "within": 0.2}, {"wait": 0.9}, [2.6, -0.75], [4.2, -0.75],
                  [6.4, 1.2], {"to": [6.4, 2.6], "within": 0.2}]
    return L


def runaway_hole(number):
    L = Level(number, 1, "Runaway Hole: twelve seconds in, the hole leaves its garage and slides left "
                         "across the field to the far side, among spikes and swinging blocks.")
    L.name = ("Runaway Hole", "Kaçak Delik")
    L.hint = ("Twelve seconds in, the hole slides out of its garage along the dotted lane to the left. "
              "Keep off the lane until you hold every star, then meet the hole where it stops.",
              "On iki saniye sonra delik garajından çıkıp noktalı yol boyunca sola kayar. Bütün "
              "yıldızları alana kadar yoldan uzak dur, sonra deliği durduğu yerde karşıla.")
    L.ball(-6.5, 3.2)
    # The garage at the right; the lane (y 1) stays clear of anything solid, since whatever solid
    # the sliding hole meets would drop into it.
    L.wall(6.4, 2.3, 3.2, 0.4)
    L.wall(6.4, -0.3, 3.2, 0.4)
    moving_hole(L, (6.5, 1.0), -4.0)
    for i in range(15):
        x = 5.6 - i * 0.7
        L.objects.append({"name": "Lane_%d" % (i + 1), "position": [round(x, 2), 1.0],
                          "sprite": {"shape": "circle", "size": [0.14, 0.14], "color": [0.2, 0.15, 0.1, 0.45],
                                     "order": -20}})
    L.objects.append({"name": "Lane_end", "position": [-4.0, 1.0],
                      "sprite": {"shape": "circle", "size": [0.7, 0.7], "color": [0.2, 0.15, 0.1, 0.3], "order": -20}})
    for x, y in ((-5.0, 2.6), (-0.5, 3.3), (-0.5, -1.3), (3.0, -3.0)):
        L.enemy(x, y)
    L.piece("obstacle", 2.4, -1.0)
    L.piece("obstacle", -2.0, -3.6)
    L.star(-6.0, -1.0)
    L.star(-3.5, -3.0)
    L.star(-2.0, 3.3)
    L.star(1.0, -3.2)
    L.star(6.5, -2.2)
    L.star(6.4, 3.4)
    L.star(2.5, 3.3)
    L.solution = [[-6.0, -1.0], [-3.5, -3.0], [-2.0, -2.0], [1.0, -3.2], [1.6, -2.2], [4.6, -1.6], [6.5, -2.2],
                  [4.5, -1.2], [4.2, 2.9], [6.4, 3.4], [2.5, 3.3], [0.9, 2.2], [-0.5, 2.2], [-2.0, 3.3],
                  [-3.4, 1.9], {"to": [-4.0, 1.0], "within": 0.1}, {"wait": 6}]
    return L


def moving_hole(level, at, to_x):
    """The finish hole of levels whose hole slides: the shipped hole (prefabs/level_hole.json),
    written out in full with the slide added (a placed prefab takes no components of its own)."""
    with open(os.path.join(ASSETS, "prefabs", "level_hole.json")) as f:
        hole = json.load(f)
    hole["components"].append({"class": "Hole_move", "fields": {"target": [to_x, at[1]]}})
    head = {"comment": "The finish hole; twelve seconds in it slides left to x %g." % to_x, "name": hole.pop("name"),
            "position": list(at)}
    hole.pop("comment", None)
    level.objects.append(dict(head, **hole))


def updraft(number):
    L = Level(number, 1, "Updraft: a road spiralling in round the field to the wind that lifts the ball "
                         "into the hole.")
    L.name = ("Updraft", "Yukarı Rüzgâr")
    L.hint = ("Blue wind carries the ball up into the hole and you no longer steer: take every star "
              "first. The road spirals in to the wind's room.",
              "Mavi rüzgâr topu deliğe taşır ve artık yönlendiremezsin: önce bütün yıldızları al. "
              "Yol dolana dolana rüzgârın odasına varır.")
    L.ball(-6.6, -2.0)
    # A ring of walls round the middle, its way in low at the left (x -4.6 to -3); the outer road
    # goes all round it first.
    L.wall(0, 2.6, 10.0, 0.4)
    L.wall(-4.8, 0, 0.4, 5.6)
    L.wall(4.8, 0, 0.4, 5.6)
    L.wall(1.0, -2.6, 8.0, 0.4)
    # Inside, a wall hanging from the ring's top parts off the wind's room at the right, entered
    # under the wall's foot: whatever comes in runs straight into the wind.
    L.wall(0.6, 0.6, 0.4, 3.6)
    L.piece("wind_area", 2.7, -0.6, set={"Wind_dedect.target": [2.7, 1.8]})
    L.hole(2.7, 1.8)
    for x, y in ((-6.5, 0.0), (-6.5, 3.6), (0.0, 3.7), (6.5, 3.6), (6.5, -1.0), (3.0, -3.7), (-1.5, -3.7),
                 (-3.8, 1.5), (-1.5, 0.0)):
        L.star(x, y)
    L.solution = [[-6.5, 0.0], [-6.5, 3.6], [0.0, 3.7], [6.5, 3.6], [6.5, -1.0], [6.5, -3.6], [3.0, -3.7],
                  [-1.5, -3.7], [-3.8, -3.6], [-3.8, -1.5], [-3.8, 1.5], [-1.5, 1.5], [-1.5, 0.0], [-1.0, -1.8],
                  {"to": [2.7, -1.8], "within": 0.3}]
    return L


# In order of play: the bomb keeps level 2 and the sliding hole level 9; each other level brings its
# piece after the pieces it holds, and the levels rise with what players take for them (the
# human-paced table of docs/levels.md: a longer median time and fewer wins).
LEVELS = [(1, first_roll), (2, brick_wall), (3, bumper_yard), (4, pendulum_hall), (5, spike_garden),
          (6, windmills), (7, golden_gate), (8, lock_and_key), (9, runaway_hole), (10, updraft)]
