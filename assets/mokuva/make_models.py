#!/usr/bin/env python3
# Writes every model the game loads (.glb, and .gltf for the nature folder) beside this file: the sea life
# here, the land creatures (models_animals.py), the props (models_props.py) and the nature (models_nature.py).
#
#   python3 assets/mokuva/make_models.py [OUTDIR]
#
# Shapes are built in metres and written in the units that the game's load scale turns back into metres.
# Sea creatures are built round their swimming point (the water line sits 0.1 m below it), head toward -z,
# each with one looping animation named "Swim", which the game starts by that name.
import math
import os
import sys

sys.dont_write_bytecode = True  # nothing but models is written beside the models
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gltf_writer import Mesh, Node, Writer, hex_rgb, swing  # noqa: E402
import models_animals  # noqa: E402
import models_nature  # noqa: E402
import models_props  # noqa: E402

X, Y = (1.0, 0.0, 0.0), (0.0, 1.0, 0.0)
Z = (0.0, 0.0, 1.0)


def two_tone(back, belly, line=-0.25, mid=None):
    back, belly = hex_rgb(back), hex_rgb(belly)
    mid = hex_rgb(mid) if mid else None

    def pick(z, yu):
        if mid and line - 0.3 < yu <= line:
            return mid
        return back if yu > line else belly
    return pick


def with_pair(mesh, build):
    """Builds a part on the right (+x) and adds its mirror image on the left."""
    part = Mesh()
    build(part)
    mesh.extend(part)
    mesh.extend(part.mirrored_x())


def eyes(mesh, x, y, z, r):
    dark = hex_rgb("#0f172a")
    mesh.box((x, y, z), (r, r, r), dark)
    mesh.box((-x, y, z), (r, r, r), dark)


# ---- shark: 2.6 m, grey back and pale belly, tall dorsal fin cutting the surface -------------------

def shark():
    grey, pale = "#64748b", "#e2e8f0"
    col = two_tone(grey, pale, -0.3, "#94a3b8")
    cy = -0.36
    body = Mesh()
    body.loft([(-1.30, 0, cy - 0.03, 0.02, 0.02), (-1.16, 0, cy - 0.01, 0.12, 0.10), (-0.90, 0, cy, 0.22, 0.18),
               (-0.50, 0, cy, 0.30, 0.25), (-0.10, 0, cy, 0.31, 0.26), (0.30, 0, cy, 0.24, 0.21),
               (0.70, 0, cy, 0.13, 0.13)], 8, col)
    g = hex_rgb(grey)
    body.fin((0, cy + 0.2, -0.28), (0, cy + 0.2, 0.18), (0, 0.34, 0.24), 0.05, g)
    with_pair(body, lambda m: m.fin((0.2, cy - 0.1, -0.48), (0.2, cy - 0.1, -0.16), (0.78, cy - 0.28, 0.06), 0.04,
                                    g, axis=1, under=hex_rgb(pale)))
    eyes(body, 0.15, cy + 0.07, -0.98, 0.025)
    # gill slits
    for k in range(3):
        body.box((0.235, cy + 0.02, -0.70 + k * 0.06), (0.02, 0.07, 0.008), hex_rgb("#475569"))
        body.box((-0.235, cy + 0.02, -0.70 + k * 0.06), (0.02, 0.07, 0.008), hex_rgb("#475569"))
    tail = Mesh()
    tail.loft([(0.0, 0, 0, 0.13, 0.13), (0.30, 0, 0.01, 0.07, 0.08), (0.46, 0, 0.02, 0.04, 0.05)], 8, col)
    tail.fin((0, 0.02, 0.34), (0, 0.02, 0.48), (0, 0.58, 0.78), 0.04, g)
    tail.fin((0, -0.02, 0.36), (0, -0.02, 0.47), (0, -0.34, 0.64), 0.04, g)
    tail.fin((0, 0.05, 0.10), (0, 0.05, 0.20), (0, 0.16, 0.26), 0.03, g)
    root = Node("Shark", children=[Node("Body", body), Node("Tail", tail, (0, cy, 0.70))])
    anims = {"Swim": [("Tail", "rotation", swing(Y, 0.38, 0.9))]}
    return root, anims


# ---- whale: 12 m, slate back above the swell, long pale flippers --------------------------------

def whale():
    back, belly = "#334155", "#cbd5e1"
    col = two_tone(back, belly, -0.35, "#64748b")
    cy = -1.05
    body = Mesh()
    body.loft([(-6.0, 0, cy - 0.15, 0.35, 0.30), (-5.5, 0, cy - 0.05, 1.05, 0.85), (-4.4, 0, cy, 1.6, 1.2),
               (-2.5, 0, cy, 1.85, 1.35), (0.0, 0, cy, 1.65, 1.22), (2.0, 0, cy, 1.05, 0.88),
               (3.5, 0, cy, 0.52, 0.46)], 10, col)
    b = hex_rgb(back)
    body.fin((0, cy + 1.1, 0.9), (0, cy + 1.1, 2.0), (0, 0.42, 2.2), 0.18, b)
    with_pair(body, lambda m: m.fin((1.45, cy - 0.55, -3.4), (1.40, cy - 0.55, -2.3), (4.3, cy - 1.3, -0.9), 0.16,
                                    hex_rgb(belly), axis=1, under=hex_rgb(belly)))
    eyes(body, 1.25, cy - 0.25, -4.6, 0.09)
    # throat grooves on the belly
    for k in range(5):
        body.box((-0.6 + k * 0.3, cy - 1.18, -4.0), (0.04, 0.05, 0.9), hex_rgb("#94a3b8"))
    tail = Mesh()
    tail.loft([(0.0, 0, 0, 0.52, 0.46), (1.5, 0, 0.02, 0.26, 0.23), (2.25, 0, 0.03, 0.14, 0.12)], 10, col)
    with_pair(tail, lambda m: m.fin((0.05, 0.02, 1.85), (0.05, 0.02, 2.35), (2.3, 0.0, 3.3), 0.12, b, axis=1,
                                    under=hex_rgb(belly)))
    root = Node("Whale", children=[Node("Body", body), Node("Tail", tail, (0, cy, 3.5))])
    anims = {"Swim": [("Tail", "rotation", swing(X, 0.22, 3.0))]}
    return root, anims


# ---- manta ray: 3.5 m across, dark top and white belly, flapping wings ------------------------------

def manta():
    top, belly = "#1f2937", "#f1f5f9"
    col = two_tone(top, belly, -0.1)
    cy = -0.26
    body = Mesh()
    body.loft([(-0.80, 0, cy, 0.22, 0.06), (-0.55, 0, cy, 0.45, 0.15), (0.0, 0, cy, 0.52, 0.18),
               (0.50, 0, cy, 0.32, 0.12), (0.85, 0, cy, 0.08, 0.05)], 8, col)
    t, w = hex_rgb(top), hex_rgb(belly)
    with_pair(body, lambda m: m.fin((0.16, cy, -0.78), (0.30, cy, -0.74), (0.24, cy - 0.02, -1.12), 0.04, t, axis=1, under=w))
    body.fin((0, cy, 0.8), (0, cy, 0.9), (0, cy + 0.02, 2.1), 0.03, t)
    eyes(body, 0.3, cy + 0.05, -0.7, 0.03)
    right = Mesh()
    right.fin((0, 0, -0.50), (0, 0, 0.45), (1.45, 0.02, 0.30), 0.09, t, axis=1, under=w)
    left = right.mirrored_x()
    root = Node("Manta", children=[Node("Body", body), Node("WingR", right, (0.42, cy, -0.1)),
                                   Node("WingL", left, (-0.42, cy, -0.1))])
    anims = {"Swim": [("WingR", "rotation", swing(Z, 0.42, 2.4)), ("WingL", "rotation", swing(Z, -0.42, 2.4))]}
    return root, anims


# ---- dolphin: 2.3 m, grey with a light belly, beak, curved fin, flukes ------------------------------

def dolphin():
    back, belly = "#6b7f96", "#e5e7eb"
    col = two_tone(back, belly, -0.3, "#94a3b8")
    cy = -0.27
    body = Mesh()
    body.loft([(-1.15, 0, cy - 0.06, 0.03, 0.03), (-1.00, 0, cy - 0.05, 0.06, 0.05), (-0.86, 0, cy, 0.16, 0.17),
               (-0.60, 0, cy, 0.24, 0.25), (-0.20, 0, cy, 0.27, 0.27), (0.20, 0, cy, 0.22, 0.22),
               (0.50, 0, cy, 0.13, 0.12)], 8, col)
    b = hex_rgb(back)
    body.fin((0, cy + 0.18, -0.10), (0, cy + 0.18, 0.22), (0, 0.22, 0.34), 0.05, b)
    with_pair(body, lambda m: m.fin((0.18, cy - 0.12, -0.52), (0.18, cy - 0.12, -0.36), (0.50, cy - 0.26, -0.22), 0.04,
                                    b, axis=1, under=hex_rgb(belly)))
    eyes(body, 0.15, cy + 0.02, -0.88, 0.022)
    tail = Mesh()
    tail.loft([(0.0, 0, 0, 0.13, 0.12), (0.30, 0, 0.01, 0.06, 0.06), (0.42, 0, 0.01, 0.04, 0.03)], 8, col)
    with_pair(tail, lambda m: m.fin((0.02, 0.0, 0.30), (0.02, 0.0, 0.44), (0.40, 0.0, 0.62), 0.04, b, axis=1,
                                    under=hex_rgb(belly)))
    root = Node("Dolphin", children=[Node("Body", body), Node("Tail", tail, (0, cy, 0.50))])
    anims = {"Swim": [("Tail", "rotation", swing(X, 0.32, 1.1))]}
    return root, anims


# ---- small reef fish: three colourings of one shape ------------------------------------------------

def fish(name, length, body_hex, fin_hex, band_hex=None, bands=()):
    k = length / 0.5
    b, f = hex_rgb(body_hex), hex_rgb(fin_hex)
    band = hex_rgb(band_hex) if band_hex else None

    def col(z, yu):
        for lo, hi in bands:
            if lo * k <= z <= hi * k:
                return band
        return b if yu > -0.6 else tuple(min(1.0, c * 1.15 + 0.08) for c in b)
    cy = -0.12 * k
    body = Mesh()
    body.loft([(-0.25 * k, 0, cy - 0.01 * k, 0.02 * k, 0.03 * k), (-0.20 * k, 0, cy, 0.05 * k, 0.08 * k),
               (-0.05 * k, 0, cy, 0.07 * k, 0.12 * k), (0.10 * k, 0, cy, 0.05 * k, 0.09 * k),
               (0.19 * k, 0, cy, 0.02 * k, 0.03 * k)], 8, col)
    body.fin((0, cy + 0.09 * k, -0.10 * k), (0, cy + 0.07 * k, 0.10 * k), (0, cy + 0.19 * k, 0.08 * k), 0.01 * k, f)
    body.fin((0, cy - 0.09 * k, -0.02 * k), (0, cy - 0.06 * k, 0.10 * k), (0, cy - 0.17 * k, 0.09 * k), 0.01 * k, f)
    eyes(body, 0.045 * k, cy + 0.03 * k, -0.16 * k, 0.012 * k)
    tail = Mesh()
    tail.fin((0, 0.0, 0.0), (0, 0.0, 0.04 * k), (0, 0.13 * k, 0.14 * k), 0.012 * k, f)
    tail.fin((0, 0.0, 0.0), (0, 0.0, 0.04 * k), (0, -0.13 * k, 0.14 * k), 0.012 * k, f)
    root = Node(name, children=[Node("Body", body), Node("Tail", tail, (0, cy, 0.18 * k))])
    anims = {"Swim": [("Tail", "rotation", swing(Y, 0.5, 0.45))]}
    return root, anims


# path under the model folder, builder, the game's load scale for that file, roughness
SEA_LIFE = [
    ("animatedfish/Shark.glb", shark, 0.126, 0.6),
    ("animatedfish/Whale.glb", whale, 0.263, 0.55),
    ("animatedfish/Manta.glb", manta, 0.238, 0.7),
    ("animatedfish/Dolphin.glb", dolphin, 0.217, 0.45),
    ("animatedfish/Fish1.glb", lambda: fish("Fish1", 0.45, "#facc15", "#ca8a04", "#1e293b", [(-0.14, -0.11)]), 0.125, 0.5),
    ("animatedfish/Fish2.glb", lambda: fish("Fish2", 0.5, "#f97316", "#1e293b", "#ffffff", [(-0.13, -0.09), (0.02, 0.06)]),
     0.2, 0.5),
    ("animatedfish/Fish3.glb", lambda: fish("Fish3", 0.6, "#38bdf8", "#0c4a6e", "#facc15", [(0.12, 0.2)]), 0.255, 0.5),
]


MODELS = SEA_LIFE + models_animals.MODELS + models_props.MODELS + models_nature.MODELS


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for rel, build, scale, rough in MODELS:
        path = os.path.join(out, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        root, anims = build()
        Writer(unit=1.0 / scale).write(path, root, anims, roughness=rough)
        print("wrote", path)


if __name__ == "__main__":
    main()
