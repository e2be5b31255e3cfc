#!/usr/bin/env python3
"""Writes every level scene, assets/Game/Scene/Lv<N>.scene, from the compact descriptions in
levels.py, and the shared pieces they are built from:

  Render/Models/Track/*.gltf, Render/Models/Scenery/*.gltf   low-poly meshes (meshes.py)
  Render/Materials/Level/*.mat                               their materials, grounds, sea, skies
  Entity/Track/*.prefab                                      road, start line, gates, ramps, shore,
                                                             race-end sign, obstacles
  Entity/Scenery/*.prefab                                    palms, pines, rocks, buoys, stands, ...

A level file lists only what differs from the templates: where each piece stands and the
measurements of its level (road and pool lengths, the descriptor's fields). The level number is the
position in levels.ORDER, so renumbering is one edit there; GameSetting.levelsCount is written as
the last level's number.

Run from anywhere: python3 tools/levels/make_levels.py [--preview LEVEL]
The files are checked in; the game only reads them. Scene/LevelPreview.scene is one level (0 unless
--preview names another) with a camera and the car, for screenshots without the game's flow.
"""
import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import levels  # noqa: E402
import meshes  # noqa: E402

# The showcase tool's writers: a file under assets/Game/, and JSON as the content files hold it.
_showcase = meshes.load_tool("make_showcase", "showcase", "make-showcase.py")
write, dump = _showcase.write, _showcase.dump
ROOT = _showcase.ROOT
GAME = "Assets/Game/"

WATER_LAYER, ROAD_LAYER = 4, 7
TRANSPARENT = 3000
ALPHA = 1

# The car template's root sits this far above the road at rest, m (wheel radius + hub drop).
CAR_REST_HEIGHT = 0.55
# The pool's surface below the road's top, m: the car drops a little into the water.
POOL_SURFACE_Y = -0.8
POOL_WIDTH = 24.0  # m, as the WaterPool template's volume
POOL_TEMPLATE_LENGTH = 200.0  # m, the template's own length (its surface plane is 20 m, scaled)




def r(v, nd=3):
    if isinstance(v, (list, tuple)):
        return [round(float(x), nd) for x in v]
    return round(float(v), nd)


def material(name, **fields):
    write("Render/Materials/Level/%s.mat" % name, json.dumps(fields) + "\n")
    return GAME + "Render/Materials/Level/%s.mat" % name


def gltf(folder, name, mesh):
    path = os.path.join(ROOT, "Render", "Models", folder, name + ".gltf")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    meshes.write_gltf(path, [{"name": name, "mesh": 0}], [(name, mesh)], [0])
    return GAME + "Render/Models/%s/%s.gltf" % (folder, name)


def prefab(folder, name, root):
    root = dict(root)
    root["name"] = name
    write("Entity/%s/%s.prefab" % (folder, name), dump({"root": root}))
    return GAME + "Entity/%s/%s.prefab" % (folder, name)


def drawn(mesh_path, mat_path, **extra):
    obj = {"components": [{"type": "MeshFilter", "fields": {"mesh": mesh_path}},
                          {"type": "MeshRenderer", "fields": {"materials": [mat_path]}}]}
    obj.update(extra)
    return obj


def box_collider(size, center=(0, 0, 0), trigger=False):
    fields = {"size": r(size), "center": r(center)}
    if trigger:
        fields["isTrigger"] = True
    return {"type": "BoxCollider", "fields": fields}


def place(template, name, position, rotation=None, **extra):
    obj = {"template": template, "name": name, "position": r(position)}
    if rotation is not None:
        obj["rotation"] = r(rotation)
    obj.update(extra)
    return obj


# ---- shared pieces ----------------------------------------------------------------------------

class Pieces:
    """Writes the shared meshes, materials and templates once; keeps their asset paths."""

    def __init__(self):
        self.vertex = material("VertexColour", shader="Lit", color=[1, 1, 1],
                               properties=[{"name": "_Glossiness", "value": [0.15, 0, 0, 0]}])
        self.fade = material("SignFade", shader="Unlit", color=[1.0, 0.86, 0.2, 1.0], renderQueue=TRANSPARENT,
                             blend=ALPHA, cull=2, properties=[{"name": "_FogEnabled", "value": [0, 0, 0, 0]}])
        self.grounds = {
            "Sand": material("GroundSand", shader="Lit", color=[0.9, 0.79, 0.56]),
            "Snow": material("GroundSnow", shader="Lit", color=[0.9, 0.93, 0.97]),
            "Canyon": material("GroundCanyon", shader="Lit", color=[0.8, 0.48, 0.27]),
            "Grass": material("GroundGrass", shader="Lit", color=[0.42, 0.7, 0.36]),
        }
        self.sea = material("Sea", shader="Lit", color=[0.1, 0.6, 0.62, 0.78], renderQueue=TRANSPARENT,
                            blend=ALPHA, properties=[{"name": "_Glossiness", "value": [0.85, 0, 0, 0]}])
        self.lagoon = material("Lagoon", shader="Lit", color=[0.16, 0.7, 0.68, 0.62], renderQueue=TRANSPARENT,
                               blend=ALPHA, properties=[{"name": "_Glossiness", "value": [0.9, 0, 0, 0]}])
        self.cloud_sea = material("CloudSea", shader="Lit", color=[0.97, 0.98, 1.0],
                                  properties=[{"name": "_Glossiness", "value": [0.05, 0, 0, 0]}])
        self.t = {}
        self._track()
        self._scenery()
        self._sky_platform()
        for length, height in KICKER.values():
            self.kicker(length, height)

    def mesh_prefab(self, folder, name, mesh, **extra):
        path = gltf(folder, name, mesh)
        self.t[name] = prefab(folder, name, drawn(path, self.vertex, **extra))
        return self.t[name]

    def _track(self):
        # The road's collider: a box whose length and placement each level sets (top at y 0).
        self.t["Road"] = prefab("Track", "Road", {"layer": ROAD_LAYER, "components": [
            box_collider([meshes.ROAD_WIDTH + 1.4, 1, meshes.TILE], [0, -0.5, meshes.TILE * 0.5])]})
        self.mesh_prefab("Track", "RoadTile", meshes.road_tile())
        self.mesh_prefab("Track", "StartLine", meshes.start_line())
        self.mesh_prefab("Track", "AccelerationEndGate", meshes.gate(meshes.SIGN_PANEL, meshes.SIGN_DARK))
        # The tyre wall at the end of a beach: fixed, on the default layer (the car crashes into it).
        wall = gltf("Track", "TyreWall", meshes.tyre_wall())
        self.t["TyreWall"] = prefab("Track", "TyreWall", dict(drawn(wall, self.vertex), components=[
            {"type": "MeshFilter", "fields": {"mesh": wall}},
            {"type": "MeshRenderer", "fields": {"materials": [self.vertex]}},
            box_collider([16, 2.0, 0.84], [0, 1.0, 0.42])]))
        # Obstacles: loose bodies the car crashes into (its damage handlers dent it on them).
        for name, mesh, size, mass in (("Crate", meshes.crate(), [1.2, 1.2, 1.2], 60),
                                       ("Barrel", meshes.barrel(), [0.8, 1.1, 0.8], 40),
                                       ("Cone", meshes.cone(), [0.7, 0.8, 0.7], 4)):
            path = gltf("Track", name, mesh)
            self.t[name] = prefab("Track", name, drawn(path, self.vertex, layer=ROAD_LAYER, components=[
                {"type": "MeshFilter", "fields": {"mesh": path}},
                {"type": "MeshRenderer", "fields": {"materials": [self.vertex]}},
                {"type": "Rigidbody", "fields": {"mass": mass, "angularDrag": 0.5}},
                box_collider(size)]))
        # The race-end sign: an arrow over a "FINISH" text, both fading with the camera's distance.
        arrow = gltf("Track", "RaceEndArrow", meshes.arrow_plate())
        self.t["RaceEnd"] = prefab("Track", "RaceEnd", {"components": [{"type": "RaceEndIndicator", "fields": {
            "disappearDistance": {"min": 12, "max": 40}, "text": "Text", "arrow": "Arrow"}}], "children": [
            {"name": "Arrow", "position": [0, 5.5, 0], "scale": [1.6, 1.6, 1.6], "components": [
                {"type": "MeshFilter", "fields": {"mesh": arrow}},
                {"type": "MeshRenderer", "fields": {"materials": [self.fade], "shadowCastingMode": 0}}]},
            {"name": "Text", "position": [0, 4.4, 0], "rotation": [0, 180, 0], "components": [
                {"type": "TextMesh", "fields": {"text": "FINISH", "fontSize": 96, "characterSize": 1.6,
                                                "anchor": 4, "alignment": 1, "color": [0.98, 0.36, 0.14, 1]}}]}]})

    def kicker(self, length, height):
        """The take-off ramp at the end of the road (its lip at z 0), solid on the road's layer."""
        key = "Kicker%d" % int(round(length * 10 + height))
        if key not in self.t:
            a = math.atan2(height, length)
            slant = math.hypot(length, height)
            c = (0, height * 0.5 - 0.5 * math.cos(a), -length * 0.5 + 0.5 * math.sin(a))
            path = gltf("Track", key, meshes.kicker(length, height))
            self.t[key] = prefab("Track", key, dict(drawn(path, self.vertex), layer=ROAD_LAYER, children=[
                {"name": "Face", "layer": ROAD_LAYER, "position": r(c), "rotation": r([-math.degrees(a), 0, 0]),
                 "components": [box_collider([meshes.ROAD_WIDTH, 1, slant])]}]))
        return self.t[key]

    def _sky_platform(self):
        # A floating platform of the air levels: a grass slab (top at y 0, from z 0 along +z) over a
        # rocky underside; each level scales both to the platform's width and length.
        cube = GAME + "Render/Meshes/Level/Bank.mesh"
        rock = gltf("Scenery", "IslandRock", meshes.island_rock())
        self.t["SkyPlatform"] = prefab("Scenery", "SkyPlatform", {"children": [
            dict(drawn(cube, self.grounds["Grass"]), name="Slab", layer=ROAD_LAYER, position=[0, -0.6, 0.5],
                 scale=[14, 1.2, 1], components=[{"type": "MeshFilter", "fields": {"mesh": cube}},
                                                 {"type": "MeshRenderer", "fields": {"materials": [self.grounds["Grass"]]}},
                                                 box_collider([1, 1, 1])]),
            dict(drawn(rock, self.vertex), name="Underside", position=[0, -1.2, 0.5], scale=[14, 10, 1])]})

    def _scenery(self):
        self.mesh_prefab("Scenery", "Palm", meshes.palm(3))
        self.mesh_prefab("Scenery", "PalmBent", meshes.palm(11))
        self.mesh_prefab("Scenery", "Pine", meshes.pine(5, False))
        self.mesh_prefab("Scenery", "SnowPine", meshes.pine(7, True))
        self.mesh_prefab("Scenery", "Rock", meshes.rock(2, meshes.ROCK, meshes.ROCK_DARK))
        self.mesh_prefab("Scenery", "CanyonRock", meshes.rock(9, meshes.CANYON, meshes.CANYON_DARK, 1.6))
        self.mesh_prefab("Scenery", "Mesa", meshes.mesa(4))
        self.mesh_prefab("Scenery", "Stand", meshes.stand())
        self.mesh_prefab("Scenery", "Billboard", meshes.billboard())
        self.mesh_prefab("Scenery", "Flag", meshes.flag())
        self.mesh_prefab("Scenery", "Lighthouse", meshes.lighthouse())
        self.mesh_prefab("Scenery", "Cloud", meshes.cloud(6))
        self.mesh_prefab("Scenery", "Island", meshes.island(8, 12.0, 14.0))
        # Buoys bob on their own clip.
        bob = {"type": "AnimatorController", "fields": {"states": [{"name": "Bob", "clip": {
            "name": "Bob", "length": 2.4, "loop": True, "bindings": [
                {"path": "Float", "property": "localPosition.y",
                 "curve": [{"time": 0, "value": -0.12}, {"time": 1.2, "value": 0.2}, {"time": 2.4, "value": -0.12}]},
                {"path": "Float", "property": "localEulerAngles.z",
                 "curve": [{"time": 0, "value": -7}, {"time": 1.2, "value": 7}, {"time": 2.4, "value": -7}]}]}}]}}
        write("Entity/Scenery/BuoyBob.asset", dump(bob))
        path = gltf("Scenery", "Buoy", meshes.buoy())
        self.t["Buoy"] = prefab("Scenery", "Buoy", {
            # Effect-only: skipped while nothing draws (headless races); nothing reads the bob.
            "components": [{"type": "Animator", "fields": {"controller": GAME + "Entity/Scenery/BuoyBob.asset",
                                                          "effectOnly": True}}],
            "children": [dict(drawn(path, self.vertex), name="Float")]})
        # A flat ground or sea: a unit plane each level scales.
        plane = GAME + "Render/Meshes/Level/UnitPlane.mesh"
        write("Render/Meshes/Level/UnitPlane.mesh", json.dumps({"primitive": "Plane", "width": 1, "length": 1,
                                                                "segments": 1}) + "\n")
        self.t["Ground"] = prefab("Scenery", "Ground", drawn(plane, self.grounds["Sand"]))
        self.t["Sea"] = prefab("Scenery", "Sea", drawn(plane, self.sea))
        # The lighter rim where the water meets the track: a low pale strip at the waterline.
        foam = material("Foam", shader="Lit", color=[0.86, 0.97, 0.97], properties=[
            {"name": "_Glossiness", "value": [0.5, 0, 0, 0]}])
        self.t["Foam"] = prefab("Scenery", "Foam", {"components": [
            {"type": "MeshFilter", "fields": {"mesh": GAME + "Render/Meshes/Level/Bank.mesh"}},
            {"type": "MeshRenderer", "fields": {"materials": [foam], "shadowCastingMode": 0}}]})
        # A bank beside the track: a unit box with its top at y 0 and its inner edge at x 0, scaled
        # by the level; solid, on the road's layer, so a car that strays lands on it.
        cube = GAME + "Render/Meshes/Level/Bank.mesh"
        write("Render/Meshes/Level/Bank.mesh", json.dumps({"primitive": "Cube"}) + "\n")
        self.t["Bank"] = prefab("Scenery", "Bank", {"children": [dict(
            drawn(cube, self.grounds["Sand"]), name="Block", layer=ROAD_LAYER, position=[0.5, -0.5, 0.5],
            components=[{"type": "MeshFilter", "fields": {"mesh": cube}},
                        {"type": "MeshRenderer", "fields": {"materials": [self.grounds["Sand"]]}},
                        box_collider([1, 1, 1])])]})


# ---- one level --------------------------------------------------------------------------------

PALETTES = {
    # teal and sand
    "Water": dict(sky_top=[0.16, 0.46, 0.86], horizon=[0.78, 0.9, 0.96], bottom=[0.5, 0.72, 0.74],
                  ambient=[0.42, 0.5, 0.6], fog=[0.78, 0.9, 0.96], sun=[1.0, 0.93, 0.8], sun_rot=[46, -32, 0],
                  ground="Sand"),
    # rock and snow
    "Snow": dict(sky_top=[0.14, 0.34, 0.74], horizon=[0.7, 0.82, 0.95], bottom=[0.78, 0.84, 0.92],
                 ambient=[0.4, 0.46, 0.6], fog=[0.74, 0.84, 0.95], sun=[1.0, 0.96, 0.88], sun_rot=[38, -40, 0],
                 ground="Snow"),
    # canyon orange
    "Canyon": dict(sky_top=[0.3, 0.5, 0.82], horizon=[0.98, 0.82, 0.62], bottom=[0.8, 0.5, 0.32],
                   ambient=[0.52, 0.44, 0.42], fog=[0.96, 0.8, 0.62], sun=[1.0, 0.86, 0.66], sun_rot=[30, -50, 0],
                   ground="Canyon"),
    # sky blue with floating platforms
    "Air": dict(sky_top=[0.2, 0.5, 0.95], horizon=[0.82, 0.92, 1.0], bottom=[0.94, 0.97, 1.0],
                ambient=[0.5, 0.58, 0.7], fog=[0.85, 0.93, 1.0], sun=[1.0, 0.95, 0.85], sun_rot=[50, -30, 0],
                ground="Grass"),
}

# How high the take-off ramp at the end of the road rises, and over how many metres.
KICKER = {"Air": (16.0, 4.2)}


class LevelBuilder:
    def __init__(self, pieces, number, d):
        self.p = pieces
        self.n = number
        self.d = d
        self.rng = random.Random(1000 + number)
        self.objects = []
        self.elements = []
        self.type = d["type"]
        self.accel_end = float(d["accelerationEnd"])
        self.length = float(d.get("length", 0.0))  # air levels: from their platforms
        self.race_end = self.accel_end + self.length
        self.pal = PALETTES[d.get("palette", self.type)]

    def add(self, obj, element=False):
        self.objects.append(obj)
        if element:
            self.elements.append(obj["name"])
        return obj

    def build(self):
        self.lighting()
        self.road()
        {"Water": self.water, "Slope": self.slope, "Air": self.air}[self.type]()
        self.race_end_sign()
        self.scenery()
        self.panorama()
        manager = {"name": "Level", "components": [{"type": "SceneManager", "fields": {
            "sceneElements": self.elements,
            "accelerationEndPositionZ": r(self.accel_end),
            "raceEndPositionZ": r(self.race_end),
            "rewardMultiplier": r(self.d["rewardMultiplier"]),
            "baseReward": int(self.d["baseReward"]),
            "levelType": {"Water": 0, "Slope": 1, "Air": 2}[self.type],
            "startPosition": [0, CAR_REST_HEIGHT, 0],
            "decelerationAreaLength": r(self.length)}}]}
        return {"objects": [manager] + self.objects}

    def lighting(self):
        p = self.pal
        self.add({"name": "Lighting", "components": [{"type": "SceneLighting", "fields": {
            "ambientLight": p["ambient"], "fog": True, "fogColor": p["fog"],
            "fogStartDistance": {"Water": 60, "Slope": 90, "Air": 80}[self.type],
            "fogEndDistance": {"Water": 320, "Slope": 460, "Air": 400}[self.type],
            "skyTopColor": p["sky_top"], "skyHorizonColor": p["horizon"],
            "skyBottomColor": p["bottom"], "sun": "Sun"}}]})
        self.add({"name": "Sun", "rotation": p["sun_rot"], "components": [{"type": "Light", "fields": {
            "color": p["sun"], "intensity": 1.15, "shadows": 2, "shadowStrength": 0.7}}]})

    def road(self):
        start = -40.0  # m, the road begins behind the start line
        end = self.accel_end
        length = end - start
        self.add(place(self.p.t["Road"], "Road", [0, 0, start], overrides={"": {"components": {"BoxCollider": {
            "size": r([meshes.ROAD_WIDTH + 1.4, 1, length]), "center": r([0, -0.5, length * 0.5])}}}}))
        tiles = int(math.ceil(length / meshes.TILE))
        self.add({"name": "RoadTiles", "children": [
            place(self.p.t["RoadTile"], "Tile%d" % i, [0, 0, end - meshes.TILE * (i + 1)]) for i in range(tiles)]})
        self.add(place(self.p.t["StartLine"], "StartLine", [0, 0.002, 0]))
        # Over the take-off ramp's lip where there is one, so the flying car passes under the beam.
        lip = KICKER[self.type][1] if self.type in KICKER else 0.0
        self.add(place(self.p.t["AccelerationEndGate"], "AccelerationEndGate", [0, lip, self.accel_end - 1.0]))
        if self.type in KICKER:
            # The take-off: the car leaves the road from its top, where the acceleration ends.
            self.add(place(self.p.kicker(*KICKER[self.type]), "TakeOff", [0, 0, self.accel_end]))
        # Banks of the track's ground along the road.
        bank_len = length + 2
        for side in (-1, 1):
            x = side * (meshes.ROAD_WIDTH * 0.5 + 0.7)
            self.add(place(self.p.t["Bank"], "RoadBank%s" % ("Left" if side < 0 else "Right"),
                           [x, -0.02, start - 1],
                           overrides={"Block": {"scale": r([30, 2, bank_len]),
                                                "position": r([side * 15, -1, bank_len * 0.5]),
                                                "components": {"MeshRenderer": {"materials": [self.ground()]}}}}))

    def water(self):
        poolZ = self.accel_end
        L = self.length
        sx = POOL_WIDTH / 14.0
        self.add(place(GAME + "Entity/Track/WaterPool.prefab", "Pool", [0, POOL_SURFACE_Y, poolZ], overrides={
            "": {"components": {"WaterArea": {"waterAreaEndZ": r(poolZ + L),
                                              "completeSunkHeight": r(POOL_SURFACE_Y - 3)}}},
            "Volume": {"position": r([0, -4, L * 0.5]), "components": {"BoxCollider": {"size": r([POOL_WIDTH, 8, L])}}},
            "Surface": {"position": r([0, 0, L * 0.5]), "scale": r([sx, 1, L / 20.0], 4),
                        "components": {"MeshRenderer": {"materials": [self.p.lagoon]}}},
            "PoolBed": {"position": r([0, -8.5, L * 0.5]), "scale": r([POOL_WIDTH, 1, L])},
        }), element=True)
        # The sand banks along the pool, the beach after it, the open sea beyond.
        for side in (-1, 1):
            self.add(place(self.p.t["Bank"], "PoolBank%s" % ("Left" if side < 0 else "Right"),
                           [side * POOL_WIDTH * 0.5, -0.4, poolZ - 1],
                           overrides={"Block": {"scale": r([8, 9, L + 2]),
                                                "position": r([side * 4, -4.5, (L + 2) * 0.5])}}))
        # A gentle rise out of the water (about 5 degrees), so a fast car is not thrown off it.
        # A pale rim where the water meets the track: along the banks' edges and the road's end.
        for side in (-1, 1):
            self.add(place(self.p.t["Foam"], "Foam%s" % ("Left" if side < 0 else "Right"),
                           [side * (POOL_WIDTH * 0.5 + 0.6), -0.4 + 0.03, poolZ + L * 0.5], scale=r([1.2, 0.06, L])))
        self.add(place(self.p.t["Foam"], "FoamEdge", [0, 0.03, poolZ - 0.6], scale=r([meshes.ROAD_WIDTH, 0.06, 1.2])))
        depth = 2.0
        slope = 24.0
        self.add(self.shore("Shore", self.race_end, slope, depth))
        self.add(place(self.p.t["TyreWall"], "TyreWall", [0, 0, self.race_end + slope + meshes.BEACH * 0.4]))
        far = self.race_end + 400
        self.add(place(self.p.t["Sea"], "Sea", [0, POOL_SURFACE_Y - 0.05, far * 0.5 - 100],
                       scale=[900, 1, far + 200]))
        self.add(place(self.p.t["Ground"], "SeaBed", [0, -9.5, far * 0.5 - 100], scale=[900, 1, far + 200]))
        for i, b in enumerate(self.d.get("boats", [])):
            x, dz, yaw = b
            self.add(place(GAME + "Entity/Track/Boat.prefab", "Boat%d" % i, [x, POOL_SURFACE_Y, poolZ + dz],
                           [0, yaw, 0]), element=True)
        # Buoy lines along both sides of the pool.
        z = poolZ + 6
        i = 0
        while z < poolZ + L - 2:
            for side in (-1, 1):
                self.add(place(self.p.t["Buoy"], "Buoy%d" % i, [side * (POOL_WIDTH * 0.5 - 1.5), POOL_SURFACE_Y, z]))
                i += 1
            z += 10.0

    def shore(self, name, z, slope_len, depth):
        """The beach that ends the pool: sand rising from `depth` below the road up to the road's
        height over slope_len m, then flat sand; solid on the road's layer."""
        a = math.atan2(depth, slope_len)
        w = meshes.ROAD_WIDTH + 12.0
        mid_y, mid_z = -depth * 0.5, slope_len * 0.5
        c = (0, mid_y - 0.5 * math.cos(a), mid_z + 0.5 * math.sin(a))
        key = "Shore%d" % int(round(slope_len * 10 + depth))
        if key not in self.p.t:
            path = gltf("Track", key, meshes.shore(slope_len, depth))
            self.p.t[key] = prefab("Track", key, dict(drawn(path, self.p.vertex), layer=ROAD_LAYER, children=[
                {"name": "Slope", "layer": ROAD_LAYER, "position": r(c), "rotation": r([-math.degrees(a), 0, 0]),
                 "components": [box_collider([w, 1, math.hypot(slope_len, depth)])]},
                {"name": "Flat", "layer": ROAD_LAYER, "position": r([0, -0.5, slope_len + meshes.BEACH * 0.5]),
                 "components": [box_collider([w, 1, meshes.BEACH])]}]))
        return place(self.p.t[key], name, [0, 0, z])

    # -- slope levels --
    def slope(self):
        tpl = json.load(open(os.path.join(ROOT, "Entity", "Track", "Slope.prefab")))["root"]
        parts = {c["name"]: c for c in tpl["children"]}
        # The descent at the level's own angle, its run-out moved to its foot.
        angle = float(self.d.get("angle", parts["Descent"]["rotation"][0]))  # degrees, nose down
        descent = [c for c in parts["Descent"]["components"] if c["type"] == "BoxCollider"][0]["fields"]["size"][2]
        run_y, run_z = -descent * math.sin(math.radians(angle)), descent * math.cos(math.radians(angle))
        run_len = [c for c in parts["RunOut"]["components"] if c["type"] == "BoxCollider"][0]["fields"]["size"][2]
        end_y = [c for c in tpl["components"] if c["type"] == "Slope"][0]["fields"]["slopeEndY"]
        self.slope_y = -0.5  # m, the descent's top just below the road: the car hops off the lip onto it
        self.slope_z = self.accel_end + 1.0
        self.slope_angle, self.slope_run = angle, (run_y, run_z, run_len)
        self.add(place(GAME + "Entity/Track/Slope.prefab", "Slope", [0, self.slope_y, self.slope_z], overrides={
            "": {"components": {"Slope": {"slopeEndY": r(self.slope_y + end_y)}}},
            "Descent": {"rotation": r([angle, 0, 0])},
            "RunOut": {"position": r([0, run_y, run_z], 4)}}), element=True)
        self.race_end_y = self.surface(self.race_end)[0]
        self.length = math.sqrt(self.race_end_y ** 2 + (self.race_end - self.accel_end) ** 2)
        # Snow fields or canyon floor on both sides of the descent, then the valley floor.
        for side in (-1, 1):
            self.add(place(self.p.t["Ground"], "Hillside%s" % ("Left" if side < 0 else "Right"),
                           [side * 46, self.slope_y - 0.4, self.slope_z + run_z * 0.5 + 2], [angle, 0, 0],
                           scale=r([80, 1, run_z / math.cos(math.radians(angle)) + 8]),
                           overrides={"": {"components": {"MeshRenderer": {"materials": [self.ground()]}}}}))
        self.add(place(self.p.t["Ground"], "Valley", [0, self.slope_y + run_y - 0.05, self.slope_z + run_z + 300],
                       scale=[400, 1, 600], overrides={"": {"components": {"MeshRenderer": {"materials": [self.ground()]}}}}))
        for i, dz in enumerate(self.d.get("jumps", [])):
            y, pitch = self.surface(self.slope_z + dz)
            self.add(place(GAME + "Entity/Track/JumpPlatform.prefab", "JumpPlatform%d" % i,
                           [0, y, self.slope_z + dz], [pitch, 0, 0]))
        self.pads()
        self.obstacles()

    def surface(self, z):
        """(height, pitch in degrees) of the slope's top at world z."""
        dz = z - self.slope_z
        run_y, run_z, _ = self.slope_run
        if dz <= run_z:
            return self.slope_y - math.tan(math.radians(self.slope_angle)) * max(dz, 0.0), self.slope_angle
        return self.slope_y + run_y, 0.0

    def ground(self):
        return self.p.grounds[self.pal["ground"]]

    def pads(self):
        """Velocity setters and trampolines at (x, z past the deceleration area's start) on the surface."""
        for i, (x, dz) in enumerate(self.d.get("boosts", [])):
            y, pitch = self.surface_at(self.accel_end + dz)
            self.add(place(GAME + "Entity/Track/VelocitySetter.prefab", "VelocitySetter%d" % i,
                           [x, y, self.accel_end + dz], [pitch, 0, 0]))
        for i, (x, dz) in enumerate(self.d.get("trampolines", [])):
            y, pitch = self.surface_at(self.accel_end + dz)
            self.add(place(GAME + "Entity/Track/Trampoline.prefab", "Trampoline%d" % i,
                           [x, y, self.accel_end + dz], [pitch, 0, 0]), element=True)

    def obstacles(self):
        """Clusters of crates, barrels and cones the car crashes into: (kind, x, z past the area's start)."""
        for i, (kind, x, dz) in enumerate(self.d.get("obstacles", [])):
            z = self.accel_end + dz
            y, pitch = self.surface_at(z)
            if kind == "Stack":  # three crates, two below and one on top
                for j, (ox, oy) in enumerate(((-0.65, 0.62), (0.65, 0.62), (0.0, 1.86))):
                    self.add(place(self.p.t["Crate"], "Crate%d_%d" % (i, j), [x + ox, y + oy, z], [pitch, 0, 0]))
            elif kind == "Barrels":  # a row of four
                for j in range(4):
                    self.add(place(self.p.t["Barrel"], "Barrel%d_%d" % (i, j), [x + (j - 1.5) * 0.9, y + 0.6, z],
                                   [pitch, 0, 0]))
            elif kind == "Cones":  # a chicane of cones across the lane
                for j in range(5):
                    self.add(place(self.p.t["Cone"], "Cone%d_%d" % (i, j), [x + (j - 2) * 1.4, y + 0.45, z + (j % 2) * 2],
                                   [pitch, 0, 0]))
            else:
                raise SystemExit("level %d: unknown obstacle kind %r" % (self.n, kind))

    def surface_at(self, z):
        return self.surface(z) if self.type == "Slope" else self.platform_surface(z)

    # -- air levels --
    def air(self):
        """Floating platforms after the take-off: (gap before it, length, height of its top) each;
        the race ends at the end of the last one."""
        z = self.accel_end
        self.platforms = []
        for i, (gap, length, top) in enumerate(self.d["platforms"]):
            z += gap
            w = 14.0
            self.add(place(self.p.t["SkyPlatform"], "Platform%d" % i, [0, top, z], overrides={
                "Slab": {"scale": r([w, 1.2, length]), "position": r([0, -0.6, length * 0.5])},
                "Underside": {"scale": r([w * 0.8, min(length, 24) * 0.6, length * 0.8]),
                              "position": r([0, -1.2, length * 0.5])}}))
            self.platforms.append((z, z + length, top))
            z += length
        self.race_end = z
        self.race_end_y = self.platforms[-1][2]
        self.length = self.race_end - self.accel_end
        self.add(place(self.p.t["Sea"], "CloudSea", [0, -70, self.race_end * 0.5], scale=[1200, 1, self.race_end + 900],
                       overrides={"": {"components": {"MeshRenderer": {"materials": [self.p.cloud_sea]}}}}))
        self.pads()
        self.obstacles()

    def platform_surface(self, z):
        for z0, z1, top in self.platforms:
            if z0 <= z <= z1:
                return top, 0.0
        raise SystemExit("level %d: z %.1f is on no platform" % (self.n, z))

    def height_at(self, z):
        """The track's height at world z (the road's, the slope's or a platform's)."""
        if z <= self.accel_end or self.type == "Water":
            return 0.0
        if self.type == "Slope":
            return self.surface(z)[0]
        tops = [top for z0, z1, top in self.platforms if z0 - 15 <= z <= z1 + 15]
        return tops[0] if tops else self.platforms[-1][2]

    def panorama(self):
        """The first visit's camera tour: from above the race end back over the level to behind the
        start line, three cameras taking turns, all looking at a point that runs the track from the
        race end to the start."""
        a, e = self.accel_end, self.race_end
        side = 1 if self.n % 2 == 0 else -1
        # Above the road's signs and beside the flags by the start line.
        pts = [(side * 22, 26, e + 35), (-side * 16, 18, (a + e) * 0.5), (side * 14, 13, a - 25),
               (-side * 5, 10, a * 0.45), (-side * 3.5, 3.5, 6), (0, 4.5, -13)]
        pts = [(x, y + self.height_at(z), z) for x, y, z in pts]  # the last two pass beside the car
        dist = [0.0]
        for p0, p1 in zip(pts, pts[1:]):
            dist.append(dist[-1] + math.dist(p0, p1))
        # The point looked at runs ahead of the cameras (towards the start) and reaches the car at
        # four fifths of the flight, so the cameras look down the level, then swoop in behind the car.
        lead = e - 60.0
        target = [(0, self.height_at(lead) + 1, lead), (0, 1, a * 0.5), (0, 1, 0)]
        self.add({"name": "PanoramaPath", "components": [{"type": "SmoothPath", "fields": {
            "waypoints": [{"position": r(p)} for p in pts]}}]})
        self.add({"name": "PanoramaTargetPath", "components": [{"type": "SmoothPath", "fields": {
            "waypoints": [{"position": r(p)} for p in target]}}]})
        self.add({"name": "PanoramaTarget", "components": [{"type": "DollyCart", "fields": {
            "path": "PanoramaTargetPath", "positionUnits": 2, "speed": 0, "position": 0}}]})
        # Each camera's mark is where its stretch ends (m along the path); the last one's is past
        # the end, so it stays live to the last frame.
        marks = [dist[1] + 0.3 * (dist[2] - dist[1]), dist[3], dist[-1] * 2 + 100]
        cams = []
        for i, (mark, fov) in enumerate(zip(marks, (50, 56, 60))):
            cams.append("PanoramaCamera%d" % i)
            self.add({"name": cams[-1], "components": [
                {"type": "VirtualCamera", "fields": {"priority": 0, "lookAt": "PanoramaTarget", "fieldOfView": fov}},
                {"type": "TrackedDolly", "fields": {"path": "PanoramaPath", "positionUnits": 1,
                                                    "pathPosition": r(mark)}}]})
        ease = [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 0},
                {"time": 1, "value": 1, "inTangent": 0, "outTangent": 0}]
        target_ease = [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 0},
                       {"time": 0.8, "value": 1, "inTangent": 0, "outTangent": 0},
                       {"time": 1, "value": 1, "inTangent": 0, "outTangent": 0}]
        self.add({"name": "Panorama", "components": [{"type": "PanoramaCameraController", "fields": {
            "panoramaVirtualCameras": cams,
            "virtualCameraSmoothPath": "PanoramaPath",
            "panoramaCameraLookAtPointDollyCart": "PanoramaTarget",
            "panoramaVirtualCameraMoveAnimationCurve": ease,
            "panoramaCameraTargetMoveAnimationCurve": target_ease,
            "panoramaVirtualCameraMoveTime": 7}}]}, element=True)

    def race_end_sign(self):
        y = getattr(self, "race_end_y", 0.0)
        self.add(place(self.p.t["RaceEnd"], "RaceEnd", [0, y, self.race_end]), element=True)

    def scenery(self):
        rng = self.rng
        # Stands and flags by the start, billboards along the road.
        self.add(place(self.p.t["Stand"], "StandRight", [meshes.ROAD_WIDTH * 0.5 + 4, 0, -12]))
        self.add(place(self.p.t["Stand"], "StandLeft", [-(meshes.ROAD_WIDTH * 0.5 + 4), 0, 4], [0, 180, 0]))
        for i, z in enumerate((-6, 8, 22)):
            for side in (-1, 1):
                self.add(place(self.p.t["Flag"], "Flag%d%s" % (i, "L" if side < 0 else "R"),
                               [side * (meshes.ROAD_WIDTH * 0.5 + 1.8), 0, z]))
        z, i = 40.0, 0
        while z < self.accel_end - 20:
            side = -1 if i % 2 == 0 else 1
            self.add(place(self.p.t["Billboard"], "Billboard%d" % i, [side * (meshes.ROAD_WIDTH * 0.5 + 5), 0, z],
                           [0, -side * 20, 0]))
            z += rng.uniform(45, 70)
            i += 1
        if self.type == "Water":
            kinds = ["Palm", "PalmBent", "Rock"]
            z, i = -30.0, 0
            while z < self.race_end + 50:
                for side in (-1, 1):
                    if rng.random() < 0.75:
                        x = side * rng.uniform(POOL_WIDTH * 0.5 + 2.5, POOL_WIDTH * 0.5 + 9)
                        kind = kinds[rng.randrange(len(kinds))]
                        self.add(place(self.p.t[kind], "%s%d" % (kind, i), [x, 0 if z < self.accel_end else -0.4, z],
                                       [0, rng.uniform(0, 360), 0]))
                        i += 1
                z += rng.uniform(9, 16)
            self.add(place(self.p.t["Lighthouse"], "Lighthouse", [22, -0.5, self.race_end + 30]))
            for j in range(6):
                self.add(place(self.p.t["Rock"], "SeaRock%d" % j,
                               [rng.choice((-1, 1)) * rng.uniform(30, 70), POOL_SURFACE_Y - 0.3,
                                self.accel_end + rng.uniform(-60, self.length + 80)],
                               [0, rng.uniform(0, 360), 0], scale=r([rng.uniform(1.5, 3)] * 3)))
        elif self.type == "Slope":
            canyon = self.pal["ground"] == "Canyon"
            kinds = ["CanyonRock", "CanyonRock", "Mesa"] if canyon else ["SnowPine", "SnowPine", "Pine", "Rock"]
            # Beside the road, then down both hillsides.
            z, i = -30.0, 0
            end = self.race_end + 40
            while z < end:
                for side in (-1, 1):
                    if rng.random() < 0.7:
                        near = z < self.slope_z
                        x = side * rng.uniform(9, 16 if near else 40)
                        kind = kinds[rng.randrange(len(kinds))]
                        if kind == "Mesa":
                            x = side * rng.uniform(40, 80)
                        y = 0.0 if near else self.surface(z)[0] - 0.4  # on the hillside, just below the slope
                        self.add(place(self.p.t[kind], "%s%d" % (kind, i), [x, y, z], [0, rng.uniform(0, 360), 0]))
                        i += 1
                z += rng.uniform(8, 14)
        else:
            for j in range(14):  # clouds and distant islands around the platforms
                z = self.accel_end + rng.uniform(-120, self.length + 150)
                x = rng.choice((-1, 1)) * rng.uniform(25, 90)
                self.add(place(self.p.t["Cloud"], "Cloud%d" % j, [x, rng.uniform(-40, 25), z], [0, rng.uniform(0, 360), 0],
                               scale=r([rng.uniform(1.5, 3.5)] * 3)))
            for j in range(8):
                z = self.accel_end + rng.uniform(-40, self.length + 120)
                x = rng.choice((-1, 1)) * rng.uniform(30, 80)
                self.add(place(self.p.t["Island"], "FarIsland%d" % j, [x, rng.uniform(-25, 10), z],
                               [0, rng.uniform(0, 360), 0], scale=r([rng.uniform(1, 2.2)] * 3)))
            for i, (z0, z1, top) in enumerate(self.platforms):  # a tree or a rock at the platform's edges
                for j in range(3):
                    side = rng.choice((-1, 1))
                    kind = rng.choice(("Pine", "Rock"))
                    self.add(place(self.p.t[kind], "Platform%d%s%d" % (i, kind, j),
                                   [side * rng.uniform(5.2, 6.4), top, rng.uniform(z0 + 2, z1 - 2)],
                                   [0, rng.uniform(0, 360), 0], scale=r([0.7] * 3)))


def preview(builder, scene):
    """The level seen from behind the car just before the acceleration end, looking down its
    deceleration area: a camera of its own and the car template, for screenshots of the level
    without the game's flow (`gearrush --headless --scene LevelPreview --frames 3 --screenshot F`)."""
    a = builder.accel_end
    cam = (0.0, 4.2, a - 23.0)
    look = (0.0, builder.height_at(a + 60.0) * 0.6, a + 50.0)
    dx, dy, dz = (look[i] - cam[i] for i in range(3))
    rotation = [-math.degrees(math.atan2(dy, math.hypot(dx, dz))), math.degrees(math.atan2(dx, dz)), 0]
    objects = list(scene["objects"])
    objects.append({"name": "MainCamera", "tag": "MainCamera", "position": r(cam), "rotation": r(rotation),
                    "components": [{"type": "Camera", "fields": {"farClipPlane": 600, "cullingMask": -33,
                                                                  "fieldOfView": 55}}]})
    objects.append(place(GAME + "Entity/Car/Car01.prefab", "Car", [0, CAR_REST_HEIGHT, a - 13.0]))
    return {"objects": objects}


def main():
    shown = 0
    if len(sys.argv) == 3 and sys.argv[1] == "--preview":
        shown = int(sys.argv[2])
    elif len(sys.argv) != 1:
        raise SystemExit("usage: make_levels.py [--preview LEVEL]")
    pieces = Pieces()
    for number, key in enumerate(levels.ORDER):
        builder = LevelBuilder(pieces, number, levels.LEVELS[key])
        scene = builder.build()
        write("Scene/Lv%d.scene" % number, dump(scene))
        if number == shown:
            write("Scene/LevelPreview.scene", dump(preview(builder, scene)))
    # Levels beyond the order are gone (the validator refuses a scene the count leaves out).
    stale = len(levels.ORDER)
    while os.path.exists(os.path.join(ROOT, "Scene", "Lv%d.scene" % stale)):
        os.remove(os.path.join(ROOT, "Scene", "Lv%d.scene" % stale))
        stale += 1
    setting_path = os.path.join(ROOT, "Setting", "GameSetting.asset")
    with open(setting_path) as f:
        setting = json.load(f)
    setting["fields"]["levelsCount"] = len(levels.ORDER) - 1
    with open(setting_path, "w") as f:
        f.write(json.dumps(setting, indent=2) + "\n")


if __name__ == "__main__":
    main()
