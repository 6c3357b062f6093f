#!/usr/bin/env python3
"""Measures the browser build (figures for the notes, not a test): the compressed size of
everything the page loads, the time from navigation to the first interactive frame in headless
Chromium, the memory of the page at the main menu beside a page that only opens the same canvas
and presents (as a phone meets it: 390x844 at a pixel ratio of 3), and the frame rate while
level 1 runs in real time. Writes a screenshot of the running level for the contact sheet.

    tests/web/measure.py [SCREENSHOT.png]
"""
import gzip
import os
import pathlib
import statistics
import sys
import tempfile
import time

import browser


def sizes():
    total_raw = total_gz = 0
    rows = []
    for path in sorted(browser.SITE.iterdir()):
        if path.suffix == ".png":
            continue
        raw = path.read_bytes()
        gz = len(gzip.compress(raw, compresslevel=9, mtime=0))
        rows.append((path.name, len(raw), gz))
        total_raw += len(raw)
        total_gz += gz
    for name, raw, gz in rows:
        print(f"  {name:24} {raw / 1024:9.1f} KiB  gzip {gz / 1024:8.1f} KiB")
    print(f"  {'everything':24} {total_raw / 1024:9.1f} KiB  gzip {total_gz / 1024:8.1f} KiB")


def first_frames(address, runs=5):
    times = []
    for _ in range(runs):
        with browser.browser() as driver:
            driver.get(address)
            times.append(browser.wait_for(driver, "window.Module && Module.drFirstFrameAt", 60, "the first frame"))
    print(f"  first interactive frame after navigation: median {statistics.median(times):.0f} ms "
          f"(runs: {', '.join(f'{t:.0f}' for t in times)})")


# The page's own canvas, laid out and made as the game's (web/page/index.html,
# engine/browser/src/BrowserCanvas.cpp), cleared and presented at every animation frame.
HELLO_PAGE = """<!doctype html><html><head>
<meta name="viewport" content="width=device-width, initial-scale=1, viewport-fit=cover">
<style>html, body { margin: 0; height: 100%; overflow: hidden; }
#canvas { position: absolute; top: 0; left: 50%; transform: translateX(-50%); height: 100%;
          width: min(100vw, calc(0.5625 * 100vh)); display: block; }</style></head>
<body><canvas id="canvas"></canvas><script>
const canvas = document.getElementById("canvas");
const ratio = Math.max(1, devicePixelRatio);
const gl = canvas.getContext("webgl2", {alpha: false, depth: true, stencil: false, antialias: ratio < 2,
                                       premultipliedAlpha: false, powerPreference: "high-performance"});
(function frame() {
  const r = canvas.getBoundingClientRect();
  canvas.width = Math.round(r.width * ratio); canvas.height = Math.round(r.height * ratio);
  gl.viewport(0, 0, canvas.width, canvas.height);
  gl.clearColor(0.1, 0.16, 0.34, 1); gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
  window.Module = {drFirstFrameAt: performance.now()};
  requestAnimationFrame(frame);
})();
</script></body></html>
"""
PHONE = dict(viewport=(390, 844), ratio=3)


def process_memory(driver):
    """Resident MiB of the browser's GPU process and of its largest page (renderer) process."""
    parents = {}
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            parents[int(pid)] = int(pathlib.Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()[1])
        except (OSError, ValueError, IndexError):
            pass
    ours, grown = {driver.service.process.pid}, True
    while grown:
        children = {pid for pid, parent in parents.items() if parent in ours} - ours
        ours |= children
        grown = bool(children)
    kinds = {}
    for pid in ours:
        try:
            words = pathlib.Path(f"/proc/{pid}/cmdline").read_bytes().replace(b"\0", b" ").decode().split()
            status = pathlib.Path(f"/proc/{pid}/status").read_text()
        except OSError:
            continue
        kind = next((word[len("--type="):] for word in words if word.startswith("--type=")), "browser")
        rss = next(int(line.split()[1]) for line in status.splitlines() if line.startswith("VmRSS:"))
        kinds.setdefault(kind, []).append(rss / 1024)
    return sum(kinds.get("gpu-process", [0])), max(kinds.get("renderer", [0]))


def memory(address, hello_address, runs=3, settle=5.0):
    figures = {"game": [], "hello": []}
    for _ in range(runs):
        for name, url in (("game", address), ("hello", hello_address)):
            with browser.browser(**PHONE) as driver:
                driver.get(url)
                browser.wait_for(driver, "window.Module && Module.drFirstFrameAt", 60, "the first frame")
                time.sleep(settle)
                gpu, page = process_memory(driver)
                heap = driver.execute_script("return window.Module && Module.HEAP8 ? Module.HEAP8.length : 0")
                figures[name].append((gpu, page, heap / 2**20))
    game = [statistics.median(values) for values in zip(*figures["game"])]
    hello = [statistics.median(values) for values in zip(*figures["hello"])]
    print(f"  memory {settle:.0f} s after the first frame, {PHONE['viewport'][0]}x{PHONE['viewport'][1]} at "
          f"{PHONE['ratio']}, medians of {runs} (game / the canvas alone, difference):")
    for label, ours, theirs in zip(("GPU process", "page process"), game, hello):
        print(f"    {label:13} {ours:7.1f} MiB / {theirs:7.1f} MiB  +{ours - theirs:.1f} MiB ({ours / theirs:.2f}x)")
    print(f"    wasm heap     {game[2]:7.1f} MiB")


def frame_rate(address, screenshot):
    with browser.browser() as driver:
        driver.get(address + "?test")
        browser.wait_for(driver, "window.Module && Module.drFirstFrameAt", 60, "the first frame")
        browser.wait_for(driver, "Module._dr_test_time() > 1.2", 30, "the main menu")
        xy = driver.execute_script(
            "const name = 'StartButton'; const size = lengthBytesUTF8(name) + 1;"
            "const text = Module._malloc(size); stringToUTF8(name, text, size); const out = Module._malloc(8);"
            "const ok = Module._dr_test_button(text, out);"
            "return ok ? [Module.HEAPF32[out >> 2], Module.HEAPF32[(out >> 2) + 1]] : null;")
        left, top, width, height = driver.execute_script(
            "const r = document.getElementById('canvas').getBoundingClientRect(); return [r.left, r.top, r.width, r.height];")
        scale = width / 720.0
        browser.touch(driver, "touchStart", left + xy[0] * scale, top + height - xy[1] * scale)
        browser.touch(driver, "touchEnd")
        # Into the left lane, round the block in the middle, as the winning script steers.
        time.sleep(0.1)
        x, y = left + width / 2, top + height / 2
        browser.touch(driver, "touchStart", x, y)
        for i in range(1, 13):
            time.sleep(0.4 / 12)
            browser.touch(driver, "touchMove", x - width * 192 / 720 * i / 12, y)
        browser.touch(driver, "touchEnd")
        frames0, game0, wall0 = driver.execute_script(
            "return [Module._dr_test_frames(), Module._dr_test_time(), performance.now()]")
        time.sleep(1.0)
        if screenshot:
            driver.save_screenshot(screenshot)
        time.sleep(2.0)
        frames1, game1, wall1 = driver.execute_script(
            "return [Module._dr_test_frames(), Module._dr_test_time(), performance.now()]")
        seconds = (wall1 - wall0) / 1000.0
        print(f"  level 1 running: {(frames1 - frames0) / seconds:.1f} frames a second "
              f"(target 30), game time {(game1 - game0) / seconds:.2f} s per real second")
        if screenshot:
            print(f"  screenshot: {screenshot}")


def main():
    screenshot = sys.argv[1] if len(sys.argv) > 1 else None
    print("transfer (what the page loads, gzip -9 as served):")
    sizes()
    with browser.served() as address, tempfile.TemporaryDirectory(prefix="dr-hello-") as hello:
        (pathlib.Path(hello) / "index.html").write_text(HELLO_PAGE)
        with browser.served(pathlib.Path(hello)) as hello_address:
            first_frames(address)
            memory(address, hello_address)
            frame_rate(address, screenshot)


if __name__ == "__main__":
    main()
