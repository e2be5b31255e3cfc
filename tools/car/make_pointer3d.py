#!/usr/bin/env python3
"""Writes the 3D shift pointer's template assets/Game/Entity/Car/Pointer3D.prefab (the entity
"Car/Pointer3D" that CarPointerControl3D shows above the car in every variant but A) with its
meshes, materials and the animator controller of its reappearance.

The pointer control keeps the entity's root 3 m above the car and turns its +Z towards the level
camera; the dial, needle and speed text sit under "Face", turned half a turn so they face the
camera (text reads from -Z). The needle's local z rotation is the pointer angle, 0 straight up;
it swings over POINTER_RANGE, the arc behind it is coloured by the judgement windows: green for
Perfect, yellow for Good, red for Late.

Run from the repository root: python3 tools/car/make_pointer3d.py
"""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "Game")
GAME = "Assets/Game/"

POINTER_RANGE = (-60.0, 60.0)  # deg the needle swings between
PERFECT = (-9.0, 9.0)  # deg, strictly inside is Perfect
GOOD = (-32.0, 32.0)  # deg, strictly inside (and not Perfect) is Good; the rest is Late
SWING_SPEED = 110.0  # deg/s
DISAPPEAR_TIME = 0.7  # s the needle stays hidden after a shift
ARC_RADIUS = 1.0  # m, in the face's units before its scale
FACE_SCALE = 0.55


def write(rel, obj, indent=None):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(obj, f, indent=indent)
        f.write("\n")
    return GAME + rel


def unlit(name, color):
    fields = {"shader": "Unlit", "color": color}
    if color[3] < 1:
        fields.update(renderQueue=3000, blend=1)  # alpha-blended, drawn after the scene
    return write("Render/Materials/%s.mat" % name, fields)


def mesh(name, **fields):
    return write("Render/Meshes/%s.mesh" % name, fields)


def drawn(name, mesh_path, mat_path, position, rotation=(0, 0, 0), **extra):
    obj = {"name": name, "position": [round(v, 4) for v in position], "rotation": list(rotation),
           "components": [{"type": "MeshFilter", "fields": {"mesh": mesh_path}},
                          {"type": "MeshRenderer", "fields": {"materials": [mat_path], "shadowCastingMode": 0}}]}
    obj.update(extra)
    return obj


def zone_of(angle):
    if PERFECT[0] < angle < PERFECT[1]:
        return "Perfect"
    if GOOD[0] < angle < GOOD[1]:
        return "Good"
    return "Late"


def main():
    mats = {"Perfect": unlit("Pointer3DPerfect", [0.25, 0.95, 0.35, 1]),
            "Good": unlit("Pointer3DGood", [1.0, 0.85, 0.2, 1]),
            "Late": unlit("Pointer3DLate", [0.95, 0.25, 0.2, 1])}
    dark = unlit("Pointer3DBack", [0.06, 0.07, 0.1, 0.55])
    white = unlit("Pointer3DNeedle", [1, 1, 1, 1])
    tick = mesh("Pointer3DTick", primitive="Cube", size=[0.11, 0.24, 0.02])
    plate = mesh("Pointer3DPlate", primitive="Cube", size=[2.4, 1.6, 0.02])
    needle = mesh("Pointer3DNeedleBar", primitive="Cube", size=[0.1, 1.1, 0.02])
    hub = mesh("Pointer3DHub", primitive="Cylinder", radius=0.12, width=0.03, segments=16)

    face = [drawn("Plate", plate, dark, (0, 0.35, 0.02))]
    step = 4.0
    a = POINTER_RANGE[0]
    while a <= POINTER_RANGE[1] + 1e-6:
        # The arc drawn as ticks at ARC_RADIUS, turned like the needle would be at that angle
        # (a turn of +a about z moves the tip towards -x).
        r = math.radians(a)
        face.append(drawn("Tick%+d" % round(a), tick, mats[zone_of(a)],
                          (-ARC_RADIUS * math.sin(r), -0.2 + ARC_RADIUS * math.cos(r), 0.0), (0, 0, a)))
        a += step
    face.append({"name": "Needle", "position": [0, -0.2, -0.02], "rotation": [0, 0, POINTER_RANGE[0]], "children": [
        drawn("Bar", needle, white, (0, 0.5, 0))]})
    face.append(drawn("Hub", hub, white, (0, -0.2, -0.03), (0, 90, 0)))
    face.append({"name": "Speed", "position": [0, -0.45, -0.03], "components": [{"type": "TextMesh", "fields": {
        "text": "0 km/h", "fontSize": 64, "characterSize": 0.34, "color": [1, 1, 1, 1]}}]})

    # The reappearance: the face dips and pops back while the needle is away.
    scale = [("localScale.x", FACE_SCALE), ("localScale.y", FACE_SCALE), ("localScale.z", FACE_SCALE)]
    def keys(base):
        pts = [(0, base), (0.35, base * 0.8), (0.6, base * 1.12), (0.75, base)]
        return [{"time": t, "value": v} for t, v in pts]
    controller = {"type": "AnimatorController", "fields": {
        "defaultState": "Idle",
        "states": [
            {"name": "Idle", "clip": {"name": "Idle", "length": 1, "loop": True, "bindings": [
                {"path": "Face", "property": p, "curve": [{"time": 0, "value": v}, {"time": 1, "value": v}]}
                for p, v in scale]}},
            {"name": "Pointer3DMove", "clip": {"name": "Pointer3DMove", "length": 0.75, "loop": False, "bindings": [
                {"path": "Face", "property": p, "curve": keys(v)} for p, v in scale]},
             "transitions": [{"destination": "Idle", "hasExitTime": True, "exitTime": 1.0, "duration": 0}]},
        ]}}
    animator = write("Entity/Car/Pointer3DMove.asset", controller, indent=1)

    prefab = {"root": {
        "name": "Pointer3D",
        "components": [
            {"type": "Animator", "fields": {"controller": animator}},
            {"type": "Car3DPointerEntity", "fields": {
                "pointerRoot": "Face/Needle",
                "pointerAngleRange": {"min": POINTER_RANGE[0], "max": POINTER_RANGE[1]},
                "perfectAnlgeRange": {"min": PERFECT[0], "max": PERFECT[1]},
                "goodAngleRange": {"min": GOOD[0], "max": GOOD[1]},
                "speedShowText": "Face/Speed",
                "pointerAnimator": ".",
                "disappearTime": DISAPPEAR_TIME,
                "maxSpeed": SWING_SPEED,
                # Over (angle - min) / max, which runs 0..2 on this range: even speed throughout.
                "speedCurve": [{"time": 0, "value": 1}, {"time": 2, "value": 1}],
            }}],
        "children": [{"name": "Face", "rotation": [0, 180, 0], "scale": [FACE_SCALE] * 3, "children": face}]}}
    write("Entity/Car/Pointer3D.prefab", prefab, indent=1)


if __name__ == "__main__":
    main()
