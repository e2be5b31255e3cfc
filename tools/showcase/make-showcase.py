#!/usr/bin/env python3
"""Writes the "Showcase" scene and its assets under assets/Game/:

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

CAR_LAYER, UI_LAYER, ROAD_LAYER = 6, 5, 7
ALPHA = 1
CULL_OFF = 2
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


def effect(name, color, blend):
    return material(name, shader="Unlit", color=color, renderQueue=TRANSPARENT, blend=blend, cull=CULL_OFF,
                    properties=[{"name": "_FogEnabled", "value": [0, 0, 0, 0]}])


def linear(t0, v0, t1, v1):
    s = (v1 - v0) / (t1 - t0)
    return [{"time": t0, "value": v0, "inTangent": s, "outTangent": s},
            {"time": t1, "value": v1, "inTangent": s, "outTangent": s}]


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

    # The road, its marks and kerbs, the ramp.
    objects.append(road_box("Road", [10, 1, 320], [0, -0.5, 140], [0, 0, 0], lit("Asphalt", [0.24, 0.25, 0.28], 0.1)))
    dash, white = mesh("Dash", primitive="Cube", size=[0.25, 0.02, 3]), lit("LaneWhite", [0.95, 0.95, 0.92], 0.1)
    objects.append({"name": "LaneMarks", "children": [
        drawn("Dash%d" % i, dash, white, [0, 0.01, -10 + 8 * i]) for i in range(40)]})
    kerb, sand = mesh("Kerb", primitive="Cube", size=[0.6, 0.3, 320]), lit("Sand", [0.93, 0.8, 0.55], 0.05)
    objects.append(drawn("KerbLeft", kerb, sand, [-5.3, 0.05, 140]))
    objects.append(drawn("KerbRight", kerb, sand, [5.3, 0.05, 140]))
    objects.append(road_box("Ramp", [6, 0.6, 12], [0, 0.9, 60], [-11, 0, 0], lit("RampOrange", [0.95, 0.55, 0.15], 0.2)))

    # Water on both sides over a sandy bed.
    plane = mesh("WaterPlane", primitive="Plane", width=60, length=320, segments=8)
    water = material("Water", shader="Lit", color=[0.1, 0.62, 0.66, 0.62], renderQueue=TRANSPARENT, blend=ALPHA,
                     properties=[{"name": "_Glossiness", "value": [0.85, 0, 0, 0]}])
    bed = lit("SandBed", [0.8, 0.7, 0.48], 0.0)
    for side, label in ((-1, "Left"), (1, "Right")):
        objects.append(drawn("Water" + label, plane, water, [side * 35.6, -0.25, 140]))
        objects.append(drawn("Bed" + label, plane, bed, [side * 35.6, -1.6, 140]))

    # Buoys bobbing on the water, played by an animator.
    bob = {"type": "AnimatorController", "fields": {"states": [{"name": "Bob", "clip": {
        "name": "Bob", "length": 2, "loop": True, "bindings": [
            {"path": "", "property": "localPosition.y", "curve": flat((0, -0.1), (1, 0.25), (2, -0.1))},
            {"path": "", "property": "localEulerAngles.z", "curve": flat((0, -6), (1, 6), (2, -6))}]}}]}}
    write("Showcase/BuoyBob.asset", dump(bob))
    ball, red = mesh("BuoyBall", primitive="Sphere", radius=0.7, segments=16), lit("BuoyRed", [0.95, 0.2, 0.15], 0.5)
    mast, mastWhite = mesh("BuoyMast", primitive="Cube", size=[0.15, 1.6, 0.15]), lit("BuoyWhite", [0.95, 0.95, 0.9])
    for name, at in (("BuoyLeft", [-9, -0.1, 40]), ("BuoyRight", [10, -0.1, 95])):
        objects.append({"name": name, "position": at,
                        "components": [{"type": "Animator", "fields": {"controller": SHOW + "BuoyBob.asset"}}],
                        "children": [drawn("Float", ball, red, [0, 0, 0]), drawn("Mast", mast, mastWhite, [0, 1, 0])]})

    # White spray rising from the water beside the ramp's landing, in bursts.
    for side, label in ((-1, "Left"), (1, "Right")):
        objects.append(particles("Splash" + label, [side * 7.5, -0.2, 78], [-90, 0, 0],
            main={"duration": 1.5, "startColor": [1, 1, 1, 0.85], "startLifetime": {"min": 0.9, "max": 1.4}, "startSpeed": {"min": 4, "max": 7},
                  "startSize": {"min": 0.15, "max": 0.35}, "gravityModifier": 1.0, "simulationSpace": 1,
                  "maxParticles": 300},
            emission={"rateOverTime": 25, "bursts": [{"time": 0, "count": 60}]},
            shape={"angle": 20, "radius": 0.8},
            colorOverLifetime={"enabled": True, "color": gradient([([1, 1, 1], 0)], [(1, 0), (0, 1)])}))

    # The car: a red box body with a cabin on four raycast wheels, tyre views, trails and exhaust.
    mounts = [[-0.85, -0.2, 1.35], [0.85, -0.2, 1.35], [-0.85, -0.2, -1.35], [0.85, -0.2, -1.35]]
    tyre, rubber = mesh("Tyre", primitive="Cylinder", radius=0.5, width=0.45, segments=18), lit("Rubber", [0.08, 0.08, 0.09], 0.1)
    trail_mat = effect("TyreMark", [0.05, 0.05, 0.05, 0.55], ALPHA)
    car_children = [
        drawn("Body", mesh("CarBody", primitive="Cube", size=[1.9, 0.6, 4.1]), lit("CarRed", [0.9, 0.12, 0.1], 0.6), [0, 0.05, 0]),
        drawn("Cabin", mesh("CarCabin", primitive="Cube", size=[1.5, 0.55, 2.0]), lit("CabinWhite", [0.95, 0.92, 0.88], 0.7), [0, 0.62, -0.3]),
        drawn("Spoiler", mesh("CarSpoiler", primitive="Cube", size=[1.8, 0.08, 0.45]), lit("Black", [0.12, 0.12, 0.14]), [0, 0.7, -1.9]),
    ]
    for i, m in enumerate(mounts):
        car_children.append({"name": "Wheel%d" % i, "position": m, "layer": CAR_LAYER, "components": [
            {"type": "WheelController", "fields": {"parentRigidbody": "ShowcaseCar",
                                                    "wheel": {"raycastLayerMask": 1 << ROAD_LAYER}}}]})
        view = drawn("Wheel%dView" % i, tyre, rubber, m)
        view["components"].append({"type": "ShowcaseWheelView", "fields": {"wheel": "ShowcaseCar/Wheel%d" % i, "radius": 0.5}})
        car_children.append(view)
        if i >= 2:
            car_children.append({"name": "Wheel%dMark" % i, "position": [m[0], m[1] - 0.62, m[2]], "components": [
                {"type": "TrailRenderer", "fields": {
                    "time": 1.6, "minVertexDistance": 0.4, "widthMultiplier": 0.4, "materials": [trail_mat],
                    "colorGradient": gradient([([0.1, 0.1, 0.1], 0)], [(0.6, 0), (0, 1)])}}]})
    car_children.append(particles("ExhaustSmoke", [0.55, -0.05, -2.15], [160, 0, 0],
        main={"startColor": [0.85, 0.85, 0.88, 0.5], "startLifetime": {"min": 1.0, "max": 1.6}, "startSpeed": {"min": 1.5, "max": 3.0},
              "startSize": {"min": 0.3, "max": 0.6}, "gravityModifier": -0.05, "simulationSpace": 1, "maxParticles": 200},
        emission={"rateOverTime": 40}, shape={"angle": 15, "radius": 0.08},
        sizeOverLifetime={"enabled": True, "size": linear(0, 0.6, 1, 3.0)},
        colorOverLifetime={"enabled": True, "color": gradient([([1, 1, 1], 0)], [(0.8, 0), (0, 1)])}))
    car_children.append(particles("ExhaustFlame", [-0.55, -0.05, -2.15], [180, 0, 0],
        main={"startColor": [1.0, 0.6, 0.2, 1.0], "startLifetime": {"min": 0.15, "max": 0.3}, "startSpeed": {"min": 3, "max": 5},
              "startSize": {"min": 0.25, "max": 0.45}, "simulationSpace": 0, "maxParticles": 100},
        emission={"rateOverTime": 90}, shape={"angle": 8, "radius": 0.05},
        sizeOverLifetime={"enabled": True, "size": linear(0, 1.0, 1, 0.2)},
        colorOverLifetime={"enabled": True, "color": gradient([([1, 0.9, 0.5], 0), ([1, 0.3, 0.05], 1)], [(1, 0), (0, 1)])}))
    objects.append({"name": "ShowcaseCar", "position": [0, 1.2, 0], "layer": CAR_LAYER, "children": car_children,
                    "components": [
                        {"type": "Rigidbody", "fields": {"mass": 1000, "angularDrag": 2}},
                        {"type": "BoxCollider", "fields": {"size": [1.8, 0.5, 4.0]}},
                        {"type": "ShowcaseDriver", "fields": {
                            "body": "ShowcaseCar", "targetSpeed": 18, "endZ": 230,
                            "trails": ["ShowcaseCar/Wheel2Mark", "ShowcaseCar/Wheel3Mark"],
                            "effects": ["ShowcaseCar/ExhaustSmoke", "ShowcaseCar/ExhaustFlame"]}}]})

    # The real cameras: the UI camera first, so the main camera finds it to stack it.
    objects.append({"name": "UICamera", "components": [
        {"type": "Camera", "fields": {"clearFlags": 2, "cullingMask": 1 << UI_LAYER, "orthographic": True, "depth": 1}},
        {"type": "UICamera"}]})
    objects.append({"name": "MainCamera", "tag": "MainCamera", "position": [0, 4, -9], "components": [
        {"type": "Camera", "fields": {"cullingMask": ~(1 << UI_LAYER), "farClipPlane": 400}},
        {"type": "CameraBrain", "fields": {"defaultBlend": {"style": 1, "time": 1.5}}},
        {"type": "GameMainCamera"}]})

    # Shot 1: behind and above the car, with a little shake.
    shake = {"type": "NoiseSettings", "fields": {
        "position": [{"x": {"frequency": 0.8, "amplitude": 0.03}, "y": {"frequency": 1.1, "amplitude": 0.03},
                      "z": {"frequency": 0.5, "amplitude": 0}}],
        "orientation": [{"x": {"frequency": 1.7, "amplitude": 0.25}, "y": {"frequency": 1.3, "amplitude": 0.25},
                         "z": {"frequency": 0.9, "amplitude": 0.15}}]}}
    write("Showcase/FollowShake.asset", dump(shake))
    objects.append({"name": "FollowCamera", "components": [{"type": "VirtualCamera", "fields": {
        "priority": 100, "follow": "ShowcaseCar", "lookAt": "ShowcaseCar", "followOffset": [0, 3.6, -10],
        "bindingMode": 0, "fieldOfView": 58, "noiseProfile": SHOW + "FollowShake.asset"}}]})
    # Shot 2: on a dolly path beside the road, kept level with the car by the automatic dolly.
    objects.append({"name": "SideDollyPath", "components": [{"type": "SmoothPath", "fields": {"waypoints": [
        {"position": p} for p in ([16, 5, -10], [19, 8, 50], [15, 6, 110], [20, 9, 170], [16, 6, 240])]}}]})
    objects.append({"name": "DollyCamera", "components": [
        {"type": "VirtualCamera", "fields": {"priority": 0, "follow": "ShowcaseCar", "lookAt": "ShowcaseCar",
                                              "fieldOfView": 42}},
        {"type": "TrackedDolly", "fields": {"path": "SideDollyPath", "positionUnits": 1,
                                             "autoDolly": {"enabled": True, "positionOffset": 6, "searchRadius": -1}}}]})
    objects.append({"name": "ShotDirector", "components": [{"type": "ShowcaseDirector", "fields": {
        "shots": ["FollowCamera", "DollyCamera"], "shotSeconds": 4}}]})

    write("Scene/Showcase.scene", dump({"objects": objects}))


if __name__ == "__main__":
    main()
