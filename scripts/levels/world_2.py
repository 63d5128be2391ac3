"""Levels 11 to 20, the second world (theme 2): each piece met again, now in company.
Every level lists its winning route (`solution`) and the rating limits measured from it."""
from scene import WATCHED_BADGE, Level, key_door

# Solution times measured with `marbelo demo N` (seconds of game time); the rating limits follow
# from them (scene.Level.rate).
MEASURED = {11: 13.48, 12: 13.48, 13: 15.03, 14: 15.48, 15: 18.07, 16: 18.73, 17: 18.72, 18: 21.82, 19: 20.13, 20: 25.88}

RED = [1, 0.3, 0.25, 0.9]
GREEN = [0.35, 1, 0.5, 0.9]
PINK_KEY = (1, 0.42, 0.78, 1)  # a second key's colour: gold is the first, and blue would melt into the ice walls


def red_gate(number):
    L = Level(number, 2, "Red Gate: the star by the start frees the hole; crossing the red zone arms "
                     "the gate, and after the last star the ball has five seconds to leave by the green gap.")
    L.name = ("Red Gate", "Kırmızı Kapı")
    L.hint = ("The red zone lets the ball into the gate's side, the green zone out of it. From the last star "
              "a countdown runs: be out through the green zone within 5 seconds, or the level is lost. "
              "The star on the orange disc slides the orange bar away.",
              "Kırmızı bölge topu kapının içine, yeşil bölge dışına geçirir. Son yıldızdan sonra geri sayım "
              "başlar: 5 saniye içinde yeşil bölgeden çık, yoksa bölüm kaybedilir. "
              "Turuncu diskteki yıldız turuncu çubuğu kaydırır.")
    L.ball(-6, 3)
    # The hole's pocket at the bottom left, shut by a bar that slides away sideways.
    L.wall(-4.3, -3.45, 0.4, 2.1)
    L.barrier("Barrier_1", -6.15, -2.55, 3.7, 0.3, [-12, -2.55])
    L.hole(-6.4, -3.6)
    # The wall between the two halves: the way in is low (red), the way out high (green).
    L.wall(2, 0.85, 0.4, 5.3)
    L.wall(-1.2, 1.6, 4.0, 0.4)
    L.zone("Gate_danger", "If_in_2", 2, -3.0, 1.4, 3.0, RED)
    L.zone("Gate_safe", "If_in", 2, 3.95, 1.4, 1.1, GREEN)
    L.countdown(5)
    L.star(-6, 0.3, barrier="Barrier_1")
    L.star(6.4, -1.4)
    L.star(5.6, 2.9)
    L.enemy(4.4, 0.7)
    L.enemy(-1.0, -0.6)
    L.piece("obstacle", -1.8, -4.05)
    L.solution = [[-6, 0.3], [-2.6, -2.2], [0.6, -2.6], [3.2, -2.6], [6.4, -1.4], [6.4, 1.0], [5.6, 2.9],
                  {"to": [3.0, 3.9], "within": 0.4}, [0.5, 3.6], [-3.6, 3.0], [-5.0, -0.8], [-6.0, -2.4],
                  {"to": [-6.4, -3.6], "within": 0.2}]
    return L



def needles_eye(number):
    L = Level(number, 2, "Needle's Eye: shrink to slip through the slit, take the key, then pass the "
                     "turning propeller to the last star.")
    L.name = ("Needle's Eye", "İğne Deliği")
    L.hint = ("The purple ring shrinks the ball for 8 seconds: small enough for the slit. "
              "The key opens the door of its colour. Mind the propeller.",
              "Mor halka topu 8 saniye küçültür: yarıktan geçecek kadar. "
              "Anahtar kendi rengindeki kapıyı açar. Pervaneye dikkat.")
    L.ball(-6.5, -3)
    # The wall with the slit (0.3 wide: only a shrunk ball passes).
    L.wall(-3, -1.825, 0.4, 5.35)
    L.wall(-3, 2.825, 0.4, 3.35)
    L.piece("shrinker", -5, 1)
    # The door wall: the door fills the opening from y -0.5 to 1.
    L.wall(3, -2.5, 0.4, 4)
    L.wall(3, 2.75, 0.4, 3.5)
    key_door(L, "Key_set", key_at=(1.2, -2.4), hinge_at=(3, -0.5))
    L.piece("propeller", 5.4, 1.9)
    L.star(-6, 2.5)
    L.star(0, 3.2)
    L.star(-0.8, -3.2)
    L.star(7.2, 3.1)
    L.hole(6.2, -2.6)
    L.solution = [[-6, 2.5], {"to": [-5, 1], "within": 0.2}, {"to": [-3.7, 1.0], "within": 0.12, "speed": 2},
                  {"to": [-2.2, 1.0], "within": 0.3, "speed": 2}, [0, 3.2], [-0.8, -3.2],
                  {"to": [1.2, -2.4], "within": 0.25}, {"wait": 0.8}, [2.2, 0.25], [4.0, 0.25], [7.2, 0.3],
                  [7.2, 3.1], [7.2, 0.3], {"to": [6.2, -2.6], "within": 0.2}]
    return L


def powder_keg(number):
    L = Level(number, 2, "Powder Keg: push the bomb down the chute to knock the crate out of the floor, "
                     "then dodge the bouncing paddles below.")
    L.name = ("Powder Keg", "Barut Fıçısı")
    L.hint = ("Roll the bomb into the crate: the crate falls free and opens the way down. "
              "Orange paddles fly off when hit and keep bouncing.",
              "Bombayı sandığa yuvarla: sandık düşer ve aşağı yol açılır. "
              "Turuncu raketler çarpınca fırlar ve sekmeye devam eder.")
    L.ball(-6.5, 3)
    # The floor between the halves, with the crate plugging a gap at x 2.4.
    L.wall(-3.05, 0, 9.9, 0.4)
    L.wall(5.45, 0, 5.1, 0.4)
    L.piece("breakable", 2.4, 0, name="Crate")
    # The chute above the crate that guides the bomb.
    L.wall(1.65, 1.5, 0.3, 2.6)
    L.wall(3.15, 1.5, 0.3, 2.6)
    L.piece("bomb", 2.4, 2.3, name="Bomb")
    L.star(-4, 2.4)
    L.star(0, 3.6)
    L.star(6.5, 2.5)
    L.star(5.5, -1.5)
    L.star(-2, -2.2)
    L.star(-6.5, -1.2)
    L.piece("bouncer", 0.6, -2.4, name="Paddle_1", tag="W_left")
    L.piece("bouncer", -4.2, -3.6, name="Paddle_2", tag="W_top", rotation=0)
    L.hole(-6.6, -3.4)
    L.solution = [[-4, 2.4], [0, 3.6], [6.5, 2.5], [2.4, 3.6], {"to": [2.4, 3.0], "within": 0.3, "speed": 2},
                  [2.4, 0.6], [2.4, -1.2], [5.5, -1.5], [-2, -2.2], [-6.5, -1.2],
                  {"to": [-6.6, -3.4], "within": 0.2}]
    return L


def storm_locks(number):
    L = Level(number, 2, "Storm Locks: two keys, two doors and the storms that blow a careless ball "
                     "away; a swinging block guards the last door.")
    L.name = ("Storm Locks", "Fırtına Kilitleri")
    L.hint = ("Striped storm boxes blow the ball away: touching one ends the level. "
              "Each key opens the door of its own colour.",
              "Çizgili fırtına kutuları topu uçurur: birine değmek bölümü bitirir. "
              "Her anahtar kendi rengindeki kapıyı açar.")
    L.ball(-6.8, -3.6)
    L.wall(-2.5, -0.75, 0.4, 7.5)    # left room's wall, door at the top
    L.wall(2.5, 0.75, 0.4, 7.5)      # right room's wall, door at the bottom
    key_door(L, "Key_gold", key_at=(-5.5, 3.4), hinge_at=(-2.5, 3.0))
    key_door(L, "Key_pink", key_at=(0, -3.6), hinge_at=(2.5, -4.5), color=PINK_KEY)
    L.wind_hazard(-5.4, -0.9, name="Storm_1")
    L.wind_hazard(-0.2, 1.5, name="Storm_2")
    L.wind_hazard(5.5, 0.0, name="Storm_3")
    L.piece("obstacle", 3.4, -2.9, name="Swinger")
    L.star(-6.8, 1.8)
    L.star(-3.6, -3.0)
    L.star(0, 3.4)
    L.star(1.0, -1.6)
    L.star(6.8, -2.4)
    L.star(6.8, 3.0)
    L.hole(4.4, 3.4)
    L.solution = [[-6.8, 1.8], [-5.5, 3.4], {"wait": 0.6}, [-3.6, -1.0], [-3.6, -3.0], [-3.6, 3.2],
                  [-1.6, 3.4], [0, 3.4], [1.6, 0.2], [1.0, -1.6], {"to": [0, -3.6], "within": 0.3},
                  {"wait": 0.7}, [1.6, -3.9], [4.2, -3.9], [6.8, -2.4], [7.0, 1.6], [6.8, 3.0],
                  {"to": [4.4, 3.4], "within": 0.2}]
    return L


def spring_road(number):
    L = Level(number, 2, "Spring Road: a winding road of spikes and a propeller; a cracked wall hides a "
                     "shortcut for a bomb; the spring pad at the end throws the ball into the hole.")
    L.name = ("Spring Road", "Yay Yolu")
    L.hint = ("The green spring pad throws the ball into the hole and you no longer steer, "
              "so take every star first. Hug the wall to slip past the propeller. "
              "The bomb button and a tap blow the cracked wall away.",
              "Yeşil yay topu deliğe fırlatır ve artık yönlendiremezsin, "
              "o yüzden önce bütün yıldızları topla. Pervanenin yanından duvara yakın geç. "
              "Bomba düğmesi ve bir dokunuş çatlak duvarı yıkar.")
    L.ball(-7, -3.5)
    L.wall(-2.8, -1.8, 10.4, 0.4)          # bottom row | middle row, open at the right
    L.wall(4.75, -1.8, 1.7, 0.4)
    L.piece("destroyable_barrier", 3.15, -1.8, name="Cracked_wall", rotation=90)
    L.wall(1.2, 1.8, 12.8, 0.4)            # middle row | top row, open at the left
    L.enemy(-1.0, -2.6)
    L.enemy(2.6, -3.3)
    L.enemy(-5.0, -0.6)
    L.enemy(-0.2, 2.15)
    L.enemy(4.0, 2.1)
    L.piece("propeller", 0, 0)
    for x, y in ((-3, -3.6), (1, -2.4), (6.8, -2.6), (4.5, 0), (-3.5, 0.3), (-2, 3.6), (2.5, 3.6), (5.5, 3.6)):
        L.star(x, y)
    L.piece("trampoline", 7.4, 2.7, rotation=90, set={"Trampoline.target": [-4.5, 3.4]})
    L.hole(-4.5, 3.4)
    L.solution = [[-3, -3.6], [-1, -3.85], [1, -2.4], [4.5, -2.3], [6.8, -2.6], [6.8, 0], [4.5, 0],
                  {"to": [1.4, 1.35], "within": 0.15}, {"to": [-1.4, 1.35], "within": 0.3, "speed": 3},
                  [-3.5, 0.3], [-6.8, 0.3], [-6.8, 2.5], [-3.0, 2.7], [-2, 3.6], [2.5, 3.6], [5.5, 3.6],
                  {"to": [7.25, 2.7], "within": 0.25}]
    return L


def watchtower(number):
    L = Level(number, 2, "Watchtower: the four ringed stars in the corners start an 8-second clock; the "
                     "star below frees the bar of the hole's pocket, and the clock must not run out first.")
    L.name = ("Watchtower", "Gözcü Kulesi")
    L.hint = ("The four ringed stars are watched: once all four are gone, you have 8 seconds "
              "to take the rest and reach the hole. The star on the orange disc opens the orange bar.",
              "Halkalı dört yıldız gözetleniyor: dördü de gidince kalanları alıp deliğe "
              "ulaşmak için 8 saniyen var. Turuncu diskteki yıldız turuncu çubuğu açar.")
    L.ball(0, 0)
    L.wall(0, 2.2, 6.0, 0.4)
    L.wall(0, -2.2, 6.0, 0.4)
    L.wall(-1.2, 3.45, 0.4, 2.1)      # the hole's pocket, shut on its right by the bar
    L.barrier("Bar", 1.2, 3.45, 0.3, 2.1, [1.2, 7.0])
    L.hole(0, 3.4)
    watched = [L.star(x, y, badge=WATCHED_BADGE) for x, y in ((-6.5, 3.4), (6.5, 3.4), (6.5, -3.0), (-6.5, -3.0))]
    L.manager_set["Level_Manager:Level_Manager.foods"] = watched
    L.star(0, -3.4, barrier="Bar")
    L.star(2.6, -3.8)
    L.piece("bouncer", -2.0, 0.0, name="Paddle", tag="W_top")
    L.countdown(8)
    L.solution = [[-4.0, -1.2], [-6.5, -3.0], [-6.5, 3.4], [-4.0, 1.0], [-4.0, -0.6], [4.0, -1.0], [6.5, 3.4],
                  [6.5, -3.0], [2.6, -3.8], [0, -3.4], [3.8, -2.4], [4.0, 2.8], [2.2, 3.4],
                  {"to": [0, 3.4], "within": 0.2}]
    return L


def tiny_passage(number):
    L = Level(number, 2, "Tiny Passage: one shrink, two slits and eight seconds to thread them between "
                     "spikes and storms.")
    L.name = ("Tiny Passage", "Dar Geçit")
    L.hint = ("The shrink lasts 8 seconds: get through both slits before the ball grows back. "
              "Spikes and storm boxes end the level at a touch.",
              "Küçülme 8 saniye sürer: top büyümeden iki yarıktan da geç. "
              "Dikenler ve fırtına kutuları dokununca bölümü bitirir.")
    L.ball(-7, -3.5)
    L.wall(-4, -3.075, 0.4, 2.85)          # first slit at y -1.5
    L.wall(-4, 1.575, 0.4, 5.85)
    L.wall(1.5, -0.825, 0.4, 7.35)         # second slit at y 3
    L.wall(1.5, 3.825, 0.4, 1.35)
    L.piece("shrinker", -6, -1.5)
    L.star(-6.5, 2.5)
    L.star(-2.5, -3.6)
    L.star(-1.0, 2.8)
    L.enemy(-2.3, -0.3)
    L.enemy(0.3, -2.0)
    L.wind_hazard(-0.3, 0.9, name="Storm_1")
    L.star(4.0, 1.0)
    L.star(7.0, 3.2)
    L.star(6.6, -1.4)
    L.wind_hazard(4.8, 3.2, name="Storm_2")
    L.wind_hazard(5.2, -0.4, name="Storm_3")
    L.enemy(3.0, -1.2)
    L.hole(6.8, -3.1)
    L.solution = [[-6.5, 2.5], [-6.5, -0.8], {"to": [-6, -1.5], "within": 0.2},
                  {"to": [-4.6, -1.5], "within": 0.12, "speed": 2}, {"to": [-3.3, -1.5], "within": 0.3, "speed": 2},
                  [-2.5, -3.6], [-1.3, -1.2], [-1.0, 2.8], {"to": [0.9, 3.0], "within": 0.12, "speed": 2},
                  {"to": [2.2, 3.0], "within": 0.3, "speed": 2}, [3.2, 2.2], [4.0, 1.0], [6.0, 1.6], [7.0, 3.2],
                  [7.0, 0.6], [6.6, -1.4], {"to": [6.8, -3.1], "within": 0.2}]
    return L


def clockwork(number):
    L = Level(number, 2, "Clockwork: a key frees the top road, two propellers turn across it, the bomb "
                     "drops through the chute and a second key opens the hole.")
    L.name = ("Clockwork", "Saat İşi")
    L.hint = ("Slip over or under the propellers, close to the wall. "
              "Drop the bomb on the crate to open the way down; the pink key opens the hole.",
              "Pervanelerin altından ya da üstünden, duvara yakın geç. "
              "Aşağı yolu açmak için bombayı sandığa düşür; pembe anahtar deliği açar.")
    L.ball(-7, -3.6)
    L.wall(-4, -0.75, 0.4, 7.5)            # left column, door at the top
    key_door(L, "Key_gold", key_at=(-6.6, 0.0), hinge_at=(-4, 3.0))
    L.wall(-0.2, 1.0, 7.6, 0.4)            # top road | lower hall, the crate in the gap at x 4
    L.wall(6.2, 1.0, 3.6, 0.4)
    L.piece("breakable", 4.0, 1.0, name="Crate")
    L.wall(3.35, 2.25, 0.3, 2.1)
    L.wall(4.65, 2.25, 0.3, 2.1)
    L.piece("bomb", 4.0, 2.5, name="Bomb")
    L.piece("propeller", -1.1, 2.85, name="Propeller_1")
    L.piece("propeller", 1.8, 2.85, name="Propeller_2")
    # The hole's pocket at the bottom right, behind the pink door.
    L.wall(7.0, -1.8, 2.0, 0.4)
    L.wall(6.0, -2.4, 0.4, 1.2)
    key_door(L, "Key_pink", key_at=(-2.8, -3.8), hinge_at=(6.0, -4.5), color=PINK_KEY)
    L.hole(7.0, -3.2)
    L.enemy(2.4, -1.2)
    L.enemy(-1.4, -0.6)
    for x, y in ((-6, -2.5), (-6, 2.6), (0.35, 2.85), (6.5, 3.5), (5.2, -0.8), (0.2, -2.6)):
        L.star(x, y)
    L.solution = [[-6, -2.5], {"to": [-6.6, 0.0], "within": 0.25}, [-6, 2.6], {"wait": 0.3},
                  [-4.8, 3.85], [-3.2, 4.15], {"to": [-1.1, 4.15], "within": 0.25, "speed": 3},
                  {"to": [0.35, 2.85], "within": 0.25, "speed": 3}, {"to": [1.8, 4.15], "within": 0.25, "speed": 3},
                  [3.0, 4.15], [6.5, 3.5], [4.0, 4.0], {"to": [4.0, 3.4], "within": 0.3, "speed": 2},
                  [4.0, 1.9], [4.0, 0.2], [5.2, -0.8], [3.6, -3.0], [0.2, -2.6], {"to": [-2.8, -3.8], "within": 0.3},
                  {"wait": 0.5}, [2.0, -3.9], [5.0, -3.9], {"to": [7.0, -3.2], "within": 0.2}]
    return L


def tailwind(number):
    L = Level(number, 2, "Tailwind: down the winding road between swinging blocks and spikes; the star on "
                     "the orange disc opens the last room, whose wind lifts the ball into the hole.")
    L.name = ("Tailwind", "Arka Rüzgâr")
    L.hint = ("The wind carries the ball up into the hole and you no longer steer: "
              "take every star first. The star on the orange disc opens the last room.",
              "Rüzgâr topu deliğe taşır ve artık yönlendiremezsin: "
              "önce bütün yıldızları topla. Turuncu diskteki yıldız son odayı açar.")
    L.ball(-7, 3.5)
    L.wall(-2.5, 1.5, 11.0, 0.4)           # top row | middle row, open at the right of x 3
    L.wall(-0.05, -1.5, 8.9, 0.4)          # middle row | bottom row, open at the left of x -4.5
    L.wall(4.4, 1.05, 0.4, 6.9)            # the last room, shut at the bottom by the bar
    L.barrier("Bar", 4.4, -3.45, 0.3, 2.1, [4.4, -7.0])
    L.star(-3.0, 3.5)
    L.star(1.6, 2.6)
    L.enemy(-0.6, 3.4)
    L.piece("obstacle", -2.4, -1.15)
    L.piece("obstacle", 0.2, -1.15)
    L.piece("obstacle", 2.8, -1.15)
    L.star(-1.0, 0.6)
    L.star(-6.5, -0.4, barrier="Bar")
    L.enemy(-2.6, -3.2)
    L.enemy(1.0, -2.4)
    L.star(-0.8, -3.8)
    L.star(7.4, -2.8)
    L.star(7.4, 2.2)
    L.piece("wind_area", 6.2, -0.2, set={"Wind_dedect.target": [6.2, 3.3]})
    L.hole(6.2, 3.3)
    L.solution = [[-3.0, 3.5], [-1.6, 2.4], [0.4, 2.4], [1.6, 2.6], [3.6, 2.2], [3.6, 0.9], [1.4, 0.9],
                  [-1.0, 0.6], [-4.5, 0.9], [-6.5, -0.4], [-6.5, -3.0], [-4.2, -3.9], [-0.8, -3.8],
                  [2.6, -3.9], [5.6, -3.6], [7.4, -2.8], [7.4, 2.2], [7.4, -2.6], [6.2, -2.4], {"to": [6.2, -1.2], "within": 0.3}]
    return L


def grand_tour(number):
    L = Level(number, 2, "Grand Tour: four rooms round a cross of walls, each left its own way: a slit for a "
                         "shrunk ball, a door, a crate to bomb through, and a spring pad into the hole.")
    L.name = ("Grand Tour", "Büyük Tur")
    L.hint = ("Four rooms, four ways out: shrink for the slit, find the key, drop the bomb on the crate. "
              "The spring pad throws the ball into the hole: take every star first.",
              "Dört oda, dört çıkış: yarık için küçül, anahtarı bul, bombayı sandığa düşür. "
              "Yay topu deliğe fırlatır: önce bütün yıldızları topla.")
    L.ball(-7, -3.8)
    # The cross: a floor with a slit at x -6 and the crate at x 6, a wall with a door above.
    L.wall(-7.075, 0, 1.85, 0.4)
    L.wall(-0.125, 0, 11.45, 0.4)
    L.wall(7.2, 0, 1.6, 0.4)
    L.piece("breakable", 6.0, 0, name="Crate")
    L.wall(0, -2.35, 0.4, 4.3)
    L.wall(0, 0.8, 0.4, 1.2)
    L.wall(0, 3.7, 0.4, 1.6)
    key_door(L, "Key_set", key_at=(-1.5, 1.0), hinge_at=(0, 1.4))
    L.wall(5.35, 1.1, 0.3, 1.8)
    L.wall(6.65, 1.1, 0.3, 1.8)
    L.piece("bomb", 6.0, 1.3, name="Bomb")
    L.piece("shrinker", -4.5, -1.5)
    L.piece("propeller", 3.5, 2.2)
    L.enemy(-1.9, -3.5)
    L.enemy(1.8, -2.3)
    L.wind_hazard(-4.5, 1.5, name="Storm_1")
    L.wind_hazard(4.8, -1.1, name="Storm_2")
    for x, y in ((-3, -3.6), (-1.2, -1.2), (-7, 2.5), (-3, 3.6), (1.8, 3.9), (4.4, 0.7), (6.5, 3.5),
                 (7.0, -3.0), (2.2, -1.0), (1.2, -3.4)):
        L.star(x, y)
    L.piece("trampoline", 7.4, -1.5, rotation=90, set={"Trampoline.target": [3.0, -3.2]})
    L.hole(3.0, -3.2)
    L.solution = [[-3, -3.6], [-1.2, -1.2], {"to": [-4.5, -1.5], "within": 0.2},
                  {"to": [-6, -0.7], "within": 0.12, "speed": 2}, {"to": [-6, 0.7], "within": 0.3, "speed": 2},
                  [-7, 2.5], [-3, 3.6], {"to": [-1.5, 1.0], "within": 0.25}, {"wait": 0.8}, [-0.8, 2.15],
                  [0.9, 2.15], [1.8, 3.9], [1.6, 0.7], [4.4, 0.7], [4.9, 1.8], [4.9, 3.9], [6.5, 3.5],
                  [6.0, 3.6], {"to": [6.0, 3.0], "within": 0.3, "speed": 2}, [6.0, 1.9], [6.0, -0.6],
                  [7.0, -3.0], [4.8, -2.2], [2.2, -1.0], [0.8, -2.0], [1.2, -3.4], [2.2, -3.95], [4.4, -3.95],
                  [6.8, -2.2], {"to": [7.25, -1.5], "within": 0.25}]
    return L


def made(entry):
    number, make = entry
    level = make(number)
    level.rate(MEASURED.get(level.number))
    return level


# In order of play: the gates keep their levels (11 and 16), the others rise with their measured time.
LEVELS = [(11, red_gate), (12, powder_keg), (13, needles_eye), (14, tiny_passage), (15, storm_locks),
          (16, watchtower), (17, spring_road), (18, clockwork), (19, tailwind), (20, grand_tour)]
