# Low-poly mesh building and a small glTF writer (.glb, or .gltf with the data inline) for the game's own models.
import base64
import json
import math
import struct


def hex_rgb(h):
    h = h.lstrip("#")
    return (int(h[0:2], 16) / 255.0, int(h[2:4], 16) / 255.0, int(h[4:6], 16) / 255.0)


def shade(c, k):
    """A colour made lighter (k > 1) or darker (k < 1)."""
    c = hex_rgb(c) if isinstance(c, str) else c
    return tuple(max(0.0, min(1.0, v * k)) for v in c)


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def norm(a):
    l = math.sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2])
    return (0.0, 1.0, 0.0) if l < 1e-12 else (a[0] / l, a[1] / l, a[2] / l)


def rotate(p, rot):
    """Turns a point by (pitch about x, yaw about y, roll about z), applied roll, then pitch, then yaw."""
    x, y, z = p
    rx, ry, rz = rot
    if rz:
        c, s = math.cos(rz), math.sin(rz)
        x, y = x * c - y * s, x * s + y * c
    if rx:
        c, s = math.cos(rx), math.sin(rx)
        y, z = y * c - z * s, y * s + z * c
    if ry:
        c, s = math.cos(ry), math.sin(ry)
        x, z = x * c + z * s, -x * s + z * c
    return (x, y, z)


def _colour(c):
    return hex_rgb(c) if isinstance(c, str) else c


class Mesh:
    """Flat-shaded triangles with a colour per face: the faceted look of the rest of the island.
    A face may glow: it then goes into a primitive of its own with an emissive material."""

    def __init__(self):
        self.pos, self.nrm, self.col, self.glow = [], [], [], []

    def tri(self, a, b, c, color, glow=None):
        color = _colour(color)
        n = norm(cross(sub(b, a), sub(c, a)))
        for p in (a, b, c):
            self.pos.append(p)
            self.nrm.append(n)
            self.col.append(color)
        self.glow.append(glow)

    def tri_facing(self, a, b, c, color, toward):
        """A triangle wound so that its front faces the given direction."""
        n = cross(sub(b, a), sub(c, a))
        if n[0] * toward[0] + n[1] * toward[1] + n[2] * toward[2] < 0.0:
            b, c = c, b
        self.tri(a, b, c, color)

    def quad(self, a, b, c, d, color, glow=None):
        self.tri(a, b, c, color, glow)
        self.tri(a, c, d, color, glow)

    def loft(self, stations, segments, color_of, cap_front=True, cap_back=True):
        """A body swept along z. stations: (z, cx, cy, rx, ry); color_of(z, y_unit) picks a face colour,
        y_unit being -1 at the belly and +1 on the back."""
        rings = []
        for z, cx, cy, rx, ry in stations:
            ring = []
            for j in range(segments):
                a = 2.0 * math.pi * j / segments
                ring.append((cx + math.sin(a) * rx, cy + math.cos(a) * ry, z))
            rings.append(ring)
        for i in range(len(rings) - 1):
            r0, r1 = rings[i], rings[i + 1]
            zm = (stations[i][0] + stations[i + 1][0]) * 0.5
            for j in range(segments):
                k = (j + 1) % segments
                yu = math.cos(2.0 * math.pi * (j + 0.5) / segments)
                # counter-clockwise seen from outside: the ring runs clockwise seen from -z
                self.quad(r0[j], r1[j], r1[k], r0[k], color_of(zm, yu))
        if cap_front:
            z, cx, cy, _, _ = stations[0]
            for j in range(segments):
                k = (j + 1) % segments
                self.tri((cx, cy, z), rings[0][j], rings[0][k], color_of(z, 0.0))
        if cap_back:
            z, cx, cy, _, _ = stations[-1]
            for j in range(segments):
                k = (j + 1) % segments
                self.tri((cx, cy, z), rings[-1][k], rings[-1][j], color_of(z, 0.0))

    def fin(self, root_a, root_b, tip, thickness, color, axis=0, under=None):
        """A thin triangular fin: a wedge of the given thickness across the axis (0 = x, 1 = y);
        under colours its face toward the negative axis (the belly side of a flat fin)."""
        off = [0.0, 0.0, 0.0]
        off[axis] = thickness * 0.5
        off = tuple(off)
        a1, b1 = tuple(p + o for p, o in zip(root_a, off)), tuple(p + o for p, o in zip(root_b, off))
        a2, b2 = tuple(p - o for p, o in zip(root_a, off)), tuple(p - o for p, o in zip(root_b, off))
        self.tri_facing(a1, b1, tip, color, off)
        self.tri_facing(a2, b2, tip, under or color, tuple(-o for o in off))

    def box(self, centre, half, color, glow=None):
        x, y, z = centre
        hx, hy, hz = half
        p = [(x + sx * hx, y + sy * hy, z + sz * hz) for sx in (-1, 1) for sy in (-1, 1) for sz in (-1, 1)]
        # indices: bit 2 = x, bit 1 = y, bit 0 = z
        faces = [(0, 1, 3, 2), (4, 6, 7, 5), (0, 4, 5, 1), (2, 3, 7, 6), (0, 2, 6, 4), (1, 5, 7, 3)]
        for a, b, c, d in faces:
            self.quad(p[a], p[b], p[c], p[d], color, glow)

    def mirrored_x(self):
        m = Mesh()
        for i in range(0, len(self.pos), 3):
            a, b, c = self.pos[i], self.pos[i + 1], self.pos[i + 2]
            fl = lambda p: (-p[0], p[1], p[2])
            m.tri(fl(a), fl(c), fl(b), self.col[i], self.glow[i // 3])
        return m

    def extend(self, other):
        self.pos += other.pos
        self.nrm += other.nrm
        self.col += other.col
        self.glow += other.glow

    def smooth(self, crease=0.0):
        """Shares normals between faces that meet at a corner (a soft canopy or boulder); faces whose
        normals differ by more than the crease angle's cosine keep their edge when crease > 0."""
        acc = {}
        keys = [tuple(round(c, 4) for c in p) for p in self.pos]
        for k, n in zip(keys, self.nrm):
            a = acc.setdefault(k, [0.0, 0.0, 0.0])
            a[0] += n[0]; a[1] += n[1]; a[2] += n[2]
        out = []
        for k, n in zip(keys, self.nrm):
            s = norm(tuple(acc[k]))
            out.append(s if crease <= 0.0 or s[0] * n[0] + s[1] * n[1] + s[2] * n[2] >= crease else n)
        self.nrm = out
        return self

    def add(self, other, at=(0.0, 0.0, 0.0), rot=(0.0, 0.0, 0.0), scale=(1.0, 1.0, 1.0)):
        """Adds a copy of another mesh: scaled, turned (see rotate), then moved."""
        if not isinstance(scale, tuple):
            scale = (scale, scale, scale)
        flip = scale[0] * scale[1] * scale[2] < 0.0

        def tf(p):
            q = rotate((p[0] * scale[0], p[1] * scale[1], p[2] * scale[2]), rot)
            return (q[0] + at[0], q[1] + at[1], q[2] + at[2])
        for i in range(0, len(other.pos), 3):
            a, b, c = tf(other.pos[i]), tf(other.pos[i + 1]), tf(other.pos[i + 2])
            if flip:
                b, c = c, b
            self.tri(a, b, c, other.col[i], other.glow[i // 3])
            # carried normals (shared ones of a smoothed part stay shared)
            self.nrm[-3:] = [norm(rotate((n[0] / scale[0], n[1] / scale[1], n[2] / scale[2]), rot))
                             for n in other.nrm[i:i + 3]]
            if flip:
                self.nrm[-2], self.nrm[-1] = self.nrm[-1], self.nrm[-2]
        return self


# ---- shapes: each returns a new mesh in metres, standing on or centred at the origin -------------

def box(size, color, glow=None):
    m = Mesh()
    m.box((0.0, 0.0, 0.0), (size[0] * 0.5, size[1] * 0.5, size[2] * 0.5), color, glow)
    return m


def cyl(r_top, r_bottom, height, segments, color, centred=True, top_color=None, glow=None, turn=0.0):
    """A cylinder or cone along y; color may be a function of the face's height fraction (0 bottom, 1 top)."""
    m = Mesh()
    y0 = -height * 0.5 if centred else 0.0
    y1 = y0 + height

    def ring(r, y):
        return [(math.cos(turn + 2 * math.pi * j / segments) * r, y, math.sin(turn + 2 * math.pi * j / segments) * r)
                for j in range(segments)]
    lo, hi = ring(r_bottom, y0), ring(r_top, y1)
    side = color(0.5) if callable(color) else color
    for j in range(segments):
        k = (j + 1) % segments
        if r_top > 1e-6:
            m.quad(lo[j], hi[j], hi[k], lo[k], side, glow)
        else:
            m.tri(lo[j], (0.0, y1, 0.0), lo[k], side, glow)
    cap = top_color or side
    if r_top > 1e-6:
        for j in range(segments):
            m.tri((0.0, y1, 0.0), hi[(j + 1) % segments], hi[j], cap, glow)
    if r_bottom > 1e-6:
        for j in range(segments):
            m.tri((0.0, y0, 0.0), lo[j], lo[(j + 1) % segments], side, glow)
    return m


def tube(points, radii, segments, color):
    """A bent limb through the given points (each with its radius); colour a fixed colour or f(t)."""
    m = Mesh()
    rings = []
    for i, (p, r) in enumerate(zip(points, radii)):
        a = points[min(i + 1, len(points) - 1)]
        b = points[max(i - 1, 0)]
        d = norm(sub(a, b))
        ref = (1.0, 0.0, 0.0) if abs(d[0]) < 0.9 else (0.0, 0.0, 1.0)
        u = norm(cross(d, ref))
        v = cross(d, u)
        rings.append([(p[0] + (u[0] * math.cos(t) + v[0] * math.sin(t)) * r,
                       p[1] + (u[1] * math.cos(t) + v[1] * math.sin(t)) * r,
                       p[2] + (u[2] * math.cos(t) + v[2] * math.sin(t)) * r)
                      for t in (2 * math.pi * j / segments for j in range(segments))])
    for i in range(len(rings) - 1):
        c = color(i / max(1, len(rings) - 2)) if callable(color) else color
        for j in range(segments):
            k = (j + 1) % segments
            m.quad(rings[i][j], rings[i][k], rings[i + 1][k], rings[i + 1][j], c)
    c0 = color(0.0) if callable(color) else color
    c1 = color(1.0) if callable(color) else color
    for j in range(segments):
        k = (j + 1) % segments
        m.tri(points[0], rings[0][k], rings[0][j], c0)
        m.tri(points[-1], rings[-1][j], rings[-1][k], c1)
    return m


def ball(radius, segments, rings, color, squash=(1.0, 1.0, 1.0), rng=None, jitter=0.0, glow=None):
    """A low-poly sphere; color a fixed colour or f(normal); jitter roughens it (rocks, leaves)."""
    m = Mesh()
    rows = []
    for i in range(rings + 1):
        th = math.pi * i / rings
        row = []
        for j in range(segments):
            ph = 2.0 * math.pi * j / segments + (0.5 * math.pi / segments if i % 2 else 0.0)
            d = (math.sin(th) * math.cos(ph), math.cos(th), math.sin(th) * math.sin(ph))
            k = 1.0 + (rng.uniform(-jitter, jitter) if rng and 0 < i < rings else 0.0)
            row.append((d[0] * radius * squash[0] * k, d[1] * radius * squash[1] * k, d[2] * radius * squash[2] * k))
        rows.append(row)
    if rng and jitter:
        # the poles move together with their rows so the shape stays closed
        pole_top, pole_bottom = rows[0][0], rows[-1][0]
        rows[0] = [pole_top] * segments
        rows[-1] = [pole_bottom] * segments

    def col(a, b, c):
        if not callable(color):
            return color
        return color(norm(tuple((a[i] + b[i] + c[i]) / 3.0 for i in range(3))))
    for i in range(rings):
        for j in range(segments):
            k = (j + 1) % segments
            a, b, c, d = rows[i][j], rows[i][k], rows[i + 1][k], rows[i + 1][j]
            if i > 0:
                m.tri(a, b, d, col(a, b, d), glow)
            if i < rings - 1:
                m.tri(b, c, d, col(b, c, d), glow)
    return m


def prism(size, color):
    """A triangular prism (a ridge along z), standing centred on the origin."""
    w, h, d = size[0] * 0.5, size[1] * 0.5, size[2] * 0.5
    m = Mesh()
    for z, sgn in ((-d, -1), (d, 1)):
        m.tri_facing((-w, -h, z), (w, -h, z), (0.0, h, z), color, (0, 0, sgn))
    m.quad((-w, -h, -d), (0.0, h, -d), (0.0, h, d), (-w, -h, d), color)
    m.quad((w, -h, -d), (w, -h, d), (0.0, h, d), (0.0, h, -d), color)
    m.quad((-w, -h, -d), (-w, -h, d), (w, -h, d), (w, -h, -d), color)
    return m


def leaf(length, width, color, rise=0.0, fold=0.0):
    """A flat diamond leaf from the origin out along +x, its tip raised by rise, two-sided."""
    m = Mesh()
    root, tip = (0.0, 0.0, 0.0), (length, rise * length, 0.0)
    mid = (length * 0.45, rise * length * 0.45 + fold, 0.0)
    a, b = (mid[0], mid[1] - fold, -width * 0.5), (mid[0], mid[1] - fold, width * 0.5)
    for p, q in ((a, b),):
        m.tri_facing(root, p, mid, color, (0, 1, 0))
        m.tri_facing(mid, p, tip, color, (0, 1, 0))
        m.tri_facing(root, mid, q, color, (0, 1, 0))
        m.tri_facing(mid, tip, q, color, (0, 1, 0))
        m.tri_facing(root, p, mid, shade(color, 0.8), (0, -1, 0))
        m.tri_facing(mid, p, tip, shade(color, 0.8), (0, -1, 0))
        m.tri_facing(root, mid, q, shade(color, 0.8), (0, -1, 0))
        m.tri_facing(mid, tip, q, shade(color, 0.8), (0, -1, 0))
    return m


class Node:
    def __init__(self, name, mesh=None, translation=(0.0, 0.0, 0.0), children=None, rotation=None):
        self.name, self.mesh, self.translation = name, mesh, translation
        self.children = children or []
        self.rotation = rotation  # a quaternion (x, y, z, w), or none


def quat_axis(axis, angle):
    s = math.sin(angle * 0.5)
    return (axis[0] * s, axis[1] * s, axis[2] * s, math.cos(angle * 0.5))


def swing(axis, amplitude, period, keys=8, phase=0.0, bias=0.0):
    """Keys of a looping sway about an axis: (times, quaternions)."""
    times = [period * i / keys for i in range(keys + 1)]
    quats = [quat_axis(axis, bias + amplitude * math.sin(2.0 * math.pi * i / keys + phase)) for i in range(keys + 1)]
    return times, quats


def hold(axis, angle, period=1.0):
    """A pose held still: two equal keys."""
    q = quat_axis(axis, angle)
    return [0.0, period], [q, q]


def bob(base, offset, period, keys=8, phase=0.0, bounce=False):
    """Keys of a looping move of a node from its base by up to offset (metres): (times, positions).
    bounce: the move follows |sin| (hops) rather than sin."""
    times = [period * i / keys for i in range(keys + 1)]
    vals = []
    for i in range(keys + 1):
        s = math.sin(2.0 * math.pi * i / keys + phase)
        s = abs(s) if bounce else s
        vals.append(tuple(base[j] + offset[j] * s for j in range(3)))
    return times, vals


class Writer:
    def __init__(self, unit=1.0):
        self.unit = unit  # file units per metre: the loader's scale brings them back to metres
        self.bin = bytearray()
        self.doc = {"asset": {"version": "2.0", "generator": "Pulau Kirau make_models.py"},
                    "buffers": [], "bufferViews": [], "accessors": [], "meshes": [], "materials": [],
                    "nodes": [], "scenes": [], "scene": 0}
        self.glow_materials = {}

    def _view(self, data, target=None):
        while len(self.bin) % 4:
            self.bin.append(0)
        view = {"buffer": 0, "byteOffset": len(self.bin), "byteLength": len(data)}
        if target:
            view["target"] = target
        self.bin += data
        self.doc["bufferViews"].append(view)
        return len(self.doc["bufferViews"]) - 1

    def _accessor(self, values, kind, comps, minmax=False, target=34962):
        values = [t if isinstance(t, tuple) else (t,) for t in values]
        flat = [round(float(v), 5) for t in values for v in t]
        view = self._view(struct.pack("<%df" % len(flat), *flat), target)
        acc = {"bufferView": view, "componentType": 5126, "count": len(values), "type": kind}
        if minmax:
            acc["min"] = [round(min(f[i] for f in values), 5) for i in range(comps)]
            acc["max"] = [round(max(f[i] for f in values), 5) for i in range(comps)]
        self.doc["accessors"].append(acc)
        return len(self.doc["accessors"]) - 1

    def _colours(self, cols):
        data = bytes(max(0, min(255, int(round(v * 255.0)))) for c in cols for v in (c[0], c[1], c[2], 1.0))
        view = self._view(data, 34962)
        self.doc["accessors"].append({"bufferView": view, "componentType": 5121, "normalized": True,
                                      "count": len(cols), "type": "VEC4"})
        return len(self.doc["accessors"]) - 1

    def _glow_material(self, glow):
        """glow: (colour, energy). The face keeps its vertex colour; the material adds the light."""
        if glow not in self.glow_materials:
            colour, energy = glow
            c = _colour(colour)
            self.doc["materials"].append({"name": "Glow", "emissiveFactor": [round(v, 4) for v in c],
                                          "extensions": {"KHR_materials_emissive_strength": {"emissiveStrength": energy}},
                                          "pbrMetallicRoughness": {"baseColorFactor": [1.0, 1.0, 1.0, 1.0],
                                                                   "metallicFactor": 0.0, "roughnessFactor": 0.4}})
            self.doc.setdefault("extensionsUsed", ["KHR_materials_emissive_strength"])
            self.glow_materials[glow] = len(self.doc["materials"]) - 1
        return self.glow_materials[glow]

    def _mesh(self, name, mesh):
        u = self.unit
        groups = {}
        for t, g in enumerate(mesh.glow):
            groups.setdefault(g, []).append(t)
        prims = []
        for g in sorted(groups, key=lambda k: (k is not None, str(k))):
            # corners that agree in place, normal and colour are written once and shared by index
            unique, index, order = {}, [], []
            for t in groups[g]:
                for v in range(3 * t, 3 * t + 3):
                    key = (tuple(round(c * u, 5) for c in mesh.pos[v]), tuple(round(c, 5) for c in mesh.nrm[v]),
                           tuple(max(0, min(255, int(round(c * 255.0)))) for c in mesh.col[v]))
                    if key not in unique:
                        unique[key] = len(order)
                        order.append(key)
                    index.append(unique[key])
            pos = self._accessor([k[0] for k in order], "VEC3", 3, minmax=True)
            nrm = self._accessor([k[1] for k in order], "VEC3", 3)
            col = self._colours([tuple(c / 255.0 for c in k[2]) for k in order])
            big = len(order) >= 65536
            iv = self._view(struct.pack("<%d%s" % (len(index), "I" if big else "H"), *index), 34963)
            self.doc["accessors"].append({"bufferView": iv, "componentType": 5125 if big else 5123,
                                          "count": len(index), "type": "SCALAR"})
            prims.append({"attributes": {"POSITION": pos, "NORMAL": nrm, "COLOR_0": col},
                          "indices": len(self.doc["accessors"]) - 1,
                          "material": 0 if g is None else self._glow_material(g)})
        self.doc["meshes"].append({"name": name, "primitives": prims})
        return len(self.doc["meshes"]) - 1

    def _node(self, node):
        entry = {"name": node.name}
        if any(abs(v) > 1e-9 for v in node.translation):
            entry["translation"] = [round(v * self.unit, 5) for v in node.translation]
        if node.rotation:
            entry["rotation"] = [round(v, 6) for v in node.rotation]
        self.doc["nodes"].append(entry)
        index = len(self.doc["nodes"]) - 1
        if node.mesh is not None and node.mesh.pos:
            entry["mesh"] = self._mesh(node.name, node.mesh)
        kids = [self._node(c) for c in node.children]
        if kids:
            entry["children"] = kids
        self.index_of[node.name] = index
        self.base_of[node.name] = node.translation
        return index

    def write(self, path, root, animations, roughness=0.7):
        """animations: {name: [(node name, "rotation" or "translation", (times, values))]}; translations
        in metres. The file is binary (.glb) or text with the data inline (.gltf), by its extension."""
        self.index_of, self.base_of = {}, {}
        self.doc["materials"].append({"name": "Faces", "pbrMetallicRoughness": {
            "baseColorFactor": [1.0, 1.0, 1.0, 1.0], "metallicFactor": 0.0, "roughnessFactor": roughness}})
        self.doc["scenes"].append({"nodes": [self._node(root)]})
        anims = []
        for name, channels in animations.items():
            samplers, chans = [], []
            for node_name, path_kind, (times, values) in channels:
                t = self._accessor(times, "SCALAR", 1, minmax=True, target=None)
                if path_kind == "translation":
                    v = self._accessor([tuple(c * self.unit for c in p) for p in values], "VEC3", 3, target=None)
                else:
                    v = self._accessor(values, "VEC4", 4, target=None)
                samplers.append({"input": t, "output": v, "interpolation": "LINEAR"})
                chans.append({"sampler": len(samplers) - 1, "target": {"node": self.index_of[node_name], "path": path_kind}})
            anims.append({"name": name, "samplers": samplers, "channels": chans})
        if anims:
            self.doc["animations"] = anims
        while len(self.bin) % 4:
            self.bin.append(0)
        if path.endswith(".gltf"):
            self.doc["buffers"].append({"byteLength": len(self.bin),
                                        "uri": "data:application/octet-stream;base64," + base64.b64encode(bytes(self.bin)).decode()})
            with open(path, "w") as f:
                f.write(json.dumps(self.doc, separators=(",", ":")))
            return
        self.doc["buffers"].append({"byteLength": len(self.bin)})
        js = json.dumps(self.doc, separators=(",", ":")).encode()
        while len(js) % 4:
            js += b" "
        total = 12 + 8 + len(js) + 8 + len(self.bin)
        with open(path, "wb") as f:
            f.write(struct.pack("<4sII", b"glTF", 2, total))
            f.write(struct.pack("<I4s", len(js), b"JSON"))
            f.write(js)
            f.write(struct.pack("<I4s", len(self.bin), b"BIN\x00"))
            f.write(bytes(self.bin))
