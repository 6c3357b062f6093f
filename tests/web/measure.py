#!/usr/bin/env python3
"""Measures the browser build (figures for the notes, not a test): the compressed size of
everything the page loads, the time from navigation to the first interactive frame in headless
Chromium, and the frame rate while level 1 runs in real time. Writes a screenshot of the
running level for the contact sheet.

    tests/web/measure.py [SCREENSHOT.png]
"""
import gzip
import statistics
import sys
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
    with browser.served() as address:
        first_frames(address)
        frame_rate(address, screenshot)


if __name__ == "__main__":
    main()
