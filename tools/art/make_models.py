#!/usr/bin/env python3
"""Writes the game's models (assets/Models/*.gltf): gate frames, the track's kerbs and lane
marks, the division sign, the finish arch, gloves, the boss's face, a coin and a star, built
from boxes, cylinders and spheres.

Shapes are made in the game's axes (x right, y up, z forward, the camera behind at -z); glTF's
axes are mirrored in x, so the writer mirrors x on the way out and the loader mirrors it back.
Parts that a model drawer tints (gate frames) are white. Re-running gives the same bytes.
Usage: tools/art/make_models.py [resource root, default assets/]
"""

import base64
import json
import math
import struct
import sys
from pathlib import Path


class Mesh:
    """Triangles of one material: positions, normals and indices."""

    def __init__(self):
        self.positions, self.normals, self.indices = [], [], []

    def quad(self, a, b, c, d, n):
        base = len(self.positions)
        self.positions += [a, b, c, d]
        self.normals += [n] * 4
        self.indices += [base, base + 1, base + 2, base, base + 2, base + 3]

    def box(self, center, size):
        cx, cy, cz = center
        hx, hy, hz = (s / 2 for s in size)
        x0, x1, y0, y1, z0, z1 = cx - hx, cx + hx, cy - hy, cy + hy, cz - hz, cz + hz
        self.quad((x0, y0, z0), (x0, y1, z0), (x1, y1, z0), (x1, y0, z0), (0, 0, -1))
        self.quad((x1, y0, z1), (x1, y1, z1), (x0, y1, z1), (x0, y0, z1), (0, 0, 1))
        self.quad((x0, y0, z1), (x0, y1, z1), (x0, y1, z0), (x0, y0, z0), (-1, 0, 0))
        self.quad((x1, y0, z0), (x1, y1, z0), (x1, y1, z1), (x1, y0, z1), (1, 0, 0))
        self.quad((x0, y1, z0), (x0, y1, z1), (x1, y1, z1), (x1, y1, z0), (0, 1, 0))
        self.quad((x0, y0, z1), (x0, y0, z0), (x1, y0, z0), (x1, y0, z1), (0, -1, 0))
        return self

    def cylinder(self, center, radius, depth, segments=28, axis="z"):
        """A disc of `depth` along z (a coin, an eye), or standing along y."""
        cx, cy, cz = center

        def at(angle, along):
            u, v = radius * math.cos(angle), radius * math.sin(angle)
            return (cx + u, cy + v, cz + along) if axis == "z" else (cx + u, cy + along, cz + v)

        def normal(angle):
            u, v = math.cos(angle), math.sin(angle)
            return (u, v, 0) if axis == "z" else (u, 0, v)

        front = (0, 0, -1) if axis == "z" else (0, -1, 0)
        back = (0, 0, 1) if axis == "z" else (0, 1, 0)
        for i in range(segments):
            a0, a1 = 2 * math.pi * i / segments, 2 * math.pi * (i + 1) / segments
            h = depth / 2
            self.quad(at(a0, -h), at(a0, h), at(a1, h), at(a1, -h), normal((a0 + a1) / 2))
            base = len(self.positions)
            centre_front = (cx, cy, cz - h) if axis == "z" else (cx, cy - h, cz)
            centre_back = (cx, cy, cz + h) if axis == "z" else (cx, cy + h, cz)
            self.positions += [centre_front, at(a1, -h), at(a0, -h), centre_back, at(a0, h), at(a1, h)]
            self.normals += [front] * 3 + [back] * 3
            self.indices += [base, base + 1, base + 2, base + 3, base + 4, base + 5]
        return self

    def sphere(self, center, radius, rings=10, segments=16, squash=(1, 1, 1)):
        cx, cy, cz = center
        base = len(self.positions)
        for r in range(rings + 1):
            phi = math.pi * r / rings
            for s in range(segments + 1):
                theta = 2 * math.pi * s / segments
                n = (math.sin(phi) * math.cos(theta), math.cos(phi), math.sin(phi) * math.sin(theta))
                self.positions.append((cx + radius * squash[0] * n[0], cy + radius * squash[1] * n[1],
                                       cz + radius * squash[2] * n[2]))
                self.normals.append(n)
        for r in range(rings):
            for s in range(segments):
                a = base + r * (segments + 1) + s
                b = a + segments + 1
                self.indices += [a, b, a + 1, a + 1, b, b + 1]
        return self

    def prism(self, outline, depth, center_z=0.0):
        """An outline (x, y points, counter-clockwise, convex or star-shaped about its first
        point's centre) extruded along z."""
        h = depth / 2
        cx = sum(p[0] for p in outline) / len(outline)
        cy = sum(p[1] for p in outline) / len(outline)
        n = len(outline)
        for i in range(n):
            (x0, y0), (x1, y1) = outline[i], outline[(i + 1) % n]
            length = math.hypot(x1 - x0, y1 - y0) or 1
            normal = ((y1 - y0) / length, -(x1 - x0) / length, 0)
            self.quad((x0, y0, center_z - h), (x0, y0, center_z + h), (x1, y1, center_z + h), (x1, y1, center_z - h),
                      normal)
            base = len(self.positions)
            self.positions += [(cx, cy, center_z - h), (x1, y1, center_z - h), (x0, y0, center_z - h),
                               (cx, cy, center_z + h), (x0, y0, center_z + h), (x1, y1, center_z + h)]
            self.normals += [(0, 0, -1)] * 3 + [(0, 0, 1)] * 3
            self.indices += [base, base + 1, base + 2, base + 3, base + 4, base + 5]
        return self


def write_gltf(path, parts):
    """parts: list of (Mesh, rgba) — one primitive and one material each, in one node."""
    blob = bytearray()
    accessors, views, primitives, materials = [], [], [], []

    def add_view(data, target):
        while len(blob) % 4:
            blob.append(0)
        views.append({"buffer": 0, "byteOffset": len(blob), "byteLength": len(data), "target": target})
        blob.extend(data)
        return len(views) - 1

    for mesh, colour in parts:
        # Into glTF's axes: x mirrored, so each triangle's turn is reversed to keep its face.
        pos = [(-x, y, z) for x, y, z in mesh.positions]
        nor = [(-x, y, z) for x, y, z in mesh.normals]
        idx = []
        for i in range(0, len(mesh.indices), 3):
            a, b, c = mesh.indices[i:i + 3]
            idx += [a, c, b]
        pos_view = add_view(b"".join(struct.pack("<3f", *p) for p in pos), 34962)
        nor_view = add_view(b"".join(struct.pack("<3f", *n) for n in nor), 34962)
        idx_view = add_view(b"".join(struct.pack("<I", i) for i in idx), 34963)
        lo = [min(p[k] for p in pos) for k in range(3)]
        hi = [max(p[k] for p in pos) for k in range(3)]
        accessors.append({"bufferView": pos_view, "componentType": 5126, "count": len(pos), "type": "VEC3",
                          "min": [round(v, 6) for v in lo], "max": [round(v, 6) for v in hi]})
        accessors.append({"bufferView": nor_view, "componentType": 5126, "count": len(nor), "type": "VEC3"})
        accessors.append({"bufferView": idx_view, "componentType": 5125, "count": len(idx), "type": "SCALAR"})
        material = {"pbrMetallicRoughness": {"baseColorFactor": [round(c, 4) for c in colour],
                                             "metallicFactor": 0.0, "roughnessFactor": 0.8}}
        if colour[3] < 1:
            material["alphaMode"] = "BLEND"
        materials.append(material)
        primitives.append({"attributes": {"POSITION": len(accessors) - 3, "NORMAL": len(accessors) - 2},
                           "indices": len(accessors) - 1, "material": len(materials) - 1})
    doc = {
        "asset": {"version": "2.0", "generator": "tools/art/make_models.py"},
        "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0, "name": path.stem}],
        "meshes": [{"primitives": primitives}], "materials": materials,
        "buffers": [{"byteLength": len(blob),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(bytes(blob)).decode()}],
        "bufferViews": views, "accessors": accessors,
    }
    path.write_text(json.dumps(doc, separators=(",", ":")) + "\n")


WHITE = (1, 1, 1, 1)
KERB_RED = (0.86, 0.16, 0.18, 1)


def gate():
    # 2.8 wide and 3 high like the gate's trigger: two posts, a beam, a see-through pane.
    frame = Mesh().box((-1.35, 1.5, 0), (0.22, 3.0, 0.22)).box((1.35, 1.5, 0), (0.22, 3.0, 0.22))
    frame.box((0, 3.05, 0), (2.92, 0.3, 0.26))
    pane = Mesh().box((0, 1.45, 0), (2.5, 2.9, 0.04))
    return [(frame, WHITE), (pane, (1, 1, 1, 0.35))]


def finish_arch():
    # Pillars beside the 6-wide track and a chequered band above the fight camera, which glides
    # through 4 units up and 3 to the side looking down at the player: neither hides the player.
    posts = Mesh().box((-3.6, 2.6, 0), (0.35, 5.2, 0.35)).box((3.6, 2.6, 0), (0.35, 5.2, 0.35))
    dark, light = Mesh(), Mesh()
    for i in range(14):
        for j in range(2):
            (dark if (i + j) % 2 else light).box((-3.5 + 0.5 * i + 0.25, 4.7 + 0.25 * j, 0), (0.5, 0.25, 0.3))
    # The player's white digits pass in front of both: posts and squares in the kerbs' red, not
    # white, keep the number readable against them.
    return [(posts, KERB_RED), (dark, (0.08, 0.08, 0.1, 1)), (light, KERB_RED)]


def divide_sign():
    # The ÷ the label font lacks: a bar with a dot above and below, facing -z.
    mesh = Mesh().box((0, 0, 0), (0.62, 0.13, 0.06))
    mesh.cylinder((0, 0.24, 0), 0.085, 0.06, 16).cylinder((0, -0.24, 0), 0.085, 0.06, 16)
    return [(mesh, WHITE)]


def glove():
    # A boxing glove: a round fist, a thumb and a cuff, punching along +z.
    fist = Mesh().sphere((0, 0, 0.05), 0.5, squash=(1.0, 0.9, 1.1)).sphere((0.42, -0.05, -0.05), 0.2)
    cuff = Mesh().cylinder((0, 0, -0.5), 0.34, 0.3, 20)
    return [(fist, WHITE), (cuff, (0.92, 0.92, 0.92, 1))]


def face():
    # Angry eyes and brows, on the front (-z) of whatever they sit on.
    whites = Mesh().sphere((-0.28, 0, 0), 0.2, squash=(1, 1, 0.5)).sphere((0.28, 0, 0), 0.2, squash=(1, 1, 0.5))
    pupils = Mesh().sphere((-0.25, -0.03, -0.08), 0.09, squash=(1, 1, 0.6)).sphere((0.25, -0.03, -0.08), 0.09,
                                                                                 squash=(1, 1, 0.6))
    brows = Mesh().prism([(-0.5, 0.3), (-0.1, 0.16), (-0.1, 0.26), (-0.48, 0.4)], 0.06, -0.05)
    brows.prism([(0.1, 0.16), (0.5, 0.3), (0.48, 0.4), (0.1, 0.26)], 0.06, -0.05)
    return [(whites, (1, 1, 1, 1)), (pupils, (0.05, 0.05, 0.08, 1)), (brows, (0.1, 0.05, 0.1, 1))]


def coin():
    body = Mesh().cylinder((0, 0, 0), 0.5, 0.12, 32)
    face_mark = Mesh().cylinder((0, 0, -0.062), 0.3, 0.01, 32).cylinder((0, 0, 0.062), 0.3, 0.01, 32)
    return [(body, (1.0, 0.78, 0.15, 1)), (face_mark, (1.0, 0.9, 0.45, 1))]


def star():
    points = []
    for i in range(10):
        r = 0.5 if i % 2 == 0 else 0.22
        a = math.pi / 2 + i * math.pi / 5
        points.append((r * math.cos(a), r * math.sin(a)))
    return [(Mesh().prism(points, 0.18), (1.0, 0.85, 0.2, 1))]


# The track's dressing in each level look (assets/Track/Themes/NAME.json draws
# Models/TrackSection_NAME): the kerbs' two colours and the painted lines'. The kerbs' blocks
# alternate in strongly different colours, so that they still show the speed.
TRACK_LOOKS = {
    "": (KERB_RED, (0.97, 0.97, 0.97, 1), (0.97, 0.97, 0.97, 1)),
    "Volcano": ((1.0, 0.42, 0.06, 1), (0.1, 0.08, 0.08, 1), (1.0, 0.72, 0.4, 1)),
    "Glacier": ((0.97, 0.99, 1.0, 1), (0.3, 0.7, 0.9, 1), (0.95, 0.98, 1.0, 1)),
    "Canyon": ((0.95, 0.85, 0.62, 1), (0.5, 0.18, 0.08, 1), (0.95, 0.87, 0.68, 1)),
    "Summit": ((0.97, 0.97, 0.97, 1), (0.2, 0.3, 0.62, 1), (0.97, 0.97, 0.97, 1)),
    "Gold": ((1.0, 0.84, 0.3, 1), (0.98, 0.95, 0.85, 1), (1.0, 0.9, 0.55, 1)),
    "Royal": ((1.0, 0.78, 0.15, 1), (0.98, 0.94, 0.8, 1), (1.0, 0.86, 0.4, 1)),
    "Emerald": ((1.0, 0.78, 0.15, 1), (0.03, 0.14, 0.12, 1), (1.0, 0.86, 0.4, 1)),
}


def track_section(look=""):
    # Ten metres of the 6-wide track's dressing, laid end to end by the level generator: raised
    # kerbs outside its edges in metre blocks of two colours (they stream past and show the
    # speed), a painted line just inside each edge, and the dashed line between the two lanes
    # the gates stand in (x -1.6 and 1.6). The marks are 1 cm proud of the track's top so they
    # never share its plane; nothing here collides.
    first_colour, second_colour, line_colour = TRACK_LOOKS[look]
    first, second = Mesh(), Mesh()
    # Lines of the second blocks' colour are one part with them (the plain look's two parts).
    lines = second if line_colour == second_colour else Mesh()
    for side in (-1, 1):
        for i in range(10):
            (first if i % 2 == 0 else second).box((side * 3.17, -0.04, -4.5 + i), (0.34, 0.32, 1.0))
        lines.box((side * 2.86, 0.005, 0), (0.1, 0.01, 10.0))
    for z in (-2.5, 2.5):
        lines.box((0, 0.005, z), (0.14, 0.01, 2.5))
    parts = [(first, first_colour), (second, second_colour)]
    return parts if lines is second else parts + [(lines, line_colour)]


MODELS = {
    "Gate": gate, "TrackSection": track_section, "FinishArch": finish_arch, "DivideSign": divide_sign, "Glove": glove, "Face": face,
    "Coin": coin, "Star": star,
}


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parents[2] / "assets")
    models = root / "Models"
    models.mkdir(parents=True, exist_ok=True)
    for name, make in MODELS.items():
        write_gltf(models / f"{name}.gltf", make())
    looks = [look for look in TRACK_LOOKS if look]
    for look in looks:
        write_gltf(models / f"TrackSection_{look}.gltf", track_section(look))
    print(f"wrote {len(MODELS) + len(looks)} models under {models}")


if __name__ == "__main__":
    main()
