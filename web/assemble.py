#!/usr/bin/env python3
"""Puts the browser build together in one folder to serve: the page, its script, manifest and
icon, the icon drawn at the sizes phones' home screens take it (rsvg-convert, from Debian's
librsvg2-bin: a home screen shows no SVG on some phones), the compiled game (game.js,
game.wasm, game.data), and the service worker with this build's version and file list filled in.

    web/assemble.py BUILD_DIR OUT_DIR
"""
import hashlib
import json
import pathlib
import shutil
import subprocess
import sys

PAGE_FILES = ["index.html", "page.js", "manifest.webmanifest", "icon.svg"]
BUILD_FILES = ["game.js", "game.wasm", "game.data"]
# icon-N.png, N pixels square: the home screen's icon where it takes no SVG (180 is the size
# index.html names for it), and the manifest's.
ICON_SIZES = [180, 192, 512]


def draw_icons(svg, out_dir):
    names = []
    for size in ICON_SIZES:
        name = f"icon-{size}.png"
        try:
            subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", str(out_dir / name), str(svg)],
                           check=True)
        except FileNotFoundError:
            sys.exit("assemble: rsvg-convert is missing (Debian's librsvg2-bin draws the icons)")
        names.append(name)
    return names


def main(build_dir, out_dir):
    page = pathlib.Path(__file__).resolve().parent / "page"
    out_dir.mkdir(parents=True, exist_ok=True)
    version = hashlib.sha256()
    for name in PAGE_FILES:
        shutil.copyfile(page / name, out_dir / name)
    for name in BUILD_FILES:
        source = build_dir / name
        if not source.exists():
            sys.exit(f"assemble: {source} is missing (build the wasm preset's digit-web first)")
        shutil.copyfile(source, out_dir / name)
    icons = draw_icons(page / "icon.svg", out_dir)
    for name in PAGE_FILES + icons + BUILD_FILES:
        version.update(name.encode() + b"\0" + (out_dir / name).read_bytes())
    worker = (page / "sw.js").read_text()
    worker = worker.replace("@VERSION@", version.hexdigest()[:16])
    worker = worker.replace("@FILES@", json.dumps(["./"] + PAGE_FILES + icons + BUILD_FILES))
    (out_dir / "sw.js").write_text(worker)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]))
