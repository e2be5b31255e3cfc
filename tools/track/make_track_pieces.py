#!/usr/bin/env python3
"""Writes the track pieces the levels place: their low-poly models
(Assets/Game/Render/Models/Track/<Piece>.gltf, one mesh each, colour per vertex), the trampoline's
bounce animation, the slope's tuning and the four templates under assets/Game/Entity/Track/:

  Slope.prefab           a 12 m wide descent (240 m at 12 deg) and a 200 m flat run-out, with the
                         Slope scene element; the root is the top edge of the descent's surface
  JumpPlatform.prefab    an 8 m wide kicker rising 2.5 m over 10 m, its JumpPlatTrigger at the lip
  Trampoline.prefab      a 4 m trampoline on the Trampoline layer, throwing the car 40 deg upwards
  VelocitySetter.prefab  a 6 m pad on the road setting the car to 45 m/s, 8 deg upwards

Engine axes (x right, y up, z forward, metres); each piece's origin is where it meets the road, its
forward along +z. Meshes reuse tools/car/make_car01.py's flat-shaded mesh and glTF writer.

Run from the repository root: python3 tools/track/make_track_pieces.py
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "car"))
from make_car01 import Mesh, write_gltf  # noqa: E402

ASPHALT = (0.23, 0.23, 0.26, 1.0)
ASPHALT_SIDE = (0.16, 0.16, 0.18, 1.0)
LINE = (0.93, 0.93, 0.88, 1.0)
KERB_RED = (0.80, 0.12, 0.10, 1.0)
KERB_WHITE = (0.92, 0.92, 0.90, 1.0)
HAZARD_YELLOW = (0.97, 0.74, 0.08, 1.0)
HAZARD_DARK = (0.12, 0.12, 0.13, 1.0)
STEEL = (0.55, 0.57, 0.60, 1.0)
FRAME_BLUE = (0.10, 0.36, 0.80, 1.0)
PAD_DARK = (0.10, 0.10, 0.12, 1.0)
PAD_RING = (1.00, 0.48, 0.08, 1.0)
PAD_BASE = (0.18, 0.20, 0.22, 1.0)
ARROW_GREEN = (0.20, 0.95, 0.45, 1.0)

ROAD_LAYER = 7
TRAMPOLINE_LAYER = 9

SLOPE_WIDTH = 12.0  # m
SLOPE_LENGTH = 240.0  # m along the descent
SLOPE_ANGLE = 12.0  # deg below level
RUNOUT_LENGTH = 200.0  # m
SLOPE_THICKNESS = 1.0  # m

KICKER_WIDTH = 8.0  # m
KICKER_LENGTH = 10.0  # m
KICKER_HEIGHT = 2.5  # m

TRAMPOLINE_RADIUS = 2.0  # m
TRAMPOLINE_HEIGHT = 0.6  # m, the pad's rest height above the road

PAD_SIZE = 6.0  # m


def top_quad(m, x0, x1, y, z0, z1, colour):
    m.quad_facing((x0, y, z0), (x1, y, z0), (x1, y, z1), (x0, y, z1), colour, (0.0, 1.0, 0.0))


def road_strip(length, width=SLOPE_WIDTH, thickness=SLOPE_THICKNESS):
    """A flat slab from z = 0 to `length`, its top at y = 0: asphalt, a dashed centre line (4 m in
    every 10 m) and red and white kerbs (4 m blocks) painted along both edges, low rails outside."""
    m = Mesh()
    half = width * 0.5
    m.box(-half, half, -thickness, 0.0, 0.0, length, ASPHALT_SIDE, top=ASPHALT)
    z = 3.0
    while z + 4.0 <= length:
        top_quad(m, -0.08, 0.08, 0.01, z, z + 4.0, LINE)
        z += 10.0
    kerb = 0.6
    z, i = 0.0, 0
    while z < length - 1e-6:
        z1 = min(z + 4.0, length)
        colour = KERB_RED if i % 2 == 0 else KERB_WHITE
        top_quad(m, -half, -half + kerb, 0.01, z, z1, colour)
        top_quad(m, half - kerb, half, 0.01, z, z1, colour)
        z, i = z1, i + 1
    m.box(-half - 0.3, -half, -thickness, 0.5, 0.0, length, STEEL)
    m.box(half, half + 0.3, -thickness, 0.5, 0.0, length, STEEL)
    return m


def kicker():
    """The jump platform: a wedge rising from the road to KICKER_HEIGHT, hazard stripes across its
    face, steel side walls."""
    m = Mesh()
    half = KICKER_WIDTH * 0.5
    m.prism_x([(0.0, 0.0), (KICKER_LENGTH, 0.0), (KICKER_LENGTH, KICKER_HEIGHT)], -half - 0.2, -half, STEEL)
    m.prism_x([(0.0, 0.0), (KICKER_LENGTH, 0.0), (KICKER_LENGTH, KICKER_HEIGHT)], half, half + 0.2, STEEL)
    stripes = 8
    rise = KICKER_HEIGHT / KICKER_LENGTH
    for s in range(stripes):
        z0 = KICKER_LENGTH * s / stripes
        z1 = KICKER_LENGTH * (s + 1) / stripes
        colour = HAZARD_YELLOW if s % 2 == 0 else HAZARD_DARK
        a, b = (-half, z0 * rise, z0), (half, z0 * rise, z0)
        c, d = (half, z1 * rise, z1), (-half, z1 * rise, z1)
        m.quad_facing(a, b, c, d, colour, (0.0, 1.0, -rise))
    # The back wall and the underside.
    m.quad_facing((-half, 0.0, KICKER_LENGTH), (half, 0.0, KICKER_LENGTH), (half, KICKER_HEIGHT, KICKER_LENGTH),
                  (-half, KICKER_HEIGHT, KICKER_LENGTH), STEEL, (0.0, 0.0, 1.0))
    m.quad_facing((-half, 0.0, 0.0), (half, 0.0, 0.0), (half, 0.0, KICKER_LENGTH), (-half, 0.0, KICKER_LENGTH),
                  STEEL, (0.0, -1.0, 0.0))
    return m


def ring_points(radius, y, sides=12):
    return [(radius * math.cos(2 * math.pi * i / sides), y, radius * math.sin(2 * math.pi * i / sides))
            for i in range(sides)]


def trampoline_frame():
    """The frame: a 12-sided rim on four legs and a dark base plate."""
    m = Mesh()
    sides = 12
    outer = ring_points(TRAMPOLINE_RADIUS + 0.25, TRAMPOLINE_HEIGHT, sides)
    inner = ring_points(TRAMPOLINE_RADIUS, TRAMPOLINE_HEIGHT, sides)
    outer_lo = ring_points(TRAMPOLINE_RADIUS + 0.25, TRAMPOLINE_HEIGHT - 0.15, sides)
    for i in range(sides):
        j = (i + 1) % sides
        m.quad_facing(inner[i], inner[j], outer[j], outer[i], FRAME_BLUE, (0.0, 1.0, 0.0))
        mid = ((outer[i][0] + outer[j][0]) * 0.5, 0.0, (outer[i][2] + outer[j][2]) * 0.5)
        m.quad_facing(outer[i], outer[j], outer_lo[j], outer_lo[i], FRAME_BLUE, mid)
    for k in range(4):
        a = math.pi * 0.25 + k * math.pi * 0.5
        x, z = (TRAMPOLINE_RADIUS + 0.1) * math.cos(a), (TRAMPOLINE_RADIUS + 0.1) * math.sin(a)
        m.box(x - 0.08, x + 0.08, 0.0, TRAMPOLINE_HEIGHT - 0.1, z - 0.08, z + 0.08, STEEL)
    base = ring_points(TRAMPOLINE_RADIUS + 0.4, 0.02, sides)
    for i in range(sides):
        j = (i + 1) % sides
        m.facing((0.0, 0.02, 0.0), base[i], base[j], PAD_BASE, (0.0, 1.0, 0.0))
    return m


def trampoline_pad():
    """The bouncing mat, its centre at its object's origin: dark, with an orange ring and an arrow
    pointing forward."""
    m = Mesh()
    sides = 12
    centre = (0.0, 0.0, 0.0)
    ring_in = ring_points(TRAMPOLINE_RADIUS * 0.7, 0.0, sides)
    ring_out = ring_points(TRAMPOLINE_RADIUS * 0.82, 0.0, sides)
    edge = ring_points(TRAMPOLINE_RADIUS, 0.0, sides)
    for i in range(sides):
        j = (i + 1) % sides
        m.facing(centre, ring_in[i], ring_in[j], PAD_DARK, (0.0, 1.0, 0.0))
        m.quad_facing(ring_in[i], ring_in[j], ring_out[j], ring_out[i], PAD_RING, (0.0, 1.0, 0.0))
        m.quad_facing(ring_out[i], ring_out[j], edge[j], edge[i], PAD_DARK, (0.0, 1.0, 0.0))
    arrow(m, 0.0, 0.01, 0.0, 1.6, PAD_RING)
    return m


def arrow(m, x, y, z, size, colour):
    """A flat arrow on the plane y, pointing along +z, `size` long, centred at (x, z)."""
    w = size * 0.22
    head = size * 0.45
    z0, z1 = z - size * 0.5, z + size * 0.5
    m.quad_facing((x - w * 0.5, y, z0), (x + w * 0.5, y, z0), (x + w * 0.5, y, z1 - head), (x - w * 0.5, y, z1 - head),
                  colour, (0.0, 1.0, 0.0))
    m.facing((x - size * 0.4, y, z1 - head), (x + size * 0.4, y, z1 - head), (x, y, z1), colour, (0.0, 1.0, 0.0))


def velocity_pad():
    """A low plate on the road with three green arrows pointing forward."""
    m = Mesh()
    half = PAD_SIZE * 0.5
    m.box(-half, half, 0.0, 0.04, -half, half, PAD_BASE, top=PAD_DARK)
    for k in range(3):
        arrow(m, 0.0, 0.045, -1.8 + 1.8 * k, 1.7, ARROW_GREEN)
    m.box(-half, -half + 0.25, 0.0, 0.06, -half, half, HAZARD_YELLOW)
    m.box(half - 0.25, half, 0.0, 0.06, -half, half, HAZARD_YELLOW)
    return m


def r(v):
    return [round(x, 4) for x in v]


def mesh_components(model):
    return [
        {"type": "MeshFilter", "fields": {"mesh": "Assets/Game/Render/Models/Track/%s.gltf" % model}},
        {"type": "MeshRenderer", "fields": {"materials": ["Assets/Game/Render/Materials/TrackPaint.mat"]}},
    ]


def burst(count, speed, colour, size):
    """A one-shot particle burst thrown upwards."""
    return [
        {"type": "ParticleSystem", "fields": {
            "main": {"duration": 0.4, "startColor": list(colour), "startLifetime": {"min": 0.5, "max": 0.9},
                     "startSpeed": {"min": speed * 0.6, "max": speed}, "startSize": {"min": size * 0.5, "max": size},
                     "gravityModifier": 1.0, "simulationSpace": 1, "maxParticles": 120, "playOnAwake": False,
                     "loop": False},
            "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": count}]},
            "shape": {"angle": 35, "radius": 1.2},
            "colorOverLifetime": {"enabled": True, "color": {
                "colorKeys": [{"color": [1, 1, 1], "time": 0}],
                "alphaKeys": [{"alpha": 1, "time": 0}, {"alpha": 0, "time": 1}]}}}},
        {"type": "ParticleSystemRenderer"},
    ]


def slope_prefab():
    drop = SLOPE_LENGTH * math.sin(math.radians(SLOPE_ANGLE))
    run = SLOPE_LENGTH * math.cos(math.radians(SLOPE_ANGLE))
    slab = {"type": "BoxCollider", "fields": {"center": [0, -SLOPE_THICKNESS * 0.5, SLOPE_LENGTH * 0.5],
                                              "size": [SLOPE_WIDTH, SLOPE_THICKNESS, SLOPE_LENGTH]}}
    runout = {"type": "BoxCollider", "fields": {"center": [0, -SLOPE_THICKNESS * 0.5, RUNOUT_LENGTH * 0.5],
                                                "size": [SLOPE_WIDTH, SLOPE_THICKNESS, RUNOUT_LENGTH]}}
    return {"root": {
        "name": "Slope",
        "components": [{"type": "Slope", "fields": {
            "slopeSetting": "Assets/Game/Setting/Track/SlopeSetting.asset",
            # World height, m: a car below it rides the slope. The root's own height plus 0.4 m (a
            # car standing at the top edge rests about 0.5 m up); override it with the root's y.
            "slopeEndY": 0.4}}],
        "children": [
            {"name": "Descent", "layer": ROAD_LAYER, "rotation": [SLOPE_ANGLE, 0, 0],
             "components": mesh_components("SlopeRamp") + [slab]},
            {"name": "RunOut", "layer": ROAD_LAYER, "position": r((0, -drop, run)),
             "components": mesh_components("SlopeRunOut") + [runout]},
        ]}}


def jump_platform_prefab():
    angle = math.degrees(math.atan2(KICKER_HEIGHT, KICKER_LENGTH))
    face = math.hypot(KICKER_HEIGHT, KICKER_LENGTH)
    return {"root": {
        "name": "JumpPlatform",
        "components": mesh_components("JumpPlatform"),
        "children": [
            # The driving face: a slab whose top runs from the road at z = 0 up to the lip.
            {"name": "Face", "layer": ROAD_LAYER, "rotation": [-round(angle, 4), 0, 0],
             "components": [{"type": "BoxCollider", "fields": {
                 "center": [0, -0.25, round(face * 0.5, 4)], "size": [KICKER_WIDTH, 0.5, round(face, 4)]}}]},
            {"name": "Trigger", "position": [0, KICKER_HEIGHT, KICKER_LENGTH - 2.0],
             "components": [
                 {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [KICKER_WIDTH, 4, 4]}},
                 {"type": "JumpPlatTrigger", "fields": {"angleLimit": {"min": -15, "max": 25}, "constTime": 1.2}}]},
        ]}}


def trampoline_prefab():
    return {"root": {
        "name": "Trampoline",
        "layer": TRAMPOLINE_LAYER,
        "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": True, "center": [0, 1.0, 0],
                                               "size": [TRAMPOLINE_RADIUS * 2, 2.0, TRAMPOLINE_RADIUS * 2]}},
            {"type": "Animator", "fields": {"controller": "Assets/Game/Render/Animations/TrampolineBounce.asset"}},
            {"type": "Trampoline", "fields": {"animator": ".", "bounceEffectFxs": ["BounceFX"],
                                              "bounceDirectionTransform": "BounceDirection",
                                              "speedAdjustFactor": 1.0}},
        ],
        "children": [
            {"name": "Frame", "layer": TRAMPOLINE_LAYER, "components": mesh_components("TrampolineFrame")},
            {"name": "Pad", "layer": TRAMPOLINE_LAYER, "position": [0, TRAMPOLINE_HEIGHT, 0],
             "components": mesh_components("TrampolinePad")},
            # Forward and 40 deg up: where the car goes.
            {"name": "BounceDirection", "layer": TRAMPOLINE_LAYER, "position": [0, TRAMPOLINE_HEIGHT, 0],
             "rotation": [-40, 0, 0]},
            {"name": "BounceFX", "layer": TRAMPOLINE_LAYER, "position": [0, TRAMPOLINE_HEIGHT, 0],
             "rotation": [-90, 0, 0], "components": burst(40, 8.0, (1.0, 0.62, 0.15, 0.9), 0.35)},
        ]}}


def velocity_setter_prefab():
    return {"root": {
        "name": "VelocitySetter",
        "tag": "VelocitySetter",
        "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": True, "center": [0, 1.0, 0],
                                               "size": [PAD_SIZE, 2.0, PAD_SIZE]}},
            {"type": "VelocitySetter", "fields": {"Speed": 45, "Director": "Director", "collider": "."}},
        ],
        "children": [
            {"name": "Pad", "components": mesh_components("VelocityPad")},
            {"name": "Director", "position": [0, 0.5, 0], "rotation": [-8, 0, 0]},
        ]}}


def bounce_controller():
    """Idle, then on the "Bounce" trigger the mat dips and springs back over 0.45 s."""
    def key(t, v):
        return {"time": t, "value": v}
    rest = TRAMPOLINE_HEIGHT
    return {"type": "AnimatorController", "fields": {
        "parameters": [{"name": "Bounce", "type": 3}],
        "states": [
            {"name": "Idle", "clip": {"name": "Idle", "length": 1, "loop": True, "bindings": [
                {"path": "Pad", "property": "localPosition.y", "curve": [key(0, rest), key(1, rest)]}]}},
            {"name": "Bounce", "clip": {"name": "Bounce", "length": 0.45, "loop": False, "bindings": [
                {"path": "Pad", "property": "localPosition.y",
                 "curve": [key(0, rest), key(0.1, rest - 0.35), key(0.25, rest + 0.18), key(0.45, rest)]}]},
             "transitions": [{"destination": "Idle", "hasExitTime": True, "exitTime": 1.0}]},
        ],
        "defaultState": "Idle",
        "anyStateTransitions": [{"destination": "Bounce", "conditions": [{"parameter": "Bounce", "mode": 0}]}],
    }}


def preview_scene(camera_position, camera_rotation):
    """The four pieces on a road running into the slope, Car01 at the start, lit like the car's
    preview."""
    return {"objects": [
        {"name": "Lighting", "components": [{"type": "SceneLighting", "fields": {
            "ambientLight": [0.42, 0.48, 0.58], "fog": True, "fogColor": [0.78, 0.88, 0.95], "fogStartDistance": 60,
            "fogEndDistance": 420, "skyTopColor": [0.22, 0.5, 0.86], "skyHorizonColor": [0.8, 0.9, 0.97],
            "skyBottomColor": [0.55, 0.62, 0.66], "sun": "Sun"}}]},
        {"name": "Sun", "rotation": [48, -35, 0], "components": [{"type": "Light", "fields": {
            "color": [1.0, 0.94, 0.82], "intensity": 1.15, "shadows": 2, "shadowStrength": 0.8}}]},
        {"name": "Ground", "position": [0, -50.5, 100], "scale": [3, 1, 1.5], "components": [
            {"type": "MeshFilter", "fields": {"mesh": "Assets/Game/Render/Meshes/Ground.mesh"}},
            {"type": "MeshRenderer", "fields": {"materials": ["Assets/Game/Render/Materials/Ground.mat"]}}]},
        {"name": "Road", "layer": ROAD_LAYER, "position": [0, 0, -80], "scale": [1, 1, 0.4], "components": [
            {"type": "MeshFilter", "fields": {"mesh": "Assets/Game/Render/Models/Track/SlopeRunOut.gltf"}},
            {"type": "MeshRenderer", "fields": {"materials": ["Assets/Game/Render/Materials/TrackPaint.mat"]}},
            {"type": "BoxCollider", "fields": {"center": [0, -0.5, 100], "size": [SLOPE_WIDTH, 1, 200]}}]},
        {"template": "Assets/Game/Entity/Track/Slope.prefab", "name": "Slope", "position": [0, 0, 0]},
        {"template": "Assets/Game/Entity/Track/JumpPlatform.prefab", "name": "JumpPlatform", "position": [0, 0, -44]},
        {"template": "Assets/Game/Entity/Track/VelocitySetter.prefab", "name": "VelocitySetter", "position": [0, 0, -13]},
        {"template": "Assets/Game/Entity/Track/Trampoline.prefab", "name": "Trampoline", "position": [0, 0, -27]},
        {"template": "Assets/Game/Entity/Car/Car01.prefab", "name": "Car01", "position": [0, 0.5, -58]},
        {"name": "MainCamera", "tag": "MainCamera", "position": list(camera_position), "rotation": list(camera_rotation),
         "components": [{"type": "Camera", "fields": {"farClipPlane": 600}}]},
    ]}


def write_json(path, doc):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    assets = os.path.join(root, "assets", "Game")
    model_dir = os.path.join(assets, "Render", "Models", "Track")
    os.makedirs(model_dir, exist_ok=True)
    models = {
        "SlopeRamp": road_strip(SLOPE_LENGTH),
        "SlopeRunOut": road_strip(RUNOUT_LENGTH),
        "JumpPlatform": kicker(),
        "TrampolineFrame": trampoline_frame(),
        "TrampolinePad": trampoline_pad(),
        "VelocityPad": velocity_pad(),
    }
    for name, mesh in models.items():
        write_gltf(os.path.join(model_dir, name + ".gltf"), [{"name": name, "mesh": 0}], [(name, mesh)], [0],
                   generator="GearRush tools/track/make_track_pieces.py", scene=name, material="TrackPaint",
                   roughness=0.8)
    with open(os.path.join(assets, "Render", "Materials", "TrackPaint.mat"), "w") as f:
        f.write('{"shader": "Lit", "color": [1, 1, 1], "properties": [{"name": "_Glossiness", "value": [0.2, 0, 0, 0]}]}\n')
    write_json(os.path.join(assets, "Render", "Animations", "TrampolineBounce.asset"), bounce_controller())
    write_json(os.path.join(assets, "Setting", "Track", "SlopeSetting.asset"), {"type": "SlopeSetting", "fields": {
        "maxDeceleration": 12, "no2ForwardAcceleration": 20, "maxVelocity": 100}})
    entity = os.path.join(assets, "Entity", "Track")
    write_json(os.path.join(entity, "Slope.prefab"), slope_prefab())
    write_json(os.path.join(entity, "JumpPlatform.prefab"), jump_platform_prefab())
    write_json(os.path.join(entity, "Trampoline.prefab"), trampoline_prefab())
    write_json(os.path.join(entity, "VelocitySetter.prefab"), velocity_setter_prefab())
    write_json(os.path.join(assets, "Scene", "TrackPreview.scene"), preview_scene((-9, 9, -78), (11, 11, 0)))


if __name__ == "__main__":
    main()
