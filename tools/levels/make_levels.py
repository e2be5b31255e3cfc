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

Run from anywhere: python3 tools/levels/make_levels.py
The files are checked in; the game only reads them.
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
        self.t = {}
        self._track()
        self._scenery()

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
                {"type": "TextMesh", "fields": {"text": "FINISH", "fontSize": 96, "characterSize": 0.06,
                                                "anchor": 4, "alignment": 1, "color": [1, 1, 1, 1]}}]}]})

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
            "components": [{"type": "Animator", "fields": {"controller": GAME + "Entity/Scenery/BuoyBob.asset"}}],
            "children": [dict(drawn(path, self.vertex), name="Float")]})
        # A flat ground or sea: a unit plane each level scales.
        plane = GAME + "Render/Meshes/Level/UnitPlane.mesh"
        write("Render/Meshes/Level/UnitPlane.mesh", json.dumps({"primitive": "Plane", "width": 1, "length": 1,
                                                                "segments": 1}) + "\n")
        self.t["Ground"] = prefab("Scenery", "Ground", drawn(plane, self.grounds["Sand"]))
        self.t["Sea"] = prefab("Scenery", "Sea", drawn(plane, self.sea))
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
    "Water": dict(sky_top=[0.16, 0.46, 0.86], horizon=[0.78, 0.9, 0.96], bottom=[0.5, 0.72, 0.74],
                  ambient=[0.42, 0.5, 0.6], fog=[0.78, 0.9, 0.96], sun=[1.0, 0.93, 0.8], sun_rot=[46, -32, 0],
                  ground="Sand", bank="Sand"),
}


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
        self.length = float(d["length"])
        self.race_end = self.accel_end + self.length
        self.pal = PALETTES[self.type]

    def add(self, obj, element=False):
        self.objects.append(obj)
        if element:
            self.elements.append(obj["name"])
        return obj

    def build(self):
        self.lighting()
        self.road()
        if self.type == "Water":
            self.water()
        self.race_end_sign()
        self.scenery()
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
            "ambientLight": p["ambient"], "fog": True, "fogColor": p["fog"], "fogStartDistance": 60,
            "fogEndDistance": 320, "skyTopColor": p["sky_top"], "skyHorizonColor": p["horizon"],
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
        self.add(place(self.p.t["AccelerationEndGate"], "AccelerationEndGate", [0, 0, self.accel_end - 1.0]))
        # Banks of the track's ground along the road.
        bank_len = length + 2
        for side in (-1, 1):
            x = side * (meshes.ROAD_WIDTH * 0.5 + 0.7)
            self.add(place(self.p.t["Bank"], "RoadBank%s" % ("Left" if side < 0 else "Right"),
                           [x, -0.02, start - 1],
                           overrides={"Block": {"scale": r([30, 2, bank_len]),
                                                "position": r([side * 15, -1, bank_len * 0.5])}}))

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
        depth = 4.0
        slope = 14.0
        self.add(self.shore("Shore", self.race_end, slope, depth))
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
                {"name": "Flat", "layer": ROAD_LAYER, "position": r([0, -0.5, slope_len + 20]),
                 "components": [box_collider([w, 1, 40])]}]))
        return place(self.p.t[key], name, [0, 0, z])

    def race_end_sign(self):
        self.add(place(self.p.t["RaceEnd"], "RaceEnd", [0, 0, self.race_end]), element=True)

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


def main():
    pieces = Pieces()
    for number, key in enumerate(levels.ORDER):
        scene = LevelBuilder(pieces, number, levels.LEVELS[key]).build()
        write("Scene/Lv%d.scene" % number, dump(scene))
    setting_path = os.path.join(ROOT, "Setting", "GameSetting.asset")
    with open(setting_path) as f:
        setting = json.load(f)
    setting["fields"]["levelsCount"] = len(levels.ORDER) - 1
    with open(setting_path, "w") as f:
        f.write(json.dumps(setting, indent=2) + "\n")


if __name__ == "__main__":
    main()
