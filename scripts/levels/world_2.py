"""Levels 11 to 20, the second world (theme 2): the crate and bomb, the shrinker, the storm box and the
spring pad each first come alone, in a level built round them (12, 13, 14 and 15), and every piece
is met again in company.
Every level lists its winning route (`solution`) and the rating limits measured from it."""
from scene import WATCHED_BADGE, Level, key_and_door, key_door, star_gate

# Solution times measured with `marbelo demo N` (seconds of game time); the rating limits follow
# from them (scene.Level.rate).
MEASURED = {11: 13.72, 12: 14.82, 13: 13.43, 14: 14.53, 15: 17.07, 16: 17.08, 17: 17.45, 18: 18.67, 19: 25.97, 20: 26.63}

RED = [1, 0.3, 0.25, 0.9]
GREEN = [0.35, 1, 0.5, 0.9]
PINK_KEY = (1, 0.42, 0.78, 1)
# The pushed bomb at half again its size (0.75 across): wider than a mouth of MOUTH, which the
# ball (0.39 across) passes with room to spare.
BIG_BOMB = [1.5, 1.5]
MOUTH = 0.6
WALL = 0.3


def bomb_proof_pocket(L, x_min, x_max, y_min, y_max, mouth):
    """Walls (centred on the box's edges) round a box, with a mouth of MOUTH on one side: `mouth`
    is (the mouth's middle along that side, "top"/"bottom"/"left"/"right"), or (None, "none") for
    a closed box. Sides on the level's outer walls are left to them."""
    at, side = mouth
    half, w = MOUTH / 2, WALL / 2
    def pieces(lo, hi, gap):
        return ((lo, gap - half), (gap + half, hi)) if gap is not None else ((lo, hi),)
    for y, name in ((y_max, "top"), (y_min, "bottom")):
        if abs(y) < 4.5:
            for a, b in pieces(x_min - w, x_max + w, at if side == name else None):
                if b - a > 0.01:
                    L.wall((a + b) / 2, y, b - a, WALL)
    for x, name in ((x_min, "left"), (x_max, "right")):
        if abs(x) < 8.0:
            for a, b in pieces(y_min - w, y_max + w, at if side == name else None):
                if b - a > 0.01:
                    L.wall(x, (a + b) / 2, WALL, b - a)


def funnel(L, edges, size=0.6):
    """Leads a rolling ball into a slit: at each of its edges a solid wedge on the wall face, its
    inner side sloping at 45 degrees from the edge out toward the side the ball comes from and its
    outer side sloping back to the wall, so a ball rolling along the wall glides round it and no
    corner is left to wedge in. `edges` holds (edge point, the wall face's direction away from the
    slit, the direction out to the ball's side) for each edge."""
    for (cx, cy), (ux, uy), (ox, oy) in edges:
        points = [[0, 0], [2 * ux * size, 2 * uy * size], [(ux + ox) * size, (uy + oy) * size]]
        L.wedge(cx, cy, points)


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
    L.ball(-6.6, 1.6)
    # The hole's pocket at the bottom left, shut by a bar that slides away sideways once the star
    # above it is taken.
    L.wall(-5.9, -3.45, 0.4, 2.1)
    star_gate(L, "Barrier_1", (-7.05, -2.55), 270, (-12, -2.55))
    L.hole(-7.05, -3.6)
    # The wall between the two halves: the way in is low (red), the way out high (green).
    L.wall(2, 0.85, 0.4, 5.3)
    L.wall(-1.2, 1.6, 4.0, 0.4)
    L.zone("Gate_danger", "If_in_2", 2, -3.0, 1.4, 3.0, RED)
    L.zone("Gate_safe", "If_in", 2, 3.95, 1.4, 1.1, GREEN)
    L.countdown(5)
    L.star(6.4, -1.4)
    L.star(5.6, 2.9)
    L.enemy(4.4, 0.7)
    L.enemy(-1.0, -0.6)
    L.piece("obstacle", -1.8, -3.7)  # clear of the floor by more than a ball
    L.solution = [[-7.05, -1.05], [-2.6, -2.0], [0.6, -2.1], [3.2, -2.6], [6.4, -1.4], [6.4, 1.0], [5.6, 2.9],
                  {"to": [3.0, 3.9], "within": 0.4}, [0.5, 3.6], [-3.6, 3.0], [-5.6, -0.8], [-7.05, -2.2],
                  {"to": [-7.05, -3.6], "within": 0.2}]
    return L



def needles_eye(number):
    L = Level(number, 2, "Needle's Eye: the purple ring shrinks the ball for the slit in the wall, the one "
                     "way from the start room to the rest of the level.")
    L.name = ("Needle's Eye", "İğne Deliği")
    L.hint = ("The purple ring shrinks the ball for 8 seconds: small enough to slip through the slit "
              "in the wall. Then it grows back; each ring works only once, and a spare one waits below.",
              "Mor halka topu 8 saniyeliğine küçültür: duvardaki yarıktan geçecek kadar. "
              "Sonra top yeniden büyür; her halka yalnızca bir kez çalışır, aşağıda bir yedeği bekler.")
    L.ball(-6.5, -3)
    # The wall with the slit (0.3 wide: only a shrunk ball passes).
    L.wall(-3, -1.825, 0.4, 5.35)
    L.wall(-3, 2.825, 0.4, 3.35)
    L.piece("shrinker", -5, 1)
    # The slit's mouth is a funnel, and a spare ring lies by it: a ball that grew back on its way
    # shrinks once more, so the way on never closes.
    funnel(L, [((-3.2, 0.85), (0, -1), (-1, 0)), ((-3.2, 1.15), (0, 1), (-1, 0))])
    L.piece("shrinker", -4.6, -1.0, name="Spare_shrinker")
    # A wall with a wide doorway (y -0.5 to 1) before the hole's side.
    L.wall(3, -2.5, 0.4, 4)
    L.wall(3, 2.75, 0.4, 3.5)
    L.star(-6, 2.5)
    L.star(-6.4, -0.6)
    L.star(0, 3.2)
    L.star(-0.8, -3.2)
    L.star(7.2, 3.1)
    L.hole(6.2, -2.6)
    L.solution = [[-6.4, -0.6], [-6, 2.5], {"to": [-5, 1], "within": 0.2},
                  {"to": [-2.2, 1.0], "within": 0.3, "speed": 2},
                  [0, 3.2], [-0.8, -3.2], [1.6, -0.2], [2.2, 0.25], [4.0, 0.25], [7.2, 0.3],
                  [7.2, 3.1], [7.2, 0.3], {"to": [6.2, -2.6], "within": 0.2}]
    return L


def powder_keg(number):
    L = Level(number, 2, "Powder Keg: a crate plugs the floor between the halves; the bomb pushed down "
                     "the chute knocks it loose and opens the way down to the hole.")
    L.name = ("Powder Keg", "Barut Fıçısı")
    L.hint = ("A crate plugs the floor. Push the black bomb down the chute into it: "
              "a bomb knocks a crate loose, and the way down opens.",
              "Bir sandık zemini tıkıyor. Siyah bombayı oluktan aşağı sandığa it: "
              "bomba sandığı yerinden oynatır ve aşağı yol açılır.")
    L.ball(-6.5, 3)
    # The floor between the halves, with the crate plugging a gap at x 2.4.
    L.wall(-3.05, 0, 9.9, 0.4)
    L.wall(5.45, 0, 5.1, 0.4)
    L.piece("breakable", 2.4, 0, name="Crate")
    # The chute above the crate that guides the bomb, too narrow for the ball to slip past it.
    L.wall(1.8, 1.5, 0.3, 2.6)
    L.wall(3.0, 1.5, 0.3, 2.6)
    L.piece("bomb", 2.4, 2.3, name="Bomb", scale=BIG_BOMB)
    # Below, a short wall to round on the way to the hole.
    L.wall(-3.5, -2.95, 0.4, 3.1)
    # The hole's pocket opens by a mouth the ball fits and the bomb and the crate do not, so
    # neither can roll into the hole once it has done its job.
    bomb_proof_pocket(L, x_min=-8.0, x_max=-5.45, y_min=-4.5, y_max=-2.3, mouth=(-6.6, "top"))
    L.star(-4, 2.4)
    L.star(0, 3.6)
    L.star(6.5, 2.5)
    L.star(5.5, -1.5)
    L.star(-2, -2.2)
    L.star(-6.5, -1.2)
    L.hole(-6.6, -3.5)
    L.solution = [[-4, 2.4], [0, 3.6], [6.5, 2.5], [2.4, 3.6], {"to": [2.4, 3.0], "within": 0.3, "speed": 2},
                  [2.4, 0.6], [2.4, -1.2], [5.5, -1.5], [-2, -2.2], [-3.5, -0.8], [-6.5, -1.2],
                  {"to": [-6.6, -1.8], "within": 0.2, "speed": 2.5}, {"to": [-6.6, -3.5], "within": 0.2}]
    return L


def storm_locks(number):
    L = Level(number, 2, "Storm Locks: two keys, two doors and the storms that blow a careless ball "
                     "away; a swinging block guards the last door, and a cracked wall is a shortcut for a bomb.")
    L.name = ("Storm Locks", "Fırtına Kilitleri")
    L.hint = ("Each key opens the door of its own colour; keep clear of the storm boxes. "
              "A cracked wall gives way to the bomb button and a tap: a shortcut, if you have a bomb.",
              "Her anahtar kendi rengindeki kapıyı açar; fırtına kutularından uzak dur. "
              "Çatlak duvar bomba düğmesi ve bir dokunuşla yıkılır: bomban varsa bir kısayol.")
    L.ball(-6.8, -3.6)
    L.wall(-2.5, -3.125, 0.4, 2.75)  # left room's wall, door at the top, the cracked wall low down
    L.piece("destroyable_barrier", -2.5, -1.0, name="Cracked_wall")
    L.wall(-2.5, 1.375, 0.4, 3.25)
    L.wall(2.5, 0.75, 0.4, 7.5)      # right room's wall, door at the bottom
    key_and_door(L, "Key_gold", (-2.5, 3.0))
    key_door(L, "Key_pink", key_at=(0, -3.6), hinge_at=(2.5, -4.5), color=PINK_KEY)
    L.wind_hazard(-5.4, -0.9, name="Storm_1")
    L.wind_hazard(-0.2, 1.5, name="Storm_2")
    L.wind_hazard(5.5, 0.0, name="Storm_3")
    L.piece("obstacle", 3.55, -2.9, name="Swinger")
    L.star(-6.8, 1.8)
    L.star(-3.6, -3.0)
    L.star(0, 3.4)
    L.star(1.0, -1.6)
    L.star(6.8, -2.4)
    L.star(6.8, 3.0)
    L.hole(4.4, 3.4)
    L.solution = [[-6.8, 1.8], {"to": [-4.5, 3.0], "within": 0.25}, {"wait": 0.6}, [-3.6, -1.0], [-3.6, -3.0], [-3.6, 3.2],
                  [-1.6, 3.4], [0, 3.4], [1.1, 2.9], [1.6, 0.2], [1.0, -1.6], {"to": [0, -3.6], "within": 0.3},
                  {"wait": 0.7}, [1.6, -3.9], [4.2, -3.9], [6.8, -2.4], [7.0, 1.6], [6.8, 3.0],
                  {"to": [4.4, 3.4], "within": 0.2}]
    return L


def spring_road(number):
    L = Level(number, 2, "Spring Road: a road winding up and down four lanes to the green spring pad, "
                     "which throws the ball over the wall of the hole's yard.")
    L.name = ("Spring Road", "Yay Yolu")
    L.hint = ("The hole's yard has no way in: the green spring pad throws the ball over its wall "
              "into the hole, and from then on you no longer steer. Take every star first.",
              "Deliğin avlusuna giriş yok: yeşil yay topu duvarın üstünden deliğe fırlatır "
              "ve o andan sonra yönlendiremezsin. Önce bütün yıldızları topla.")
    L.ball(-7, -3.6)
    L.wall(-4.8, -1.0, 0.4, 7.0)           # lane walls, open at the top, the bottom, the top
    L.wall(-1.6, 1.0, 0.4, 7.0)
    L.wall(1.6, -1.0, 0.4, 7.0)
    # The hole's yard in the top right corner, walled all round.
    L.wall(4.8, 2.9, 0.4, 3.2)
    L.wall(6.4, 1.5, 3.6, 0.4)
    L.hole(6.5, 3.1)
    for x, y in ((-6.5, 0), (-6.5, 3.3), (-3.2, 3.3), (-3.2, -0.5), (-3.2, -3.6), (0, -3.4), (0, 0.6),
                 (0, 3.5), (3.3, 3.5), (3.3, -0.5), (3.3, -3.6), (7.0, -0.4)):
        L.star(x, y)
    L.piece("trampoline", 6.5, -3.7, set={"Trampoline.target": [6.5, 3.1]})
    L.solution = [[-6.5, 0], [-6.5, 3.3], [-4.8, 3.6], [-3.2, 3.3], [-3.2, -0.5], [-3.2, -3.6], [-1.6, -3.7],
                  [0, -3.4], [0, 0.6], [0, 3.5], [1.6, 3.6], [3.3, 3.5], [3.3, -0.5], [3.3, -3.6], [7.0, -0.4],
                  [6.5, -2.6], {"to": [6.5, -3.7], "within": 0.25}]
    return L


def watchtower(number):
    L = Level(number, 2, "Watchtower: the four ringed stars in the corners start an 8-second clock; the "
                     "star by the bar of the hole's pocket frees it, and the clock must not run out first.")
    L.name = ("Watchtower", "Gözcü Kulesi")
    L.hint = ("The four ringed stars are watched: once all four are gone, you have 8 seconds "
              "to take the rest and reach the hole. The star on the orange disc opens the orange bar.",
              "Halkalı dört yıldız gözetleniyor: dördü de gidince kalanları alıp deliğe "
              "ulaşmak için 8 saniyen var. Turuncu diskteki yıldız turuncu çubuğu açar.")
    L.ball(0, 0)
    L.wall(0, 2.2, 6.0, 0.4)
    L.wall(0, -2.2, 6.0, 0.4)
    L.wall(-1.2, 3.45, 0.4, 2.1)      # the hole's pocket, shut on its right by the bar
    L.hole(0, 3.4)
    watched = [L.star(x, y, badge=WATCHED_BADGE) for x, y in ((-6.5, 3.4), (6.5, 3.4), (6.5, -3.0), (-6.5, -3.0))]
    L.manager_set["Level_Manager:Level_Manager.foods"] = watched
    L.star(0, -3.4)
    L.star(2.6, -3.8)
    star_gate(L, "Bar", (1.2, 3.45), 180, (1.2, 7.0))  # its star right of the bar
    # The paddle stands upright and never turns: the doorway inside the pocket is lower than the
    # paddle is tall, so the ball passes it and the paddle, bouncing round the board, cannot.
    L.wall(0.75, 2.725, 0.2, 0.65)
    L.wall(0.75, 4.15, 0.2, 0.7)
    L.piece("bouncer", -2.0, 0.8, name="Paddle", tag="W_left", rotation=90)
    L.countdown(8)
    # The clock starts with the fourth ringed star: the route takes every other star first and
    # leaves the ringed star nearest the hole for last.
    L.solution = [[-4.0, -1.2], [-6.5, -3.0], [-6.5, 3.4], [-4.0, 1.0], [-4.0, -0.6], [-3.6, -3.2], [0, -3.4], [2.6, -3.8],
                  [6.5, -3.0], [4.0, -1.0], [4.0, 2.8], {"to": [2.7, 3.45], "within": 0.3}, [6.5, 3.4],
                  [2.7, 3.5], {"to": [0, 3.4], "within": 0.2}]
    return L


def storm_field(number):
    L = Level(number, 2, "Storm Field: six storm boxes stand across the field between the stars, and the "
                     "hole waits in a pocket at the right.")
    L.name = ("Storm Field", "Fırtına Tarlası")
    L.hint = ("Striped storm boxes blow away whatever touches them: one touch ends the level. "
              "Weave between them to every star, then into the hole's pocket.",
              "Çizgili fırtına kutuları dokunan her şeyi uçurur: tek dokunuş bölümü bitirir. "
              "Aralarından dolanarak bütün yıldızları al, sonra deliğin cebine gir.")
    L.ball(-7, -3.5)
    for i, (x, y) in enumerate(((-4.5, 2.0), (-4.5, -1.8), (-1.5, 0), (1.5, 2.3), (1.5, -2.3), (3.8, 0))):
        L.wind_hazard(x, y, name="Storm_%d" % (i + 1))
    # The hole's pocket at the right, open towards the field between y -1.2 and 1.2.
    L.wall(6.0, 2.85, 0.4, 3.3)
    L.wall(6.0, -2.85, 0.4, 3.3)
    L.hole(7.0, 0)
    for x, y in ((-4.5, 0.1), (-6.5, 3.5), (-1.5, 2.4), (3.8, 2.6), (5.0, 3.7), (1.5, 0), (-1.5, -2.4),
                 (3.8, -2.6)):
        L.star(x, y)
    L.solution = [[-4.5, 0.1], [-6.0, 1.2], [-6.5, 3.5], [-1.5, 2.4], [0.4, 3.75], [2.6, 3.75], [5.0, 3.7], [3.8, 2.6], [1.5, 0],
                  [-1.5, -2.4], [0.4, -3.75], [2.6, -3.75], [3.8, -2.6], [5.3, -0.2], {"to": [7.0, 0], "within": 0.2}]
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
    key_and_door(L, "Key_gold", (-4, 3.0))
    L.wall(-0.2, 1.0, 7.6, 0.4)            # top road | lower hall, the crate in the gap at x 4
    L.wall(6.2, 1.0, 3.6, 0.4)
    L.piece("breakable", 4.0, 1.0, name="Crate")
    L.wall(3.35, 2.25, 0.3, 2.1)
    L.wall(4.65, 2.25, 0.3, 2.1)
    L.piece("bomb", 4.0, 2.5, name="Bomb", scale=BIG_BOMB)
    L.piece("propeller", -1.1, 2.85, name="Propeller_1")
    L.piece("propeller", 1.8, 2.85, name="Propeller_2")
    # The hole's pocket at the bottom right, behind the pink door. Its mouth (y -3.6 to -3.0) lets
    # the ball in but neither the bomb nor the crate that fall into the hall, and stands clear of
    # the floor where they come to lie; the hole sits out of the door's swing, which would
    # otherwise sweep across it.
    L.wall(7.0, -1.8, 2.0, 0.4)
    L.wall(6.0, -2.4, 0.4, 1.2)
    L.wall(6.0, -4.05, 0.4, 0.9)
    key_door(L, "Key_pink", key_at=(-2.8, -3.8), hinge_at=(6.0, -4.5), color=PINK_KEY)
    L.hole(7.4, -2.45)
    L.enemy(2.4, -1.2)
    L.enemy(-1.4, -0.6)
    for x, y in ((-6, -2.5), (-6.6, 0.0), (0.35, 2.85), (6.5, 3.5), (5.2, -0.8), (0.2, -2.6)):
        L.star(x, y)
    L.solution = [[-6, -2.5], [-6.6, 0.0], {"to": [-6, 3.0], "within": 0.25}, {"wait": 0.3},
                  [-4.8, 3.85], [-3.2, 4.15], {"to": [-1.1, 4.15], "within": 0.25, "speed": 3},
                  {"to": [0.35, 2.85], "within": 0.25, "speed": 3}, {"to": [1.8, 4.15], "within": 0.25, "speed": 3},
                  [3.0, 4.15], [6.5, 3.5], [4.0, 4.0], {"to": [4.0, 3.4], "within": 0.3, "speed": 2},
                  [4.0, 1.9], [4.0, 0.2], [5.2, -0.8], [3.6, -3.0], [0.2, -2.6], {"to": [-2.8, -3.8], "within": 0.3},
                  {"wait": 0.5}, [2.0, -3.2], [5.2, -3.3], {"to": [6.6, -3.3], "within": 0.2, "speed": 2.5},
                  {"to": [7.4, -2.45], "within": 0.2}]
    return L


def tailwind(number):
    L = Level(number, 2, "Tailwind: down the winding road between swinging blocks and spikes; the star on "
                     "the orange disc opens the last room, whose slim updraft lifts the ball into the hole.")
    L.name = ("Tailwind", "Arka Rüzgâr")
    L.hint = ("The wind carries the ball up into the hole and you no longer steer: "
              "take every star first. The star on the orange disc opens the last room.",
              "Rüzgâr topu deliğe taşır ve artık yönlendiremezsin: "
              "önce bütün yıldızları topla. Turuncu diskteki yıldız son odayı açar.")
    L.ball(-7, 3.5)
    L.wall(-2.5, 1.5, 11.0, 0.4)           # top row | middle row, open at the right of x 3
    L.wall(-0.05, -1.5, 8.9, 0.4)          # middle row | bottom row, open at the left of x -4.5
    L.wall(4.4, 1.0, 0.4, 7.0)             # the last room, shut at the bottom by the bar
    L.star(-3.0, 3.5)
    L.star(1.6, 2.6)
    L.star(3.6, 3.5)
    L.enemy(-0.6, 3.4)
    # The swinging blocks hang mid-row, a ball's width and more from the walls above and below.
    L.piece("obstacle", -2.4, -0.45)
    L.piece("obstacle", 0.2, -0.45)
    L.piece("obstacle", 2.8, -0.45)
    L.star(-1.0, 0.6)
    L.enemy(-2.6, -3.2)
    L.enemy(1.0, -2.05)  # on the wall, out of the lane between the stars
    L.star(-0.8, -3.8)
    L.star(7.4, -2.8)
    star_gate(L, "Bar", (4.4, -3.45), 0, (4.4, -7.0))  # its star left of the bar
    # The updraft is a slim column (1 wide), and no star lies beside it: the lanes on its sides
    # are wide, and only a ball meant for the hole goes up it.
    L.piece("wind_area", 6.2, -0.2, scale=[2 / 3, 1], set={"Wind_dedect.target": [6.2, 3.3]})
    L.hole(6.2, 3.3)
    L.solution = [[-3.0, 3.5], [-1.6, 2.4], [0.4, 2.4], [1.6, 2.6], [3.6, 3.5], [3.6, 0.9], [1.4, 0.9],
                  [-1.0, 0.6], [-4.5, 0.9], [-6.5, -0.4], [-6.5, -3.0], [-4.2, -3.9], [-0.8, -3.8],
                  [2.9, -3.45], [5.6, -3.6], [7.4, -2.8], [6.2, -2.6], {"to": [6.2, -1.2], "within": 0.3}]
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
    L.wall(-0.175, 0, 11.35, 0.4)
    L.wall(7.25, 0, 1.5, 0.4)
    L.piece("breakable", 6.0, 0, name="Crate")
    L.wall(0, -2.35, 0.4, 4.3)
    L.wall(0, 0.8, 0.4, 1.2)
    L.wall(0, 3.7, 0.4, 1.6)
    key_and_door(L, "Key_set", (0, 1.4))
    L.wall(5.35, 1.1, 0.3, 1.8)
    L.wall(6.65, 1.1, 0.3, 1.8)
    # The chute's top is capped down to a mouth the ball fits and the bomb does not: the bomb
    # leaves only downward, onto the crate, and can never be rolled off to the storm box.
    L.wall(5.425, 2.0, 0.45, 0.3)
    L.wall(6.575, 2.0, 0.45, 0.3)
    L.piece("bomb", 6.0, 1.3, name="Bomb", scale=BIG_BOMB)
    # A spare ring by the slit, whose mouth is a funnel: a ball that grew back before it got
    # there shrinks once more, so the way on never closes.
    L.piece("shrinker", -4.5, -1.5)
    L.piece("shrinker", -6.6, -2.4, name="Spare_shrinker")
    funnel(L, [((-6.15, -0.2), (-1, 0), (0, -1)), ((-5.85, -0.2), (1, 0), (0, -1))])
    L.piece("propeller", 3.5, 2.2)
    L.enemy(-1.9, -3.5)
    L.enemy(1.8, -2.3)
    L.wind_hazard(-4.5, 1.5, name="Storm_1")
    # The room below the crate, where the bomb and the crate end up, has spikes (they hurt only
    # the ball) and no storm box; the spring pad sits in a niche and the hole in a closed box (the
    # pad throws the ball over its walls), so neither can be set off by a loose body.
    L.enemy(4.8, -1.3)
    for x, y in ((-3, -3.6), (-1.2, -1.2), (-7, 2.5), (-3, 3.6), (1.8, 3.9), (4.4, 0.7), (6.5, 3.5),
                 (7.0, -3.0), (2.2, -1.0), (1.2, -3.4)):
        L.star(x, y)
    L.piece("trampoline", 7.55, -1.5, rotation=90, set={"Trampoline.target": [3.0, -3.2]})
    bomb_proof_pocket(L, x_min=6.9, x_max=8.0, y_min=-2.4, y_max=-0.6, mouth=(-1.5, "left"))
    bomb_proof_pocket(L, x_min=2.45, x_max=3.55, y_min=-3.75, y_max=-2.65, mouth=(None, "none"))
    L.hole(3.0, -3.2)
    L.solution = [[-3, -3.6], [-1.2, -1.2], {"to": [-4.5, -1.5], "within": 0.2},
                  {"to": [-6, -1.0], "within": 0.3, "speed": 2}, {"to": [-6, 0.7], "within": 0.3, "speed": 2},
                  [-7, 2.5], [-3, 3.6], {"to": [-2.0, 1.4], "within": 0.25}, {"wait": 0.8}, [-0.8, 2.15],
                  [0.9, 2.15], [1.8, 3.9], [1.6, 0.7], [4.4, 0.7], [4.9, 1.8], [4.9, 3.9], [6.5, 3.5],
                  [6.0, 3.6], {"to": [6.0, 3.0], "within": 0.3, "speed": 2}, [6.0, 1.9], [6.0, -0.6],
                  [7.0, -3.0], [4.8, -2.6], [2.2, -1.0], [0.8, -2.0], [1.2, -3.4], [2.2, -4.15], [4.4, -4.15],
                  [6.2, -1.5], {"to": [7.7, -1.5], "within": 0.2}]
    return L



# In order of play: the gates keep their levels (11 and 16); a piece's own level comes before the levels
# that mix it with others, and the mixed levels rise with what players take for them (the human-paced
# table of docs/levels.md: a longer median time and fewer wins).
LEVELS = [(11, red_gate), (12, powder_keg), (13, needles_eye), (14, storm_field), (15, spring_road),
          (16, watchtower), (17, tailwind), (18, storm_locks), (19, clockwork), (20, grand_tour)]
