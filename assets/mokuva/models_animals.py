# The land creatures' models: deer, stag, boar, wolf, fox, the dog, and the small and cave creatures.
# Built in metres, head toward +z (the game turns the four-legged ones to face its forward, -z), feet at y 0.
# Every model has the animations the game asks for by name (walking, idle, and the species' own).
import math

from gltf_writer import Mesh, Node, ball, bob, box, cyl, hex_rgb, hold, leaf, prism, shade, swing, tube

X, Y, Z = (1.0, 0.0, 0.0), (0.0, 1.0, 0.0), (0.0, 0.0, 1.0)


def back_and_belly(back, belly, line=-0.2, saddle=None, saddle_above=0.55):
    back, belly = hex_rgb(back), hex_rgb(belly)
    saddle = hex_rgb(saddle) if saddle else None

    def pick(z, yu):
        if saddle and yu > saddle_above:
            return saddle
        return back if yu > line else belly
    return pick


class Quad:
    """A four-legged figure: a body lofted along z, a head on a pivot, four legs on hip pivots, a tail."""

    def __init__(self, name, length, height, leg_len, body_w, body_h, back, belly, leg_col, saddle=None):
        self.name = name
        self.length, self.leg_len = length, leg_len
        self.hip_y = leg_len
        self.body_y = leg_len + body_h * 0.55
        self.body_w, self.body_h = body_w, body_h
        self.back, self.belly, self.leg_col = back, belly, leg_col
        self.body = Mesh()
        half = length * 0.5
        self.half = half
        col = back_and_belly(back, belly, -0.25, saddle, saddle_above=0.8)
        by = self.body_y
        self.body.loft([(-half - 0.02, 0, by + 0.02, body_w * 0.35, body_h * 0.35), (-half + 0.08, 0, by, body_w * 0.85, body_h * 0.85),
                        (-half * 0.3, 0, by, body_w, body_h * 0.95), (half * 0.35, 0, by + body_h * 0.05, body_w * 1.02, body_h),
                        (half - 0.04, 0, by + body_h * 0.1, body_w * 0.8, body_h * 0.9),
                        (half + 0.05, 0, by + body_h * 0.2, body_w * 0.4, body_h * 0.5)], 10, col)
        self.body.smooth(0.6)
        self.head = Mesh()
        self.neck_at = (0.0, by + body_h * 0.35, half)
        self.tail = Mesh()
        self.legs = []

    def leg(self, shin, paw=None, thickness=1.0):
        r = 0.045 * thickness * self.length / 0.9
        for side in (-1, 1):
            for front in (1, -1):
                m = Mesh()
                m.add(cyl(r * 0.8, r * 1.15, self.leg_len + 0.02, 6, shin), at=(0.0, -self.leg_len * 0.5, 0.0))
                if paw:
                    m.add(ball(r * 1.25, 6, 3, paw, squash=(1.0, 0.6, 1.3)), at=(0.0, -self.leg_len + r * 0.6, r * 0.3))
                at = (side * self.body_w * 0.62, self.hip_y, front * (self.half - 0.1 * self.length))
                self.legs.append(("Leg%s%s" % ("F" if front > 0 else "B", "L" if side > 0 else "R"), m, at))

    def nodes(self, head_at, tail_at):
        kids = [Node("Body", self.body), Node("Head", self.head, head_at), Node("Tail", self.tail, tail_at)]
        kids += [Node(n, m, at) for n, m, at in self.legs]
        return Node(self.name, children=kids)


def gait(period, amp, gallop=False):
    """Leg swings: diagonal pairs step together at a walk; at a gallop front and back pairs bound."""
    ch = []
    for name, phase in (("LegFL", 0.0), ("LegBR", 0.0 if not gallop else math.pi), ("LegFR", math.pi),
                        ("LegBL", math.pi if not gallop else 0.0)):
        if gallop:
            phase = 0.0 if name.startswith("LegF") else math.pi * 0.8
            phase += 0.35 if name.endswith("R") else 0.0
        ch.append((name, "rotation", swing(X, amp, period, phase=phase)))
    return ch


def standard_anims(q, walk_period, walk_amp, tail_axis=Y, tail_amp=0.35, head_low=None, gallop_period=None):
    anims = {
        "Walk": gait(walk_period, walk_amp) + [("Tail", "rotation", swing(tail_axis, tail_amp, walk_period))],
        "Idle": [("Tail", "rotation", swing(tail_axis, tail_amp * 0.6, 1.8)), ("Head", "rotation", swing(Y, 0.12, 4.0))],
    }
    if gallop_period:
        anims["Gallop"] = gait(gallop_period, walk_amp * 1.5, gallop=True) + [
            ("Tail", "rotation", swing(X, 0.25, gallop_period)), ("Body", "rotation", swing(X, 0.05, gallop_period))]
    if head_low:
        anims.update(head_low)
    return anims


# ---- deer and stag (the game shows the whole figure 2.5 times larger) -------------------------------

def deer(stag):
    s = 1.15  # the game draws the deer 2.5 times its load scale; its collar sits at 1.37 m
    q = Quad("Stag" if stag else "Deer", 1.0 * s, 1.3 * s, 0.58 * s, 0.24 * s, 0.26 * s, "#d97706", "#fde68a", "#92400e")
    q.leg("#92400e", "#292524", thickness=1.0)
    h = q.head
    neck = tube([(0, -0.04 * s, -0.06 * s), (0, 0.1 * s, 0.06 * s), (0, 0.24 * s, 0.14 * s)],
                [0.12 * s, 0.1 * s, 0.085 * s], 7, hex_rgb("#d97706"))
    h.extend(neck)
    hy, hz = 0.28 * s, 0.22 * s
    h.add(ball(0.13 * s, 8, 5, "#d97706", squash=(0.9, 0.9, 1.2)).smooth(), at=(0, hy, hz))
    h.add(box((0.12 * s, 0.1 * s, 0.2 * s), "#fde68a"), at=(0, hy - 0.04 * s, hz + 0.14 * s))
    h.add(ball(0.03 * s, 5, 3, "#1c1917"), at=(0, hy - 0.02 * s, hz + 0.245 * s))
    for side in (-1, 1):
        h.add(ball(0.022 * s, 5, 3, "#0c0a09"), at=(side * 0.085 * s, hy + 0.04 * s, hz + 0.07 * s))
        h.add(leaf(0.16 * s, 0.08 * s, "#b45309", rise=0.4), at=(side * 0.08 * s, hy + 0.08 * s, hz - 0.03 * s),
              rot=(0.0, 0.0 if side > 0 else math.pi, 0.0))
        if stag:
            ant = hex_rgb("#f5f5f4")
            base = (side * 0.05 * s, hy + 0.1 * s, hz - 0.02 * s)
            tip = (side * 0.2 * s, hy + 0.5 * s, hz - 0.12 * s)
            mid = (side * 0.12 * s, hy + 0.3 * s, hz - 0.04 * s)
            h.extend(tube([base, mid, tip], [0.022 * s, 0.018 * s, 0.01 * s], 5, ant))
            h.extend(tube([mid, (side * 0.1 * s, hy + 0.42 * s, hz + 0.1 * s)], [0.016 * s, 0.008 * s], 5, ant))
            h.extend(tube([(side * 0.16 * s, hy + 0.41 * s, hz - 0.08 * s), (side * 0.27 * s, hy + 0.52 * s, hz)],
                          [0.014 * s, 0.007 * s], 5, ant))
    q.tail.add(ball(0.06 * s, 6, 4, "#fafaf9", squash=(0.8, 1.0, 0.8)), at=(0, 0.02 * s, -0.03 * s))
    root = q.nodes((0, q.body_y + 0.1 * s, q.half), (0, q.body_y + 0.06 * s, -q.half - 0.03 * s))
    anims = standard_anims(q, 0.9, 0.42, tail_axis=X, tail_amp=0.3)
    anims["Idle"].append(("Head", "rotation", swing(X, 0.15, 5.0, bias=0.1)))
    return root, anims


# ---- boar: low, dark, bristled back, tusks ---------------------------------------------------------

def boar():
    q = Quad("Boar", 0.95, 0.8, 0.36, 0.3, 0.3, "#57534e", "#78716c", "#292524", saddle="#3f3b38")
    q.leg("#292524", "#1c1917", thickness=1.3)
    for i in range(7):
        z = -0.3 + i * 0.1
        q.body.add(prism((0.08, 0.1, 0.12), "#292524"), at=(0, q.body_y + 0.3 - abs(z) * 0.1, z))
    h = q.head
    h.add(ball(0.24, 8, 5, "#57534e", squash=(0.95, 0.9, 1.15)).smooth(), at=(0, 0, 0.12))
    h.add(cyl(0.09, 0.12, 0.2, 8, "#a8a29e"), at=(0, -0.06, 0.38), rot=(math.pi * 0.5, 0, 0))
    h.add(cyl(0.095, 0.095, 0.02, 8, "#78716c"), at=(0, -0.06, 0.48), rot=(math.pi * 0.5, 0, 0))
    for side in (-1, 1):
        h.add(ball(0.02, 5, 3, "#0c0a09"), at=(side * 0.03, -0.06, 0.49))
        h.add(cyl(0.0, 0.028, 0.14, 5, "#fafaf9"), at=(side * 0.1, -0.04, 0.36), rot=(-0.4, 0, side * 0.5))
        h.add(ball(0.025, 5, 3, "#0c0a09"), at=(side * 0.12, 0.07, 0.25))
        h.add(leaf(0.14, 0.1, "#44403c", rise=0.6), at=(side * 0.12, 0.16, 0.05), rot=(0.0, 0.0 if side > 0 else math.pi, 0.0))
    q.tail.extend(tube([(0, 0, 0), (0, -0.08, -0.05), (0, -0.16, -0.04)], [0.02, 0.018, 0.01], 5, hex_rgb("#292524")))
    root = q.nodes((0, q.body_y + 0.02, q.half + 0.05), (0, q.body_y + 0.1, -q.half - 0.02))
    return root, standard_anims(q, 0.7, 0.45, tail_axis=Z, tail_amp=0.4)


# ---- wolf, fox and the dog: long bodies, pointed ears and a full tail that read from above -----------

def canine(name, length, leg_len, body_w, body_h, fur, pale, legs, saddle, ear, tail_tip, muzzle, curled_tail=False,
           tail_len=0.5, head_r=0.16):
    q = Quad(name, length, 0.0, leg_len, body_w, body_h, fur, pale, legs, saddle=saddle)
    q.leg(legs, shade(legs, 0.7) if not curled_tail else hex_rgb(pale))
    # a pale chest under the neck
    q.body.add(ball(body_w * 0.85, 8, 4, pale, squash=(0.9, 1.0, 0.8)).smooth(), at=(0, q.body_y - body_h * 0.25, q.half - 0.05))
    h = q.head
    h.extend(tube([(0, -0.05, -0.06), (0, 0.06, 0.04), (0, 0.14, 0.1)], [body_w * 0.75, body_w * 0.7, body_w * 0.6], 8,
                  hex_rgb(fur)))
    hy, hz = 0.16, 0.14
    h.add(ball(head_r, 8, 5, fur, squash=(1.0, 0.85, 1.1)).smooth(), at=(0, hy, hz))
    # the face's pale cheeks and a long muzzle, its end dark
    h.add(ball(head_r * 0.75, 8, 4, pale, squash=(1.15, 0.7, 1.0)).smooth(), at=(0, hy - head_r * 0.3, hz + head_r * 0.45))
    h.add(cyl(head_r * 0.42, head_r * 0.55, head_r * 1.3, 6, muzzle), at=(0, hy - head_r * 0.2, hz + head_r * 1.2),
          rot=(math.pi * 0.5, 0, 0))
    h.add(ball(head_r * 0.24, 5, 3, "#1c1917"), at=(0, hy - head_r * 0.12, hz + head_r * 1.85))
    for side in (-1, 1):
        h.add(ball(head_r * 0.14, 5, 3, "#0c0a09"), at=(side * head_r * 0.5, hy + head_r * 0.25, hz + head_r * 0.75))
        # tall pointed ears, turned a little out: the clearest mark from above
        h.add(cyl(0.0, head_r * 0.5, head_r * 1.4, 4, ear, centred=False, turn=math.pi * 0.25),
              at=(side * head_r * 0.58, hy + head_r * 0.5, hz - head_r * 0.15), rot=(-0.15, 0, -side * 0.38),
              scale=(1.0, 1.0, 0.55))
        h.add(cyl(0.0, head_r * 0.3, head_r * 1.0, 3, pale, centred=False, turn=math.pi * 0.5),
              at=(side * head_r * 0.6, hy + head_r * 0.56, hz - head_r * 0.08), rot=(-0.15, 0, -side * 0.38),
              scale=(1.0, 1.0, 0.4))
    t = q.tail
    fur_c, tip_c = hex_rgb(fur), hex_rgb(tail_tip)
    if curled_tail:
        # curled up over the back, its pale underside showing
        pts = [(0, 0, 0), (0, 0.1, -0.04), (0, 0.2, -0.02), (0, 0.24, 0.08), (0.0, 0.2, 0.16)]
        t.extend(tube(pts, [0.06, 0.075, 0.075, 0.065, 0.04], 7, lambda f: tip_c if f > 0.7 else fur_c))
    else:
        pts = [(0, 0, 0), (0, -0.06, -tail_len * 0.3), (0, -0.14, -tail_len * 0.65), (0, -0.2, -tail_len)]
        t.extend(tube(pts, [0.05, body_w * 0.45, body_w * 0.42, 0.03], 7, lambda f: tip_c if f > 0.75 else fur_c))
    t.smooth(0.5)
    root = q.nodes((0, q.body_y + 0.04, q.half + 0.02), (0, q.body_y + body_h * 0.55, -q.half + 0.02))
    return q, root


def wolf():
    q, root = canine("Wolf", 1.05, 0.46, 0.26, 0.19, "#57534e", "#d6d3d1", "#44403c", "#3a3633", "#44403c", "#1c1917",
                     "#a8a29e", tail_len=0.6)
    return root, standard_anims(q, 0.75, 0.45, gallop_period=0.5, tail_amp=0.3)


def fox():
    q, root = canine("Fox", 0.75, 0.32, 0.15, 0.14, "#c2410c", "#fff7ed", "#292524", "#b13a0a", "#292524", "#fff7ed",
                     "#fff7ed", tail_len=0.5, head_r=0.12)
    return root, standard_anims(q, 0.6, 0.5, tail_amp=0.3)


def shiba():
    q, root = canine("ShibaInu", 0.74, 0.3, 0.21, 0.15, "#92400e", "#fef3c7", "#92400e", "#7c3a0c", "#292524", "#fef3c7",
                     "#292524", curled_tail=True, head_r=0.14)
    anims = standard_anims(q, 0.6, 0.45, gallop_period=0.42, tail_amp=0.45)
    anims["Idle_2"] = [("Tail", "rotation", swing(Y, 0.6, 0.6)), ("Head", "rotation", swing(Z, 0.15, 2.0))]
    anims["Idle_2_HeadLow"] = [("Head", "rotation", hold(X, 0.45, 2.0)), ("Tail", "rotation", swing(Y, 0.2, 2.5))]
    return root, anims


# ---- small creatures ------------------------------------------------------------------------------

def snake():
    green, band, belly = hex_rgb("#4d7c0f"), hex_rgb("#facc15"), hex_rgb("#a3e635")
    body = Mesh()
    pts, radii = [], []
    for i in range(14):
        t = i / 13.0
        pts.append((math.sin(t * 7.0) * 0.14 * (1 - t * 0.4), 0.07 - t * 0.03, 0.15 - t * 1.25))
        radii.append(0.075 * (1.0 - t * 0.8) + 0.01)
    body.extend(tube(pts, radii, 7, lambda f: band if int(f * 12) % 3 == 1 else green))
    body.smooth(0.4)
    head = Mesh()
    head.add(ball(0.085, 8, 4, green, squash=(1.1, 0.6, 1.45)).smooth(), at=(0, 0, 0.06))
    head.add(box((0.1, 0.02, 0.1), belly), at=(0, -0.04, 0.07))
    for side in (-1, 1):
        head.add(ball(0.02, 5, 3, "#fde047", glow=("#fde047", 2.0)), at=(side * 0.06, 0.03, 0.1))
    head.add(box((0.015, 0.004, 0.09), "#dc2626"), at=(0, -0.01, 0.2))
    root = Node("Snake", children=[Node("Body", body), Node("Head", head, (0, 0.1, 0.15))])
    anims = {
        "Walk": [("Body", "rotation", swing(Y, 0.12, 0.9)), ("Head", "rotation", swing(Y, 0.2, 0.9, phase=1.0))],
        "Idle": [("Head", "rotation", swing(X, 0.1, 2.4)), ("Head", "translation", bob((0, 0.1, 0.15), (0, 0.03, 0), 2.4))],
        "Attack": [("Head", "translation", bob((0, 0.1, 0.15), (0, 0.08, 0.14), 0.8, bounce=True))],
    }
    return root, anims


def wasp():
    yellow, black = hex_rgb("#facc15"), hex_rgb("#1c1917")
    body = Mesh()
    body.add(ball(0.1, 8, 5, black, squash=(1.0, 0.9, 1.0)).smooth(), at=(0, 0, 0))
    body.add(ball(0.08, 8, 5, yellow).smooth(), at=(0, 0.02, 0.15))
    for side in (-1, 1):
        body.add(ball(0.035, 5, 3, "#7f1d1d"), at=(side * 0.05, 0.04, 0.2))
    for i in range(3):
        body.add(ball(0.11 - i * 0.022, 8, 5, yellow if i % 2 == 0 else black).smooth(),
                 at=(0, -0.03 - i * 0.03, -0.14 - i * 0.1))
    body.add(cyl(0.0, 0.03, 0.1, 5, black), at=(0, -0.12, -0.44), rot=(-1.9, 0, 0))
    for side in (-1, 1):
        for k in range(3):
            body.add(cyl(0.008, 0.008, 0.18, 4, black), at=(side * 0.07, -0.1, 0.04 - k * 0.06), rot=(0, 0, side * 0.5))
    kids = [Node("Body", body)]
    for side, nm in ((1, "WingL"), (-1, "WingR")):
        w = Mesh()
        w.add(leaf(0.32, 0.13, (0.86, 0.93, 1.0), rise=0.1), rot=(0, 0 if side > 0 else math.pi, 0))
        kids.append(Node(nm, w, (side * 0.06, 0.08, 0.0)))
    root = Node("Wasp", children=kids)
    anims = {"Flying": [("WingL", "rotation", swing(Z, 0.6, 0.08, keys=4)), ("WingR", "rotation", swing(Z, -0.6, 0.08, keys=4)),
                        ("Body", "translation", bob((0, 0, 0), (0, 0.04, 0), 0.6))]}
    return root, anims


def frog():
    green, pale = hex_rgb("#16a34a"), hex_rgb("#bbf7d0")
    body = Mesh()
    body.add(ball(0.2, 9, 5, lambda n: green if n[1] > -0.3 else pale, squash=(1.0, 0.65, 1.2)).smooth(0.3), at=(0, 0.14, 0))
    for side in (-1, 1):
        body.add(ball(0.07, 7, 4, green).smooth(), at=(side * 0.1, 0.27, 0.14))
        body.add(ball(0.035, 5, 3, "#0c0a09"), at=(side * 0.115, 0.29, 0.19))
        body.add(ball(0.05, 6, 3, "#15803d", squash=(1.0, 0.8, 1.8)), at=(side * 0.17, 0.06, -0.1))
        body.add(box((0.06, 0.08, 0.07), green), at=(side * 0.12, 0.04, 0.12))
    body.add(box((0.14, 0.01, 0.02), "#14532d"), at=(0, 0.16, 0.235))
    root = Node("Frog", children=[Node("Body", body)])
    anims = {"Jump": [("Body", "translation", bob((0, 0, 0), (0, 0.22, 0), 0.7, bounce=True)),
                      ("Body", "rotation", swing(X, 0.2, 0.7, phase=0.5))],
             "Idle": [("Body", "translation", bob((0, 0, 0), (0, 0.008, 0), 1.2))]}
    return root, anims


def rat():
    fur, pink = hex_rgb("#71717a"), hex_rgb("#f9a8d4")
    q = Quad("Rat", 0.38, 0.2, 0.09, 0.1, 0.09, "#71717a", "#a1a1aa", "#f9a8d4")
    q.leg(pink, thickness=0.7)
    h = q.head
    h.add(ball(0.08, 7, 4, fur, squash=(0.9, 0.85, 1.2)).smooth(), at=(0, 0.02, 0.05))
    h.add(cyl(0.012, 0.05, 0.1, 6, fur), at=(0, 0.0, 0.14), rot=(math.pi * 0.5, 0, 0))
    h.add(ball(0.02, 5, 3, pink), at=(0, 0.0, 0.195))
    for side in (-1, 1):
        h.add(cyl(0.05, 0.05, 0.012, 8, pink), at=(side * 0.06, 0.1, 0.03), rot=(math.pi * 0.45, 0, side * 0.3))
        h.add(ball(0.015, 5, 3, "#0c0a09"), at=(side * 0.045, 0.04, 0.12))
    q.tail.extend(tube([(0, 0, 0), (0.03, -0.04, -0.15), (-0.02, -0.06, -0.3), (0.02, -0.07, -0.42)],
                       [0.016, 0.012, 0.008, 0.004], 5, pink))
    root = q.nodes((0, q.body_y + 0.02, q.half), (0, q.body_y, -q.half))
    return root, standard_anims(q, 0.35, 0.6, tail_amp=0.4)


def spider():
    black, mark = hex_rgb("#292524"), hex_rgb("#b91c1c")
    s = 1.3
    body = Mesh()
    body.add(ball(0.3 * s, 10, 6, black, squash=(1.0, 0.8, 1.1)).smooth(), at=(0, 0.42 * s, -0.25 * s))
    body.add(box((0.12 * s, 0.02 * s, 0.2 * s), mark), at=(0, 0.66 * s, -0.26 * s), rot=(0.25, 0, 0))
    body.add(ball(0.18 * s, 8, 5, black).smooth(), at=(0, 0.36 * s, 0.12 * s))
    for side in (-1, 1):
        for dx, dy, r in ((0.05, 0.42, 0.03), (0.09, 0.47, 0.02)):
            body.add(ball(r * s, 5, 3, "#ef4444", glow=("#ef4444", 3.5)), at=(side * dx * s, dy * s, 0.27 * s))
        body.add(cyl(0.01 * s, 0.025 * s, 0.1 * s, 5, "#44403c"), at=(side * 0.05 * s, 0.28 * s, 0.3 * s), rot=(1.2, 0, 0))
    kids = [Node("Body", body)]
    for i in range(8):
        side = -1 if i % 2 == 0 else 1
        z = (0.22 - (i // 2) * 0.12) * s
        leg = Mesh()
        spread = (i // 2 - 1.5) * 0.3
        knee = (side * 0.34 * s * math.cos(spread), 0.2 * s, -side * 0.34 * s * math.sin(spread) * side)
        foot = (side * 0.62 * s * math.cos(spread), -0.38 * s, -side * 0.6 * s * math.sin(spread) * side)
        leg.extend(tube([(0, 0, 0), knee, foot], [0.03 * s, 0.025 * s, 0.012 * s], 5, black))
        kids.append(Node("Leg%d" % i, leg, (side * 0.14 * s, 0.4 * s, z)))
    root = Node("Spider", children=kids)
    walk = [("Leg%d" % i, "rotation", swing(Y, 0.3, 0.5, phase=math.pi * ((i // 2 + i) % 2))) for i in range(8)]
    idle = [("Body", "translation", bob((0, 0, 0), (0, 0.01, 0), 1.6))]
    return root, {"Walk": walk, "Idle": idle}


def skeleton():
    bone, red = hex_rgb("#f5f5f0"), hex_rgb("#dc2626")
    body = Mesh()
    body.add(cyl(0.045, 0.045, 0.6, 6, bone), at=(0, 1.1, 0))
    for i in range(4):
        r = 0.16 - i * 0.01
        body.add(cyl(r, r, 0.04, 10, bone), at=(0, 1.32 - i * 0.09, 0.02), scale=(1.0, 1.0, 0.8))
    body.add(box((0.3, 0.1, 0.14), bone), at=(0, 0.8, 0))
    head = Mesh()
    head.add(ball(0.2, 9, 6, bone, squash=(0.95, 0.9, 1.0)).smooth(0.5), at=(0, 0.0, 0))
    head.add(box((0.22, 0.08, 0.18), bone), at=(0, -0.16, 0.03))
    for side in (-1, 1):
        head.add(ball(0.045, 5, 3, "#1c1917"), at=(side * 0.07, 0.0, 0.15))
        head.add(ball(0.025, 5, 3, "#ef4444", glow=("#ef4444", 3.5)), at=(side * 0.07, 0.0, 0.175))
    head.add(cyl(0.18, 0.19, 0.1, 10, red), at=(0, 0.08, 0))
    head.add(box((0.06, 0.14, 0.04), red), at=(0.05, 0.0, -0.19), rot=(-0.3, 0, 0.4))
    kids = [Node("Body", body), Node("Head", head, (0, 1.6, 0))]
    for nm, side in (("LegL", 1), ("LegR", -1)):
        m = Mesh()
        m.add(cyl(0.04, 0.045, 0.76, 5, bone), at=(0, -0.38, 0))
        m.add(box((0.09, 0.05, 0.18), bone), at=(0, -0.76, 0.05))
        kids.append(Node(nm, m, (side * 0.1, 0.78, 0)))
    for nm, side in (("ArmL", 1), ("ArmR", -1)):
        m = Mesh()
        m.add(cyl(0.035, 0.04, 0.62, 5, bone), at=(0, -0.31, 0), rot=(0, 0, side * 0.12))
        if side < 0:
            m.add(box((0.03, 0.06, 0.6), "#cbd5e1"), at=(side * 0.05, -0.62, 0.25))
            m.add(box((0.12, 0.04, 0.04), "#a16207"), at=(side * 0.05, -0.62, -0.03))
        kids.append(Node(nm, m, (side * 0.2, 1.36, 0)))
    root = Node("Skeleton", children=kids)

    def run(period, amp):
        return [("LegL", "rotation", swing(X, amp, period)), ("LegR", "rotation", swing(X, -amp, period)),
                ("ArmL", "rotation", swing(X, -amp * 0.8, period)), ("ArmR", "rotation", swing(X, amp * 0.8, period)),
                ("Head", "rotation", swing(Z, 0.08, period))]
    anims = {"Running": run(0.55, 0.7), "Walk": run(0.9, 0.45),
             "Idle": [("Head", "rotation", swing(Y, 0.25, 3.0)), ("ArmR", "rotation", swing(X, 0.1, 3.0))],
             "Attack": [("ArmR", "rotation", swing(X, -1.2, 0.6, keys=6, bias=-0.6))]}
    return root, anims


def facing_forward(build):
    """For the creatures the game does not turn: the figure, built facing +z, turned to face -z."""
    def turned():
        root, anims = build()
        return Node(root.name + "Turn", children=[root], rotation=(0.0, 1.0, 0.0, 0.0)), anims
    return turned


# path, builder, the scale the game shows the file at (load scale times any scale the game adds), roughness
MODELS = [
    ("animals/Deer.glb", lambda: deer(False), 0.495 * 2.5, 0.85),
    ("animals/Stag.glb", lambda: deer(True), 0.493 * 2.5, 0.85),
    ("animals/Boar.glb", boar, 0.22, 0.9),
    ("animals/ShibaInu.glb", shiba, 0.23, 0.85),
    ("poly-pizza/Wolf.glb", wolf, 0.209, 0.9),
    ("poly-pizza/Fox.glb", fox, 0.125, 0.85),
    ("easyenemy/Snake.glb", facing_forward(snake), 0.125, 0.5),
    ("easyenemy/Wasp.glb", facing_forward(wasp), 0.034, 0.4),
    ("easyenemy/Frog.glb", facing_forward(frog), 0.071, 0.35),
    ("easyenemy/Rat.glb", facing_forward(rat), 0.043, 0.85),
    ("easyenemy/Spider.glb", facing_forward(spider), 0.067, 0.6),
    ("pirate/Skeleton.glb", facing_forward(skeleton), 0.278, 0.7),
]
