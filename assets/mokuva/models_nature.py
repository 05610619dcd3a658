# The nature models: five leafy trees, three dead trees, three boulders and the ground dressing
# (grass, clover, fern, flowers, mushrooms, a flowering bush, pebbles, a broad-leaf plant).
# Built in metres standing on y 0; the dressing is written at the size its placement scales then bring
# to life size (the middle of each scale range is 1).
import math
import random

from gltf_writer import Mesh, Node, ball, cyl, hex_rgb, leaf, shade, tube

BARK = hex_rgb("#7a5230")


def lit_from_above(base, rng=None, spread=0.0):
    """Face colours of a leaf mass: lighter toward the sky, darker underneath, a little mottled."""
    base = hex_rgb(base) if isinstance(base, str) else base

    def pick(n):
        k = 0.78 + 0.34 * max(-1.0, min(1.0, n[1]))
        if rng:
            k *= 1.0 + rng.uniform(-spread, spread)
        return shade(base, k)
    return pick


def canopy(m, rng, at, radius, colour, squash=(1.0, 0.85, 1.0), detail=(9, 6)):
    blob = ball(radius, detail[0], detail[1], lit_from_above(colour, rng, 0.08), squash=squash, rng=rng, jitter=0.12)
    m.add(blob.smooth(0.55), at=at)


def trunk(m, rng, height, r_bottom, r_top, bend=0.15, colour=BARK, segments=7):
    pts, radii = [], []
    for i in range(6):
        t = i / 5.0
        pts.append((math.sin(t * 1.6) * bend, height * t, math.sin(t * 2.3) * bend * 0.4))
        radii.append(r_bottom + (r_top - r_bottom) * t + (0.08 if i == 0 else 0.0))
    m.extend(tube(pts, radii, segments, lambda f: shade(colour, 0.9 + 0.15 * f)))
    return pts[-1]


def branch(m, start, direction, length, r0, r1, colour=BARK):
    end = (start[0] + direction[0] * length, start[1] + direction[1] * length, start[2] + direction[2] * length)
    mid = ((start[0] + end[0]) * 0.5, (start[1] + end[1]) * 0.5 + length * 0.08, (start[2] + end[2]) * 0.5)
    m.extend(tube([start, mid, end], [r0, (r0 + r1) * 0.5, r1], 5, colour))
    return end


LEAVES = ["#2e8b47", "#22763a", "#1e6b32"]


def common_tree(variant):
    rng = random.Random(750 + variant)
    m = Mesh()
    green = LEAVES[variant % 3]
    if variant == 1:  # round: three stacked masses, like the island's own broadleaf
        top = trunk(m, rng, 3.4, 0.36, 0.2)
        for r, at in ((1.55, (0.12, 3.05, 0.06)), (1.2, (-0.16, 4.05, 0.14)), (0.85, (0.08, 4.85, -0.1))):
            canopy(m, rng, at, r, green)
    elif variant == 2:  # tall, in tiers
        trunk(m, rng, 4.6, 0.3, 0.14, bend=0.05)
        for i, (r, y) in enumerate(((1.7, 2.3), (1.35, 3.3), (1.0, 4.2), (0.6, 5.0))):
            canopy(m, rng, (0, y, 0), r, shade(green, 1.0 + 0.05 * i), squash=(1.0, 0.55, 1.0))
    elif variant == 3:  # wide crown on a leaning trunk
        top = trunk(m, rng, 3.6, 0.34, 0.18, bend=0.5)
        for side in (-1, 1):
            branch(m, (top[0] * 0.8, 3.0, top[2]), (side * 0.75, 0.6, 0.2 * side), 1.3, 0.13, 0.07)
        canopy(m, rng, (top[0], 4.1, top[2]), 1.9, green, squash=(1.25, 0.6, 1.1), detail=(11, 6))
        canopy(m, rng, (top[0] + 1.1, 3.8, 0.4), 1.0, shade(green, 1.08), squash=(1.0, 0.7, 1.0))
        canopy(m, rng, (top[0] - 1.1, 3.9, -0.3), 1.05, shade(green, 0.95), squash=(1.0, 0.7, 1.0))
    elif variant == 4:  # two stems, two crowns
        trunk(m, rng, 3.0, 0.3, 0.18, bend=0.1)
        fork = (0.05, 1.6, 0.0)
        e1 = branch(m, fork, (0.45, 0.89, 0.1), 2.0, 0.2, 0.12)
        e2 = branch(m, fork, (-0.4, 0.9, -0.15), 1.7, 0.18, 0.11)
        canopy(m, rng, (e1[0], e1[1] + 0.7, e1[2]), 1.4, green)
        canopy(m, rng, (e2[0], e2[1] + 0.6, e2[2]), 1.2, shade(green, 1.07))
        canopy(m, rng, (0.0, 4.6, 0.0), 0.9, shade(green, 1.12))
    else:  # slender, many small masses
        top = trunk(m, rng, 4.4, 0.28, 0.14, bend=0.2)
        for i in range(6):
            a = i * 2.1 + 0.4
            y = 2.6 + i * 0.45
            r = 0.95 - i * 0.06
            d = 0.9 - i * 0.1
            canopy(m, rng, (math.cos(a) * d, y, math.sin(a) * d), r, shade(green, 0.95 + 0.04 * (i % 3)))
        canopy(m, rng, (top[0], 5.3, top[2]), 0.7, shade(green, 1.1))
    return Node("CommonTree_%d" % variant, m), {}


def dead_tree(variant):
    rng = random.Random(420 + variant)
    wood = hex_rgb("#78716c")
    m = Mesh()
    h = (3.4, 3.9, 3.0)[variant - 1]
    top = trunk(m, rng, h, 0.3, 0.08, bend=0.25 + 0.1 * variant, colour=wood, segments=6)
    for i in range(4 + variant):
        a = rng.uniform(0, 2 * math.pi)
        y = h * rng.uniform(0.45, 0.9)
        tilt = rng.uniform(0.5, 1.0)
        d = (math.cos(a) * tilt, 1.0 - tilt * 0.5, math.sin(a) * tilt)
        ln = math.sqrt(sum(c * c for c in d))
        d = tuple(c / ln for c in d)
        end = branch(m, (math.sin(y / h * 1.6) * 0.25, y, 0.0), d, rng.uniform(0.8, 1.5), 0.07, 0.025, shade(wood, 1.05))
        # a twig bending back up
        branch(m, end, (d[0] * 0.3, 0.95, d[2] * 0.3), rng.uniform(0.3, 0.6), 0.025, 0.01, shade(wood, 1.1))
    branch(m, top, (0.3, 0.9, 0.1), 0.6, 0.06, 0.015, wood)
    # a broken stub and roots
    for k in range(4):
        a = k * math.pi * 0.5 + 0.3
        branch(m, (0, 0.25, 0), (math.cos(a), -0.4, math.sin(a)), 0.7, 0.12, 0.03, shade(wood, 0.85))
    return Node("DeadTree_%d" % variant, m), {}


def rock(variant):
    rng = random.Random(600 + variant)
    greys = ("#64748b", "#5b6577", "#71717a")
    base = hex_rgb(greys[variant - 1])
    m = Mesh()

    def stone(radius, squash, at):
        b = ball(radius, 9, 6, lit_from_above(base, rng, 0.07), squash=squash, rng=rng, jitter=0.18)
        b.smooth(0.82)  # soft but keeps a few hard edges
        m.add(b, at=at, rot=(0.0, rng.uniform(0, 6.28), 0.0))
    if variant == 1:
        stone(0.95, (1.1, 0.7, 0.95), (0, 0.45, 0))
        stone(0.5, (1.0, 0.75, 0.9), (0.8, 0.25, 0.4))
    elif variant == 2:
        stone(0.85, (0.9, 0.95, 0.85), (0, 0.6, 0))
        stone(0.45, (1.0, 0.7, 1.0), (-0.7, 0.22, -0.3))
        stone(0.3, (1.0, 0.7, 1.0), (0.6, 0.15, -0.5))
    else:
        stone(1.0, (1.25, 0.55, 1.0), (0, 0.35, 0))
        stone(0.55, (0.9, 0.9, 0.9), (-0.3, 0.75, 0.2))
    return Node("Rock_Medium_%d" % variant, m), {}


# ---- ground dressing --------------------------------------------------------------------------------

def blade(m, root, yaw, bend, height, width, base, tip, segments=3):
    out = (math.cos(yaw), 0.0, math.sin(yaw))
    side = (-math.sin(yaw), 0.0, math.cos(yaw))
    prev = None
    for i in range(segments + 1):
        t = i / segments
        p = (root[0] + out[0] * bend * height * t * t, root[1] + height * t, root[2] + out[2] * bend * height * t * t)
        w = width * 0.5 * (1.0 - t * 0.92)
        c = tuple(base[k] + (tip[k] - base[k]) * t for k in range(3))
        pair = ((p[0] - side[0] * w, p[1], p[2] - side[2] * w), (p[0] + side[0] * w, p[1], p[2] + side[2] * w))
        if prev:
            m.tri_facing(prev[0], prev[1], pair[1], c, out)
            m.tri_facing(prev[0], pair[1], pair[0], c, out)
            m.tri_facing(prev[0], pair[1], prev[1], shade(c, 0.85), (-out[0], 0, -out[2]))
            m.tri_facing(prev[0], pair[0], pair[1], shade(c, 0.85), (-out[0], 0, -out[2]))
        prev = pair


def grass_clump(m, rng, blades, h_lo, h_hi, width, base, tip):
    base, tip = hex_rgb(base), hex_rgb(tip)
    for _ in range(blades):
        a = rng.uniform(0, 2 * math.pi)
        r = rng.uniform(0, 0.12)
        blade(m, (math.cos(a) * r, 0.0, math.sin(a) * r), a, rng.uniform(0.25, 0.6), rng.uniform(h_lo, h_hi), width, base, tip)


def frond(m, at, yaw, length, width, droop, colour):
    """A palm-like frond: a bending spine with leaflets either side."""
    colour = hex_rgb(colour) if isinstance(colour, str) else colour
    out = (math.cos(yaw), 0.0, math.sin(yaw))
    pts = []
    for i in range(6):
        t = i / 5.0
        pts.append((at[0] + out[0] * length * t, at[1] + length * (1.0 * t - droop * t * t), at[2] + out[2] * length * t))
    for i in range(1, 6):
        t = i / 5.0
        p = pts[i]
        w = width * (1.0 - abs(t - 0.45) * 1.2)
        for side in (-1, 1):
            f = Mesh()
            f.add(leaf(max(0.05, w), w * 0.45, shade(colour, 0.95 + 0.1 * (i % 2)), rise=-0.3),
                  rot=(0.0, -yaw + side * 1.2, 0.0))
            m.add(f, at=p)
    m.extend(tube(pts, [0.012, 0.01, 0.009, 0.007, 0.005, 0.003], 3, shade(colour, 0.8)))


def clover(m, rng, flowers):
    greens = [hex_rgb(c) for c in ("#4d7c0f", "#65a30d", "#3f6212")]
    for c in range(9):
        a, r = rng.uniform(0, 2 * math.pi), rng.uniform(0, 0.28)
        at = (math.cos(a) * r, rng.uniform(0.05, 0.11), math.sin(a) * r)
        turn = rng.uniform(0, 2 * math.pi)
        g = greens[c % 3]
        for k in range(3):
            m.add(leaf(0.075, 0.06, g, rise=0.15), at=at, rot=(0, turn + k * 2 * math.pi / 3, 0))
        blade(m, (at[0], 0.0, at[2]), turn, 0.1, at[1], 0.012, shade(g, 0.7), g, segments=1)
    if flowers:
        for f in range(4):
            a, r = rng.uniform(0, 2 * math.pi), rng.uniform(0.05, 0.25)
            at = (math.cos(a) * r, 0.16, math.sin(a) * r)
            blade(m, (at[0], 0.0, at[2]), a, 0.05, 0.16, 0.012, greens[2], greens[0], segments=1)
            m.add(ball(0.05, 5, 3, "#fdf2f8" if f % 2 else "#f9a8d4"), at=at)


def flower_group(m, rng, petal, centre):
    green, dark = hex_rgb("#3f7d20"), hex_rgb("#2d5a16")
    grass_clump(m, rng, 6, 0.15, 0.28, 0.04, "#2d5a16", "#3f7d20")
    for f in range(6):
        a, r = rng.uniform(0, 2 * math.pi), rng.uniform(0, 0.2)
        h = rng.uniform(0.28, 0.48)
        foot = (math.cos(a) * r, 0.0, math.sin(a) * r)
        m.add(cyl(0.007, 0.007, h, 4, green, centred=False), at=foot)
        top = (foot[0], h, foot[2])
        for p in range(5):
            m.add(leaf(0.085, 0.06, petal, rise=0.3), at=top, rot=(0, p * 2 * math.pi / 5 + a, 0))
        m.add(ball(0.03, 5, 3, centre, squash=(1.0, 0.75, 1.0)), at=(top[0], top[1] + 0.012, top[2]))
    del dark


def mushrooms(m, rng):
    red, white = hex_rgb("#dc2626"), hex_rgb("#f5f5f4")
    for k in range(3):
        s = 1.0 if k == 0 else rng.uniform(0.55, 0.8)
        foot = (0, 0, 0) if k == 0 else (rng.uniform(-0.12, 0.12), 0, rng.uniform(-0.12, 0.12))
        m.add(cyl(0.02 * s, 0.025 * s, 0.1 * s, 6, white, centred=False), at=foot)
        cap = ball(0.075 * s, 8, 4, red, squash=(1.0, 0.55, 1.0)).smooth()
        m.add(cap, at=(foot[0], 0.1 * s, foot[2]))
        for d in range(4):
            a = d * 1.7 + k
            m.add(ball(0.012 * s, 4, 2, white), at=(foot[0] + math.cos(a) * 0.045 * s, 0.135 * s, foot[2] + math.sin(a) * 0.045 * s))


def flowering_bush(m, rng):
    for i, (at, s) in enumerate((((0, 0.42, 0), 0.5), ((0.38, 0.3, 0.15), 0.36), ((-0.32, 0.32, -0.2), 0.36), ((0.05, 0.3, -0.38), 0.36))):
        canopy(m, rng, at, s, "#3f7d3a" if i % 2 else "#2f6b34", squash=(1.0, 0.8, 1.0), detail=(8, 5))
    for f in range(16):
        a, up = rng.uniform(0, 2 * math.pi), rng.uniform(0.15, 1.1)
        d = (math.cos(a) * math.cos(up) * 0.62, 0.42 + math.sin(up) * 0.5, math.sin(a) * math.cos(up) * 0.62)
        m.add(ball(0.05, 5, 3, "#fdf2f8" if f % 3 == 0 else "#f472b6"), at=d)


def pebbles(m, rng):
    greys = [hex_rgb(c) for c in ("#a8a29e", "#78716c", "#d6d3d1")]
    for i in range(3 + rng.randint(0, 2)):
        s = rng.uniform(0.05, 0.11)
        b = ball(s, 7, 4, lit_from_above(greys[i % 3]), squash=(1.3, 0.7, 1.0), rng=rng, jitter=0.12).smooth(0.8)
        m.add(b, at=(rng.uniform(-0.2, 0.2), s * 0.35, rng.uniform(-0.2, 0.2)), rot=(0, rng.uniform(0, 6.28), 0))


def decor(file, seed):
    rng = random.Random(seed)
    m = Mesh()
    if file == "Grass_Common_Tall":
        grass_clump(m, rng, 14, 0.4, 0.75, 0.05, "#2f6b1f", "#84cc16")
    elif file == "Grass_Wispy_Tall":
        grass_clump(m, rng, 10, 0.6, 0.95, 0.03, "#4d7c0f", "#d9f99d")
    elif file.startswith("Clover"):
        clover(m, rng, file.endswith("2"))
    elif file == "Fern_1":
        for i in range(9):
            frond(m, (0, 0.02, 0), i * 2 * math.pi / 9 + 0.3 * (i % 2), 0.7, 0.18, 0.6 + 0.1 * (i % 3),
                  "#166534" if i % 2 else "#15803d")
    elif file == "Flower_3_Group":
        flower_group(m, rng, hex_rgb("#fb923c"), hex_rgb("#facc15"))
    elif file == "Flower_4_Group":
        flower_group(m, rng, hex_rgb("#a78bfa"), hex_rgb("#fde047"))
    elif file == "Mushroom_Common":
        mushrooms(m, rng)
    elif file == "Bush_Common_Flowers":
        flowering_bush(m, rng)
    elif file.startswith("Pebble_Round"):
        pebbles(m, rng)
    elif file == "Plant_1":
        for i in range(7):
            frond(m, (0, 0.02, 0), i * 2 * math.pi / 7, 0.55, 0.16, 0.35 + 0.1 * (i % 3), "#15803d" if i % 2 else "#22a04b")
    return Node(file, m), {}


# name, the middle of the placement's scale range (written at 1 / that), seed
DECOR = [
    ("Grass_Common_Tall", 1.05, 11), ("Grass_Wispy_Tall", 1.05, 12), ("Clover_1", 1.1, 13), ("Clover_2", 1.1, 14),
    ("Fern_1", 0.3, 15), ("Flower_3_Group", 0.52, 16), ("Flower_4_Group", 0.52, 17), ("Mushroom_Common", 1.15, 18),
    ("Bush_Common_Flowers", 0.8, 19), ("Pebble_Round_1", 1.4, 20), ("Pebble_Round_2", 1.4, 21), ("Pebble_Round_3", 1.4, 22),
    ("Plant_1", 1.0, 23),
]

MODELS = ([("nature/CommonTree_%d.gltf" % v, (lambda v=v: common_tree(v)), 0.75, 0.9) for v in range(1, 6)] +
          [("nature/DeadTree_%d.gltf" % v, (lambda v=v: dead_tree(v)), 0.42, 0.95) for v in range(1, 4)] +
          [("nature/Rock_Medium_%d.gltf" % v, (lambda v=v: rock(v)), 0.6, 0.9) for v in range(1, 4)] +
          [("nature/%s.gltf" % n, (lambda n=n, s=s: decor(n, s)), mid, 0.8) for n, mid, s in DECOR])
