#!/usr/bin/env python3
"""Draws the UI's pictures (assets/UI/Textures/*.png) and writes a sprite description for each
(assets/UI/Sprites/*.json).

Shapes are described as distance functions and filled with 4x4 supersampling, so edges are
smooth at any size. Pictures that a UI image tints (panels, buttons, icons) are white on
transparent: the image's colour gives them their look. Re-running gives the same bytes.
Usage: tools/art/make_sprites.py [resource root, default assets/]
"""

import json
import math
import struct
import sys
import zlib
from pathlib import Path

SAMPLES = 4


def png(path, width, height, pixel):
    """Writes an RGBA PNG; pixel(x, y) gives (r, g, b, a) floats for the pixel's centre area."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            r, g, b, a = pixel(x, y)
            rows += bytes(max(0, min(255, int(round(v * 255)))) for v in (r, g, b, a))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    path.write_bytes(data)


def coverage(inside, x, y):
    hits = 0
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            if inside(x + (sx + 0.5) / SAMPLES, y + (sy + 0.5) / SAMPLES):
                hits += 1
    return hits / (SAMPLES * SAMPLES)


def rounded_box(px, py, cx, cy, hw, hh, r):
    """Signed distance to a rounded rectangle centred at (cx, cy) with half sizes hw, hh."""
    qx, qy = abs(px - cx) - hw + r, abs(py - cy) - hh + r
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r


def layered(width, height, layers):
    """Paints layers in order: each is (inside(x, y) -> bool, colour rgba)."""
    def pixel(x, y):
        r = g = b = a = 0.0
        for inside, colour in layers:
            c = coverage(inside, x, y) * colour[3]
            if c <= 0:
                continue
            # "over" compositing in straight alpha
            na = c + a * (1 - c)
            if na > 0:
                r = (colour[0] * c + r * a * (1 - c)) / na
                g = (colour[1] * c + g * a * (1 - c)) / na
                b = (colour[2] * c + b * a * (1 - c)) / na
            a = na
        return r, g, b, a
    return pixel


WHITE = (1, 1, 1, 1)


def panel(size=128, radius=36):
    h = size / 2
    return size, size, layered(size, size, [(lambda x, y: rounded_box(x, y, h, h, h - 1, h - 1, radius) <= 0, WHITE)])


def button(state):
    # Light top edge and a darker lip at the bottom read as a raised key; pressed drops the lip.
    w, h = 256, 128
    lip = {"Normal": 10, "Pressed": 3, "Disabled": 10}[state]
    top = (1, 1, 1, 1) if state != "Disabled" else (0.75, 0.75, 0.75, 1)
    shade = (0.62, 0.62, 0.66, 1) if state != "Disabled" else (0.5, 0.5, 0.5, 1)
    layers = [
        (lambda x, y: rounded_box(x, y, w / 2, h / 2, w / 2 - 2, h / 2 - 2, 34) <= 0, shade),
        (lambda x, y: rounded_box(x, y, w / 2, h / 2 - lip / 2, w / 2 - 2, h / 2 - 2 - lip / 2, 32) <= 0, top),
    ]
    return w, h, layered(w, h, layers)


def coin(size=128):
    c = size / 2
    gold, rim, shine, mark = (1.0, 0.80, 0.18, 1), (0.80, 0.52, 0.05, 1), (1.0, 0.95, 0.65, 1), (0.86, 0.58, 0.05, 1)

    def star(x, y):
        # a five-pointed star stamped on the face
        dx, dy = x - c, y - c
        ang = math.atan2(dy, dx) + math.pi / 2
        rad = math.hypot(dx, dy)
        k = (ang % (2 * math.pi / 5)) / (2 * math.pi / 5)
        return rad < 0.24 * size - (0.24 * size - 0.1 * size) * (1 - abs(2 * k - 1))

    return size, size, layered(size, size, [
        (lambda x, y: math.hypot(x - c, y - c) <= c - 2, rim),
        (lambda x, y: math.hypot(x - c, y - c) <= c - 12, gold),
        (lambda x, y: math.hypot(x - c + 10, y - c + 12) <= c - 30 and math.hypot(x - c, y - c) <= c - 14, shine),
        (lambda x, y: math.hypot(x - c, y - c) <= c - 22, gold),
        (star, mark),
    ])


def pause(size=128):
    return size, size, layered(size, size, [
        (lambda x, y: rounded_box(x, y, size * 0.34, size / 2, size * 0.09, size * 0.3, 8) <= 0, WHITE),
        (lambda x, y: rounded_box(x, y, size * 0.66, size / 2, size * 0.09, size * 0.3, 8) <= 0, WHITE),
    ])


def speaker(x, y, s):
    body = rounded_box(x, y, s * 0.28, s / 2, s * 0.1, s * 0.13, 4) <= 0
    # the cone: a trapezoid widening to the right
    t = (x - s * 0.34) / (s * 0.22)
    cone = 0 <= t <= 1 and abs(y - s / 2) <= s * (0.13 + 0.17 * t)
    return body or cone


def sound_on(size=128):
    def waves(x, y):
        r = math.hypot(x - size * 0.5, y - size / 2)
        ang = abs(math.atan2(y - size / 2, x - size * 0.5))
        return x > size * 0.6 and ang < 0.8 and (abs(r - size * 0.2) < 5 or abs(r - size * 0.33) < 5)
    return size, size, layered(size, size, [(lambda x, y: speaker(x, y, size), WHITE), (waves, WHITE)])


def sound_off(size=128):
    def cross(x, y):
        cx, cy = size * 0.76, size / 2
        if abs(x - cx) > size * 0.13 or abs(y - cy) > size * 0.13:
            return False
        return abs((x - cx) - (y - cy)) < 6 or abs((x - cx) + (y - cy)) < 6
    return size, size, layered(size, size, [(lambda x, y: speaker(x, y, size), WHITE), (cross, WHITE)])


def rounded(w, h, radius):
    # Drawn at the size it is shown at, so the corners stay round without slicing.
    return w, h, layered(w, h, [(lambda x, y: rounded_box(x, y, w / 2, h / 2, w / 2 - 1, h / 2 - 1, radius) <= 0,
                                 WHITE)])


def star_icon(size=128):
    c = size / 2

    def inside(x, y):
        ang = math.atan2(x - c, c - y)
        k = (ang % (2 * math.pi / 5)) / (2 * math.pi / 5)
        return math.hypot(x - c, y - c) < c * (0.42 + 0.55 * abs(2 * k - 1) ** 2)
    return size, size, layered(size, size, [(inside, (1, 0.85, 0.25, 1))])


def arrow(size=64):
    # A right-pointing arrow: a short shaft and a head, for "from this value to that one".
    c = size / 2

    def inside(x, y):
        shaft = rounded_box(x, y, size * 0.36, c, size * 0.24, size * 0.08, 3) <= 0
        t = (x - size * 0.5) / (size * 0.38)  # 0 at the head's base, 1 at its tip
        head = 0 <= t <= 1 and abs(y - c) <= size * 0.3 * (1 - t)
        return shaft or head
    return size, size, layered(size, size, [(inside, WHITE)])


PICTURES = {
    "Coin": coin,
    "Pause": pause,
    "SoundOn": sound_on,
    "SoundOff": sound_off,
    "Panel": panel,
    "ButtonNormal": lambda: button("Normal"),
    "ButtonPressed": lambda: button("Pressed"),
    "ButtonDisabled": lambda: button("Disabled"),
    "Pill": lambda: rounded(256, 64, 30),
    "Card": lambda: rounded(320, 232, 34),
    # The pause panel's card stands upright: the wide card's corners stretched tall.
    "TallCard": lambda: rounded(150, 200, 17),
    # The fill of every bar (loading, health, tapping), round-ended at its shown height (36-40).
    "BarFill": lambda: rounded(292, 18, 9),
    "Star": star_icon,
    "Arrow": arrow,
}


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parents[2] / "assets")
    textures, sprites = root / "UI" / "Textures", root / "UI" / "Sprites"
    textures.mkdir(parents=True, exist_ok=True)
    sprites.mkdir(parents=True, exist_ok=True)
    for name, make in PICTURES.items():
        w, h, pixel = make()
        png(textures / f"{name}.png", w, h, pixel)
        sprite = {"type": "Sprite", "fields": {"texture": f"UI/Textures/{name}", "rect": [0, 0, w, h]}}
        (sprites / f"{name}.json").write_text(json.dumps(sprite) + "\n")
    print(f"wrote {len(PICTURES)} pictures under {textures}")


if __name__ == "__main__":
    main()
