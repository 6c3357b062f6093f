#!/usr/bin/env python3
"""Writes level descriptions and their templates from a compact level list.

    tools/levels/make_levels.py PLAN.json OUT_DIR [--settings]

PLAN.json holds {"levels": [...]}; each level names its track length, boss and rows. A row
sits at one z and holds a gate pair ("gates": ["+5", "x2"], left then right), a single gate
("gate": "+5", "x": 0), or one obstacle or squeeze:
  {"z": 30, "block": -1.6}           a block at x
  {"z": 40, "spear": 1.6}            a spear across that lane
  {"z": 50, "hammer": 1.6, "punchTime": 0.5}
  {"z": 60, "spinner": 2.5}          its hub at x (one half of the track)
  {"z": 70, "pendulum": 4.5}         hung beside the track, swinging across that half
  {"z": 80, "squeeze": true}         barriers and a clamp zone: the middle only
Gate values: "+5", "-3", "x2", "/2". A level with "theme": NAME is dressed in that look: its
ground, arena and land in Levels/Materials/NAME/Ground, Arena and Land, its kerbs and lane marks from
Track/Themes/NAME (tools/art/make_models.py draws their model); without one, in the plain look. With --settings the level list "Level Settings.json"
is written too, listing the plan's "order", or its levels after "keep" (paths of levels kept as
they are); a level the old list held and the new one leaves out is named on standard error.
Run it again after editing the plan; then check the set with digit-runner --balance.
"""
import json
import math
import os
import sys

GATES = {"+": ("Track/NumberGate", 1), "-": ("Track/NumberGate", -1),
         "x": ("Track/MultiplicationGate", 1), "/": ("Track/DivisionGate", 1)}


class Ids:
    def __init__(self):
        self.next = 100

    def take(self):
        self.next += 1
        return self.next


def gate(ids, text, x, z):
    template, sign = GATES[text[0]]
    value = sign * int(text[1:])
    name = "Gate " + text
    return {"id": ids.take(), "template": template, "name": name, "position": [x, 0, z],
            "overrides": [{"path": "", "component": "NumberScript", "fields": {"myNumber": value}}]}


def obstacles(ids, row):
    z = row["z"]
    if "block" in row:
        return [{"id": ids.take(), "template": "Track/Obstacle", "name": "Block", "position": [row["block"], 0, z]}]
    if "spear" in row:
        return [{"id": ids.take(), "template": "Obstacles/Spear", "name": "Spear", "position": [row["spear"], 0, z]}]
    if "hammer" in row:
        return [{"id": ids.take(), "template": "Obstacles/Hammer", "name": "Hammer", "position": [row["hammer"], 3.2, z],
                 "overrides": [{"path": "", "component": "HammerAnim",
                                "fields": {"punchTime": row.get("punchTime", 0.5)}}]}]
    if "spinner" in row:
        return [{"id": ids.take(), "template": "Obstacles/Spinner", "name": "Spinner", "position": [row["spinner"], 0.5, z],
                 "overrides": [{"path": "", "component": "RotateScript", "fields": {"rotateVector": [0, 120, 0]}}]}]
    if "pendulum" in row:
        return [{"id": ids.take(), "template": "Obstacles/Pendulum", "name": "Pendulum", "position": [row["pendulum"], 6, z]}]
    return []


def track_sections(length, theme=None):
    """The track's kerbs and lane marks: Track/TrackSection copies (10 m each) laid end to end
    over the ground, from 5 m before the start to 5 m past the finish gate. Ids from 1001 keep
    clear of the gates' and obstacles' (from 101)."""
    count = math.ceil((length + 10) / 10)
    section = "Track/Themes/" + theme if theme else "Track/TrackSection"
    return [{"id": 1001 + i, "template": section, "name": "TrackSection",
             "position": [0, 0, -(length + 10) / 2 + 5 + 10 * i]} for i in range(count)]


def template(level):
    ids = Ids()
    length = level["length"]
    theme = level.get("theme")
    materials = "Levels/Materials/" + (theme + "/" if theme else "")
    gates, things, barriers, stars = [], [], [], []
    for row in level["rows"]:
        z = row["z"]
        if "gates" in row:
            left, right = row["gates"]
            gates += [gate(ids, left, -1.6, z), gate(ids, right, 1.6, z)]
        if "gate" in row:
            gates.append(gate(ids, row["gate"], row.get("x", 0), z))
        things += obstacles(ids, row)
        if row.get("squeeze"):
            barriers += [{"id": ids.take(), "template": "Track/Barrier", "name": "Barrier", "position": [-2.8, 0, z]},
                         {"id": ids.take(), "template": "Track/Barrier", "name": "Barrier", "position": [2.8, 0, z]},
                         {"id": ids.take(), "template": "Track/ClampZone", "name": "ClampZone", "position": [0, 0, z]}]
    for i, z in enumerate(range(15, int(length), 30)):
        stars.append({"id": ids.take(), "template": "Obstacles/Star", "name": "Star",
                      "position": [4 if i % 2 == 0 else -4, 4, z],
                      "overrides": [{"path": "", "component": "StarsAnim", "fields": {"delayTime": round(0.1 + 0.2 * (i % 6), 1)}}]})
    root = {"id": 1, "name": level["name"], "children": [
        {"id": 2, "name": "Track", "position": [0, 0, length / 2], "children": [
            {"id": 3, "name": "Ground", "position": [0, -0.1, 0], "scale": [6, 0.2, length + 10],
             "components": [{"type": "MeshDrawer", "fields": {"mesh": "cube", "material": materials + "Ground"}}]}]
            + track_sections(length, theme)},
        {"id": 4, "name": "Arena", "position": [0, -0.13, length + 50], "scale": [40, 0.2, 100],
         "components": [{"type": "MeshDrawer", "fields": {"mesh": "cube", "material": materials + "Arena"}}]},
        # The land the track runs through, a little below it, to the far clip all round.
        {"id": 9, "name": "Land", "position": [0, -1.6, length / 2 + 100], "scale": [500, 0.2, length + 400],
         "components": [{"type": "MeshDrawer", "fields": {"mesh": "cube", "material": materials + "Land"}}]},
        {"id": 10, "template": "Player/Player", "name": "Player", "position": [0, 0, 0],
         "overrides": [{"path": "", "component": "CharacterScript", "fields": {
             "enemiesScript": 12, "finishPoint": {"id": 11, "path": "FinishPoint"},
             "finishGate": {"id": 11, "path": "KickGate"}, "camera3": 13}}]},
        {"id": 11, "template": "Track/FinishGate", "name": "FinishGate", "position": [0, 0, length]},
        {"id": 12, "template": "Enemy/Boss", "name": "Boss", "position": [0, 0, length + 12.5], "rotation": [0, 180, 0],
         "overrides": [{"path": "", "component": "NumberScript", "fields": {"myNumber": level["boss"]}},
                       {"path": "", "component": "EnemiesScript",
                        "fields": {"attackTime": level.get("attackTime", 1.0), "characterScript": 10}}]},
        {"id": 13, "name": "BossCamera", "active": False, "components": [{"type": "VirtualCamera", "fields": {
            "follow": 12, "followOffset": [7, 5, -9], "lookAt": 12, "lookAtOffset": [0, 1.5, 0], "priority": 22}}]},
        {"id": 5, "name": "Gates", "children": gates},
        {"id": 6, "name": "Obstacles", "children": things},
        {"id": 7, "name": "Barriers", "children": barriers},
        {"id": 8, "name": "Decoration", "children": stars}]}
    return {"root": root}


def description(level, prefix):
    return {"type": "LevelData", "fields": {
        "levelNameType": level.get("type", "Id"), "levelName": level.get("title", ""),
        "prefab": prefix + "Templates/" + level["name"], "useNavmesh": False, "levelNavmesh": None}}


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as out:
        json.dump(data, out, indent=1)
        out.write("\n")


def listed(settings):
    """The level paths an existing level list holds; none when there is no readable one."""
    try:
        with open(settings) as f:
            levels = json.load(f).get("fields", {}).get("Levels", [])
    except (OSError, ValueError, AttributeError):
        return []
    return [path for path in levels if isinstance(path, str)] if isinstance(levels, list) else []


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    if len(args) != 2:
        sys.exit(__doc__)
    plan = json.load(open(args[0]))
    out = args[1]
    for level in plan["levels"]:
        write(os.path.join(out, "Levels", level["name"] + ".json"), description(level, "Levels/"))
        write(os.path.join(out, "Levels", "Templates", level["name"] + ".json"), template(level))
    if "--settings" in sys.argv:
        order = plan.get("order") or (plan.get("keep", []) + ["Levels/" + l["name"] for l in plan["levels"]])
        settings = os.path.join(out, "Level Settings.json")
        # A level added to the list by hand, and not to the plan, would silently stop being played.
        dropped = [path for path in listed(settings) if path not in order]
        for path in dropped:
            print(f"make_levels.py: {settings} listed {path}, which the plan's order leaves out: it is no longer "
                  f"played (add it to \"order\" in {args[0]} to keep it)", file=sys.stderr)
        write(settings, {"type": "LevelSettings", "fields": {"Levels": order}})


if __name__ == "__main__":
    main()
