#!/usr/bin/env python3
"""Writes the "Showcase" scene and its assets under assets/Game/: a race road for the development
driver (app/showcase/ShowcaseDriver), which shows the Car01 template on the start line and runs it
on taps.


  Scene/Showcase.scene        the scene (objects, components, references by object path)
  Showcase/Meshes/*.mesh      primitives with their measurements
  Showcase/Materials/*.mat    the materials
  Showcase/*.asset            the follow shot's shake profile and the buoy's animator controller

The particles use the particle renderer's default material (a soft round dot, alpha-blended), so
their colours are their start colours.

Run it from anywhere after changing the layout: python3 tools/showcase/make-showcase.py
The files are checked in; the game only reads them.
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "Game")
SHOW = "Assets/Game/Showcase/"

UI_LAYER, ROAD_LAYER = 5, 7
ACCEL_END = 350  # m from the start line: the acceleration stretch Car01 is tuned on
ALPHA = 1
TRANSPARENT = 3000


def write(rel, text):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def dump(obj):
    return json.dumps(obj, indent=1) + "\n"


def mesh(name, **fields):
    write("Showcase/Meshes/%s.mesh" % name, json.dumps(fields) + "\n")
    return SHOW + "Meshes/%s.mesh" % name


def material(name, **fields):
    write("Showcase/Materials/%s.mat" % name, json.dumps(fields) + "\n")
    return SHOW + "Materials/%s.mat" % name


def lit(name, color, gloss=0.2):
    return material(name, shader="Lit", color=color, properties=[{"name": "_Glossiness", "value": [gloss, 0, 0, 0]}])


def flat(*keys):
    return [{"time": t, "value": v} for t, v in keys]


def gradient(colors, alphas):
    return {"colorKeys": [{"color": c, "time": t} for c, t in colors],
            "alphaKeys": [{"alpha": a, "time": t} for a, t in alphas]}


def drawn(name, mesh_path, mat_path, position, **extra):
    obj = {"name": name, "position": position,
           "components": [{"type": "MeshFilter", "fields": {"mesh": mesh_path}},
                          {"type": "MeshRenderer", "fields": {"materials": [mat_path]}}]}
    obj.update(extra)
    return obj


def road_box(name, size, position, rotation, mat_path):
    obj = drawn(name, mesh(name, primitive="Cube", size=size), mat_path, position, rotation=rotation, layer=ROAD_LAYER)
    obj["components"].append({"type": "BoxCollider", "fields": {"size": size}})
    return obj


def particles(name, position, rotation, **fields):
    return {"name": name, "position": position, "rotation": rotation,
            "components": [{"type": "ParticleSystem", "fields": fields},
                           {"type": "ParticleSystemRenderer"}]}


def main():
    objects = []

    objects.append({"name": "Lighting", "components": [{"type": "SceneLighting", "fields": {
        "ambientLight": [0.42, 0.48, 0.58], "fog": True, "fogColor": [0.78, 0.88, 0.95],
        "fogStartDistance": 40, "fogEndDistance": 220, "skyTopColor": [0.22, 0.5, 0.86],
        "skyHorizonColor": [0.8, 0.9, 0.97], "skyBottomColor": [0.55, 0.62, 0.66], "sun": "Sun"}}]})
    objects.append({"name": "Sun", "rotation": [48, -35, 0], "components": [{"type": "Light", "fields": {
        "color": [1.0, 0.94, 0.82], "intensity": 1.15, "shadows": 2, "shadowStrength": 0.8}}]})

    # The road: the start line at z = 0, the 350 m acceleration stretch to the chequered line,
    # then the coast over a ramp between the water pools.
    road_len, road_mid = 780, 360
    objects.append(road_box("Road", [10, 1, road_len], [0, -0.5, road_mid], [0, 0, 0], lit("Asphalt", [0.24, 0.25, 0.28], 0.1)))
    dash, white = mesh("Dash", primitive="Cube", size=[0.25, 0.02, 3]), lit("LaneWhite", [0.95, 0.95, 0.92], 0.1)
    objects.append({"name": "LaneMarks", "children": [
        drawn("Dash%d" % i, dash, white, [0, 0.01, -20 + 8 * i]) for i in range(94)]})
    kerb, sand = mesh("Kerb", primitive="Cube", size=[0.6, 0.3, road_len]), lit("Sand", [0.93, 0.8, 0.55], 0.05)
    objects.append(drawn("KerbLeft", kerb, sand, [-5.3, 0.05, road_mid]))
    objects.append(drawn("KerbRight", kerb, sand, [5.3, 0.05, road_mid]))
    line = mesh("Line", primitive="Cube", size=[10, 0.02, 0.8])
    objects.append(drawn("StartLine", line, white, [0, 0.012, 2.6]))
    check, black = mesh("Check", primitive="Cube", size=[1, 0.02, 1]), lit("CheckBlack", [0.05, 0.05, 0.06], 0.1)
    objects.append({"name": "AccelerationEnd", "children": [
        drawn("Check%d_%d" % (i, j), check, white if (i + j) % 2 == 0 else black, [-4.5 + i, 0.012, ACCEL_END + j])
        for i in range(10) for j in range(2)]})
    objects.append(road_box("Ramp", [6, 0.6, 14], [0, 1.1, 430], [-11, 0, 0], lit("RampOrange", [0.95, 0.55, 0.15], 0.2)))

    # Water on both sides over a sandy bed.
    plane = mesh("WaterPlane", primitive="Plane", width=60, length=road_len, segments=12)
    water = material("Water", shader="Lit", color=[0.1, 0.62, 0.66, 0.62], renderQueue=TRANSPARENT, blend=ALPHA,
                     properties=[{"name": "_Glossiness", "value": [0.85, 0, 0, 0]}])
    bed = lit("SandBed", [0.8, 0.7, 0.48], 0.0)
    for side, label in ((-1, "Left"), (1, "Right")):
        objects.append(drawn("Water" + label, plane, water, [side * 35.6, -0.25, road_mid]))
        objects.append(drawn("Bed" + label, plane, bed, [side * 35.6, -1.6, road_mid]))

    # Buoys bobbing on the water, played by an animator.
    bob = {"type": "AnimatorController", "fields": {"states": [{"name": "Bob", "clip": {
        "name": "Bob", "length": 2, "loop": True, "bindings": [
            {"path": "", "property": "localPosition.y", "curve": flat((0, -0.1), (1, 0.25), (2, -0.1))},
            {"path": "", "property": "localEulerAngles.z", "curve": flat((0, -6), (1, 6), (2, -6))}]}}]}}
    write("Showcase/BuoyBob.asset", dump(bob))
    ball, red = mesh("BuoyBall", primitive="Sphere", radius=0.7, segments=16), lit("BuoyRed", [0.95, 0.2, 0.15], 0.5)
    mast, mastWhite = mesh("BuoyMast", primitive="Cube", size=[0.15, 1.6, 0.15]), lit("BuoyWhite", [0.95, 0.95, 0.9])
    for name, at in (("BuoyLeft", [-9, -0.1, 60]), ("BuoyRight", [10, -0.1, 180]), ("BuoyFar", [-10, -0.1, 470])):
        objects.append({"name": name, "position": at,
                        "components": [{"type": "Animator", "fields": {"controller": SHOW + "BuoyBob.asset"}}],
                        "children": [drawn("Float", ball, red, [0, 0, 0]), drawn("Mast", mast, mastWhite, [0, 1, 0])]})

    # White spray rising from the water beside the ramp's landing, in bursts.
    for side, label in ((-1, "Left"), (1, "Right")):
        objects.append(particles("Splash" + label, [side * 7.5, -0.2, 500], [-90, 0, 0],
            main={"duration": 1.5, "startColor": [1, 1, 1, 0.85], "startLifetime": {"min": 0.9, "max": 1.4}, "startSpeed": {"min": 4, "max": 7},
                  "startSize": {"min": 0.15, "max": 0.35}, "gravityModifier": 1.0, "simulationSpace": 1,
                  "maxParticles": 300},
            emission={"rateOverTime": 25, "bursts": [{"time": 0, "count": 60}]},
            shape={"angle": 20, "radius": 0.8},
            colorOverLifetime={"enabled": True, "color": gradient([([1, 1, 1], 0)], [(1, 0), (0, 1)])}))

    # The real cameras: the UI camera first, so the main camera finds it to stack it.
    objects.append({"name": "UICamera", "components": [
        {"type": "Camera", "fields": {"clearFlags": 2, "cullingMask": 1 << UI_LAYER, "orthographic": True, "depth": 1}},
        {"type": "UICamera"}]})
    objects.append({"name": "MainCamera", "tag": "MainCamera", "position": [0, 4, -9], "components": [
        {"type": "Camera", "fields": {"cullingMask": ~(1 << UI_LAYER), "farClipPlane": 400}},
        {"type": "CameraBrain", "fields": {"defaultBlend": {"style": 1, "time": 1.5}}},
        {"type": "GameMainCamera"}]})

    # The follow shot: behind and above the car (the driver gives it the car), with a little shake;
    # the needle above the car stands in its upper half.
    shake = {"type": "NoiseSettings", "fields": {
        "position": [{"x": {"frequency": 0.8, "amplitude": 0.03}, "y": {"frequency": 1.1, "amplitude": 0.03},
                      "z": {"frequency": 0.5, "amplitude": 0}}],
        "orientation": [{"x": {"frequency": 1.7, "amplitude": 0.25}, "y": {"frequency": 1.3, "amplitude": 0.25},
                         "z": {"frequency": 0.9, "amplitude": 0.15}}]}}
    write("Showcase/FollowShake.asset", dump(shake))
    objects.append({"name": "FollowCamera", "position": [0, 4, -9], "components": [{"type": "VirtualCamera", "fields": {
        "priority": 100, "followOffset": [0, 3.4, -9.5],
        "bindingMode": 0, "fieldOfView": 58, "noiseProfile": SHOW + "FollowShake.asset"}}]})
    # The coast shot: on a dolly path beside the road, kept level with the car by the automatic dolly.
    objects.append({"name": "SideDollyPath", "components": [{"type": "SmoothPath", "fields": {"waypoints": [
        {"position": p} for p in ([16, 5, 300], [19, 8, 400], [15, 6, 500], [20, 9, 600], [16, 6, 760])]}}]})
    objects.append({"name": "DollyCamera", "position": [16, 5, 300], "components": [
        {"type": "VirtualCamera", "fields": {"priority": 0, "fieldOfView": 42}},
        {"type": "TrackedDolly", "fields": {"path": "SideDollyPath", "positionUnits": 1,
                                             "autoDolly": {"enabled": True, "positionOffset": 6, "searchRadius": -1}}}]})

    # The race: the development driver shows Car01 on the start line and runs it on taps.
    objects.append({"name": "ShowcaseRace", "components": [{"type": "ShowcaseDriver", "fields": {
        "carAsset": "Car/Car01", "startPosition": [0, 0.6, 0], "countdownSeconds": 3,
        "accelerationLength": ACCEL_END, "endZ": 740, "followShot": "FollowCamera", "coastShot": "DollyCamera",
        "viewer": "MainCamera"}}]})

    write("Scene/Showcase.scene", dump({"objects": objects}))


if __name__ == "__main__":
    main()
