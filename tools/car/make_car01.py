#!/usr/bin/env python3
"""Writes the low-poly Car01: one glTF per part (Assets/Game/Render/Models/Car01/<Part>.gltf, each a
single named node and mesh, which is what a MeshFilter reads), the whole model as Car01.gltf with its
node tree, and the car template assets/Game/Entity/Car/Car01.prefab that places those meshes under
the CarEntity with its wheels, force points and centre-of-mass offset.

Everything is authored in engine axes (x right, y up, z forward, metres, origin at the body's
centre at wheel-hub height) and mirrored on x on the way out, because glTF is right-handed and the
loader mirrors x back. Faces are flat shaded: every triangle has its own three corners and normal;
colour is per vertex (COLOR_0), so one white material serves the whole car.

Run from the repository root: python3 tools/car/make_car01.py
"""
import base64
import json
import math
import os
import struct

PAINT = (0.86, 0.16, 0.07, 1.0)
PAINT_DARK = (0.62, 0.10, 0.05, 1.0)
STRIPE = (0.95, 0.93, 0.88, 1.0)
GLASS = (0.12, 0.17, 0.24, 1.0)
TRIM = (0.10, 0.10, 0.11, 1.0)
CHASSIS = (0.18, 0.18, 0.20, 1.0)
HEADLIGHT = (1.0, 0.96, 0.78, 1.0)
TAILLIGHT = (0.85, 0.05, 0.05, 1.0)
TYRE = (0.08, 0.08, 0.09, 1.0)
RIM = (0.78, 0.79, 0.82, 1.0)

WHEEL_RADIUS = 0.34  # m
WHEEL_WIDTH = 0.24  # m
WHEEL_X = 0.79  # m, hub centre from the middle
WHEEL_Z = 1.30  # m, axle from the middle
HUB_Y = -0.16  # m, hub height at rest below the root
MOUNT_Y = 0.05  # m, where the suspension ray starts (the spring holds the hub 0.21 m below it at rest)
SPRING_MAX = 0.35  # m, keep equal to the suspension asset's springMaxLength


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def norm(a):
    n = math.sqrt(a[0] ** 2 + a[1] ** 2 + a[2] ** 2)
    return (a[0] / n, a[1] / n, a[2] / n) if n > 1e-12 else (0.0, 1.0, 0.0)


class Mesh:
    """Flat-shaded triangles with per-vertex colour, counter-clockwise seen from the front (engine)."""

    def __init__(self):
        self.tris = []  # (p0, p1, p2, colour)

    def tri(self, a, b, c, col):
        self.tris.append((a, b, c, col))

    def facing(self, a, b, c, col, d):
        """A triangle turned so its normal cross(b - a, c - a) points along d."""
        n = cross(sub(b, a), sub(c, a))
        if n[0] * d[0] + n[1] * d[1] + n[2] * d[2] < 0:
            b, c = c, b
        self.tri(a, b, c, col)

    def quad_facing(self, a, b, c, d, col, out):
        self.facing(a, b, c, col, out)
        self.facing(a, c, d, col, out)

    def quad(self, a, b, c, d, col):
        self.tri(a, b, c, col)
        self.tri(a, c, d, col)

    def hexa(self, corners, col, top=None):
        """Eight corners: bottom ring then top ring, each (x-, z-), (x+, z-), (x+, z+), (x-, z+); every
        face is turned to point away from the solid's centroid (the solids are convex)."""
        b0, b1, b2, b3, t0, t1, t2, t3 = corners
        mid = tuple(sum(p[i] for p in corners) / 8.0 for i in range(3))
        faces = [((b0, b1, b2, b3), col), ((t0, t1, t2, t3), top or col), ((b0, b1, t1, t0), col),
                 ((b2, b3, t3, t2), col), ((b1, b2, t2, t1), col), ((b3, b0, t0, t3), col)]
        for (a, b, c, d), colour in faces:
            centre = tuple((a[i] + b[i] + c[i] + d[i]) / 4.0 for i in range(3))
            self.quad_facing(a, b, c, d, colour, sub(centre, mid))

    def box(self, x0, x1, y0, y1, z0, z1, col, top=None):
        self.hexa(
            [(x0, y0, z0), (x1, y0, z0), (x1, y0, z1), (x0, y0, z1), (x0, y1, z0), (x1, y1, z0), (x1, y1, z1), (x0, y1, z1)],
            col,
            top,
        )

    def prism_x(self, profile, x0, x1, col):
        """A side profile (z, y) polygon, counter-clockwise seen from +x, extruded from x0 to x1."""
        tris = ear_clip(profile)
        for i, j, k in tris:
            a, b, c = profile[i], profile[j], profile[k]
            self.facing((x1, a[1], a[0]), (x1, c[1], c[0]), (x1, b[1], b[0]), col, (1, 0, 0))
            self.facing((x0, a[1], a[0]), (x0, b[1], b[0]), (x0, c[1], c[0]), col, (-1, 0, 0))
        n = len(profile)
        area = sum(profile[i][0] * profile[(i + 1) % n][1] - profile[(i + 1) % n][0] * profile[i][1] for i in range(n))
        sgn = 1.0 if area > 0 else -1.0
        for i in range(n):
            a, b = profile[i], profile[(i + 1) % n]
            dz, dy = b[0] - a[0], b[1] - a[1]
            out = (0.0, -dz * sgn, dy * sgn)  # (x, y, z): the edge's outward side in the (z, y) plane
            self.quad_facing((x0, a[1], a[0]), (x1, a[1], a[0]), (x1, b[1], b[0]), (x0, b[1], b[0]), col, out)

    def centre(self):
        pts = [p for t in self.tris for p in t[:3]]
        lo = [min(p[i] for p in pts) for i in range(3)]
        hi = [max(p[i] for p in pts) for i in range(3)]
        return tuple((lo[i] + hi[i]) * 0.5 for i in range(3))

    def moved(self, offset):
        m = Mesh()
        m.tris = [(sub(a, offset), sub(b, offset), sub(c, offset), col) for a, b, c, col in self.tris]
        return m


def ear_clip(poly):
    """Triangles (index triples, turned like the polygon) of a simple polygon of (z, y) points, in
    either turning direction: the signed area picks which corners count as convex."""
    def area2(a, b, c):
        return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])

    idx = list(range(len(poly)))
    total = sum(poly[i][0] * poly[(i + 1) % len(poly)][1] - poly[(i + 1) % len(poly)][0] * poly[i][1] for i in idx)
    sign = 1 if total > 0 else -1
    out = []
    guard = 0
    while len(idx) > 3 and guard < 10000:
        guard += 1
        for n in range(len(idx)):
            i, j, k = idx[n - 1], idx[n], idx[(n + 1) % len(idx)]
            a, b, c = poly[i], poly[j], poly[k]
            if area2(a, b, c) * sign <= 1e-12:
                continue
            inside = False
            for m in idx:
                if m in (i, j, k):
                    continue
                p = poly[m]
                if (area2(a, b, p) * sign > 0 and area2(b, c, p) * sign > 0 and area2(c, a, p) * sign > 0):
                    inside = True
                    break
            if inside:
                continue
            out.append((i, j, k) if sign > 0 else (i, k, j))
            del idx[n]
            break
        else:
            raise SystemExit("ear_clip: polygon is not simple")
    out.append((idx[0], idx[1], idx[2]) if sign > 0 else (idx[0], idx[2], idx[1]))
    return out


def arch(zc, z0, z1, y_low, y_top, radius, steps=6):
    """Bottom edge of a side panel from z1 down to z0 (front to back) with a wheel arch at zc."""
    pts = [(z1, y_low)]
    for s in range(steps + 1):
        a = math.pi * s / steps  # 0 at the front of the arch, pi at its back
        z = zc + radius * math.cos(a)
        y = HUB_Y + radius * math.sin(a)
        if z0 <= z <= z1:
            pts.append((z, max(y, y_low)))
    pts.append((z0, y_low))
    return pts


def side_panel(z0, z1, y_low, y_top, arch_z=None, slope_top=None):
    """A side panel's (z, y) outline: the top edge back to front, then the bottom edge front to back
    with a wheel arch cut at arch_z; slope_top gives the top's height at the back and the front."""
    top0, top1 = (y_top, y_top) if slope_top is None else slope_top
    bottom = arch(arch_z, z0, z1, y_low, y_top, 0.42) if arch_z is not None else [(z1, y_low), (z0, y_low)]
    return [(z0, top0), (z1, top1)] + bottom


def build_parts():
    parts = {}
    BELT = 0.30
    LOW = -0.27
    SKIN_IN, SKIN_OUT = 0.70, 0.90

    # The tub under and between the panels: never dropped, hidden mostly.
    m = Mesh()
    m.box(-0.66, 0.66, LOW - 0.03, BELT - 0.15, -1.86, 1.86, CHASSIS)
    m.box(-0.9, 0.9, LOW - 0.05, LOW + 0.02, -0.7, 0.7, TRIM)  # sills between the arches
    parts["Chassis"] = m

    for side, sx in (("Left", -1), ("Right", 1)):
        xs = sorted((sx * SKIN_IN, sx * SKIN_OUT))
        f = Mesh()
        f.prism_x(side_panel(0.75, 1.86, LOW + 0.06, BELT, WHEEL_Z, (BELT, BELT - 0.06)), xs[0], xs[1], PAINT)
        parts["Front%sFender" % side] = f
        q = Mesh()
        q.prism_x(side_panel(-1.86, -0.75, LOW + 0.06, BELT, -WHEEL_Z, (BELT + 0.02, BELT)), xs[0], xs[1], PAINT)
        parts["Rear%sQuarter" % side] = q
        d = Mesh()
        d.prism_x([(-0.74, BELT), (0.74, BELT), (0.74, LOW), (-0.74, LOW)], xs[0], xs[1], PAINT)
        stripe_x = sx * (SKIN_OUT + 0.005)
        sx0, sx1 = sorted((stripe_x, sx * (SKIN_OUT - 0.01)))
        d.box(sx0, sx1, 0.02, 0.09, -0.72, 0.72, STRIPE)
        # The door's window: a slanted pane from the belt line to the roof rail.
        gi, go = sx * 0.60, sx * 0.66
        bi, bo = sx * 0.80, sx * 0.84
        def c(x, y, z):
            return (x, y, z)
        d.hexa(
            [c(min(bi, bo), BELT, -0.74), c(max(bi, bo), BELT, -0.74), c(max(bi, bo), BELT, 0.70), c(min(bi, bo), BELT, 0.70),
             c(min(gi, go), 0.62, -0.74), c(max(gi, go), 0.62, -0.74), c(max(gi, go), 0.62, 0.30), c(min(gi, go), 0.62, 0.30)],
            GLASS,
        )
        parts["Front%sDoor" % side] = d
        # Rear side window and C-pillar belong to the quarter panel.
        q.hexa(
            [c(min(bi, bo), BELT, -1.10), c(max(bi, bo), BELT, -1.10), c(max(bi, bo), BELT, -0.75), c(min(bi, bo), BELT, -0.75),
             c(min(gi, go), 0.62, -0.92), c(max(gi, go), 0.62, -0.92), c(max(gi, go), 0.62, -0.75), c(min(gi, go), 0.62, -0.75)],
            GLASS,
        )
        mi = Mesh()
        mx0, mx1 = sorted((sx * 0.84, sx * 1.0))
        mi.box(mx0, mx1, 0.36, 0.47, 0.52, 0.66, PAINT, PAINT_DARK)
        ax0, ax1 = sorted((sx * 0.80, sx * 0.86))
        mi.box(ax0, ax1, 0.36, 0.40, 0.58, 0.64, TRIM)
        parts["%sMirror" % side] = mi

    h = Mesh()
    # Hood: a thin slab sloping down to the nose, with a centre stripe.
    h.hexa(
        [(-0.88, BELT - 0.04, 0.75), (0.88, BELT - 0.04, 0.75), (0.88, BELT - 0.12, 1.86), (-0.88, BELT - 0.12, 1.86),
         (-0.88, BELT + 0.01, 0.75), (0.88, BELT + 0.01, 0.75), (0.86, BELT - 0.07, 1.86), (-0.86, BELT - 0.07, 1.86)],
        PAINT,
    )
    h.hexa(
        [(-0.16, BELT + 0.0, 0.76), (0.16, BELT + 0.0, 0.76), (0.16, BELT - 0.08, 1.85), (-0.16, BELT - 0.08, 1.85),
         (-0.16, BELT + 0.015, 0.76), (0.16, BELT + 0.015, 0.76), (0.16, BELT - 0.065, 1.85), (-0.16, BELT - 0.065, 1.85)],
        STRIPE,
    )
    parts["Hood"] = h

    w = Mesh()
    w.hexa(
        [(-0.84, BELT, 0.74), (0.84, BELT, 0.74), (0.84, BELT, 0.78), (-0.84, BELT, 0.78),
         (-0.64, 0.62, 0.30), (0.64, 0.62, 0.30), (0.64, 0.62, 0.34), (-0.64, 0.62, 0.34)],
        GLASS,
    )
    parts["Windshield"] = w

    r = Mesh()
    r.hexa(
        [(-0.66, 0.61, -0.94), (0.66, 0.61, -0.94), (0.66, 0.61, 0.34), (-0.66, 0.61, 0.34),
         (-0.62, 0.66, -0.90), (0.62, 0.66, -0.90), (0.62, 0.66, 0.30), (-0.62, 0.66, 0.30)],
        PAINT,
    )
    r.box(-0.16, 0.16, 0.66, 0.672, -0.88, 0.28, STRIPE)
    parts["Roof"] = r

    bw = Mesh()
    bw.hexa(
        [(-0.84, BELT + 0.02, -1.14), (0.84, BELT + 0.02, -1.14), (0.84, BELT + 0.02, -1.10), (-0.84, BELT + 0.02, -1.10),
         (-0.64, 0.62, -0.96), (0.64, 0.62, -0.96), (0.64, 0.62, -0.92), (-0.64, 0.62, -0.92)],
        GLASS,
    )
    parts["RearWindow"] = bw

    t = Mesh()
    t.box(-0.88, 0.88, BELT - 0.06, BELT + 0.03, -1.86, -1.12, PAINT)
    t.box(-0.16, 0.16, BELT + 0.03, BELT + 0.045, -1.85, -1.13, STRIPE)
    parts["TrunkLid"] = t

    fb = Mesh()
    fb.hexa(
        [(-0.90, LOW - 0.02, 1.84), (0.90, LOW - 0.02, 1.84), (0.86, LOW - 0.02, 2.08), (-0.86, LOW - 0.02, 2.08),
         (-0.90, BELT - 0.11, 1.84), (0.90, BELT - 0.11, 1.84), (0.84, BELT - 0.16, 2.00), (-0.84, BELT - 0.16, 2.00)],
        PAINT, PAINT_DARK,
    )
    fb.box(-0.55, 0.55, LOW + 0.02, LOW + 0.16, 2.06, 2.09, TRIM)  # grille
    for sx in (-1, 1):
        x0, x1 = sorted((sx * 0.58, sx * 0.82))
        fb.box(x0, x1, 0.03, 0.11, 1.99, 2.04, HEADLIGHT)
    parts["FrontBumper"] = fb

    rb = Mesh()
    rb.hexa(
        [(-0.86, LOW - 0.02, -2.06), (0.86, LOW - 0.02, -2.06), (0.90, LOW - 0.02, -1.84), (-0.90, LOW - 0.02, -1.84),
         (-0.86, BELT - 0.03, -2.02), (0.86, BELT - 0.03, -2.02), (0.90, BELT - 0.06, -1.84), (-0.90, BELT - 0.06, -1.84)],
        PAINT, PAINT_DARK,
    )
    for sx in (-1, 1):
        x0, x1 = sorted((sx * 0.52, sx * 0.84))
        rb.box(x0, x1, 0.08, 0.18, -2.075, -2.03, TAILLIGHT)
        e0, e1 = sorted((sx * 0.45, sx * 0.6))
        rb.box(e0, e1, LOW + 0.0, LOW + 0.07, -2.10, -2.0, TRIM)  # exhaust
    parts["RearBumper"] = rb

    s = Mesh()
    s.hexa(
        [(-0.86, 0.52, -2.02), (0.86, 0.52, -2.02), (0.86, 0.55, -1.74), (-0.86, 0.55, -1.74),
         (-0.86, 0.57, -2.02), (0.86, 0.57, -2.02), (0.86, 0.57, -1.74), (-0.86, 0.57, -1.74)],
        TRIM, PAINT,
    )
    for sx in (-1, 1):
        x0, x1 = sorted((sx * 0.55, sx * 0.61))
        s.box(x0, x1, BELT + 0.03, 0.53, -1.92, -1.82, TRIM)
    for sx in (-1, 1):
        x0, x1 = sorted((sx * 0.86, sx * 0.89))
        s.box(x0, x1, 0.47, 0.64, -2.04, -1.72, PAINT)  # end plates
    parts["Spoiler"] = s
    return parts


def wheel_mesh(segments=14):
    m = Mesh()
    hw = WHEEL_WIDTH * 0.5
    r, rim = WHEEL_RADIUS, WHEEL_RADIUS * 0.62
    ring = [(math.cos(2 * math.pi * i / segments), math.sin(2 * math.pi * i / segments)) for i in range(segments)]
    for i in range(segments):
        (c0, s0), (c1, s1) = ring[i], ring[(i + 1) % segments]
        p = lambda x, rad, c, s_: (x, rad * s_, rad * c)
        # tread
        m.quad(p(-hw, r, c0, s0), p(hw, r, c0, s0), p(hw, r, c1, s1), p(-hw, r, c1, s1), TYRE)
        for sx in (-1, 1):
            x = sx * hw
            xr = sx * (hw - 0.03)
            # sidewall ring between rim and tread, then the rim face set slightly in
            a, b = (p(x, r, c0, s0), p(x, r, c1, s1))
            cc, d = (p(x, rim, c1, s1), p(x, rim, c0, s0))
            if sx > 0:
                m.quad(a, d, cc, b, TYRE)
                m.tri((xr, 0, 0), p(xr, rim, c0, s0), p(xr, rim, c1, s1), RIM if i % 2 == 0 else TRIM)
                m.quad(p(x, rim, c0, s0), p(xr, rim, c0, s0), p(xr, rim, c1, s1), p(x, rim, c1, s1), TRIM)
            else:
                m.quad(a, b, cc, d, TYRE)
                m.tri((xr, 0, 0), p(xr, rim, c1, s1), p(xr, rim, c0, s0), RIM if i % 2 == 0 else TRIM)
                m.quad(p(x, rim, c0, s0), p(x, rim, c1, s1), p(xr, rim, c1, s1), p(xr, rim, c0, s0), TRIM)
    return m


def fix_winding(mesh, inside):
    """Turns every triangle so its normal points away from `inside` (the part is convex enough
    around it that this picks the outer face) -- keeps the hand-listed corners honest."""
    out = Mesh()
    for a, b, c, col in mesh.tris:
        n = cross(sub(b, a), sub(c, a))
        centre = tuple((a[i] + b[i] + c[i]) / 3 for i in range(3))
        if sum(n[i] * (centre[i] - inside[i]) for i in range(3)) < 0:
            b, c = c, b
        out.tri(a, b, c, col)
    return out


def gltf_mesh_arrays(mesh):
    """Positions, normals, colours (mirrored into glTF's right-handed axes: x negated, which turns each
    triangle, so two corners swap)."""
    pos, nrm, col = [], [], []
    for a, b, c, colour in mesh.tris:
        # Engine winding: a left-handed frame, front faces clockwise seen from outside in right-handed
        # maths; our triangles have right-handed outward normals cross(b-a, c-a).
        n = norm(cross(sub(b, a), sub(c, a)))
        ga, gb, gc = [(-p[0], p[1], p[2]) for p in (a, c, b)]
        gn = (-n[0], n[1], n[2])
        for p in (ga, gb, gc):
            pos.extend(p)
            nrm.extend(gn)
            col.extend(colour)
    return pos, nrm, col


def write_gltf(path, nodes, meshes, roots, generator="GearRush tools/car/make_car01.py", scene="Car01",
               material="Car01Paint", roughness=0.45):
    """nodes: [{name, translation?, mesh?, children?}], meshes: [(name, Mesh)]; one white material (the
    colour is per vertex) named `material`."""
    blob = bytearray()
    accessors, views, gmeshes = [], [], []
    for name, mesh in meshes:
        pos, nrm, col = gltf_mesh_arrays(mesh)
        count = len(pos) // 3
        attrs = {}
        for key, data, comps in (("POSITION", pos, 3), ("NORMAL", nrm, 3), ("COLOR_0", col, 4)):
            while len(blob) % 4:
                blob.append(0)
            off = len(blob)
            blob.extend(struct.pack("<%df" % len(data), *data))
            views.append({"buffer": 0, "byteOffset": off, "byteLength": len(data) * 4, "target": 34962})
            acc = {"bufferView": len(views) - 1, "componentType": 5126, "count": count,
                   "type": "VEC3" if comps == 3 else "VEC4"}
            if key == "POSITION":
                acc["min"] = [min(pos[i::3]) for i in range(3)]
                acc["max"] = [max(pos[i::3]) for i in range(3)]
            accessors.append(acc)
            attrs[key] = len(accessors) - 1
        gmeshes.append({"name": name, "primitives": [{"attributes": attrs, "material": 0, "mode": 4}]})
    doc = {
        "asset": {"version": "2.0", "generator": generator},
        "scene": 0,
        "scenes": [{"name": scene, "nodes": roots}],
        "nodes": nodes,
        "meshes": gmeshes,
        "materials": [{"name": material, "pbrMetallicRoughness": {"baseColorFactor": [1, 1, 1, 1],
                                                                   "metallicFactor": 0.0, "roughnessFactor": roughness}}],
        "accessors": accessors,
        "bufferViews": views,
        "buffers": [{"byteLength": len(blob),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(bytes(blob)).decode()}],
    }
    with open(path, "w") as f:
        json.dump(doc, f, separators=(",", ":"))
        f.write("\n")


def r3(v):
    return [round(x, 4) for x in v]


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    model_dir = os.path.join(root, "assets", "Game", "Render", "Models", "Car01")
    os.makedirs(model_dir, exist_ok=True)
    parts = build_parts()
    placed = {}
    for name, mesh in parts.items():
        centre = mesh.centre()
        local = mesh.moved(centre)
        placed[name] = (centre, local)
    wheel = fix_winding(wheel_mesh(), (0.0, 0.0, 0.0))

    # One file per part: what a MeshFilter reads (the file's first mesh).
    for name, (centre, mesh) in placed.items():
        write_gltf(os.path.join(model_dir, name + ".gltf"), [{"name": name, "mesh": 0}], [(name, dent_ready(name, mesh))], [0])
    write_gltf(os.path.join(model_dir, "Wheel.gltf"), [{"name": "Wheel", "mesh": 0}], [("Wheel", wheel)], [0])

    # The whole car with its node tree, for tools and for viewing it anywhere.
    names = list(placed)
    meshes = [(n, placed[n][1]) for n in names] + [("Wheel", wheel)]
    nodes = [{"name": "Car01", "children": []}]
    for i, n in enumerate(names):
        c = placed[n][0]
        nodes.append({"name": n, "mesh": i, "translation": r3((-c[0], c[1], c[2]))})
        nodes[0]["children"].append(len(nodes) - 1)
    for wname, (x, z) in WHEELS:
        nodes.append({"name": wname, "mesh": len(names), "translation": r3((-x, HUB_Y, z))})
        nodes[0]["children"].append(len(nodes) - 1)
    write_gltf(os.path.join(model_dir, "Car01.gltf"), nodes, meshes, [0])

    write_prefab(os.path.join(root, "assets", "Game", "Entity", "Car", "Car01.prefab"), placed)
    write_effect_assets(root)
    write_car_setting(root)


WHEELS = [("WheelFL", (-WHEEL_X, WHEEL_Z)), ("WheelFR", (WHEEL_X, WHEEL_Z)),
          ("WheelRL", (-WHEEL_X, -WHEEL_Z)), ("WheelRR", (WHEEL_X, -WHEEL_Z))]
CAR_LAYER = 6
CAMERA_PATHS = [
    ("FollowCameraPath", [(0, 2.8, -9.5), (0, 3.4, -12.0), (0, 4.2, -15.0)]),
    ("BoostCameraPath", [(1.8, 1.6, -7.5), (2.4, 2.0, -10.5)]),
    ("SlowDownCameraPath", [(8.5, 2.2, 5.0), (6.5, 3.6, -6.0), (0, 4.2, -14.0)]),
    ("AirSlowDownCameraPath", [(11.0, 1.5, 1.0), (7.0, 4.0, -8.0), (0, 4.6, -15.0)]),
    ("SlopeDownCameraPath", [(7.5, 4.2, 6.0), (3.5, 4.8, -7.0), (0, 5.2, -14.0)]),
    ("EvaluationCameraPath", [(-11.5, 4.4, 14.5), (-8.6, 3.0, 10.6)]),
]
ROAD_MASK = 1 << 7  # the road's layer


def mesh_components(asset):
    return [
        {"type": "MeshFilter", "fields": {"mesh": "Assets/Game/Render/Models/Car01/%s.gltf" % asset}},
        {"type": "MeshRenderer", "fields": {"materials": ["Assets/Game/Render/Materials/CarPaint.mat"]}},
    ]


def write_prefab(path, placed):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    detachable = ["FrontLeftDoor", "FrontRightDoor", "FrontBumper", "RearBumper", "Spoiler", "LeftMirror", "RightMirror"]
    panels = [n for n in placed if n not in detachable and n != "Chassis"]
    body_children = [{"name": "Chassis", "layer": CAR_LAYER, "position": r3(placed["Chassis"][0]),
                      "components": mesh_components("Chassis")}]
    body_children.append({"name": "Panels", "layer": CAR_LAYER, "children": [
        {"name": n, "layer": CAR_LAYER, "position": r3(placed[n][0]), "components": mesh_components(n)} for n in panels]})
    body_children.append({"name": "Parts", "layer": CAR_LAYER, "children": [
        {"name": n, "layer": CAR_LAYER, "position": r3(placed[n][0]),
         "components": mesh_components(n) + dropped_part_components()} for n in detachable]})

    rest_length = SPRING_MAX - (MOUNT_Y - HUB_Y)  # spring length with the hub at HUB_Y
    assert rest_length > 0
    children = [{"name": "Body", "layer": CAR_LAYER, "children": body_children, "components": [no2_animator()]}]
    fields = {}
    for wname, (x, z) in WHEELS:
        children.append({
            "name": wname, "layer": CAR_LAYER, "position": r3((x, MOUNT_Y, z)),
            "components": [{"type": "WheelController", "fields": {
                "parentRigidbody": ".",
                "wheel": {"radius": WHEEL_RADIUS, "mass": 20, "raycastLayerMask": ROAD_MASK},
                "suspension": {"suspensionSetting": "Assets/Game/Setting/Car/Car01Suspension.asset"}}}]})
        children.append({"name": wname + "View", "layer": CAR_LAYER, "position": r3((x, HUB_Y, z)),
                         "components": mesh_components("Wheel")})
    points = [("FrontForcePoint", (0, 0.0, 1.3)), ("RearForcePoint", (0, 0.0, -1.3)),
              ("NO2ForceDirection", (0, 0.0, -2.1)), ("BodyVolume", (0, 0.1, 0)),
              ("FrontBuoyancyForcePoint", (0, 0.0, 1.4)), ("RearBuoyancyForcePoint", (0, 0.0, -1.4)),
              # The distance sign's anchor: 2 m up, 3 m ahead of the car where it stopped.
              ("DistanceShowPosition", (0, 2.0, 3.0))]
    for n, p in points:
        children.append({"name": n, "layer": CAR_LAYER, "position": r3(p)})
    # The level camera's rails, m from the car's origin along the world axes (the car resets their
    # rotation every frame, so +Z is always down the track). The follow and boost shots slide from
    # the first waypoint to the last as the car gains speed; the slow-down shots fly from the last
    # back to the first; the evaluation shot stands on its rail's second waypoint.
    for n, waypoints in CAMERA_PATHS:
        children.append({"name": n, "layer": CAR_LAYER, "components": [{"type": "SmoothPath", "fields": {
            "waypoints": [{"position": list(w)} for w in waypoints]}}]})
    children.append({"name": "LookAtPoint", "layer": CAR_LAYER, "position": [0, 0.5, 0]})
    effect_children, car_fx = effect_objects()
    children.extend(effect_children)
    keys = ["frontLeft", "frontRight", "rearLeft", "rearRight"]
    for key, (wname, _) in zip(keys, WHEELS):
        fields[key + "WheelController"] = wname
        fields[key + "WheelViewTransform"] = wname + "View"
    fields.update({
        "rigidbody": ".",
        # Lower and a little forward of the box's centre, m: keeps the nose down on take-off and the
        # car on its wheels through a hard landing.
        "centerOfMassOffset": [0, -0.15, 0.05],
        "bodyVolumeTransform": "BodyVolume",
        "frontForcePoint": "FrontForcePoint",
        "rearForcePoint": "RearForcePoint",
        "frontBuoyancyForcePoint": "FrontBuoyancyForcePoint",
        "rearBuoyancyForcePoint": "RearBuoyancyForcePoint",
        "no2ForceDirection": "NO2ForceDirection",
        "distanceShowPosition": "DistanceShowPosition",
        "carSetting": CAR_SETTING,
        "carFX": car_fx,
    })
    fields.update(damage_part_lists(panels, detachable))
    for n, _ in CAMERA_PATHS:
        fields[n[0].lower() + n[1:]] = n
    fields["LookAtPoint"] = "LookAtPoint"
    prefab = {"root": {
        "name": "Car01", "layer": CAR_LAYER,
        "components": [
            {"type": "Rigidbody", "fields": {"mass": 1000, "angularDrag": 2}},
            {"type": "BoxCollider", "fields": {"center": [0, 0.12, 0], "size": [1.8, 0.5, 4.1]}},
            {"type": "CarEntity", "fields": fields},
        ],
        "children": children}}
    with open(path, "w") as f:
        json.dump(prefab, f, indent=1)
        f.write("\n")


# ---- Damage: what the collision handlers dent and knock off --------------------------------------

# Longest triangle edge of a deformable panel, m. A dent moves only the vertices within the car's
# collideMeshDeformRadius of the contact, so the panels need vertices that close together for a
# hit to show; a third of the radius or so keeps a dent round without a heavy mesh.
DENT_EDGE = 0.16
# Glass does not dent, and the chassis sits inside the panels.
NOT_DEFORMABLE = ("Chassis", "Windshield", "RearWindow")


def dent_ready(name, mesh):
    """The part's mesh as the game loads it: a deformable one split until no triangle edge is
    longer than DENT_EDGE. An edge is split at its midpoint whenever it is too long, whichever
    triangle holds it, so the two triangles on either side of an edge always share their corners:
    a dent moves shared corners alike and never opens a crack along a T-junction. (The whole-car
    Car01.gltf keeps the plain meshes: it is for looking at.)"""
    if name in NOT_DEFORMABLE:
        return mesh
    tris = mesh.tris
    while True:
        long_edges = set()
        for a, b, c, _ in tris:
            for p, q in ((a, b), (b, c), (c, a)):
                if dist(p, q) > DENT_EDGE:
                    long_edges.add(edge_key(p, q))
        if not long_edges:
            break
        tris = [t for tri in tris for t in split_triangle(tri, long_edges)]
    out = Mesh()
    out.tris = tris
    return out


def dist(p, q):
    return math.sqrt(sum((p[i] - q[i]) ** 2 for i in range(3)))


def edge_key(p, q):
    a = tuple(round(x, 6) for x in p)
    b = tuple(round(x, 6) for x in q)
    return (a, b) if a <= b else (b, a)


def midpoint(p, q):
    return tuple((p[i] + q[i]) * 0.5 for i in range(3))


def split_triangle(tri, long_edges):
    """The triangle cut at the midpoints of its edges listed in long_edges (1, 2 or 3 of them),
    each piece turned like the original."""
    v = list(tri[:3])
    col = tri[3]
    marked = [edge_key(v[i], v[(i + 1) % 3]) in long_edges for i in range(3)]
    count = sum(marked)
    if count == 0:
        return [tri]
    if count == 3:
        m0, m1, m2 = midpoint(v[0], v[1]), midpoint(v[1], v[2]), midpoint(v[2], v[0])
        return [(v[0], m0, m2, col), (m0, v[1], m1, col), (m2, m1, v[2], col), (m0, m1, m2, col)]
    # Turn the corners so the marked edge (one) or the first of the two marked edges is v0-v1.
    if count == 1:
        r = marked.index(True)
    else:
        r = next(i for i in range(3) if marked[i] and marked[(i + 1) % 3])
    v0, v1, v2 = v[r], v[(r + 1) % 3], v[(r + 2) % 3]
    m0 = midpoint(v0, v1)
    if count == 1:
        return [(v0, m0, v2, col), (m0, v1, v2, col)]
    m1 = midpoint(v1, v2)
    return [(m0, v1, m1, col), (v0, m0, m1, col), (v0, m1, v2, col)]


def damage_property():
    """When the car dents and sheds parts. The coasting car meets obstacles at 20-60 m/s; a bump
    below 8 m/s leaves it alone. A dent reaches 0.5 m round the contact (about three vertex
    spacings of DENT_EDGE) and is 0.25 m deep at its centre; a hit of 12 m/s or more knocks one or
    two of the parts within 1.2 m of a contact off."""
    return {
        "collideMeshDeformMinCollideSpeed": 8,  # m/s
        "collideMeshDeformRadius": 0.5,  # m
        "collideMeshDeformMaxReplacement": 0.25,  # m
        "dropPartMinCollideSpeed": 12,  # m/s
        "dropPartMinCountByCollide": 1,
        "dropPartMaxCountByCollide": 2,
        "dropPartMaxDistanceToCollisionCenter": 1.2,  # m
    }


def dropped_part_components():
    """A detachable part carries a convex collider that stays off while the part is on the car (it
    would join the car body's compound shape); the drop handler turns it on when the part flies."""
    return [{"type": "MeshCollider", "enabled": False, "fields": {"convex": True}}]


def damage_part_lists(panels, detachable):
    """The CarEntity's part lists: every detachable part can be knocked off and is put back on a
    restart (under Body/Parts), and every panel and part but the chassis and the glass dents."""
    panel_paths = ["Body/Panels/" + n for n in panels]
    part_paths = ["Body/Parts/" + n for n in detachable]
    deformable = [p for p in panel_paths + part_paths if p.split("/")[-1] not in NOT_DEFORMABLE]
    return {
        "partsRootTransform": "Body/Parts",
        "partsObjects": part_paths,
        "mainCarPartObjects": ["Body/Chassis"] + panel_paths,
        "droppablePartsObjects": part_paths,
        "deformablePartsMeshFilters": deformable,
        "deformablePartsMeshRenderers": deformable,
    }


# ---- The car's effects: particle systems, tyre marks and the NO2 animator (CarEntity's carFX) ----

NO2_ANIMATOR = "Assets/Game/Entity/Car/Car01NO2.asset"
TYRE_MARK_MAT = "Assets/Game/Render/Materials/TyreMark.mat"
EXHAUSTS = [(-0.525, -0.235, -2.12), (0.525, -0.235, -2.12)]  # m, the pipes' ends
BACK = [0, 180, 0]  # particles fly along the object's +Z: turned to fly backwards
CONTACT_Y = HUB_Y - WHEEL_RADIUS  # m, where the tyres meet the road at rest


def key_curve(*keys):
    """A curve through (time, value) keys with straight tangents between them."""
    out = []
    for i, (t, v) in enumerate(keys):
        prev = keys[i - 1] if i > 0 else None
        nxt = keys[i + 1] if i + 1 < len(keys) else None
        slope_in = (v - prev[1]) / (t - prev[0]) if prev else 0.0
        slope_out = (nxt[1] - v) / (nxt[0] - t) if nxt else 0.0
        out.append({"time": t, "value": v, "inTangent": slope_in if prev else slope_out,
                    "outTangent": slope_out if nxt else slope_in})
    return out


def fade(colors=((1, 1, 1),), alphas=((1, 0), (0, 1))):
    keys = [{"color": list(c), "time": i / max(len(colors) - 1, 1)} for i, c in enumerate(colors)]
    return {"colorKeys": keys, "alphaKeys": [{"alpha": a, "time": t} for a, t in alphas]}


def particle_object(name, position, rotation, seed, **fields):
    """A particle system that waits to be played (the car's effect components play it)."""
    main = fields.pop("main")
    main.setdefault("playOnAwake", False)
    return {"name": name, "layer": CAR_LAYER, "position": r3(position), "rotation": rotation,
            "components": [{"type": "ParticleSystem", "fields": dict(main=main, randomSeed=seed, **fields)},
                           {"type": "ParticleSystemRenderer"}]}


def effect_objects():
    """The effect objects under the car's "Effects" child and the carFX record that names them.
    Tyre lists are in wheel order (FL, FR, RL, RR): the burnout smokes entries 2 and 3."""
    fx = []
    names = {k: [] for k in ("tireFlame", "tireSmoke", "tireMark", "exhaustFlame", "exhaustSmoke", "no2Exhaust")}
    for i, (wname, (x, z)) in enumerate(WHEELS):
        # The shift flash: a short tongue of flame licking back from the tyre; its colour and size
        # are set by the shift effect.
        fx.append(particle_object("TireFlame%d" % i, (x, CONTACT_Y + 0.06, z - 0.28), [-15, 180, 0], 10 + i,
            main={"duration": 1, "startLifetime": {"min": 0.14, "max": 0.26}, "startSpeed": {"min": 6, "max": 10},
                  "startSize": {"min": 0.45, "max": 0.75}, "startColor": [1, 0.7, 0.2, 1], "maxParticles": 80},
            emission={"rateOverTime": 180}, shape={"angle": 12, "radius": 0.08},
            sizeOverLifetime={"enabled": True, "size": key_curve((0, 1), (1, 0.3))},
            colorOverLifetime={"enabled": True, "color": fade()}))
        names["tireFlame"].append("Effects/TireFlame%d" % i)
        # Burnout smoke, left in the world as the car goes.
        fx.append(particle_object("TireSmoke%d" % i, (x, CONTACT_Y + 0.08, z - 0.1), [-55, 180, 0], 20 + i,
            main={"startLifetime": {"min": 1.2, "max": 2.0}, "startSpeed": {"min": 1.0, "max": 2.6},
                  "startSize": {"min": 0.4, "max": 0.7}, "startColor": [0.86, 0.86, 0.88, 0.32],
                  "gravityModifier": -0.03, "simulationSpace": 1, "maxParticles": 160},
            emission={"rateOverTime": 30}, shape={"angle": 35, "radius": 0.15},
            sizeOverLifetime={"enabled": True, "size": key_curve((0, 0.6), (1, 2.6))},
            colorOverLifetime={"enabled": True, "color": fade(alphas=((0.9, 0), (0, 1)))}))
        names["tireSmoke"].append("Effects/TireSmoke%d" % i)
        fx.append({"name": "TireMark%d" % i, "layer": CAR_LAYER, "position": r3((x, CONTACT_Y + 0.02, z)),
                   "components": [{"type": "TrailRenderer", "fields": {
                       "time": 0.6, "minVertexDistance": 0.4, "widthMultiplier": 0.2, "materials": [TYRE_MARK_MAT],
                       "colorGradient": fade(((0.08, 0.08, 0.08),), ((0.2, 0), (0, 1)))}}]})
        names["tireMark"].append("Effects/TireMark%d" % i)
    for j, p in enumerate(EXHAUSTS):
        # The Perfect shift's backfire: one short burst.
        fx.append(particle_object("ExhaustFlame%d" % j, p, BACK, 30 + j,
            main={"duration": 0.35, "loop": False, "startLifetime": {"min": 0.1, "max": 0.25},
                  "startSpeed": {"min": 5, "max": 9}, "startSize": {"min": 0.25, "max": 0.5},
                  "startColor": [1, 0.55, 0.15, 1], "maxParticles": 60},
            emission={"rateOverTime": 60, "bursts": [{"time": 0, "count": 14}]}, shape={"angle": 10, "radius": 0.04},
            sizeOverLifetime={"enabled": True, "size": key_curve((0, 1), (1, 0.2))},
            colorOverLifetime={"enabled": True, "color": fade(((1, 0.9, 0.5), (1, 0.3, 0.05)))}))
        names["exhaustFlame"].append("Effects/ExhaustFlame%d" % j)
        fx.append(particle_object("ExhaustSmoke%d" % j, p, [-15, 180, 0], 40 + j,
            main={"startLifetime": {"min": 0.9, "max": 1.5}, "startSpeed": {"min": 1.2, "max": 2.5},
                  "startSize": {"min": 0.2, "max": 0.4}, "startColor": [0.7, 0.72, 0.78, 0.45],
                  "gravityModifier": -0.04, "simulationSpace": 1, "maxParticles": 120},
            emission={"rateOverTime": 28}, shape={"angle": 15, "radius": 0.05},
            sizeOverLifetime={"enabled": True, "size": key_curve((0, 0.6), (1, 2.6))},
            colorOverLifetime={"enabled": True, "color": fade(alphas=((0.8, 0), (0, 1)))}))
        names["exhaustSmoke"].append("Effects/ExhaustSmoke%d" % j)
        # NO2: a hot blue jet for as long as the player holds.
        fx.append(particle_object("NO2Exhaust%d" % j, p, BACK, 50 + j,
            main={"startLifetime": {"min": 0.15, "max": 0.3}, "startSpeed": {"min": 8, "max": 12},
                  "startSize": {"min": 0.3, "max": 0.55}, "startColor": [0.45, 0.72, 1, 1], "maxParticles": 80},
            emission={"rateOverTime": 150}, shape={"angle": 6, "radius": 0.04},
            sizeOverLifetime={"enabled": True, "size": key_curve((0, 1), (1, 0.2))},
            colorOverLifetime={"enabled": True, "color": fade(((0.85, 0.95, 1), (0.3, 0.5, 1)))}))
        names["no2Exhaust"].append("Effects/NO2Exhaust%d" % j)
    # NO2 speed lines: white streaks flying past the car from a box ahead of it.
    fx.append(particle_object("NO2Line", (0, 0.4, 4.0), BACK, 60,
        main={"startLifetime": {"min": 0.25, "max": 0.4}, "startSpeed": {"min": 30, "max": 40},
              "startSize": {"min": 0.08, "max": 0.14}, "startColor": [1, 1, 1, 0.7], "maxParticles": 120},
        emission={"rateOverTime": 90}, shape={"shapeType": 2, "boxSize": [5, 2.5, 0.5]},
        colorOverLifetime={"enabled": True, "color": fade(alphas=((0, 0), (0.8, 0.3), (0, 1)))}))
    # The win: three bursts of gold sparks above the car.
    fx.append(particle_object("VictoryFireWork", (0, 2.0, 0), [-90, 0, 0], 70,
        main={"duration": 1.6, "loop": False, "startLifetime": {"min": 1.0, "max": 1.6},
              "startSpeed": {"min": 6, "max": 10}, "startSize": {"min": 0.2, "max": 0.35},
              "startColor": [1, 0.85, 0.3, 1], "gravityModifier": 0.6, "simulationSpace": 1, "maxParticles": 240},
        emission={"rateOverTime": 0, "bursts": [{"time": 0, "count": 60}, {"time": 0.5, "count": 60},
                                                 {"time": 1.0, "count": 60}]},
        shape={"angle": 40, "radius": 0.2},
        colorOverLifetime={"enabled": True, "color": fade(((1, 0.9, 0.4), (1, 0.3, 0.6)))}))
    car_fx = {
        "no2Exhaust": names["no2Exhaust"], "no2Animator": "Body", "no2LineParticle": "Effects/NO2Line",
        "tireFlame": names["tireFlame"], "tireSmoke": names["tireSmoke"], "tireMark": names["tireMark"],
        "exhaustFlame": names["exhaustFlame"], "victoryFireWork": "Effects/VictoryFireWork",
        "exhaustSmoke": names["exhaustSmoke"],
    }
    return [{"name": "Effects", "layer": CAR_LAYER, "children": fx}], car_fx


def no2_animator():
    """On the body: what CarNO2FX triggers."""
    return {"type": "Animator", "fields": {"controller": NO2_ANIMATOR}}


def write_effect_assets(root):
    """The tyre marks' material and the NO2 animator's controller (the body squats back a little
    while NO2 burns; "NO2ON" / "NO2OFF" switch it)."""
    with open(os.path.join(root, "assets", TYRE_MARK_MAT[len("Assets/"):]), "w") as f:
        json.dump({"shader": "Unlit", "color": [1, 1, 1, 1], "renderQueue": 3000, "blend": 1, "cull": 2,
                   "properties": [{"name": "_FogEnabled", "value": [1, 0, 0, 0]}]}, f)
        f.write("\n")
    pitch = "localEulerAngles.x"
    controller = {"type": "AnimatorController", "fields": {
        "parameters": [{"name": "NO2ON", "type": 3}, {"name": "NO2OFF", "type": 3}],
        "defaultState": "Idle",
        "states": [
            {"name": "Idle", "clip": {"name": "Idle", "length": 1, "loop": True, "bindings": [
                {"path": "", "property": pitch, "curve": key_curve((0, 0), (1, 0))}]},
             "transitions": [{"destination": "NO2", "duration": 0.15,
                              "conditions": [{"parameter": "NO2ON", "mode": 0}]}]},
            {"name": "NO2", "clip": {"name": "NO2", "length": 0.5, "loop": True, "bindings": [
                {"path": "", "property": pitch, "curve": key_curve((0, -2.2), (0.25, -2.8), (0.5, -2.2))}]},
             "transitions": [{"destination": "Idle", "duration": 0.3,
                              "conditions": [{"parameter": "NO2OFF", "mode": 0}]}]},
        ]}}
    with open(os.path.join(root, "assets", NO2_ANIMATOR[len("Assets/"):]), "w") as f:
        json.dump(controller, f, indent=1)
        f.write("\n")


# ---- The car's tuning (CarSetting): gears and shift gauge, drive, NO2, air, shift effect colours ----

CAR_SETTING = "Assets/Game/Setting/Car/Car01.asset"


def color(r, g, b, a=1.0):
    return [r, g, b, a]


def write_car_setting(root):
    """Tuned on the Showcase road's 350 m acceleration stretch (tests/game/car/tuning measures it):
    five Perfect shifts take the car there in about 9.5 s at 180 km/h, five Good ones in about
    12 s at 126 km/h, five Late ones in about 15 s at 90 km/h."""
    gears = []
    for pointer_speed, fall in ((110, 70), (130, 75), (150, 80), (170, 85), (190, 90)):
        gears.append({
            "pointerMaxSpeed": pointer_speed,  # deg/s: the gauge runs faster in the higher gears
            "pointerDecreaseAmount": fall,  # deg the pointer falls back on a shift into this gear
        })
    fields = {
        "gearInfos": gears,
        "shiftInterval": 0.35,  # s of the pointer's fall
        "perfectShiftAngle": 125, "perfectShiftRange": 12,  # deg: Perfect strictly inside 113-137
        "lateShiftAngle": 155,  # deg: Late above
        "minShiftAngle": 45,  # deg: too early below
        "pointerDownCurve": key_curve((0, 0), (0.5, 0.75), (1, 1)),  # fast at first, settling
        "dynamicControl": {
            "upForce": 0.8,  # m/s at the front on a Perfect shift: a small wheelie
            "rotForceInAirNormal": 800,  # N m, nose down in the air
            "no2RotForceInAir": -1200,  # N m, nose up while NO2 burns
            "maxAngularSpeed": 2.0,  # rad/s
        },
        "speedProperty": {
            "baseSpeed": 20,  # m/s (72 km/h) before shifts and upgrades
            "maxTorqueForce": 14000,  # N: 1.4 g off the line for the 1000 kg car
            "torqueForceCurve": key_curve((0, 1), (0.75, 0.85), (1, 0)),  # pulls hard until near the target
        },
        "no2Property": {
            "baseNO2Capacity": 100,
            "no2ConsumeVelocity": 40,  # per s: a full store burns 2.5 s
            "no2MinConsumption": 8,  # the least a tap spends
            "perfectShiftNO2Fill": 0.25, "goodShiftNO2Fill": 0.12, "lateShiftNO2Fill": 0.04,
            "no2InAirAccelerationForce": 8,  # m/s²
        },
        "perfectBoostEffect": 0.3, "goodBoostEffect": 0.15, "lateBoostEffect": 0.05,  # x base speed
        "shiftPostBan": 0.3,  # s
        "lateShiftFXColor": color(0.9, 0.15, 0.1),
        "goodShiftFXColor": color(0.35, 0.78, 1.0),
        # By the combo count a Perfect shift carries (0 to 4 with five shifts): hotter as it grows.
        "perfectShiftFXColor": [color(1.0, 0.78, 0.2), color(1.0, 0.55, 0.12), color(1.0, 0.32, 0.15),
                                color(0.98, 0.25, 0.6), color(0.72, 0.32, 1.0)],
        "shiftFXConstantTime": 0.6,  # s
        "shiftFXScaleCurve": key_curve((0, 0.3), (0.15, 1.25), (1, 0)),  # a pop, then dying down
    }
    fields["damageProperty"] = damage_property()
    with open(os.path.join(root, "assets", CAR_SETTING[len("Assets/"):]), "w") as f:
        json.dump({"type": "CarSetting", "fields": fields}, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
