#!/usr/bin/env python3
"""Draws the widget atlas (assets/Game/UI/Sprites/Widgets.png) and writes one .sprite file per
widget beside it. Shapes are white (tinted by the image colour in the game) with antialiased
edges, drawn from their signed distance; run it again after changing a shape:

    tools/make_ui_atlas.py            # writes into assets/Game/UI/Sprites/
"""
import json
import math
import os
import struct
import zlib

SIZE = 512
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "assets", "Game", "UI", "Sprites")

# Pixels with y up: pixels[y][x] = (r, g, b, a), y = 0 the bottom row.
pixels = [[(255, 255, 255, 0)] * SIZE for _ in range(SIZE)]
sprites = {}


def coverage(distance):
    """Antialiased coverage of a pixel whose centre lies `distance` px outside an edge."""
    return max(0.0, min(1.0, 0.5 - distance))


def rounded_box(px, py, cx, cy, hw, hh, r):
    qx = abs(px - cx) - (hw - r)
    qy = abs(py - cy) - (hh - r)
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - r


def paint(x0, y0, w, h, shade):
    """shade(px, py) -> (grey 0..1, alpha 0..1) in the cell's own pixel coordinates."""
    for y in range(h):
        for x in range(w):
            g, a = shade(x + 0.5, y + 0.5)
            v = int(round(255 * g))
            pixels[y0 + y][x0 + x] = (v, v, v, int(round(255 * a)))


def add(name, x, y, w, h, border=None):
    entry = {"texture": "Assets/Game/UI/Sprites/Widgets.png", "rect": [x, y, w, h]}
    if border:
        entry["border"] = border
    sprites[name] = entry


# Button: a rounded box with a soft lower edge, 9-sliced with 32 px corners.
def button(px, py):
    d = rounded_box(px, py, 48, 48, 46, 46, 24)
    shade = 1.0 if py > 14 else 0.82 + 0.18 * py / 14
    return shade, coverage(d)


paint(0, 0, 96, 96, button)
add("Button", 0, 0, 96, 96, [32, 32, 32, 32])


# Panel: a light fill inside a darker 6 px rim.
def panel(px, py):
    d = rounded_box(px, py, 48, 48, 46, 46, 20)
    inner = rounded_box(px, py, 48, 48, 40, 40, 14)
    g = 0.55 + 0.45 * coverage(inner)
    return g, coverage(d)


paint(96, 0, 96, 96, panel)
add("Panel", 96, 0, 96, 96, [32, 32, 32, 32])


# Disc: a filled circle (radial gauges, coins).
def disc(px, py):
    return 1.0, coverage(math.hypot(px - 64, py - 64) - 62)


paint(0, 128, 128, 128, disc)
add("Disc", 0, 128, 128, 128)


# Ring: a 16 px wide circle line (radial progress).
def ring(px, py):
    r = math.hypot(px - 64, py - 64)
    return 1.0, min(coverage(r - 62), coverage(46 - r))


paint(128, 128, 128, 128, ring)
add("Ring", 128, 128, 128, 128)


# Star: five points, for ratings.
def star(px, py):
    x, y = px - 32, py - 31
    best = 1e9
    # Distance to the star polygon's edges, sign from a crossing count.
    pts = []
    for k in range(10):
        ang = math.pi / 2 + k * math.pi / 5
        rad = 30 if k % 2 == 0 else 12.5
        pts.append((rad * math.cos(ang), rad * math.sin(ang)))
    inside = False
    for i in range(10):
        (ax, ay), (bx, by) = pts[i], pts[(i + 1) % 10]
        if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
            inside = not inside
        ex, ey = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey)))
        best = min(best, math.hypot(x - ax - ex * t, y - ay - ey * t))
    return 1.0, coverage(-best if inside else best)


paint(192, 0, 64, 64, star)
add("Star", 192, 0, 64, 64)


# Knob: a small disc with a darker rim, for sliders and toggles.
def knob(px, py):
    r = math.hypot(px - 32, py - 32)
    return 0.7 + 0.3 * coverage(r - 24), coverage(r - 30)


paint(192, 64, 64, 64, knob)
add("Knob", 192, 64, 64, 64)


# HalfRing: the upper half of a 44 px wide annulus, centred on the bottom edge: the shift gauge's
# bands, filled by a half-turn sweep around that centre.
def half_ring(px, py):
    r = math.hypot(px - 128, py)
    return 1.0, min(coverage(r - 126), coverage(82 - r))


paint(256, 0, 256, 128, half_ring)
add("HalfRing", 256, 0, 256, 128)


# Needle: a tapered pointer from a round hub at the bottom to a blunt tip, pointing up.
def needle(px, py):
    hub = math.hypot(px - 16, py - 16) - 14
    half = 9 - 6 * max(0.0, min(1.0, (py - 16) / 110))
    shaft = max(abs(px - 16) - half, py - 126, 16 - py)
    return 1.0, coverage(min(hub, shaft))


paint(256, 128, 32, 128, needle)
add("Needle", 256, 128, 32, 128)


# Coin: a disc with a darker rim and a raised inner ring, tinted gold in the game.
def coin(px, py):
    r = math.hypot(px - 48, py - 48)
    rim = coverage(38 - r)
    inner = min(coverage(r - 26), coverage(20 - r))
    g = 0.72 + 0.28 * rim - 0.18 * inner
    return g, coverage(r - 46)


paint(288, 128, 96, 96, coin)
add("Coin", 288, 128, 96, 96)


# Bar: a pill, 9-sliced, for progress bars (the NO2 bar) and pop-up words.
def bar(px, py):
    return 1.0, coverage(rounded_box(px, py, 64, 24, 62, 22, 22))


paint(384, 128, 128, 48, bar)
add("Bar", 384, 128, 128, 48, [24, 24, 24, 24])


# CarIcon: a car seen from the side, nose to the right (the result's progress marker): a low body, a
# cabin set back, two darker wheels.
def car_icon(px, py):
    body = rounded_box(px, py, 64, 34, 60, 14, 10)
    cabin = rounded_box(px, py, 54, 52, 28, 12, 10)
    wheels = min(math.hypot(px - 30, py - 18) - 14, math.hypot(px - 98, py - 18) - 14)
    hubs = min(math.hypot(px - 30, py - 18), math.hypot(px - 98, py - 18)) - 5
    g = 1.0 - 0.7 * coverage(wheels) + 0.5 * coverage(hubs)
    return min(1.0, g), coverage(min(body, cabin, wheels))


paint(0, 256, 128, 80, car_icon)
add("CarIcon", 0, 256, 128, 80)


def write_png(path):
    raw = bytearray()
    for y in range(SIZE - 1, -1, -1):  # PNG rows go top to bottom
        raw.append(0)
        for r, g, b, a in pixels[y]:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


os.makedirs(OUT, exist_ok=True)
write_png(os.path.join(OUT, "Widgets.png"))
for name, entry in sprites.items():
    with open(os.path.join(OUT, name + ".sprite"), "w") as f:
        json.dump(entry, f, indent=2)
        f.write("\n")
print("wrote", len(sprites), "sprites into", os.path.normpath(OUT))
