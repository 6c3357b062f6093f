#!/usr/bin/env python3
"""Pictures of the browser build as a phone shows it (for looking at, not a test): level 1
played through real touches in headless Chromium at a phone's size, pixel ratio and safe
areas, and the page's own picture taken at the main menu, in play, in the fight and at the
reward.

    tests/web/phone_shots.py OUT_DIR [--size 390x844] [--ratio 3] [--insets TOP,BOTTOM]

The insets are the areas a phone's notch and home bar keep (CSS pixels): the page must keep
the game's buttons and counters out of them.
"""
import argparse
import pathlib
import tempfile

import browser
from test_browser import Page, WIN_SCRIPT, parse_script

MOMENTS = [(1.2, "menu"), (5.0, "play"), (12.5, "play-late"), (19.0, "fight"), (30.5, "reward")]


def play(driver, address, out_dir):
    page = Page(driver, address)
    page.open("test&manual")
    moments = list(MOMENTS)

    def shoot(t):
        while moments and moments[0][0] <= t:
            at, name = moments.pop(0)
            page.step_until(at)
            driver.save_screenshot(str(out_dir / f"{name}.png"))

    # The script ends on the next level's button: the reward is shot before it is pressed.
    page.play([c for c in parse_script(WIN_SCRIPT) if c[1] != "quit"], before=shoot)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("out", type=pathlib.Path)
    parser.add_argument("--size", default="%dx%d" % browser.VIEWPORT)
    parser.add_argument("--ratio", type=float, default=browser.PIXEL_RATIO)
    parser.add_argument("--insets", default="0,0")
    options = parser.parse_args()
    width, height = (int(v) for v in options.size.split("x"))
    top, bottom = (int(v) for v in options.insets.split(","))
    options.out.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="dr-web-shots-") as profile, browser.served() as address:
        with browser.browser(profile, viewport=(width, height), ratio=options.ratio,
                             insets=(top, bottom)) as driver:
            play(driver, address, options.out)
    for _, name in MOMENTS:
        print(options.out / f"{name}.png")


if __name__ == "__main__":
    main()
