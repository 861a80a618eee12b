#!/usr/bin/env python3
"""Writes the map scenes and their pieces.

    python3 scripts/make_maps.py

writes content/scenes/<MapID>.json, one scene per map of the game, and the reusable map pieces
content/templates/Map/<Piece>.json that the scenes instance. The JSON files are the content the game
loads; this script is where the maps are designed, so change a map here and run it again rather than
editing its JSON by hand (the output is stable: same script, same files). content/templates/Map/ is
the script's own folder: a piece it no longer makes is removed there.

Piece names stay clear of the resource names that the game spawns by bare name (the catalogue's
"Crate", "Barrel", "Ramp", ...), so that those names keep naming one template.

Conventions of every map (world units, y up, x right, z forward):
  * the playable ground's top is at y = 0 and everything lies within +-327 units (positions travel
    the network as hundredths of a unit in 16 bits);
  * level geometry is static: each solid piece has a BoxCollider (or, for ramps, a MeshCollider of
    the same wedge) on layer 0 ("Default") and a ShapeRenderer of the same shape;
  * pieces stand on their pivot: a piece's position is the middle of its footprint on the ground;
  * the scene's roots are "MainCamera" (tagged "MainCamera", background = the map's sky), "Level"
    (the geometry), "Arena" (the ArenaScript with its point containers and HiddenPoint), "HiddenRoom"
    (a closed box under the ground where paused characters wait), "OutOfMapFloor" (a large
    FloorTrigger box below everything), on battle-royale maps "BattleRoyaleLobby", the modes' own
    roots ("CaptureFlag" on the maps the catalogue offers for it, "DamageZones" where a map has them,
    "Pickups": the bonus generator and the loot crates), and last "MatchSystems" (the match
    controller and the game window, content/templates/Match/);
  * a point is an empty object a little above the surface it stands on, facing the map's middle;
    pickup points are under open sky, since pickups are dropped onto them from above.
"""

import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
SCENES = os.path.join(ROOT, "content", "scenes")
TEMPLATES = os.path.join(ROOT, "content", "templates", "Map")

TEAM_A = "#3373FF"  # the catalogue's team colours
TEAM_B = "#FF4033"
POINT_HEIGHT = 0.3  # how far above its surface a point floats
HIDDEN_ROOM_Y = -30
FLOOR_TRIGGER_Y = -45

CONTAINERS = {
    "RespawnPointsContainer": "RespawnPoints",
    "TeamAPointsContainer": "TeamAPoints",
    "TeamBPointsContainer": "TeamBPoints",
    "BattleRoyalePvPLobbyPointsContainer": "BattleRoyalePvPLobbyPoints",
    "BattleRoyaleTeamALobbyPointsContainer": "BattleRoyaleTeamALobbyPoints",
    "BattleRoyaleTeamBLobbyPointsContainer": "BattleRoyaleTeamBLobbyPoints",
    "ZombieRespawnPointsContainer": "ZombieRespawnPoints",
    "BonusPointsContainer": "BonusPoints",
}


def num(value):
    value = round(value, 3)
    return int(value) if value == int(value) else value


def vec(*values):
    return [num(v) for v in values]


# ---- pieces ----


def solid(size, color, shape="Box", center=None):
    """A BoxCollider and a ShapeRenderer of one size, standing on the object's pivot."""
    center = center or (0, size[1] / 2, 0)
    renderer = {"size": vec(*size), "center": vec(*center), "color": color}
    if shape != "Box":
        renderer = {"shape": shape, **renderer}
    return [
        {"type": "BoxCollider", "fields": {"size": vec(*size), "center": vec(*center)}},
        {"type": "ShapeRenderer", "fields": renderer},
    ]


def look(size, color, shape="Box", center=(0, 0, 0)):
    """Only a ShapeRenderer: a part that is seen but not bumped into."""
    fields = {"size": vec(*size), "center": vec(*center), "color": color}
    if shape != "Box":
        fields = {"shape": shape, **fields}
    return [{"type": "ShapeRenderer", "fields": fields}]


def cast_no_shadow(obj):
    """The ground and what lies flat on it have nothing beneath them to shadow: they stay out of the
    light's depth map, which the ground's underside would otherwise fill, but still receive shadows."""
    for component in obj["components"]:
        if component["type"] == "ShapeRenderer":
            component["fields"]["castShadow"] = False


def part(name, position, components=None, children=None, rotation=None):
    obj = {"name": name, "position": vec(*position)}
    if rotation:
        obj["rotation"] = vec(*rotation)
    if components:
        obj["components"] = components
    if children:
        obj["children"] = children
    return obj


def instance(template, name, position, yaw=0):
    obj = {"template": "Map/" + template, "name": name, "position": vec(*position)}
    if yaw:
        obj["rotation"] = vec(0, yaw, 0)
    return obj


def wedge(width, height, length, color):
    """A ramp rising from 0 at -z to height at +z, as the renderer draws its Ramp shape."""
    w, l = width / 2, length / 2
    vertices = [[-w, 0, -l], [w, 0, -l], [-w, 0, l], [w, 0, l], [-w, height, l], [w, height, l]]
    # Wound so that (b - a) x (c - a) points out of the wedge.
    indices = [0, 4, 5, 0, 5, 1, 0, 1, 3, 0, 3, 2, 2, 5, 4, 2, 3, 5, 0, 2, 4, 1, 5, 3]
    return [
        {"type": "MeshCollider", "fields": {"vertices": [vec(*v) for v in vertices], "indices": indices}},
        {"type": "ShapeRenderer", "fields": {"shape": "Ramp", "size": vec(width, height, length),
                                             "center": vec(0, height / 2, 0), "color": color}},
    ]


def house(name, width, depth, height, wall, roof, door=(2, 3), back_door=False, thickness=0.4):
    """Four walls with a doorway in the front (-z) wall, optionally one at the back, and a flat roof."""
    w, d, t = width / 2, depth / 2, thickness
    door_w, door_h = door
    side = (width - door_w) / 2

    def front(z, label):
        return [
            part(label + "Left", (-(door_w / 2 + side / 2), 0, z), solid((side, height, t), wall)),
            part(label + "Right", (door_w / 2 + side / 2, 0, z), solid((side, height, t), wall)),
            part(label + "Lintel", (0, door_h, z), solid((door_w, height - door_h, t), wall)),
        ]

    children = front(-(d - t / 2), "Front")
    if back_door:
        children += front(d - t / 2, "Back")
    else:
        children.append(part("Back", (0, 0, d - t / 2), solid((width, height, t), wall)))
    children += [
        part("LeftWall", (-(w - t / 2), 0, 0), solid((t, height, depth - 2 * t), wall)),
        part("RightWall", (w - t / 2, 0, 0), solid((t, height, depth - 2 * t), wall)),
        part("Roof", (0, height, 0), solid((width + 0.6, 0.4, depth + 0.6), roof)),
    ]
    return {"name": name, "children": children}


def tower(name, color, deck_color):
    """A watch tower: a deck 2 units up on four legs, a parapet, and its ramp on the -z side."""
    legs = [part("Leg%d" % (i + 1), (x, 0, z), solid((0.4, 1.6, 0.4), color))
            for i, (x, z) in enumerate([(-1.9, -1.9), (1.9, -1.9), (-1.9, 1.9), (1.9, 1.9)])]
    parapet = [
        part("RailBack", (0, 2, 2.05), solid((4.4, 1, 0.3), color)),
        part("RailLeft", (-2.05, 2, 0), solid((0.3, 1, 3.8), color)),
        part("RailRight", (2.05, 2, 0), solid((0.3, 1, 3.8), color)),
    ]
    return {"name": name, "children": legs + [part("Deck", (0, 1.6, 0), solid((4.4, 0.4, 4.4), deck_color))]
            + parapet + [instance("RampWedge", "Ramp", (0, 0, -5.2))]}


def piece_templates():
    crate = "#A0703C"
    return {
        "WoodCrate": {"name": "WoodCrate", "components": solid((1.5, 1.5, 1.5), crate)},
        "CrateStack": {"name": "CrateStack", "children": [
            instance("WoodCrate", "Bottom1", (-0.8, 0, 0)),
            instance("WoodCrate", "Bottom2", (0.8, 0, 0)),
            instance("WoodCrate", "Top", (0, 1.5, 0), 20)]},
        "OilBarrel": {"name": "OilBarrel", "components": solid((0.9, 1.2, 0.9), "#B03A2E", "Cylinder")},
        "WallSegment": {"name": "WallSegment", "components": solid((4, 3, 0.5), "#B8B0A0")},
        "CoverWall": {"name": "CoverWall", "components": solid((3, 1.1, 0.7), "#C2B280")},
        "Pillar": {"name": "Pillar", "components": solid((1, 5, 1), "#8A8A8A")},
        "RampWedge": {"name": "RampWedge", "components": wedge(4, 2, 6, "#9A8F7A")},
        "Stairs": {"name": "Stairs", "components": wedge(4, 4, 10, "#8B6B4A")},
        "Platform": {"name": "Platform", "components": solid((8, 2, 8), "#8C7B6B")},
        "Rock": {"name": "Rock", "components": solid((2.4, 1.4, 2), "#7D7A75")},
        "Boulder": {"name": "Boulder", "components": solid((4, 3, 3.5), "#6F6B66", "Sphere")},
        "HayBale": {"name": "HayBale", "components": solid((2, 1.2, 1.2), "#E2C46A")},
        "Fence": {"name": "Fence", "components": solid((4, 1.2, 0.15), "#8B5A2B")},
        "Tomb": {"name": "Tomb", "components": solid((2, 1, 4), "#6C6874")},
        "Tree": {"name": "Tree", "components": solid((0.6, 3, 0.6), "#6B4226", "Cylinder"),
                 "children": [part("Canopy", (0, 4, 0), look((3.4, 3.4, 3.4), "#3F8F3A", "Sphere"))]},
        "Cactus": {"name": "Cactus", "components": solid((0.6, 2.4, 0.6), "#4E8B3A", "Cylinder"),
                   "children": [part("Arm", (0.45, 1.3, 0), look((0.35, 0.9, 0.35), "#4E8B3A", "Capsule"))]},
        "LampPost": {"name": "LampPost", "components": solid((0.25, 4.5, 0.25), "#3C3C3C", "Cylinder"),
                     "children": [part("Lamp", (0, 4.7, 0), look((0.6, 0.6, 0.6), "#FFF3B0", "Sphere"))]},
        "Torch": {"name": "Torch", "components": solid((0.2, 2, 0.2), "#4A3A2A", "Cylinder"),
                  "children": [part("Flame", (0, 2.15, 0), look((0.4, 0.5, 0.4), "#FF8A1F", "Sphere"))]},
        "ParkedCar": {"name": "ParkedCar", "components": solid((2, 1, 4.2), "#C8453A"),
                      "children": [part("Cabin", (0, 1, -0.2), solid((1.8, 0.8, 2.2), "#D9E4EA"))]},
        "ShippingContainer": {"name": "ShippingContainer", "components": solid((6, 2.6, 2.4), "#2F6B8F")},
        "Fountain": {"name": "Fountain", "components": solid((5, 0.8, 5), "#B5B5B0", "Cylinder"),
                     "children": [part("Column", (0, 0.8, 0), solid((0.8, 2.2, 0.8), "#CFCFCA", "Cylinder")),
                                  part("Water", (0, 0.82, 0), look((4.4, 0.01, 4.4), "#5DA9E9", "Quad"))]},
        "Bunker": {"name": "Bunker", "components": solid((6, 2, 6), "#7F8274"),
                   "children": [instance("RampWedge", "Ramp", (0, 0, -6))]},
        "TeamAPad": {"name": "TeamAPad", "components": look((8, 0, 8), TEAM_A, "Quad", (0, 0.02, 0))},
        "TeamBPad": {"name": "TeamBPad", "components": look((8, 0, 8), TEAM_B, "Quad", (0, 0.02, 0))},
        "House": house("House", 10, 8, 4, "#E8DCC0", "#A04A3A"),
        "DesertHouse": house("DesertHouse", 10, 8, 4, "#D2B48C", "#C19A6B"),
        "TownHouse": house("TownHouse", 9, 9, 5, "#C9D3DA", "#5B6770"),
        "Barn": house("Barn", 14, 10, 6, "#A8322D", "#5A2A22", door=(4, 4)),
        "Coop": house("Coop", 6, 5, 3, "#D8C49A", "#8E5B3A", door=(1.6, 2)),
        "Hangar": house("Hangar", 30, 20, 8, "#8C9196", "#5E6469", door=(10, 6), back_door=True),
        "PitGarage": house("PitGarage", 20, 8, 5, "#E0E0E0", "#C0392B", door=(8, 4)),
        "WatchTower": tower("WatchTower", "#6E5A3E", "#8C7350"),
        "BattleRoyaleLobby": {"name": "BattleRoyaleLobby", "children": [
            part("Floor", (0, -1, 0), solid((24, 1, 16), "#D0D7DE")),
            part("WallNorth", (0, 0, 7.75), solid((24, 1.5, 0.5), "#8FA3B5")),
            part("WallSouth", (0, 0, -7.75), solid((24, 1.5, 0.5), "#8FA3B5")),
            part("WallWest", (-11.75, 0, 0), solid((0.5, 1.5, 15), "#8FA3B5")),
            part("WallEast", (11.75, 0, 0), solid((0.5, 1.5, 15), "#8FA3B5")),
            part("Divider", (0, 0, 0), solid((0.3, 0.8, 15), "#8FA3B5")),
            part("TeamASide", (-6, 0.01, 0), look((11.4, 0, 15), TEAM_A, "Quad")),
            part("TeamBSide", (6, 0.01, 0), look((11.4, 0, 15), TEAM_B, "Quad"))]},
        "HiddenRoom": {"name": "HiddenRoom", "children": [
            part("Floor", (0, -0.5, 0), solid((6, 0.5, 6), "#202020")),
            part("Ceiling", (0, 4, 0), solid((6, 0.5, 6), "#202020")),
            part("WallNorth", (0, 0, 2.75), solid((6, 4, 0.5), "#202020")),
            part("WallSouth", (0, 0, -2.75), solid((6, 4, 0.5), "#202020")),
            part("WallWest", (-2.75, 0, 0), solid((0.5, 4, 5), "#202020")),
            part("WallEast", (2.75, 0, 0), solid((0.5, 4, 5), "#202020"))]},
        "OutOfMapFloor": {"name": "OutOfMapFloor", "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [650, 10, 650]}},
            {"type": "FloorTrigger"}]},
    }


# ---- maps ----


class Map:
    def __init__(self, name, sky, ground_color, half_x, half_z, camera, ground_y=0):
        self.name = name
        self.sky = sky
        self.level = []
        self.used = {}
        self.points = {container: [] for container in CONTAINERS.values()}
        self.fields = {}
        self.lobby = None
        self.vehicles = []  # (template, x, z, yaw)
        self.extras = []  # more roots of the map's own or of a mode, before the match systems
        self.camera = camera  # (position, target)
        self.block("Ground", 0, 0, (2 * half_x, 1, 2 * half_z), ground_color, y=ground_y - 1)
        cast_no_shadow(self.level[-1])

    def unique(self, base):
        """The name itself the first time, then base2, base3, ..."""
        self.used[base] = self.used.get(base, 0) + 1
        return base if self.used[base] == 1 else "%s%d" % (base, self.used[base])

    def block(self, name, x, z, size, color, y=0, yaw=0, shape="Box"):
        obj = part(self.unique(name), (x, y, z), solid(size, color, shape))
        if yaw:
            obj["rotation"] = vec(0, yaw, 0)
        self.level.append(obj)

    def prop(self, name, x, z, size, color, y=0, shape="Box"):
        """Seen, not bumped into; centred on its position."""
        self.level.append(part(self.unique(name), (x, y, z), look(size, color, shape)))

    def decal(self, name, x, z, size, color, y=0.01, yaw=0):
        obj = part(self.unique(name), (x, y, z), look((size[0], 0, size[1]), color, "Quad"))
        if yaw:
            obj["rotation"] = vec(0, yaw, 0)
        cast_no_shadow(obj)
        self.level.append(obj)

    def put(self, template, x, z, y=0, yaw=0):
        self.level.append(instance(template, self.unique(template), (x, y, z), yaw))

    def vehicle(self, template, x, z, yaw=0):
        """A vehicle the map starts with (content/templates/Vehicles/<template>.json)."""
        self.vehicles.append((template, x, z, yaw))

    def vehicle_placer(self):
        """The master client of a new room spawns the map's vehicles at these spots."""
        spots = [part("Spot%d" % (i + 1), (x, 0.1, z), rotation=(0, yaw, 0) if yaw else None)
                 for i, (_, x, z, yaw) in enumerate(self.vehicles)]
        fields = {"vehicles": ["Vehicles/" + template for template, _, _, _ in self.vehicles],
                  "spots": [spot["name"] for spot in spots]}
        return {"name": "Vehicles", "components": [{"type": "VehiclePlacer", "fields": fields}],
                "children": spots}

    def border(self, half_x, half_z, height, color, thickness=1):
        t = thickness
        self.block("BorderNorth", 0, half_z - t / 2, (2 * half_x, height, t), color)
        self.block("BorderSouth", 0, -(half_z - t / 2), (2 * half_x, height, t), color)
        self.block("BorderWest", -(half_x - t / 2), 0, (t, height, 2 * half_z - 2 * t), color)
        self.block("BorderEast", half_x - t / 2, 0, (t, height, 2 * half_z - 2 * t), color)

    def point(self, container, x, z, y=0, face=(0, 0)):
        yaw = math.degrees(math.atan2(face[0] - x, face[1] - z)) % 360
        self.points[CONTAINERS[container]].append((x, y + POINT_HEIGHT, z, yaw))

    def points_at(self, container, spots, y=0, face=(0, 0)):
        for spot in spots:
            self.point(container, spot[0], spot[1], spot[2] if len(spot) > 2 else y, face)

    def add_lobby(self, x, y, z):
        """The battle-royale lobby, away from the playing area: everyone waits here before the drop."""
        self.lobby = (x, y, z)
        for i in range(12):
            self.point("BattleRoyalePvPLobbyPointsContainer", x - 9 + (i % 4) * 6, z - 5 + (i // 4) * 5,
                       y, (x, z))
        for i in range(8):
            self.point("BattleRoyaleTeamALobbyPointsContainer", x - 9 + (i % 2) * 4, z - 6 + (i // 2) * 4,
                       y, (x, z))
            self.point("BattleRoyaleTeamBLobbyPointsContainer", x + 5 + (i % 2) * 4, z - 6 + (i // 2) * 4,
                       y, (x, z))

    def arena(self):
        fields = {field: container for field, container in CONTAINERS.items() if self.points[container]}
        fields["HiddenPoint"] = "HiddenPoint"
        fields.update(self.fields)
        children = []
        for container, spots in self.points.items():
            if not spots:
                continue
            # The bonus container is itself a pickup point: it stands on the first spot.
            origin = spots[0][:3] if container == "BonusPoints" else (0, 0, 0)
            members = spots[1:] if container == "BonusPoints" else spots
            points = [part("Point%d" % (i + 1), (x - origin[0], y - origin[1], z - origin[2]),
                           rotation=(0, yaw, 0) if num(yaw) else None)
                      for i, (x, y, z, yaw) in enumerate(members)]
            children.append(part(container, origin, children=points))
        children.append(part("HiddenPoint", (0, HIDDEN_ROOM_Y + POINT_HEIGHT, 0)))
        return {"name": "Arena", "components": [{"type": "ArenaScript", "fields": fields}], "children": children}

    def scene(self):
        position, target = self.camera
        dx, dy, dz = (target[i] - position[i] for i in range(3))
        pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))
        yaw = math.degrees(math.atan2(dx, dz)) % 360
        camera = {"name": "MainCamera", "tag": "MainCamera", "position": vec(*position),
                  "rotation": vec(pitch, yaw, 0),
                  "components": [{"type": "Camera", "fields": {"fieldOfView": 60, "farClipPlane": 1000,
                                                               "backgroundColor": self.sky}}]}
        roots = [camera, {"name": "Level", "children": self.level}, self.arena(),
                 instance("HiddenRoom", "HiddenRoom", (0, HIDDEN_ROOM_Y, 0)),
                 instance("OutOfMapFloor", "OutOfMapFloor", (0, FLOOR_TRIGGER_Y, 0))]
        if self.lobby:
            roots.append(instance("BattleRoyaleLobby", "BattleRoyaleLobby", self.lobby))
        if self.vehicles:
            roots.append(self.vehicle_placer())
        roots.extend(self.extras)
        roots.append({"template": "Match/MatchSystems", "name": "MatchSystems"})
        return {"objects": roots}


def open_country_vehicles(m, heli, plane, horses):
    """The open maps' helicopter, plane and horses."""
    m.vehicle("Heli", heli[0], heli[1], yaw=180)
    m.vehicle("Plane", plane[0], plane[1], yaw=plane[2])
    for x, z in horses:
        m.vehicle("Horse", x, z)


def dust2():
    m = Map("Dust2", "#F4D9A6", "#D9B77E", 60, 60, ((0, 70, -95), (0, 0, 0)))
    m.border(60, 60, 5, "#C9A36B")
    for x, z, yaw in [(-20, -15, 0), (20, -15, 0), (-20, 15, 180), (20, 15, 180), (-38, 0, 90), (38, 0, 270)]:
        m.put("DesertHouse", x, z, yaw=yaw)
    # The market tunnel through the middle.
    m.block("TunnelWall", -3.5, 0, (1, 4, 16), "#C9A36B")
    m.block("TunnelWall", 3.5, 0, (1, 4, 16), "#C9A36B")
    m.block("TunnelRoof", 0, 0, (8, 0.5, 16), "#B8925C", y=4)
    # Two catwalks with their ramps.
    m.put("Platform", -10, 32)
    m.put("RampWedge", -10, 25)
    m.put("Platform", 10, -32)
    m.put("RampWedge", 10, -25, yaw=180)
    for x, z in [(-6, -30), (6, 30), (-30, -32), (30, 32), (-45, 25), (45, -25)]:
        m.put("WoodCrate", x, z)
    m.put("CrateStack", 0, -20)
    m.put("CrateStack", 0, 20)
    m.put("OilBarrel", -28, -42)
    m.put("OilBarrel", 28, 42)
    for x, z in [(-9, -40), (9, -40), (-9, 40), (9, 40)]:
        m.put("CoverWall", x, z)
    for x, z in [(-52, -52), (52, 52), (-52, 40), (52, -40)]:
        m.put("Cactus", x, z)
    m.put("TeamAPad", 0, -50)
    m.put("TeamBPad", 0, 50)
    m.points_at("RespawnPointsContainer", [(-45, -45), (45, -45), (-45, 45), (45, 45), (-20, -15), (20, 15),
                                           (-25, 0), (25, 0), (0, -13), (0, 13), (-10, 32, 2), (10, -32, 2)])
    m.points_at("TeamAPointsContainer", [(-6, -50), (6, -50), (-14, -52), (14, -52), (0, -46), (-3, -55), (3, -55)])
    m.points_at("TeamBPointsContainer", [(-6, 50), (6, 50), (-14, 52), (14, 52), (0, 46), (-3, 55), (3, 55)])
    m.points_at("BonusPointsContainer", [(-30, -22), (30, 22), (-30, 22), (30, -22), (-50, 0), (50, 0),
                                         (0, -28), (0, 28), (-10, 32, 2), (10, -32, 2)])
    return m


def zombie_manager():
    """The zombie waves of a zombie map, on its placed view 7 (companions::ZombieManager::VIEW_ID)."""
    return {"name": "ZombieManager", "components": [{"type": "NetView", "fields": {"viewId": 7}},
                                                    {"type": "ZombieManager"}]}


def dungeons():
    m = Map("Dungeons", "#15131C", "#4A4652", 48, 48, ((0, 85, -70), (0, 0, 0)))
    wall, height, t = "#5E5866", 6, 1.5
    m.border(48, 48, height, wall, t)
    # Two walls across each way split the floor into nine rooms, with a doorway in the middle of
    # every side of every room.
    for c in (-16, 16):
        for lo, hi in [(-46.5, -34), (-30, -2), (2, 30), (34, 46.5)]:
            m.block("WallX", c, (lo + hi) / 2, (t, height, hi - lo), wall)
            m.block("WallZ", (lo + hi) / 2, c, (hi - lo, height, t), wall)
    for x, z in [(-8, -8), (8, -8), (-8, 8), (8, 8)]:
        m.put("Pillar", x, z)
    # Tombs in the crypts and the side rooms.
    for sx in (-1, 1):
        for sz in (-1, 1):
            m.put("Tomb", sx * 26, sz * 40)
            m.put("Tomb", sx * 40, sz * 26, yaw=90)
    for x, z in [(-14.5, 3), (14.5, -3), (3, -14.5), (-3, 14.5), (-28, -14.5), (28, 14.5), (-45.5, -40),
                 (45.5, 40), (-28, 45.5), (28, -45.5), (-45.5, 10), (45.5, -10)]:
        m.put("Torch", x, z)
    for x, z in [(-24, 24), (24, -24)]:
        m.put("OilBarrel", x, z)
    m.fields["isNavMeshArena"] = True
    m.points_at("RespawnPointsContainer", [(0, -5), (0, 5), (-5, 0), (5, 0), (0, -32), (0, 32), (-32, 0),
                                           (32, 0), (-4, -28), (4, 28)])
    m.points_at("TeamAPointsContainer", [(-32, -6), (-32, 6), (-38, 0), (-26, 0), (-38, -8), (-38, 8)])
    m.points_at("TeamBPointsContainer", [(32, -6), (32, 6), (38, 0), (26, 0), (38, -8), (38, 8)])
    m.extras.append(zombie_manager())
    m.points_at("ZombieRespawnPointsContainer", [(sx * 32 + dx, sz * 32 + dz) for sx in (-1, 1) for sz in (-1, 1)
                                                 for dx, dz in [(-4, -4), (4, 4), (4, -4)]])
    m.points_at("BonusPointsContainer", [(-11, 0), (11, 0), (0, -11), (0, 11), (-32, -32), (32, 32), (-32, 32),
                                         (32, -32), (-20, 36), (20, -36)])
    return m


def brindle_house():
    m = Map("BrindleHouse", "#A9D8F5", "#7DB05A", 50, 50, ((0, 55, -75), (0, 0, 5)))
    m.block("YardFence", 0, 49.9, (100, 1.2, 0.2), "#8B5A2B")
    m.block("YardFence", 0, -49.9, (100, 1.2, 0.2), "#8B5A2B")
    m.block("YardFence", -49.9, 0, (0.2, 1.2, 99.6), "#8B5A2B")
    m.block("YardFence", 49.9, 0, (0.2, 1.2, 99.6), "#8B5A2B")
    # The Brindles' house: 30 by 20, open to the sky, with an upper floor over its east half.
    wall, floor = "#F0E2C8", "#B07D4F"
    m.decal("HouseFloor", 0, 0, (29, 19), "#C9A27A")
    m.block("HouseWallBack", 0, 9.75, (30, 7, 0.5), wall)
    m.block("HouseWallWest", -14.75, 0, (0.5, 7, 19), wall)
    m.block("HouseWallEast", 14.75, 0, (0.5, 7, 19), wall)
    for x, width in [(-10.5, 9), (0, 6), (10.5, 9)]:
        m.block("HouseWallFront", x, -9.75, (width, 7, 0.5), wall)
    m.block("HouseLintel", -4.5, -9.75, (3, 4, 0.5), wall, y=3)
    m.block("HouseLintel", 4.5, -9.75, (3, 4, 0.5), wall, y=3)
    m.block("UpperFloor", 8.5, 0, (12.5, 0.4, 19), floor, y=3.6)
    m.put("Stairs", -2.75, 6, yaw=90)
    m.block("BalconyRail", 2.4, -4.5, (0.3, 1, 10), floor, y=4)
    m.block("HouseInnerWall", 8.5, 0, (12.5, 3.6, 0.4), wall)
    m.block("Table", -9, -3, (4, 1.2, 2.5), floor)
    # The yard.
    m.put("Barn", -30, 28, yaw=180)
    m.block("Silo", -44, 40, (3.4, 10, 3.4), "#B9BCC0", shape="Cylinder")
    for x, z, yaw in [(22, 28, 0), (25, 30, 90), (-24, -30, 30), (30, -32, 0)]:
        m.put("HayBale", x, z, yaw=yaw)
    m.block("WaterTrough", 34, 18, (3, 0.8, 1.2), "#6D7A86")
    for x, z in [(-40, -10), (-42, 10), (40, 40), (42, -40), (10, 42), (-10, -42)]:
        m.put("Tree", x, z)
    for x, z in [(20, -18), (-20, -18), (24, 10)]:
        m.put("WoodCrate", x, z)
    m.put("TeamAPad", -38, -30)
    m.put("TeamBPad", 38, -30)
    m.fields["maxInvObjectsCount"] = 80
    m.points_at("RespawnPointsContainer", [(-10, -6), (-10, 4), (8, -5, 4), (10, 5, 4), (8, -5), (8, 5),
                                           (-30, 30), (0, -25), (25, 0), (-25, 0), (35, 35), (0, 35)])
    m.points_at("TeamAPointsContainer", [(-38, -30), (-34, -27), (-42, -27), (-34, -33), (-42, -33), (-38, -24)])
    m.points_at("TeamBPointsContainer", [(38, -30), (34, -27), (42, -27), (34, -33), (42, -33), (38, -24)])
    m.points_at("BonusPointsContainer", [(-6, -6), (10, 0, 4), (-30, 15), (30, 10), (0, -30), (0, 25),
                                         (-40, 25), (40, -15)])
    return m


def small_town():
    m = Map("SmallTown", "#9FD0F0", "#8CBF6A", 100, 100, ((0, 110, -140), (0, 0, 0)))
    asphalt = "#505355"
    m.decal("Road", 0, 0, (200, 10), asphalt)
    m.decal("Road", 0, 0, (10, 200), asphalt, y=0.012)
    m.decal("Plaza", 0, 0, (26, 26), "#C8B89A", y=0.014)
    m.put("Fountain", 0, 0)
    # Houses along both streets, facing the road.
    for s in (-1, 1):
        for d in (24, 40, 56, 72, 88):
            m.put("TownHouse", d * s, 14, yaw=180)
            m.put("TownHouse", d * s, -14)
            m.put("TownHouse", 14, d * s, yaw=270)
            m.put("TownHouse", -14, d * s, yaw=90)
    for x in (-90, -60, -30, 30, 60, 90):
        m.put("LampPost", x, 6)
        m.put("LampPost", 6, x)
    for x, z, yaw in [(-44, -7.5, 90), (62, 7.5, 270), (-7.5, 44, 0), (7.5, -60, 180)]:
        m.put("ParkedCar", x, z, yaw=yaw)
    for sx in (-1, 1):
        for sz in (-1, 1):
            for x, z in [(40, 40), (60, 75), (80, 45), (35, 85)]:
                m.put("Tree", sx * x, sz * z)
    m.put("Platform", 45, 55)
    m.put("RampWedge", 45, 48)
    m.put("CrateStack", -45, -45)
    m.put("CrateStack", 45, -45)
    open_country_vehicles(m, heli=(-65, -30), plane=(-60, -60, 90), horses=[(25, -30), (31, -30)])
    m.add_lobby(160, 30, 0)
    m.points_at("RespawnPointsContainer", [(-40, 0), (40, 0), (0, -40), (0, 40), (-24, -14), (24, 14),
                                           (14, -40), (-14, 40), (-70, -3), (70, 3), (-3, 80), (3, -80),
                                           (45, 55, 2), (-50, -50)])
    m.points_at("TeamAPointsContainer", [(-88, -3), (-88, 3), (-80, -3), (-80, 3), (-94, 0), (-74, 0), (-84, 0)])
    m.points_at("TeamBPointsContainer", [(88, -3), (88, 3), (80, -3), (80, 3), (94, 0), (74, 0), (84, 0)])
    m.points_at("BonusPointsContainer", [(-10, -10), (10, 10), (-10, 10), (10, -10), (-50, 3), (50, -3),
                                         (3, 50), (-3, -50), (45, 55, 2), (-60, -60), (60, 60), (-60, 60)])
    return m


def brindle_pvp1():
    m = Map("BrindlePvP1", "#BFE3F2", "#A88A5C", 45, 35, ((0, 60, -62), (0, 0, 0)))
    m.border(45, 35, 1.5, "#8B5A2B", 0.3)
    for x in (-36, 36):
        for z in (-18, 18):
            m.put("Coop", x, z, yaw=90 if x < 0 else 270)
    # The mound in the middle, climbed from both teams' sides.
    m.put("Platform", 0, 0)
    m.put("RampWedge", -7, 0, yaw=90)
    m.put("RampWedge", 7, 0, yaw=270)
    for x, z, yaw in [(-18, -8, 0), (18, 8, 0), (-18, 12, 90), (18, -12, 90), (-8, -22, 0), (8, 22, 0),
                      (-26, 0, 90), (26, 0, 90)]:
        m.put("HayBale", x, z, yaw=yaw)
    for x, z in [(-12, -28), (12, 28), (-12, 28), (12, -28)]:
        m.put("CoverWall", x, z)
    m.put("WoodCrate", -4, -14)
    m.put("WoodCrate", 4, 14)
    m.block("WaterTrough", 0, -28, (3, 0.8, 1.2), "#6D7A86")
    m.block("WaterTrough", 0, 28, (3, 0.8, 1.2), "#6D7A86")
    m.put("TeamAPad", -38, 0)
    m.put("TeamBPad", 38, 0)
    m.points_at("RespawnPointsContainer", [(-20, -20), (20, 20), (-20, 20), (20, -20), (0, 0, 2), (-30, -28),
                                           (30, 28), (0, -18), (0, 18), (-24, 6), (24, -6)])
    m.points_at("TeamAPointsContainer", [(-38, -2), (-38, 2), (-40, -4), (-40, 4), (-35, 0), (-41, 0)])
    m.points_at("TeamBPointsContainer", [(38, -2), (38, 2), (40, -4), (40, 4), (35, 0), (41, 0)])
    m.points_at("BonusPointsContainer", [(0, 0, 2), (-14, 0), (14, 0), (0, -10), (0, 10), (-28, -14), (28, 14),
                                         (-30, 26), (30, -26)])
    return m


def brindle_battle_zone():
    m = Map("BrindleBattleZone", "#C9D6DF", "#93A86B", 150, 150, ((0, 190, -230), (0, 0, 0)))
    m.border(150, 150, 4, "#7B7F6E", 1.5)
    for x, z in [(-90, -90), (90, 90), (-100, 60), (100, -60), (0, 110), (0, -110)]:
        m.put("Bunker", x, z)
    for x, z, yaw in [(-60, 0, 90), (60, 0, 270), (0, 60, 180), (0, -60, 0), (-120, -120, 45), (120, 120, 225)]:
        m.put("WatchTower", x, z, yaw=yaw)
    # A ruined village in the middle.
    for x, z, yaw in [(-14, -12, 0), (14, -12, 0), (-14, 14, 180), (14, 14, 180)]:
        m.put("House", x, z, yaw=yaw)
    for x, z, yaw in [(0, -24, 0), (0, 26, 0), (-26, 0, 90), (26, 0, 90)]:
        m.put("WallSegment", x, z, yaw=yaw)
    # A hamlet in the west and one in the south east.
    for x, z, yaw in [(-95, 25, 90), (-95, 40, 90), (-80, 45, 180), (85, -95, 0), (100, -95, 0)]:
        m.put("House", x, z, yaw=yaw)
    for x, z in [(-84, 20), (-80, 20), (-76, 20), (90, -104), (94, -104)]:
        m.put("Fence", x, z)
    # A container yard in the north east.
    for x, z in [(70, 40), (70, 44), (78, 40), (78, 44)]:
        m.put("ShippingContainer", x, z)
    for x, z in [(-40, 100), (40, -100), (-130, 20), (130, -20), (-80, -30), (80, 30), (30, 90), (-30, -90)]:
        m.put("Boulder", x, z)
    for x, z in [(-110, 100), (-95, 110), (-120, 80), (110, -100), (95, -110), (120, -80), (-50, -130),
                 (50, 130), (-130, -50), (130, 50)]:
        m.put("Tree", x, z)
    for x, z in [(-40, 40), (40, -40), (-45, -50), (45, 50)]:
        m.put("CrateStack", x, z)
    for x, z, yaw in [(-30, 60, 0), (30, -60, 0), (-75, -70, 90), (75, 70, 90)]:
        m.put("CoverWall", x, z, yaw=yaw)
    open_country_vehicles(m, heli=(-40, -20), plane=(-60, 110, 90), horses=[(40, 20), (46, 20)])
    m.add_lobby(200, 40, 0)
    m.points_at("RespawnPointsContainer", [(-14, -12), (14, 14), (0, 0), (-60, 10), (60, -10), (10, 70),
                                           (-10, -70), (-100, -100), (100, 100), (-110, 50), (110, -50),
                                           (0, 125), (0, -125), (-130, 0), (130, 0), (-60, 0, 2)])
    m.points_at("TeamAPointsContainer", [(-120, -10), (-120, 10), (-115, 0), (-125, -20), (-125, 20),
                                         (-110, -25), (-110, 25)])
    m.points_at("TeamBPointsContainer", [(120, -10), (120, 10), (115, 0), (125, -20), (125, 20), (110, -25),
                                         (110, 25)])
    m.points_at("BonusPointsContainer", [(0, 8), (-40, 0), (40, 0), (0, 40), (0, -40), (-90, -90, 2),
                                         (90, 90, 2), (-70, 80), (70, -80), (-100, -20), (100, 20), (74, 50)])
    return m


def house_map():
    m = Map("House", "#F5E6C8", "#B98B5A", 40, 30, ((0, 60, -55), (0, 0, 0)))
    wall = "#E8D8B8"
    m.border(40, 30, 12, wall)
    # Rooms: the living room in the west half, the kitchen and the bedroom in the east.
    for lo, hi in [(-29, -18), (-12, 12), (18, 29)]:
        m.block("InnerWall", 0, (lo + hi) / 2, (1, 12, hi - lo), wall)
    for lo, hi in [(0.5, 17), (23, 39)]:
        m.block("InnerWall", (lo + hi) / 2, 0, (hi - lo, 12, 1), wall)
    # Living room.
    m.decal("Rug", -20, 0, (16, 12), "#8E3B46")
    m.block("Sofa", -20, 24, (14, 2, 4), "#4F6D8F")
    m.block("SofaBack", -20, 26.5, (14, 4, 1), "#4F6D8F")
    m.put("RampWedge", -20, 19)
    m.block("CoffeeTable", -20, 8, (6, 1.5, 3), "#6B4A2F")
    m.block("Bookshelf", -36, -10, (3, 10, 12), "#5C3D24")
    m.block("Armchair", -30, -20, (5, 2, 5), "#7A5C8F")
    m.block("TV", -20, -28, (10, 6, 1), "#222222", y=1)
    m.block("TVStand", -20, -27, (12, 1, 3), "#3B2B1E")
    # Kitchen.
    m.block("Counter", 20, -27, (24, 4, 3), "#D7D2C8")
    m.block("Fridge", 36, -26, (5, 10, 5), "#F2F2F2")
    for x, z in [(13, -7), (27, -7), (13, -15), (27, -15)]:
        m.block("TableLeg", x, z, (0.8, 3.5, 0.8), "#6B4A2F")
    m.block("TableTop", 20, -11, (16, 0.5, 10), "#8B5E3C", y=3.5)
    m.block("Chair", 20, -19, (3, 2, 3), "#8B5E3C")
    m.put("RampWedge", 15.5, -19, yaw=90)
    # Bedroom.
    m.block("Bed", 26, 18, (12, 2, 16), "#E9E4F2")
    m.block("Headboard", 26, 26.5, (12, 5, 1), "#6B4A2F")
    m.put("RampWedge", 26, 7)
    m.block("Wardrobe", 6, 26, (8, 10, 3), "#5C3D24")
    m.block("Nightstand", 36, 26, (3, 2.5, 3), "#6B4A2F")
    m.put("CrateStack", 10, 8)
    m.fields["maxInvObjectsCount"] = 60
    m.fields["maxVehiclesCount"] = 0
    m.fields["allowedInvCategories"] = ["Props", "Pets", "Memes", "Food"]
    m.points_at("RespawnPointsContainer", [(-20, 0), (-10, 12), (-30, -8), (-10, -14), (20, 3), (32, 5),
                                           (10, -4), (30, -18), (-20, 24, 2), (26, 18, 2), (-30, 14), (8, 18)])
    m.points_at("TeamAPointsContainer", [(-34, 6), (-34, 12), (-30, 6), (-30, 12), (-26, 6), (-26, 12)])
    m.points_at("TeamBPointsContainer", [(34, -4), (34, -10), (30, -4), (30, -10), (8, -4), (8, -10)])
    m.points_at("BonusPointsContainer", [(-14, 0), (-26, 0), (20, -11, 4), (16, 3), (26, 18, 2), (-20, 24, 2),
                                         (-6, -22), (12, 22)])
    return m


def lava():
    m = Map("Lava", "#3B1C17", "#FF5A1F", 100, 100, ((0, 85, -100), (0, 0, 0)), ground_y=-4)
    rock, basalt = "#3A3533", "#2A2624"
    m.block("CentralIsland", 0, 0, (30, 4, 30), rock, y=-4)
    for name, x, z in [("TeamAIsland", -55, 0), ("TeamBIsland", 55, 0), ("NorthIsland", 0, 55),
                       ("SouthIsland", 0, -55)]:
        m.block(name, x, z, (24, 4, 24), rock, y=-4)
    for x, z in [(-40, -40), (40, 40), (-40, 40), (40, -40)]:
        m.block("Outcrop", x, z, (12, 4, 12), rock, y=-4)
    # Bridges from the centre to every island and round the outcrops.
    m.block("Bridge", -29, 0, (28, 0.5, 4), basalt, y=-0.5)
    m.block("Bridge", 29, 0, (28, 0.5, 4), basalt, y=-0.5)
    m.block("Bridge", 0, 29, (4, 0.5, 28), basalt, y=-0.5)
    m.block("Bridge", 0, -29, (4, 0.5, 28), basalt, y=-0.5)
    # Each outcrop hangs between two islands.
    for sx in (-1, 1):
        for sz in (-1, 1):
            m.block("Bridge", sx * 44.5, sz * 23, (3, 0.5, 22), basalt, y=-0.5)
            m.block("Bridge", sx * 23, sz * 44.5, (22, 0.5, 3), basalt, y=-0.5)
    for x, z in [(-6, -6), (6, 6), (-55, 8), (55, -8), (8, 55), (-8, -55)]:
        m.put("Rock", x, z)
    for x, z in [(0, 0), (-60, -6), (60, 6)]:
        m.block("ObsidianSpire", x, z, (1.5, 6, 1.5), "#1B1420")
    for x, z in [(-20, 20), (20, -20), (-25, -35), (25, 35), (-70, 30), (70, -30)]:
        m.decal("LavaGlow", x, z, (6, 6), "#FFB02E", y=-3.98)
    m.put("TeamAPad", -55, 0)
    m.put("TeamBPad", 55, 0)
    m.points_at("RespawnPointsContainer", [(-8, 4), (8, -4), (-10, -10), (10, 10), (0, 55), (0, -55), (-40, -40),
                                           (40, 40), (-40, 40), (40, -40), (-5, 60), (5, -60)])
    m.points_at("TeamAPointsContainer", [(-55, -6), (-55, 6), (-50, -4), (-50, 4), (-62, 0), (-60, -8)])
    m.points_at("TeamBPointsContainer", [(55, -6), (55, 6), (50, -4), (50, 4), (62, 0), (60, 8)])
    m.points_at("BonusPointsContainer", [(0, 8), (-29, 0), (29, 0), (0, 29), (0, -29), (-40, -42), (40, 42),
                                         (-42, 40), (42, -40), (-5, 50), (5, -50)])
    return m


def proto07():
    m = Map("Proto07", "#B7C4CF", "#9EA3A8", 80, 80, ((0, 90, -110), (0, 0, 0)))
    m.border(80, 80, 3, "#7C8288")
    for i in range(-3, 4):
        m.decal("GridLine", i * 20, 0, (0.3, 160), "#F2C14E", y=0.01)
        m.decal("GridLine", 0, i * 20, (160, 0.3), "#F2C14E", y=0.012)
    # Steps of every height on the west side.
    for i, h in enumerate([0.25, 0.5, 1, 1.5, 2, 3]):
        m.block("Step", -60, -40 + i * 8, (4, h, 4), "#D0D4D8")
    # Ramps and stairs up to a two-level tower in the north west.
    m.put("Platform", -40, 50)
    m.put("RampWedge", -40, 43)
    m.block("TowerTop", -40, 50, (4, 2, 4), "#8C7B6B", y=2)
    m.block("TowerBridge", -30.5, 50, (15, 0.4, 3), "#8C7B6B", y=3.6)
    m.block("TowerLanding", -20, 50, (6, 4, 6), "#8C7B6B")
    m.put("Stairs", -12, 50, yaw=270)
    # A row of pillars, a long wall and cover for shooting practice.
    for i in range(6):
        m.put("Pillar", 10 + i * 6, -40)
    m.block("LongWall", 30, -20, (40, 3, 1), "#B8B0A0")
    for x in (10, 25, 40):
        m.put("CoverWall", x, 10)
    # The shooting range in the north east: targets at the far end.
    for i in range(5):
        m.block("Target", 20 + i * 8, 70, (3, 3, 0.3), "#F4F4F4")
        m.prop("Bullseye", 20 + i * 8, 69.8, (1.2, 1.2, 0.05), "#D7263D", y=1.8)
    m.block("FiringLine", 36, 45, (40, 1, 0.5), "#7C8288")
    m.put("ShippingContainer", 60, -60)
    m.put("ShippingContainer", 60, -56)
    m.put("CrateStack", -10, 0)
    m.fields["isNavMeshArena"] = True
    m.points_at("RespawnPointsContainer", [(0, 0), (-20, -20), (20, 20), (-20, 20), (20, -26), (-50, 0), (50, 0),
                                           (0, -60), (0, 60), (-37.5, 47.5, 2), (36, 40), (60, 30)])
    m.points_at("TeamAPointsContainer", [(-70, -70), (-66, -70), (-70, -66), (-62, -70), (-70, -62), (-66, -66)])
    m.points_at("TeamBPointsContainer", [(70, 70), (66, 70), (70, 66), (62, 70), (70, 62), (66, 66)])
    m.points_at("BonusPointsContainer", [(5, 5), (-30, -30), (30, 30), (-30, 30), (30, -30), (-60, 60),
                                         (60, -30), (-40, 50, 4), (-20, 50, 4)])
    return m


def race_track1():
    m = Map("RaceTrack1", "#9CCBEF", "#6FA04F", 175, 100, ((0, 140, -170), (0, 0, 0)))
    asphalt, kerb, tyres = "#45474A", "#E8E8E8", "#2B2B2B"
    radius, width = 55, 16
    # Two straights and two bends of six pieces each.
    for z in (-radius, radius):
        m.decal("Track", 0, z, (180, width), asphalt)
        m.block("Barrier", 0, z + (width / 2 + 1) * (1 if z > 0 else -1), (180, 1, 1), tyres)
        m.block("Barrier", 0, z - (width / 2 + 1) * (1 if z > 0 else -1), (180, 1, 1), tyres)
    for cx, side in [(-90, -1), (90, 1)]:
        for i in range(6):
            angle = math.radians(15 + i * 30)
            sin, cos = math.sin(angle), math.cos(angle)
            yaw = math.degrees(math.atan2(side * cos, -sin)) % 360
            m.decal("Track", cx + side * radius * sin, radius * cos, (width, 30), asphalt, yaw=yaw)
            for r, length in [(radius + width / 2 + 1, 36), (radius - width / 2 - 1, 22)]:
                m.block("Barrier", cx + side * r * sin, r * cos, (1, 1, length), tyres, yaw=yaw)
    m.decal("StartLine", 0, -radius, (2, width), kerb, y=0.02)
    # Jumps on the straights.
    m.put("RampWedge", -40, radius, yaw=90)
    m.put("RampWedge", 40, -radius, yaw=270)
    # The pits in the infield and the grandstand behind the north straight.
    m.put("PitGarage", 0, -20)
    m.decal("PitLane", 0, -30, (40, 8), "#6A6D70")
    for i in range(4):
        m.block("Grandstand", 0, 72 + i * 3, (60, 1 + i, 3), "#9AA5B1")
    m.block("GrandstandRoof", 0, 76.5, (62, 0.4, 13), "#C0392B", y=7)
    for x in (-30, 30):
        m.block("RoofPost", x, 82.5, (0.5, 7, 0.5), "#7F8C8D")
    for x, z in [(-60, 10), (60, -10), (-30, 20), (30, 25), (-130, 70), (130, -70), (-130, -70), (130, 70)]:
        m.put("Tree", x, z)
    for x, z in [(-20, 5), (20, 5)]:
        m.put("CrateStack", x, z)
    m.put("OilBarrel", -12, -8)
    m.put("OilBarrel", 12, -8)
    # Cars on the grid behind the start line, motorbikes in the pit lane.
    for i, x in enumerate((-10, -22, -34)):
        m.vehicle("Car", x, -radius + (3 if i % 2 else -3), yaw=90)
    for x in (-8, 0, 8):
        m.vehicle("Moto", x, -33, yaw=90)
    m.points_at("RespawnPointsContainer", [(-60, -radius), (60, -radius), (-60, radius), (60, radius),
                                           (-120, 0), (120, 0), (0, 0), (-40, -10), (40, -10), (-50, 35),
                                           (50, 35), (0, 75, 2)])
    m.points_at("TeamAPointsContainer", [(-15, -30), (-8, -30), (0, -30), (8, -30), (15, -30), (0, -20)])
    m.points_at("TeamBPointsContainer", [(-20, 72, 1), (-10, 72, 1), (0, 75, 2), (10, 72, 1), (20, 72, 1),
                                         (-5, 78, 3)])
    m.points_at("BonusPointsContainer", [(0, 10), (-75, 0), (75, 0), (-30, -radius), (30, radius),
                                         (-100, 40), (100, -40), (-25, -30), (25, -30)])
    return m


def base01():
    m = Map("Base01", "#AFC3CC", "#8E8A6B", 80, 60, ((0, 90, -100), (0, 0, 0)))
    concrete = "#9A9C94"
    m.border(80, 60, 4, concrete)
    m.put("Hangar", 0, 0, yaw=90)
    for sx, pad in [(-1, "TeamAPad"), (1, "TeamBPad")]:
        m.put(pad, sx * 66, 0)
        m.put("Bunker", sx * 50, -30, yaw=90 * sx)
        m.put("WatchTower", sx * 66, 40, yaw=180)
        m.put("ShippingContainer", sx * 45, 38)
        m.put("ShippingContainer", sx * 45, 42)
        m.put("ShippingContainer", sx * 45, 40, y=2.6)
        for z in (-10, 10):
            m.put("CoverWall", sx * 55, z, yaw=90)
        m.put("CoverWall", sx * 30, -45)
        m.put("OilBarrel", sx * 72, -50)
        m.put("OilBarrel", sx * 70, -52)
    m.decal("Helipad", 0, -42, (14, 14), "#5C5E59")
    m.decal("HelipadMark", 0, -42, (3, 9), "#F2F2F2", y=0.02)
    for x in (-20, 20):
        m.put("CrateStack", x, 40)
    m.put("WoodCrate", 0, 30)
    m.block("FuelTank", 0, 50, (4, 3, 4), "#C7B25A", shape="Cylinder")
    m.points_at("RespawnPointsContainer", [(0, -4), (0, 4), (-8, 0), (8, 0), (-30, -20), (30, 20), (-30, 20),
                                           (30, -20), (0, -30), (0, 40), (-66, 40, 2), (66, 40, 2)])
    m.points_at("TeamAPointsContainer", [(-66, -4), (-66, 4), (-70, 0), (-62, 0), (-70, -6), (-70, 6), (-62, -6)])
    m.points_at("TeamBPointsContainer", [(66, -4), (66, 4), (70, 0), (62, 0), (70, -6), (70, 6), (62, -6)])
    m.points_at("BonusPointsContainer", [(0, -42), (-25, 0), (25, 0), (-40, -50), (40, -50), (-20, 50),
                                         (20, 50), (-50, -30, 2), (50, -30, 2), (0, 20)])
    return m


def empty():
    m = Map("Empty", "#A7D3F2", "#86B86A", 150, 150, ((0, 60, -90), (0, 0, 0)))
    m.decal("CentreMark", 0, 0, (10, 10), "#F2F2F2")
    m.decal("TeamAArea", -100, 0, (20, 20), TEAM_A)
    m.decal("TeamBArea", 100, 0, (20, 20), TEAM_B)
    m.fields["isNavMeshArena"] = True
    m.fields["maxInvObjectsCount"] = 150
    m.fields["maxVehiclesCount"] = 15
    open_country_vehicles(m, heli=(0, 40), plane=(-60, 60, 90), horses=[(-20, -30), (-14, -30)])
    m.points_at("RespawnPointsContainer", [(math.sin(i * math.pi / 5) * 20, math.cos(i * math.pi / 5) * 20)
                                           for i in range(10)])
    m.points_at("TeamAPointsContainer", [(-100 + dx, dz) for dx in (-5, 0, 5) for dz in (-4, 4)])
    m.points_at("TeamBPointsContainer", [(100 + dx, dz) for dx in (-5, 0, 5) for dz in (-4, 4)])
    m.points_at("BonusPointsContainer", [(0, 0), (-40, 40), (40, 40), (-40, -40), (40, -40), (0, 60), (0, -60)])
    return m


# ---- capture the flag ----

CATALOG_MAPS = os.path.join(ROOT, "content", "catalog", "maps.json")
# Placed views of the mode (the match systems use 1 and 2).
CAPTURE_FLAG_MANAGER_VIEW = 10
FLAG_VIEWS = {"TeamA": 11, "TeamB": 12}
BASE_POINT_SIZE = (8, 6, 8)  # tall enough for a flag carried over a head


def capture_flag_maps():
    """The maps the catalogue offers for CaptureFlag."""
    with open(CATALOG_MAPS) as source:
        catalog = json.load(source)
    return {m["mapID"] for m in catalog["Maps"] + catalog["ZombieMaps"] if "CaptureFlag" in m.get("compModes", [])}


def flag(team, position):
    """A team's flag standing at home: a trigger to touch it by, a solid pole, a cloth tinted by team."""
    return part("Flag" + team[-1], position, [
        {"type": "NetView", "fields": {"viewId": FLAG_VIEWS[team]}},
        {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}},
        {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [1.4, 4, 1.4], "center": [0, 0.5, 0]}},
        {"type": "Flag", "fields": {"myTeam": team, "initPos": vec(*position), "rb": ".", "hardCollider": "Pole",
                                    "meshRenderer": "Cloth"}}], [
        part("Pole", (0, 0, 0), solid((0.15, 2.6, 0.15), "#5A4A3A", "Cylinder")),
        part("Cloth", (0.45, 2.15, 0), look((0.8, 0.5, 0.05), TEAM_A if team == "TeamA" else TEAM_B))])


def base_point(team, position):
    """The team's base point around its pad, with a beacon tinted by team above it."""
    return {"name": "Base" + team[-1], "tag": "FlagPoint", "position": vec(*position), "components": [
        {"type": "BoxCollider", "fields": {"isTrigger": True, "size": vec(*BASE_POINT_SIZE),
                                           "center": vec(0, BASE_POINT_SIZE[1] / 2, 0)}},
        {"type": "FlagPoint", "fields": {"team": team}}],
        "children": [part("Beacon", (0, 4.5, 0), look((0.7, 0.7, 0.7), "#FFFFFF", "Sphere"))]}


def add_capture_flag(m):
    """Each team's flag and base point on its pad, and the capture counter."""
    pads = {o["template"]: o["position"] for o in m.level if o.get("template") in ("Map/TeamAPad", "Map/TeamBPad")}
    children = [part("CaptureFlagModeManager", (0, 0, 0), [
        {"type": "NetView", "fields": {"viewId": CAPTURE_FLAG_MANAGER_VIEW}}, {"type": "CaptureFlagModeManager"}])]
    for team in ("TeamA", "TeamB"):
        pad = pads["Map/" + team + "Pad"]
        children += [base_point(team, pad), flag(team, pad)]
    m.extras.append(part("CaptureFlag", (0, 0, 0), children=children))


# ---- damage zones ----

# Per map: (name, centre x, y of the bottom, z, size, damagePeriod, damageVal, colour or None when the
# surface below shows it already).
DAMAGE_ZONES = {
    # The lava between the islands: the zone's top stays below the islands and bridges.
    "Lava": [("LavaZone", 0, -4, 0, (200, 1, 200), 1, 10, None)],
    # A toxic pond in the battle zone's east.
    "BrindleBattleZone": [("ToxicPond", 100, 0, -30, (12, 2, 12), 0.5, 5, "#7FD14B")],
}


def add_damage_zones(m):
    """The map's damage zones: trigger boxes that hurt what stays in them."""
    zones = []
    for name, x, y, z, size, period, value, color in DAMAGE_ZONES.get(m.name, []):
        zone = part(name, (x, y, z), [
            {"type": "BoxCollider", "fields": {"isTrigger": True, "size": vec(*size), "center": vec(0, size[1] / 2, 0)}},
            {"type": "DamageZome", "fields": {"damagePeriod": num(period), "damageVal": num(value)}}])
        if color:
            zone["children"] = [part("Surface", (0, 0.01, 0), look((size[0], 0, size[2]), color, "Quad"))]
        zones.append(zone)
    if zones:
        m.extras.append(part("DamageZones", (0, 0, 0), children=zones))


# ---- pickups and loot ----

AMMO_GENERATOR_VIEW = 13
BONUS_TEMPLATES = {"AmmoPrefab": "Pickups/AmmoBonus", "LifeHeartPrefab": "Pickups/LifeHeartBonus",
                   "SmokeGrenadePrefab": "Pickups/SmokeGrenadeBonus",
                   "MolotovGrenadePrefab": "Pickups/MolotovGrenadeBonus", "JetPackBonusPrefab": "Pickups/JetPackBonus"}
LOOT_ITEMS = ["Pickups/LootAK", "Pickups/LootShotgun", "Pickups/LootSniper", "Pickups/LootMachineGun",
              "Pickups/LootMedkit", "Pickups/LootKatana", "Pickups/LootChainsaw", "Pickups/LootBoxingGloves",
              "Pickups/LootBow", "Pickups/LootFlameThrower", "Pickups/LootMiniRPG", "Pickups/LootGrenadeLauncher"]
LOOT_CRATES = 3  # crates a map has, each beside one of its first pickup points on the ground
LOOT_CRATE_OFFSET = (2.5, 0, 0)
# Maps whose crates stand elsewhere: the lava field's pickup points lie on its narrow bridges.
LOOT_CRATE_SPOTS = {"Lava": [(8, -8), (4, 58), (-4, -58)]}
# The free-building field stays bare: no pickups, no crates.
BARE_MAPS = {"Empty"}


def loot_pieces():
    """The breakable loot crate: solid, hurt through its damage receiver, its look a child it hides."""
    return {"LootCrate": {"name": "LootCrate", "components": [
        {"type": "BoxCollider", "fields": {"size": [1.2, 1.2, 1.2], "center": [0, 0.6, 0]}},
        {"type": "DamageReciver2"},
        {"type": "LootBox", "fields": {"crate": "Crate", "explodeFX": "Effects/BulletParticles"}}],
        "children": [part("Crate", (0, 0, 0), look((1.2, 1.2, 1.2), "#B5853F", center=(0, 0.6, 0)))]}}


def add_pickups(m):
    """The bonus generator, and loot crates beside the first pickup points."""
    fields = {"spawnPeriod": 10, **BONUS_TEMPLATES, "lootItems": LOOT_ITEMS}
    children = [part("AmmoGenerator", (0, 0, 0), [{"type": "NetView", "fields": {"viewId": AMMO_GENERATOR_VIEW}},
                                                  {"type": "AmmoGenerator", "fields": fields}])]
    dx, _, dz = LOOT_CRATE_OFFSET
    beside = [(x + dx, z + dz) for x, y, z, _ in m.points["BonusPoints"] if num(y - POINT_HEIGHT) == 0]
    for i, (x, z) in enumerate(LOOT_CRATE_SPOTS.get(m.name, beside)[:LOOT_CRATES]):
        children.append(instance("LootCrate", "LootCrate%d" % (i + 1), (x, 0, z)))
    m.extras.append(part("Pickups", (0, 0, 0), children=children))


def main_menu():
    """The menu scene "MainMenu": the program-wide objects (profile, wallet, catalogue, connection, ads), the
    menu camera, and the menu's screens and stand (content/templates/Menu/, scripts/make_menus.py)."""
    program = [{"name": kind, "components": [{"type": kind}]}
               for kind in ("StorageController", "LocalStore", "DataModel", "MultiplayerController", "AdsController")]
    # The interface's language: Russian texts in DejaVu Sans, English ones in the renderer's own face.
    program.insert(3, {"name": "LocalizatioManager",
                       "components": [{"type": "LocalizatioManager",
                                       "fields": {"EnFont": "", "RuFont": "DejaVuSans"}}]})
    # The remote configuration, fetched once a run; no address is shipped (the setting
    # "remoteConfig.url" gives one), so that no world reaches for the network unasked.
    program.append({"name": "NetworkManager",
                    "components": [{"type": "NetworkManager", "fields": {"configsUrl": ""}}]})
    camera = {"name": "MainCamera", "tag": "MainCamera", "position": vec(0, 1.3, -5), "rotation": vec(6, 0, 0),
              "components": [{"type": "Camera", "fields": {"fieldOfView": 50, "farClipPlane": 200,
                                                            "backgroundColor": "#A7D3F2"}}]}
    return program + [camera, {"template": "Menu/Menu"}]


MAPS = [dust2, dungeons, brindle_house, small_town, brindle_pvp1, brindle_battle_zone, house_map, lava,
        proto07, race_track1, base01, empty]


# ---- output ----


def dump(obj, indent=""):
    """One object a line; children below their parent, indented."""
    children = obj.get("children")
    head = {k: v for k, v in obj.items() if k != "children"}
    text = json.dumps(head)
    if not children:
        return json.dumps(obj)
    inner = indent + "  "
    body = ",\n".join(inner + dump(child, inner) for child in children)
    return text[:-1] + (", " if len(head) else "") + '"children": [\n' + body + "\n" + indent + "]}"


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as out:
        out.write(text + "\n")


# The maps with an advertising board, and where it stands: (x, z, yaw).
ADS_BOARDS = {"Dust2": (0, 57, 0)}
ADS_BOARD_URL = "https://roosterarena.example/more-games"


def ads_board_pieces():
    """The in-world advertising board: the first shot at its face hides the face and opens its link
    (data::AdsCanvas); the posts stay."""
    post = "#6B5B4B"
    return {"AdsBoard": {"name": "AdsBoard", "children": [
        part("PostLeft", (-2.2, 0, 0), solid((0.3, 3, 0.3), post)),
        part("PostRight", (2.2, 0, 0), solid((0.3, 3, 0.3), post)),
        part("Board", (0, 3, 0), [*solid((5, 2.6, 0.3), "#F4F1E8"),
                                  {"type": "AdsCanvas", "fields": {"url": ADS_BOARD_URL}}], [
            part("Banner", (0, 2.0, 0), look((4.4, 0.8, 0.34), "#E67E22")),
            part("Egg", (0, 0.9, 0), look((0.7, 0.9, 0.34), "#F1C40F", "Sphere")),
        ]),
    ]}}


def add_ads_board(m):
    if m.name in ADS_BOARDS:
        x, z, yaw = ADS_BOARDS[m.name]
        m.put("AdsBoard", x, z, yaw=yaw)


def main():
    pieces = {**piece_templates(), **loot_pieces(), **ads_board_pieces()}
    # The Map folder is this script's own: pieces it no longer makes go.
    if os.path.isdir(TEMPLATES):
        for file in os.listdir(TEMPLATES):
            if file.endswith(".json") and file[:-5] not in pieces:
                os.remove(os.path.join(TEMPLATES, file))
    for name, template in pieces.items():
        write(os.path.join(TEMPLATES, name + ".json"), dump(template))
    flag_maps = capture_flag_maps()
    for make in MAPS:
        m = make()
        if m.name in flag_maps:
            add_capture_flag(m)
        add_damage_zones(m)
        add_ads_board(m)
        if m.name not in BARE_MAPS:
            add_pickups(m)
        roots = m.scene()["objects"]
        write(os.path.join(SCENES, m.name + ".json"),
              '{"objects": [\n' + ",\n".join("  " + dump(root, "  ") for root in roots) + "\n]}")
    write(os.path.join(SCENES, "MainMenu.json"),
          '{"objects": [\n' + ",\n".join("  " + dump(root, "  ") for root in main_menu()) + "\n]}")


if __name__ == "__main__":
    main()
