# The props' models: pirate things, survival gear, Darma's belongings, the caught fish and the garden's food.
# Built in metres standing on y 0. Hand-sized things are made a little larger than life, as the game's own
# stand-ins are, so that they still read under the high follow camera.
import math
import random

from gltf_writer import Mesh, Node, ball, bob, box, cyl, hex_rgb, leaf, prism, shade, swing, tube

X, Y, Z = (1.0, 0.0, 0.0), (0.0, 1.0, 0.0), (0.0, 0.0, 1.0)
HALF_PI = math.pi * 0.5


def planks(m, width, length, at, count, colours, gap=0.02, thick=0.06, along_z=True):
    """A row of planks side by side, alternating their colours."""
    w = (width - gap * (count - 1)) / count
    for i in range(count):
        off = -width * 0.5 + w * 0.5 + i * (w + gap)
        size = (w, thick, length) if along_z else (length, thick, w)
        pos = (at[0] + off, at[1], at[2]) if along_z else (at[0], at[1], at[2] + off)
        m.add(box(size, colours[i % len(colours)]), at=pos)


# ---- pirate things -------------------------------------------------------------------------------

def tentacle():
    flesh, pale = hex_rgb("#7c3aed"), hex_rgb("#f5d0fe")
    arm = Mesh()
    pts, radii = [], []
    for i in range(9):
        t = i / 8.0
        pts.append((math.sin(t * 2.4) * 0.25 * t, -1.75 + 3.4 * t, 0.0))
        radii.append(0.28 - 0.2 * t)
    arm.extend(tube(pts, radii, 9, flesh))
    arm.smooth(0.3)
    for i in range(7):
        t = 0.1 + i * 0.11
        p = (math.sin(t * 2.4) * 0.25 * t + (0.28 - 0.2 * t) * 0.9, -1.75 + 3.4 * t, 0.0)
        arm.add(ball(0.075 - 0.04 * t, 6, 3, pale), at=p)
    tip = Mesh()
    tip.extend(tube([(0, 0, 0), (-0.12, 0.15, 0), (-0.25, 0.1, 0), (-0.24, -0.04, 0)], [0.08, 0.07, 0.05, 0.03], 7, flesh))
    tip.smooth(0.3)
    arm_node = Node("Arm", arm, children=[Node("Tip", tip, (0.15, 1.65, 0.0))])
    root = Node("Tentacle", children=[arm_node])
    anims = {"Idle": [("Arm", "rotation", swing(Z, 0.18, 1.6)), ("Tip", "rotation", swing(Z, 0.5, 1.6, phase=1.0))]}
    return root, anims


def chest_gold():
    wood, band, gold = hex_rgb("#92400e"), hex_rgb("#78350f"), hex_rgb("#facc15")
    m = Mesh()
    m.add(box((0.9, 0.5, 0.6), wood), at=(0, 0.25, 0))
    m.add(cyl(0.3, 0.3, 0.9, 8, wood), at=(0, 0.5, 0), rot=(0, 0, HALF_PI), scale=(1.0, 1.0, 1.0))
    for x in (-0.36, 0.36):
        m.add(box((0.07, 0.52, 0.62), band), at=(x, 0.26, 0))
        m.add(cyl(0.31, 0.31, 0.07, 8, band), at=(x, 0.5, 0), rot=(0, 0, HALF_PI))
    # gold spilling out under the lid and a glowing lock
    m.add(box((0.8, 0.06, 0.5), gold, glow=("#facc15", 1.6)), at=(0, 0.52, 0.02))
    m.add(box((0.12, 0.14, 0.04), gold, glow=("#fde047", 2.0)), at=(0, 0.46, 0.31))
    return Node("ChestGold", m), {}


def coins():
    gold, dark = hex_rgb("#facc15"), hex_rgb("#ca8a04")
    rng = random.Random(472)
    m = Mesh()
    m.add(cyl(0.0, 0.3, 0.16, 10, gold), at=(0, 0.08, 0))
    for i in range(16):
        a, r = rng.uniform(0, 2 * math.pi), rng.uniform(0.05, 0.3)
        m.add(cyl(0.07, 0.07, 0.02, 8, gold if i % 3 else dark, top_color=shade(gold, 1.1)),
              at=(math.cos(a) * r, 0.02 + (0.3 - r) * 0.4, math.sin(a) * r), rot=(rng.uniform(-0.4, 0.4), 0, rng.uniform(-0.4, 0.4)))
    return Node("Coins", m), {}


def ship_small():
    """A small ship run aground, its mast snapped and its sail torn: the wreck on the north-west shoals.
    Its deck stands 1.2 m above its foot (the game sinks it 0.3 m and sets a chest on it)."""
    hull, dark, deck, sail, wale = (hex_rgb(c) for c in ("#5b4636", "#2b211b", "#8b7355", "#d6d3d1", "#7c2d12"))
    stations = [(-4.6, 1.5, 0.12, 0.55), (-3.8, 1.1, 1.45, 0.9), (-1.5, 1.0, 2.2, 1.0), (1.5, 1.0, 2.2, 1.0),
                (3.6, 1.1, 1.8, 0.95), (4.4, 1.3, 1.45, 0.85)]
    m = Mesh()
    # the hull below the deck: half rings from one rim round the keel to the other
    rings = []
    for z, _, rx, ry in stations:
        rings.append([(math.cos(a) * min(rx, 2.05), 1.1 - math.sin(a) * (ry + 0.3), z)
                      for a in (math.pi * k / 8 for k in range(9))])
    for r0, r1 in zip(rings, rings[1:]):
        for k in range(8):
            c = wale if k in (0, 7) else (dark if 2 < k < 6 else hull)
            m.tri_facing(r0[k], r0[k + 1], r1[k + 1], c, (r0[k][0] + r0[k + 1][0], r0[k][1] + r0[k + 1][1] - 2.2, 0))
            m.tri_facing(r0[k], r1[k + 1], r1[k], c, (r0[k][0] + r0[k + 1][0], r0[k][1] + r0[k + 1][1] - 2.2, 0))
    for k in range(8):  # the flat stern
        r = rings[-1]
        m.tri_facing((0, 1.1, r[0][2]), r[k], r[k + 1], hull, (0, 0, 1))
    planks(m, 3.6, 7.4, (0, 1.2, -0.1), 8, [deck, shade(deck, 0.82)], thick=0.08)
    # bulwarks: the hull's sides rise above the deck, higher at bow and stern
    for side in (-1, 1):
        for (z0, _, r0, _), (z1, _, r1, _) in zip(stations, stations[1:]):
            h0, h1 = 1.2 + 0.45 + 0.25 * abs(z0) / 4.6, 1.2 + 0.45 + 0.25 * abs(z1) / 4.6
            x0, x1 = side * min(r0, 2.05), side * min(r1, 2.05)
            a, b, c, d = (x0, 1.1, z0), (x1, 1.1, z1), (x1, h1, z1), (x0, h0, z0)
            m.tri_facing(a, b, c, hull, (side, 0, 0))
            m.tri_facing(a, c, d, hull, (side, 0, 0))
            m.tri_facing(a, c, b, shade(hull, 0.75), (-side, 0, 0))
            m.tri_facing(a, d, c, shade(hull, 0.75), (-side, 0, 0))
            m.add(box((0.14, 0.08, abs(z1 - z0) + 0.05), dark), at=((x0 + x1) * 0.5, (h0 + h1) * 0.5 + 0.04, (z0 + z1) * 0.5))
    # raised stern deck
    m.add(box((3.0, 0.5, 1.5), hull), at=(0, 1.45, 3.4))
    planks(m, 3.0, 1.5, (0, 1.72, 3.4), 5, [deck, shade(deck, 0.82)], thick=0.05)
    # the broken mast, leaning, its yard and torn sail
    m.add(cyl(0.17, 0.21, 3.6, 8, dark), at=(0.3, 2.9, -0.6), rot=(0.18, 0, -0.22))
    m.add(cyl(0.08, 0.08, 3.0, 6, dark), at=(0.75, 4.1, -0.35), rot=(0.1, 0.4, 1.35))
    m.add(cyl(0.1, 0.14, 2.6, 7, dark), at=(-1.5, 1.5, 1.6), rot=(1.35, 0.5, 0.2))
    s = Mesh()
    for a, b, c in (((0, 0, 0), (2.2, -0.2, 0), (0.4, -2.0, 0.1)), ((2.2, -0.2, 0), (1.8, -1.4, 0.15), (0.4, -2.0, 0.1))):
        s.tri(a, b, c, sail)
        s.tri(a, c, b, shade(sail, 0.8))
    m.add(s, at=(-0.6, 4.0, -0.5), rot=(0.15, 0.35, 0.1))
    m.add(box((0.5, 0.5, 0.5), "#92400e"), at=(1.2, 1.49, -2.3), rot=(0, 0.4, 0))
    m.add(cyl(0.28, 0.3, 0.7, 8, "#78350f"), at=(-1.1, 1.59, 1.6))
    return Node("ShipSmall", m), {}


def dock():
    """A plank walk from the east beach out over the water, on the seaward line from the island's centre."""
    wood, dark, post = hex_rgb("#a16207"), hex_rgb("#854d0e"), hex_rgb("#57534e")
    walk = Mesh()
    length, width = 12.2, 2.4
    for i in range(int(length / 0.4)):
        z = -0.2 + i * 0.4 + 0.2
        c = wood if i % 3 else dark
        walk.add(box((width, 0.1, 0.36), shade(c, 1.0 + 0.05 * ((i * 7) % 3 - 1))), at=(0, 0.1, z))
    for z in (1.5, 5.0, 8.5, 12.0):
        for x in (-1.1, 1.1):
            walk.add(cyl(0.12, 0.14, 2.2, 6, post), at=(x, -0.6, z))
            walk.add(cyl(0.09, 0.09, 0.9, 6, post), at=(x, 0.55, z))
    for x in (-1.1, 1.1):
        walk.add(box((0.08, 0.08, length - 1.0), dark), at=(x, 0.95, 6.7))
    walk.add(box((0.5, 0.5, 0.5), "#92400e"), at=(0.6, 0.4, 10.8), rot=(0, 0.3, 0))
    walk.add(cyl(0.25, 0.28, 0.6, 8, "#78350f"), at=(-0.6, 0.45, 11.3))
    yaw = math.atan2(52.0, 32.0)  # +z turned to point along (52, 32)
    m = Mesh()
    m.add(walk, rot=(0.0, yaw, 0.0))
    return Node("Dock", m), {}


def barrel():
    wood, hoop = hex_rgb("#92400e"), hex_rgb("#44403c")
    m = Mesh()
    m.add(cyl(0.34, 0.3, 0.5, 10, wood, top_color=shade(wood, 0.8)), at=(0, 0.25, 0))
    m.add(cyl(0.3, 0.34, 0.5, 10, wood, top_color=shade(wood, 0.8)), at=(0, 0.75, 0))
    for y in (0.12, 0.5, 0.88):
        r = 0.3 + (0.04 if abs(y - 0.5) < 0.1 else 0.015)
        m.add(cyl(r + 0.015, r + 0.015, 0.06, 10, hoop), at=(0, y, 0))
    return Node("Barrel", m), {}


def skull():
    bone, dark = hex_rgb("#f5f5f0"), hex_rgb("#1c1917")
    m = Mesh()
    m.add(ball(0.2, 9, 6, bone, squash=(0.9, 0.85, 1.05)).smooth(0.5), at=(0, 0.2, 0))
    m.add(box((0.2, 0.08, 0.14), bone), at=(0, 0.06, -0.12))
    for side in (-1, 1):
        m.add(ball(0.05, 6, 3, dark), at=(side * 0.07, 0.21, -0.17))
    m.add(prism((0.05, 0.05, 0.04), dark), at=(0, 0.13, -0.19))
    for i in range(5):
        m.add(box((0.025, 0.03, 0.02), bone), at=(-0.05 + i * 0.025, 0.09, -0.19))
    return Node("Skull", m), {}


# ---- survival gear -------------------------------------------------------------------------------

def tent():
    canvas, dark, pole = hex_rgb("#65a30d"), hex_rgb("#3f6212"), hex_rgb("#78350f")
    m = Mesh()
    w, h, d = 1.6, 1.15, 2.0
    for side in (-1, 1):
        m.quad((side * w * 0.5, 0, -d * 0.5), (side * w * 0.5, 0, d * 0.5), (0, h, d * 0.5), (0, h, -d * 0.5), canvas)
        m.quad((side * w * 0.5, 0, d * 0.5), (side * w * 0.5, 0, -d * 0.5), (0, h, -d * 0.5), (0, h, d * 0.5), shade(canvas, 0.6))
    m.tri_facing((-w * 0.5, 0, d * 0.5), (w * 0.5, 0, d * 0.5), (0, h, d * 0.5), shade(canvas, 0.85), Z)
    m.tri_facing((-w * 0.25, 0, -d * 0.5), (w * 0.25, 0, -d * 0.5), (0, h * 0.7, -d * 0.5), dark, (0, 0, -1))
    m.tri_facing((-w * 0.5, 0, -d * 0.5), (-w * 0.25, 0, -d * 0.5), (0, h, -d * 0.5), shade(canvas, 0.85), (0, 0, -1))
    m.tri_facing((w * 0.25, 0, -d * 0.5), (w * 0.5, 0, -d * 0.5), (0, h, -d * 0.5), shade(canvas, 0.85), (0, 0, -1))
    m.tri_facing((-w * 0.25, 0, -d * 0.5), (0, h, -d * 0.5), (0, h * 0.7, -d * 0.5), shade(canvas, 0.85), (0, 0, -1))
    m.tri_facing((w * 0.25, 0, -d * 0.5), (0, h * 0.7, -d * 0.5), (0, h, -d * 0.5), shade(canvas, 0.85), (0, 0, -1))
    m.add(box((0.06, 0.06, d + 0.3), pole), at=(0, h + 0.02, 0))
    for z in (-d * 0.5 - 0.1, d * 0.5 + 0.1):
        m.add(cyl(0.03, 0.03, h + 0.1, 5, pole, centred=False), at=(0, 0, z))
    return Node("Tent", m), {}


def raft():
    """The lashings, a deck of split bamboo and a paddle, on top of the game's five poles."""
    rope, deck, paddle = hex_rgb("#a16207"), hex_rgb("#ca8a04"), hex_rgb("#78350f")
    m = Mesh()
    for z in (-1.1, 0.0, 1.1):
        m.add(box((1.7, 0.07, 0.12), rope), at=(0, 0.1, z))
    planks(m, 1.2, 1.2, (0, 0.16, 0.35), 5, [deck, shade(deck, 0.85)], gap=0.03, thick=0.05, along_z=False)
    m.add(box((0.07, 0.05, 1.6), paddle), at=(0.45, 0.22, -0.6), rot=(0, 0.25, 0))
    m.add(box((0.22, 0.04, 0.4), paddle), at=(0.62, 0.22, -1.35), rot=(0, 0.25, 0))
    m.add(box((0.4, 0.32, 0.35), "#92400e"), at=(-0.35, 0.34, 0.7), rot=(0, 0.3, 0))
    return Node("Raft", m), {}


def axe():
    wood, steel = hex_rgb("#92400e"), hex_rgb("#94a3b8")
    m = Mesh()
    m.add(box((0.07, 0.05, 0.8), wood), at=(0, 0.04, 0))
    m.add(box((0.28, 0.05, 0.12), steel), at=(0.1, 0.04, 0.33))
    m.add(prism((0.05, 0.16, 0.14), shade(steel, 1.2)), at=(0.27, 0.04, 0.33), rot=(HALF_PI, 0, -HALF_PI))
    # its end leaning on a stump of a log
    m.add(cyl(0.14, 0.16, 0.25, 8, "#78350f", top_color=hex_rgb("#d6a56c")), at=(0.0, 0.12, 0.55))
    return Node("Axe", m), {}


def knife():
    handle, blade = hex_rgb("#44403c"), hex_rgb("#cbd5e1")
    m = Mesh()
    m.add(box((0.06, 0.045, 0.2), handle), at=(0, 0.025, -0.12))
    m.add(box((0.1, 0.05, 0.03), hex_rgb("#78716c")), at=(0, 0.025, -0.005))
    m.add(prism((0.06, 0.02, 0.26), blade), at=(0, 0.02, 0.14), rot=(0, 0, -HALF_PI))
    return Node("Knife", m), {}


def backpack():
    cloth, dark, strap = hex_rgb("#b45309"), hex_rgb("#78350f"), hex_rgb("#44403c")
    m = Mesh()
    m.add(box((0.5, 0.6, 0.3), cloth), at=(0, 0.3, 0))
    m.add(cyl(0.25, 0.25, 0.3, 8, cloth), at=(0, 0.6, 0), rot=(HALF_PI, 0, 0), scale=(1.0, 1.0, 0.6))
    m.add(box((0.4, 0.25, 0.1), dark), at=(0, 0.22, -0.19))
    m.add(box((0.42, 0.05, 0.12), dark), at=(0, 0.38, -0.19))
    for x in (-0.14, 0.14):
        m.add(box((0.06, 0.55, 0.04), strap), at=(x, 0.35, 0.17))
    m.add(cyl(0.1, 0.1, 0.55, 8, "#166534"), at=(0, 0.72, 0.05), rot=(0, 0, HALF_PI))
    return Node("Backpack", m), {}


def bear_trap():
    iron, dark = hex_rgb("#475569"), hex_rgb("#1e293b")
    m = Mesh()
    m.add(cyl(0.3, 0.32, 0.05, 12, dark), at=(0, 0.025, 0))
    m.add(box((0.18, 0.06, 0.18), iron), at=(0, 0.07, 0))
    for side in (-1, 1):
        jaw = Mesh()
        jaw.add(box((0.04, 0.03, 0.62), iron), at=(0, 0.0, 0))
        for k in range(6):
            jaw.add(cyl(0.0, 0.025, 0.08, 4, shade(iron, 1.3), centred=False), at=(0, 0.01, -0.25 + k * 0.1))
        m.add(jaw, at=(side * 0.3, 0.08, 0), rot=(0, 0, side * 0.9))
    m.add(box((0.05, 0.02, 0.5), iron), at=(0.45, 0.02, 0.1), rot=(0, 0.6, 0))
    return Node("BearTrap", m), {}


# ---- Darma's belongings ---------------------------------------------------------------------------

def radio():
    body, face, dark = hex_rgb("#334155"), hex_rgb("#1e293b"), hex_rgb("#0f172a")
    m = Mesh()
    m.add(box((0.55, 0.34, 0.22), body), at=(0, 0.17, 0))
    m.add(box((0.24, 0.24, 0.02), face), at=(-0.1, 0.17, -0.115))
    m.add(box((0.14, 0.06, 0.02), "#fbbf24", glow=("#f59e0b", 1.2)), at=(0.15, 0.24, -0.115))
    for x in (0.1, 0.2):
        m.add(cyl(0.03, 0.03, 0.03, 8, dark), at=(x, 0.1, -0.12), rot=(HALF_PI, 0, 0))
    m.add(box((0.4, 0.04, 0.04), dark), at=(0, 0.37, 0.0))
    m.add(cyl(0.008, 0.012, 0.6, 4, hex_rgb("#cbd5e1"), centred=False), at=(0.22, 0.34, 0.05), rot=(0, 0, -0.35))
    return Node("Radio", m), {}


def phone():
    body = hex_rgb("#1f2937")
    m = Mesh()
    m.add(box((0.16, 0.03, 0.3), body), at=(0, 0.015, 0))
    m.add(box((0.13, 0.005, 0.24), "#38bdf8", glow=("#38bdf8", 1.8)), at=(0, 0.032, -0.01))
    return Node("Phone", m), {}


def compass():
    brass, face, red = hex_rgb("#b45309"), hex_rgb("#fef3c7"), hex_rgb("#dc2626")
    m = Mesh()
    m.add(cyl(0.15, 0.16, 0.06, 12, brass, top_color=shade(brass, 1.2)), at=(0, 0.03, 0))
    m.add(cyl(0.125, 0.125, 0.01, 12, face), at=(0, 0.062, 0))
    m.add(prism((0.04, 0.012, 0.2), red), at=(0, 0.072, -0.05), rot=(0, 0, 0))
    m.add(prism((0.04, 0.012, 0.12), "#f8fafc"), at=(0, 0.072, 0.06))
    m.add(cyl(0.03, 0.03, 0.04, 8, brass), at=(0, 0.04, -0.17), rot=(HALF_PI, 0, 0))
    return Node("Compass", m), {}


def flare_gun():
    red, dark = hex_rgb("#dc2626"), hex_rgb("#7f1d1d")
    m = Mesh()
    m.add(cyl(0.06, 0.06, 0.36, 8, red), at=(0, 0.12, -0.05), rot=(HALF_PI, 0, 0))
    m.add(cyl(0.075, 0.075, 0.05, 8, dark), at=(0, 0.12, -0.23), rot=(HALF_PI, 0, 0))
    m.add(box((0.08, 0.2, 0.1), dark), at=(0, 0.05, 0.14), rot=(-0.35, 0, 0))
    m.add(box((0.02, 0.06, 0.06), hex_rgb("#1c1917")), at=(0, 0.04, 0.05))
    m.add(cyl(0.03, 0.03, 0.02, 6, "#fbbf24", glow=("#f59e0b", 1.5)), at=(0, 0.12, -0.26), rot=(HALF_PI, 0, 0))
    return Node("FlareGun", m), {}


# ---- the catch and the garden's food (ground items, about as big as the ball that stands in) -------

def clownfish():
    orange, white, black = hex_rgb("#f97316"), hex_rgb("#ffffff"), hex_rgb("#1c1917")

    def col(z, yu):
        for lo, hi in ((-0.1, -0.06), (0.0, 0.04), (0.1, 0.13)):
            if lo <= z <= hi:
                return white
        return orange
    m = Mesh()
    m.loft([(-0.19, 0, 0.1, 0.02, 0.03), (-0.15, 0, 0.1, 0.05, 0.08), (-0.03, 0, 0.1, 0.06, 0.1), (0.08, 0, 0.1, 0.04, 0.07),
            (0.14, 0, 0.1, 0.015, 0.02)], 8, col)
    m.fin((0, 0.1, 0.12), (0, 0.1, 0.14), (0, 0.2, 0.24), 0.01, orange)
    m.fin((0, 0.1, 0.12), (0, 0.1, 0.14), (0, 0.0, 0.24), 0.01, orange)
    m.fin((0, 0.18, -0.08), (0, 0.17, 0.08), (0, 0.24, 0.04), 0.01, black)
    for side in (-1, 1):
        m.add(ball(0.015, 5, 3, black), at=(side * 0.035, 0.13, -0.13))
    # lying on its side on the ground
    out = Mesh()
    out.add(m, at=(0.0, 0.06, 0.0), rot=(0, 0, HALF_PI * 0.95))
    return Node("Clownfish", out), {}


def steak():
    meat, fat = hex_rgb("#b91c1c"), hex_rgb("#fecaca")
    m = Mesh()
    m.add(cyl(0.2, 0.22, 0.08, 9, meat, top_color=shade(meat, 1.1)), at=(0, 0.04, 0), scale=(1.0, 1.0, 0.7))
    m.add(cyl(0.23, 0.23, 0.06, 9, fat), at=(0.02, 0.04, 0.01), scale=(1.0, 1.0, 0.72))
    m.add(cyl(0.04, 0.04, 0.1, 6, "#f5f5f4"), at=(-0.05, 0.05, 0))
    return Node("Steak", m), {}


def chicken_leg():
    skin, bone = hex_rgb("#d97706"), hex_rgb("#fafaf9")
    m = Mesh()
    m.add(ball(0.13, 8, 5, skin, squash=(1.0, 0.8, 1.3)).smooth(), at=(0, 0.1, 0.05))
    m.add(cyl(0.03, 0.035, 0.2, 6, bone), at=(0, 0.06, -0.15), rot=(HALF_PI, 0, 0))
    m.add(ball(0.04, 6, 3, bone), at=(0, 0.06, -0.26))
    return Node("ChickenLeg", m), {}


def egg():
    m = Mesh()
    m.add(ball(0.12, 9, 6, "#fef3c7", squash=(1.0, 1.3, 1.0)).smooth(), at=(0, 0.15, 0))
    return Node("Egg", m), {}


def carrot():
    orange, green = hex_rgb("#f97316"), hex_rgb("#16a34a")
    m = Mesh()
    m.add(cyl(0.07, 0.0, 0.45, 7, orange), at=(0, 0.07, 0.05), rot=(HALF_PI, 0, 0))
    for k in range(4):
        m.add(leaf(0.2, 0.05, green, rise=0.6), at=(0, 0.08, -0.18), rot=(0, -HALF_PI + (k - 1.5) * 0.35, 0))
    return Node("Carrot", m), {}


def tomato():
    red, green = hex_rgb("#dc2626"), hex_rgb("#15803d")
    m = Mesh()
    m.add(ball(0.16, 9, 6, red, squash=(1.0, 0.85, 1.0)).smooth(), at=(0, 0.14, 0))
    for k in range(5):
        m.add(leaf(0.08, 0.035, green, rise=0.2), at=(0, 0.27, 0), rot=(0, k * 2 * math.pi / 5, 0))
    m.add(cyl(0.012, 0.015, 0.05, 5, green), at=(0, 0.3, 0))
    return Node("Tomato", m), {}


def pumpkin():
    orange, green = hex_rgb("#ea580c"), hex_rgb("#3f6212")
    m = Mesh()
    for k in range(6):
        a = k * math.pi / 3
        m.add(ball(0.13, 7, 5, shade(orange, 1.0 - 0.08 * (k % 2)), squash=(0.8, 1.0, 1.1)).smooth(),
              at=(math.cos(a) * 0.11, 0.15, math.sin(a) * 0.11), rot=(0, -a, 0))
    m.add(cyl(0.025, 0.035, 0.1, 5, green), at=(0, 0.3, 0), rot=(0, 0, 0.2))
    return Node("Pumpkin", m), {}


def lettuce():
    greens = [hex_rgb("#84cc16"), hex_rgb("#65a30d"), hex_rgb("#a3e635")]
    m = Mesh()
    m.add(ball(0.13, 8, 5, greens[2], squash=(1.0, 0.8, 1.0)).smooth(), at=(0, 0.11, 0))
    for k in range(9):
        a = k * 2 * math.pi / 9
        m.add(leaf(0.2, 0.16, greens[k % 3], rise=0.9, fold=0.02), at=(0, 0.02, 0), rot=(0, a, 0))
    return Node("Lettuce", m), {}


def eggplant():
    purple, green = hex_rgb("#6b21a8"), hex_rgb("#15803d")
    m = Mesh()
    m.add(ball(0.1, 8, 5, purple, squash=(1.0, 1.0, 2.0)).smooth(), at=(0, 0.1, 0.04))
    m.add(cyl(0.07, 0.05, 0.06, 6, green), at=(0, 0.1, -0.17), rot=(HALF_PI, 0, 0))
    m.add(cyl(0.015, 0.02, 0.08, 5, green), at=(0, 0.1, -0.23), rot=(HALF_PI, 0, 0))
    return Node("Eggplant", m), {}


def broccoli():
    green, stem = hex_rgb("#15803d"), hex_rgb("#86efac")
    m = Mesh()
    m.add(cyl(0.05, 0.07, 0.16, 6, stem), at=(0, 0.08, 0))
    for k in range(7):
        a = k * 2 * math.pi / 6
        r = 0.0 if k == 6 else 0.1
        m.add(ball(0.09, 6, 4, shade(green, 1.0 + 0.1 * (k % 2))).smooth(), at=(math.cos(a) * r, 0.22 + (0.04 if k == 6 else 0), math.sin(a) * r))
    return Node("Broccoli", m), {}


def pepper_green():
    green, dark = hex_rgb("#22c55e"), hex_rgb("#166534")
    m = Mesh()
    m.add(ball(0.12, 8, 5, green, squash=(1.0, 1.25, 1.0)).smooth(), at=(0, 0.14, 0))
    m.add(cyl(0.02, 0.03, 0.08, 5, dark), at=(0, 0.3, 0), rot=(0, 0, 0.3))
    return Node("PepperGreen", m), {}


MODELS = [
    ("pirate/Tentacle.glb", tentacle, 0.187, 0.45),
    ("pirate/ChestGold.glb", chest_gold, 0.44, 0.6),
    ("pirate/Coins.glb", coins, 0.472, 0.3),
    ("pirate/ShipSmall.glb", ship_small, 0.777, 0.9),
    ("pirate/Dock.glb", dock, 1.328, 0.85),
    ("pirate/Barrel.glb", barrel, 1.259, 0.8),
    ("pirate/Skull.glb", skull, 0.11, 0.7),  # the game shows it at 0.11
    ("survival/Tent.glb", tent, 0.101, 0.9),
    ("survival/Raft.glb", raft, 0.106, 0.8),
    ("survival/Axe.glb", axe, 0.246, 0.6),
    ("survival/Knife.glb", knife, 0.256, 0.4),
    ("survival/Backpack.glb", backpack, 0.18, 0.9),
    ("survival/BearTrap.glb", bear_trap, 0.141, 0.5),
    ("survival/Radio.glb", radio, 0.143, 0.6),
    ("survival/Phone.glb", phone, 0.165, 0.3),
    ("survival/Compass.glb", compass, 0.165, 0.4),
    ("survival/FlareGun.glb", flare_gun, 0.12, 0.5),
    ("fish/Clownfish.glb", clownfish, 0.077, 0.5),
    ("food/Steak.glb", steak, 0.157, 0.7),
    ("food/ChickenLeg.glb", chicken_leg, 0.179, 0.6),
    ("food/Egg.glb", egg, 0.172, 0.5),
    ("food/Carrot.glb", carrot, 0.108, 0.7),
    ("food/Tomato.glb", tomato, 0.16, 0.4),
    ("food/Pumpkin.glb", pumpkin, 0.265, 0.7),
    ("food/Lettuce.glb", lettuce, 0.181, 0.8),
    ("food/Eggplant.glb", eggplant, 0.171, 0.35),
    ("food/Broccoli.glb", broccoli, 0.222, 0.8),
    ("food/PepperGreen.glb", pepper_green, 0.179, 0.35),
]
