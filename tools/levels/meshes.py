"""Low-poly meshes of the level pieces: the road tile, the start line, the shore, ramps, and the
scenery (palms, pines, rocks, buoys, stands, signs, flags, a lighthouse, floating islands).

Built on the Car01 tool's flat-shaded, vertex-coloured Mesh and its glTF writer (engine axes: x
right, y up, z forward, metres), so one white material draws every piece in its own colours.
"""
import importlib.util
import math
import os
import random



def load_tool(name, *path):
    """Another content tool's script as a module (its main() does not run)."""
    spec = importlib.util.spec_from_file_location(name, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", *path))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


car = load_tool("make_car01", "car", "make_car01.py")

Mesh = car.Mesh
write_gltf = car.write_gltf

ASPHALT = (0.23, 0.24, 0.27, 1.0)
ASPHALT_EDGE = (0.30, 0.31, 0.34, 1.0)
LANE = (0.96, 0.95, 0.90, 1.0)
KERB_RED = (0.86, 0.18, 0.12, 1.0)
KERB_WHITE = (0.95, 0.95, 0.92, 1.0)
CHECK_DARK = (0.08, 0.08, 0.09, 1.0)
SAND = (0.93, 0.81, 0.56, 1.0)
SAND_WET = (0.78, 0.66, 0.45, 1.0)
TRUNK = (0.50, 0.34, 0.20, 1.0)
PALM_LEAF = (0.20, 0.66, 0.30, 1.0)
PALM_LEAF_DARK = (0.12, 0.50, 0.24, 1.0)
PINE = (0.12, 0.42, 0.28, 1.0)
SNOW = (0.95, 0.97, 1.0, 1.0)
ROCK = (0.55, 0.52, 0.50, 1.0)
ROCK_DARK = (0.42, 0.40, 0.40, 1.0)
CANYON = (0.86, 0.46, 0.22, 1.0)
CANYON_DARK = (0.66, 0.32, 0.16, 1.0)
BUOY_RED = (0.94, 0.20, 0.14, 1.0)
BUOY_WHITE = (0.96, 0.96, 0.92, 1.0)
STEEL = (0.62, 0.64, 0.68, 1.0)
STAND_SEAT = (0.16, 0.46, 0.82, 1.0)
STAND_ROOF = (0.95, 0.78, 0.16, 1.0)
SIGN_PANEL = (0.98, 0.72, 0.10, 1.0)
SIGN_DARK = (0.14, 0.14, 0.16, 1.0)
FLAG = (0.98, 0.30, 0.42, 1.0)
GRASS = (0.36, 0.70, 0.30, 1.0)
GRASS_DARK = (0.26, 0.56, 0.24, 1.0)
RAMP = (0.97, 0.56, 0.14, 1.0)
RAMP_STRIPE = (0.15, 0.15, 0.17, 1.0)
CRATE = (0.78, 0.56, 0.30, 1.0)
CRATE_DARK = (0.58, 0.40, 0.20, 1.0)
BARREL = (0.16, 0.50, 0.86, 1.0)
TYRE_BLACK = (0.09, 0.09, 0.10, 1.0)


def frustum(m, cx, cz, y0, y1, r0, r1, sides, col, top=None, bottom=True, twist=0.0, jitter=None):
    """A ring of `sides` quads from radius r0 at y0 to r1 at y1 around (cx, cz), capped; r1 = 0 is a cone."""
    def ring(r, y, off):
        pts = []
        for i in range(sides):
            a = 2 * math.pi * i / sides + off
            rr = r * (jitter[i] if jitter else 1.0)
            pts.append((cx + rr * math.cos(a), y, cz + rr * math.sin(a)))
        return pts

    lo, hi = ring(r0, y0, 0.0), ring(r1, y1, twist)
    centre = (cx, (y0 + y1) * 0.5, cz)
    for i in range(sides):
        j = (i + 1) % sides
        a, b, c, d = lo[i], lo[j], hi[j], hi[i]
        face = tuple((a[k] + b[k] + c[k] + d[k]) / 4 for k in range(3))
        out = car.sub(face, centre)
        if r1 > 1e-6:
            m.quad_facing(a, b, c, d, col, out)
        else:
            m.facing(a, b, c, col, out)
    if r1 > 1e-6:
        for i in range(1, sides - 1):
            m.facing(hi[0], hi[i], hi[i + 1], top or col, (0, 1, 0))
    if bottom:
        for i in range(1, sides - 1):
            m.facing(lo[0], lo[i], lo[i + 1], col, (0, -1, 0))


def wedge(m, x0, x1, z0, z1, y_back, y_front, col, top=None, base=0.0):
    """A ramp: a box whose top rises from y_back at z0 to y_front at z1 (base is the bottom)."""
    m.hexa([(x0, base, z0), (x1, base, z0), (x1, base, z1), (x0, base, z1),
            (x0, y_back, z0), (x1, y_back, z0), (x1, y_front, z1), (x0, y_front, z1)], col, top)


# ---- track pieces ---------------------------------------------------------------------------

ROAD_WIDTH = 10.0  # m
TILE = 20.0  # m, length of one road tile


def road_tile():
    """20 m of road, its top at y 0 from z 0 to 20: asphalt, a dashed centre line, kerbs."""
    m = Mesh()
    h = ROAD_WIDTH * 0.5
    m.box(-h, h, -0.6, 0.0, 0.0, TILE, ASPHALT_EDGE, ASPHALT)
    for i in range(4):  # dashes of 3 m every 5 m
        z = 1.0 + 5.0 * i
        m.box(-0.14, 0.14, 0.0, 0.012, z, z + 3.0, LANE)
    for sx in (-1, 1):
        x0, x1 = sorted((sx * (h - 0.35), sx * (h - 0.25)))
        m.box(x0, x1, 0.0, 0.012, 0.0, TILE, LANE)
        for i in range(10):  # red and white kerb blocks, 2 m each
            z = 2.0 * i
            k0, k1 = sorted((sx * h, sx * (h + 0.7)))
            m.box(k0, k1, -0.6, 0.12, z, z + 2.0, KERB_RED if i % 2 == 0 else KERB_WHITE)
    return m


def start_line():
    """A chequered strip across the road, 2 m deep, centred on z 0, just above the asphalt."""
    m = Mesh()
    n, w = 12, ROAD_WIDTH / 12
    for row in range(2):
        for i in range(n):
            x = -ROAD_WIDTH * 0.5 + i * w
            m.box(x, x + w, 0.0, 0.015, -1.0 + row, row, LANE if (i + row) % 2 == 0 else CHECK_DARK)
    return m


def gate(col_a, col_b):
    """An arch over the road (the acceleration end): two posts and a striped beam at 6 m."""
    m = Mesh()
    h = ROAD_WIDTH * 0.5 + 1.0
    for sx in (-1, 1):
        x0, x1 = sorted((sx * h, sx * (h + 0.5)))
        m.box(x0, x1, 0.0, 6.6, -0.25, 0.25, STEEL)
    for i in range(8):
        x = -h - 0.5 + i * (2 * h + 1.0) / 8
        m.box(x, x + (2 * h + 1.0) / 8, 5.8, 6.8, -0.35, 0.35, col_a if i % 2 == 0 else col_b)
    return m


def kicker(length, height):
    """A take-off ramp across the road, rising from 0 to `height` over `length` m (its end at z 0)."""
    m = Mesh()
    h = ROAD_WIDTH * 0.5
    wedge(m, -h, h, -length, 0.0, 0.0, height, RAMP, base=-0.6)
    slope = height / length
    for i in range(6):  # dark bands across the face, one every sixth of its length
        z0 = -length + (i + 0.35) * length / 6
        z1 = z0 + length / 18
        y0, y1 = height + slope * z0, height + slope * z1
        m.hexa([(-h, y0, z0), (h, y0, z0), (h, y1, z1), (-h, y1, z1),
                (-h, y0 + 0.03, z0), (h, y0 + 0.03, z0), (h, y1 + 0.03, z1), (-h, y1 + 0.03, z1)], RAMP_STRIPE)
    return m


BEACH = 120.0  # m of flat sand after the shore's slope; a tyre wall stops a car that rolls that far


def shore(length, depth):
    """The beach after the pool: a sand slope from `depth` below the road up to 0 over `length` m,
    then BEACH m of flat sand; its front at z 0, the road's width and 6 m on each side."""
    m = Mesh()
    h = ROAD_WIDTH * 0.5 + 6.0
    wedge(m, -h, h, 0.0, length, -depth, 0.0, SAND_WET, SAND, base=-depth - 0.5)
    m.box(-h, h, -depth - 0.5, 0.0, length, length + BEACH, SAND_WET, SAND)
    return m


# ---- scenery ----------------------------------------------------------------------------------

def palm(seed):
    r = random.Random(seed)
    m = Mesh()
    x = z = 0.0
    y = 0.0
    lean = r.uniform(0.15, 0.35)
    for i in range(5):  # a leaning trunk of five rings
        nx, nz = x + lean * 0.4, z
        frustum(m, x, z, y, y + 1.3, 0.32 - 0.03 * i, 0.29 - 0.03 * i, 6, TRUNK, bottom=(i == 0))
        x, z, y = nx, nz, y + 1.25
    for k in range(6):  # fronds: long flat wedges drooping outwards
        a = 2 * math.pi * k / 6 + r.uniform(-0.2, 0.2)
        dx, dz = math.cos(a), math.sin(a)
        tip = (x + dx * 3.2, y - 1.1, z + dz * 3.2)
        side = (-dz * 0.55, 0.0, dx * 0.55)
        base = (x, y + 0.2, z)
        mid = (x + dx * 1.4, y + 0.35, z + dz * 1.4)
        col = PALM_LEAF if k % 2 == 0 else PALM_LEAF_DARK
        for face in ((base, (mid[0] + side[0], mid[1], mid[2] + side[2]), tip),
                     (base, tip, (mid[0] - side[0], mid[1], mid[2] - side[2]))):
            m.facing(face[0], face[1], face[2], col, (0, 1, 0))
            m.facing(face[0], face[2], face[1], col, (0, -1, 0))
    frustum(m, x, z, y - 0.3, y + 0.35, 0.45, 0.2, 6, PALM_LEAF_DARK)
    return m


def pine(seed, snowy):
    r = random.Random(seed)
    m = Mesh()
    frustum(m, 0, 0, 0.0, 1.4, 0.28, 0.22, 6, TRUNK)
    y, rad = 1.0, 2.1 * r.uniform(0.9, 1.1)
    for i in range(3):
        frustum(m, 0, 0, y, y + 2.2, rad, 0.0, 7, PINE, twist=0.3 * i)
        if snowy:
            frustum(m, 0, 0, y + 1.4, y + 2.25, rad * 0.38, 0.0, 7, SNOW, bottom=False, twist=0.3 * i)
        y += 1.5
        rad *= 0.74
    return m


def rock(seed, col, dark, size=1.0):
    r = random.Random(seed)
    m = Mesh()
    sides = 7
    jit = [r.uniform(0.75, 1.2) for _ in range(sides)]
    frustum(m, 0, 0, -0.3 * size, 0.9 * size, 1.5 * size, 1.0 * size, sides, dark, col, jitter=jit)
    frustum(m, 0.1, 0.0, 0.9 * size, 1.6 * size, 1.0 * size, 0.35 * size, sides, col, jitter=jit[::-1])
    return m


def mesa(seed):
    """A canyon butte: stacked orange slabs with a flat top."""
    r = random.Random(seed)
    m = Mesh()
    sides = 8
    jit = [r.uniform(0.8, 1.15) for _ in range(sides)]
    frustum(m, 0, 0, 0.0, 6.0, 9.0, 7.5, sides, CANYON_DARK, CANYON, jitter=jit)
    frustum(m, 0, 0, 6.0, 11.0, 6.5, 5.5, sides, CANYON, CANYON, jitter=jit[::-1])
    return m


def buoy():
    m = Mesh()
    frustum(m, 0, 0, -0.4, 0.5, 0.55, 0.45, 8, BUOY_RED)
    frustum(m, 0, 0, 0.5, 0.9, 0.45, 0.2, 8, BUOY_WHITE)
    m.box(-0.05, 0.05, 0.9, 1.8, -0.05, 0.05, STEEL)
    frustum(m, 0, 0, 1.8, 2.1, 0.14, 0.0, 6, BUOY_RED)
    return m


def stand():
    """A grandstand beside the road, seats facing -x (towards the track when placed on the right)."""
    m = Mesh()
    for i in range(5):  # steps rising away from the track
        x0 = i * 1.2
        m.box(x0, x0 + 1.2, 0.0, 0.8 + 0.8 * i, 0.0, 16.0, STEEL, STAND_SEAT if i % 2 == 0 else BUOY_WHITE)
    for z in (0.2, 7.8, 15.6):
        m.box(5.6, 6.0, 0.0, 6.6, z, z + 0.25, STEEL)
    m.hexa([(-0.6, 5.8, -0.5), (6.4, 6.6, -0.5), (6.4, 6.6, 16.5), (-0.6, 5.8, 16.5),
            (-0.6, 6.1, -0.5), (6.4, 6.9, -0.5), (6.4, 6.9, 16.5), (-0.6, 6.1, 16.5)], STAND_ROOF)
    return m


def billboard():
    """A sign on two posts, its panel facing -z (towards a car coming along +z when turned 180°)."""
    m = Mesh()
    for sx in (-1.6, 1.6):
        m.box(sx - 0.12, sx + 0.12, 0.0, 3.0, -0.12, 0.12, STEEL)
    m.box(-2.6, 2.6, 3.0, 5.6, -0.15, 0.15, SIGN_DARK)
    m.box(-2.4, 2.4, 3.2, 5.4, -0.2, -0.15, SIGN_PANEL)
    m.box(-1.6, 1.0, 4.1, 4.5, -0.24, -0.2, SIGN_DARK)  # an arrow: shaft and head
    m.hexa([(1.0, 3.8, -0.24), (1.9, 4.3, -0.24), (1.9, 4.3, -0.2), (1.0, 3.8, -0.2),
            (1.0, 4.8, -0.24), (1.9, 4.3, -0.24), (1.9, 4.3, -0.2), (1.0, 4.8, -0.2)], SIGN_DARK)
    return m


def flag():
    m = Mesh()
    m.box(-0.06, 0.06, 0.0, 5.0, -0.06, 0.06, STEEL)
    a, b, c = (0.0, 4.9, 0.0), (0.0, 3.7, 0.0), (0.0, 4.3, 1.8)
    m.facing(a, b, c, FLAG, (1, 0, 0))
    m.facing(a, c, b, FLAG, (-1, 0, 0))
    return m


def lighthouse():
    m = Mesh()
    for i in range(6):
        frustum(m, 0, 0, 2.0 * i, 2.0 * i + 2.0, 2.2 - 0.2 * i, 2.0 - 0.2 * i, 10,
                BUOY_RED if i % 2 == 0 else BUOY_WHITE, bottom=(i == 0))
    frustum(m, 0, 0, 12.0, 13.4, 1.2, 1.2, 10, (1.0, 0.95, 0.6, 1.0))
    frustum(m, 0, 0, 13.4, 14.6, 1.5, 0.0, 10, BUOY_RED)
    frustum(m, 0, 0, -3.0, 0.0, 3.6, 3.0, 9, ROCK_DARK, ROCK)
    return m


def island(seed, width, length):
    """A floating platform of the air levels: a grass slab over a rocky cone, top at y 0."""
    r = random.Random(seed)
    m = Mesh()
    m.box(-width * 0.5, width * 0.5, -1.2, 0.0, 0.0, length, GRASS_DARK, GRASS)
    sides = 8
    jit = [r.uniform(0.8, 1.1) for _ in range(sides)]
    rad = min(width, length) * 0.5
    frustum(m, 0.0, length * 0.5, -1.2 - rad * 1.4, -1.2, 0.0001, rad, sides, ROCK, jitter=jit, bottom=False)
    frustum(m, 0.0, length * 0.5, -1.2 - rad * 1.4, -1.2, rad * 0.9, 0.0001, sides, ROCK_DARK, bottom=False)
    return m


def cloud(seed):
    r = random.Random(seed)
    m = Mesh()
    white = (1.0, 1.0, 1.0, 1.0)
    for i in range(4):
        x = i * 2.2 + r.uniform(-0.4, 0.4)
        s = r.uniform(1.6, 2.6)
        frustum(m, x, 0.0, 0.0, s, s, s * 0.5, 7, white, white)
    return m


def crate():
    """A 1.2 m box with dark edges (an obstacle the car knocks over)."""
    m = Mesh()
    h = 0.6
    m.box(-h, h, -h, h, -h, h, CRATE)
    for sx in (-1, 1):
        for sz in (-1, 1):
            x0, x1 = sorted((sx * h, sx * (h + 0.02)))
            z0, z1 = sorted((sz * (h - 0.12), sz * (h + 0.02)))
            m.box(x0, x1, -h, h, z0, z1, CRATE_DARK)
    return m


def barrel():
    m = Mesh()
    frustum(m, 0, 0, -0.55, 0.55, 0.4, 0.4, 10, BARREL, BUOY_WHITE)
    frustum(m, 0, 0, -0.05, 0.05, 0.42, 0.42, 10, BUOY_WHITE)
    return m


def cone():
    m = Mesh()
    m.box(-0.35, 0.35, -0.4, -0.34, -0.35, 0.35, SIGN_DARK)
    frustum(m, 0, 0, -0.34, 0.4, 0.28, 0.04, 8, RAMP)
    frustum(m, 0, 0, -0.05, 0.1, 0.19, 0.15, 8, BUOY_WHITE, bottom=False)
    return m


def arrow_plate():
    """The race-end sign's arrow: a flat downward arrow in the x-y plane, facing -z, 2 m tall."""
    m = Mesh()
    white = (1.0, 1.0, 1.0, 1.0)
    m.quad_facing((-0.35, 0.9, 0.0), (0.35, 0.9, 0.0), (0.35, 2.0, 0.0), (-0.35, 2.0, 0.0), white, (0, 0, -1))
    m.facing((-0.9, 0.9, 0.0), (0.9, 0.9, 0.0), (0.0, 0.0, 0.0), white, (0, 0, -1))
    m.quad_facing((-0.35, 0.9, 0.0), (0.35, 0.9, 0.0), (0.35, 2.0, 0.0), (-0.35, 2.0, 0.0), white, (0, 0, 1))
    m.facing((-0.9, 0.9, 0.0), (0.9, 0.9, 0.0), (0.0, 0.0, 0.0), white, (0, 0, 1))
    return m


def island_rock():
    """The rocky underside of a floating platform: an upside-down cone, its top face 1 x 1 at y 0
    (x -0.5..0.5, z -0.5..0.5), its tip 1 below; the level scales it to the platform."""
    m = Mesh()
    sides = 8
    r = random.Random(12)
    jit = [r.uniform(0.85, 1.1) for _ in range(sides)]
    frustum(m, 0.0, 0.0, -1.0, 0.0, 0.08, 0.62, sides, ROCK_DARK, GRASS_DARK, jitter=jit)
    frustum(m, 0.0, 0.0, -1.3, -1.0, 0.001, 0.08, sides, ROCK_DARK, bottom=False)
    return m


def tyre_wall(width=16.0, rows=4):
    """A wall of stacked tyres across the beach's end, `width` m wide, its front face at z 0."""
    m = Mesh()
    tyre_r, tyre_h = 0.42, 0.5
    n = int(width / (2 * tyre_r))
    for row in range(rows):
        off = tyre_r if row % 2 else 0.0
        for i in range(n - (row % 2)):
            x = -width * 0.5 + tyre_r + off + i * 2 * tyre_r
            y = row * tyre_h
            frustum(m, x, tyre_r, y, y + tyre_h, tyre_r, tyre_r, 8, TYRE_BLACK, TYRE_BLACK)
            frustum(m, x, tyre_r, y + tyre_h * 0.4, y + tyre_h * 0.6, tyre_r + 0.01, tyre_r + 0.01, 8,
                    KERB_RED if (i + row) % 2 else KERB_WHITE, bottom=False)
    return m
