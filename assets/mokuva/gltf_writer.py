# Low-poly mesh building and a small binary glTF (.glb) writer for the game's own models.
import json
import math
import struct


def hex_rgb(h):
    h = h.lstrip("#")
    return (int(h[0:2], 16) / 255.0, int(h[2:4], 16) / 255.0, int(h[4:6], 16) / 255.0)


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def norm(a):
    l = math.sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2])
    return (0.0, 1.0, 0.0) if l < 1e-12 else (a[0] / l, a[1] / l, a[2] / l)


class Mesh:
    """Flat-shaded triangles with a colour per face: the faceted look of the rest of the island."""

    def __init__(self):
        self.pos, self.nrm, self.col = [], [], []

    def tri(self, a, b, c, color):
        n = norm(cross(sub(b, a), sub(c, a)))
        for p in (a, b, c):
            self.pos.append(p)
            self.nrm.append(n)
            self.col.append(color)

    def tri_facing(self, a, b, c, color, toward):
        """A triangle wound so that its front faces the given direction."""
        n = cross(sub(b, a), sub(c, a))
        if n[0] * toward[0] + n[1] * toward[1] + n[2] * toward[2] < 0.0:
            b, c = c, b
        self.tri(a, b, c, color)

    def quad(self, a, b, c, d, color):
        self.tri(a, b, c, color)
        self.tri(a, c, d, color)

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

    def box(self, centre, half, color):
        x, y, z = centre
        hx, hy, hz = half
        p = [(x + sx * hx, y + sy * hy, z + sz * hz) for sx in (-1, 1) for sy in (-1, 1) for sz in (-1, 1)]
        # indices: bit 2 = x, bit 1 = y, bit 0 = z
        faces = [(0, 1, 3, 2), (4, 6, 7, 5), (0, 4, 5, 1), (2, 3, 7, 6), (0, 2, 6, 4), (1, 5, 7, 3)]
        for a, b, c, d in faces:
            self.quad(p[a], p[b], p[c], p[d], color)

    def mirrored_x(self):
        m = Mesh()
        for i in range(0, len(self.pos), 3):
            a, b, c = self.pos[i], self.pos[i + 1], self.pos[i + 2]
            fl = lambda p: (-p[0], p[1], p[2])
            m.tri(fl(a), fl(c), fl(b), self.col[i])
        return m

    def extend(self, other):
        self.pos += other.pos
        self.nrm += other.nrm
        self.col += other.col


class Node:
    def __init__(self, name, mesh=None, translation=(0.0, 0.0, 0.0), children=None):
        self.name, self.mesh, self.translation = name, mesh, translation
        self.children = children or []


def quat_axis(axis, angle):
    s = math.sin(angle * 0.5)
    return (axis[0] * s, axis[1] * s, axis[2] * s, math.cos(angle * 0.5))


def swing(axis, amplitude, period, keys=8, phase=0.0):
    """Keys of a looping sway about an axis: (times, quaternions)."""
    times = [period * i / keys for i in range(keys + 1)]
    quats = [quat_axis(axis, amplitude * math.sin(2.0 * math.pi * i / keys + phase)) for i in range(keys + 1)]
    return times, quats


class Writer:
    def __init__(self, unit=1.0):
        self.unit = unit  # file units per metre: the loader's scale brings them back to metres
        self.bin = bytearray()
        self.doc = {"asset": {"version": "2.0", "generator": "Pulau Kirau make_models.py"},
                    "buffers": [], "bufferViews": [], "accessors": [], "meshes": [], "materials": [],
                    "nodes": [], "scenes": [], "scene": 0}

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
            acc["min"] = [min(f[i] for f in values) for i in range(comps)]
            acc["max"] = [max(f[i] for f in values) for i in range(comps)]
            acc["min"] = [round(v, 5) for v in acc["min"]]
            acc["max"] = [round(v, 5) for v in acc["max"]]
        self.doc["accessors"].append(acc)
        return len(self.doc["accessors"]) - 1

    def _mesh(self, name, mesh):
        n = len(mesh.pos)
        u = self.unit
        pos = self._accessor([(p[0] * u, p[1] * u, p[2] * u) for p in mesh.pos], "VEC3", 3, minmax=True)
        nrm = self._accessor(mesh.nrm, "VEC3", 3)
        col = self._accessor([(c[0], c[1], c[2], 1.0) for c in mesh.col], "VEC4", 4)
        idx_view = self._view(struct.pack("<%dH" % n, *range(n)) if n < 65536 else struct.pack("<%dI" % n, *range(n)), 34963)
        self.doc["accessors"].append({"bufferView": idx_view, "componentType": 5123 if n < 65536 else 5125,
                                      "count": n, "type": "SCALAR"})
        idx = len(self.doc["accessors"]) - 1
        self.doc["meshes"].append({"name": name, "primitives": [
            {"attributes": {"POSITION": pos, "NORMAL": nrm, "COLOR_0": col}, "indices": idx, "material": 0}]})
        return len(self.doc["meshes"]) - 1

    def _node(self, node):
        entry = {"name": node.name}
        if any(abs(v) > 1e-9 for v in node.translation):
            entry["translation"] = [round(v * self.unit, 5) for v in node.translation]
        self.doc["nodes"].append(entry)
        index = len(self.doc["nodes"]) - 1
        if node.mesh is not None and node.mesh.pos:
            entry["mesh"] = self._mesh(node.name, node.mesh)
        kids = [self._node(c) for c in node.children]
        if kids:
            entry["children"] = kids
        self.index_of[node.name] = index
        return index

    def write(self, path, root, animations, roughness=0.7):
        """animations: {name: [(node name, "rotation", (times, quats))]}"""
        self.index_of = {}
        self.doc["materials"].append({"name": "Faces", "pbrMetallicRoughness": {
            "baseColorFactor": [1.0, 1.0, 1.0, 1.0], "metallicFactor": 0.0, "roughnessFactor": roughness}})
        self.doc["scenes"].append({"nodes": [self._node(root)]})
        anims = []
        for name, channels in animations.items():
            samplers, chans = [], []
            for node_name, path_kind, (times, values) in channels:
                t = self._accessor(times, "SCALAR", 1, minmax=True, target=None)
                v = self._accessor(values, "VEC4", 4, target=None)
                samplers.append({"input": t, "output": v, "interpolation": "LINEAR"})
                chans.append({"sampler": len(samplers) - 1, "target": {"node": self.index_of[node_name], "path": path_kind}})
            anims.append({"name": name, "samplers": samplers, "channels": chans})
        if anims:
            self.doc["animations"] = anims
        while len(self.bin) % 4:
            self.bin.append(0)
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
