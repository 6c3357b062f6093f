"""What the browser tests share: the built page served on a free localhost port, and headless
Chromium driven through its driver, with touches sent through the DevTools protocol as a
phone's touch screen sends them."""
import contextlib
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service

ROOT = pathlib.Path(__file__).resolve().parents[2]
SITE = pathlib.Path(os.environ.get("DR_WEB_SITE", ROOT / "build/web"))
# A phone's viewport in CSS pixels, at a phone's pixel ratio.
VIEWPORT = (360, 640)
PIXEL_RATIO = 2


@contextlib.contextmanager
def served(site=SITE):
    """Serves the site; yields its address."""
    if not (site / "index.html").exists():
        raise RuntimeError(f"{site} holds no built page (./dev web builds it)")
    server = subprocess.Popen([sys.executable, str(ROOT / "web/serve.py"), "--port", "0", "--quiet", str(site)],
                              stdout=subprocess.PIPE, text=True)
    try:
        yield server.stdout.readline().strip()
    finally:
        server.terminate()
        server.wait(timeout=10)
        server.stdout.close()


def chromium_path():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        found = shutil.which(name)
        if found:
            return found
    raise RuntimeError("no chromium on PATH (./dev installs Debian's)")


@contextlib.contextmanager
def browser(profile=None, viewport=VIEWPORT, ratio=PIXEL_RATIO, insets=(0, 0)):
    """Headless Chromium with WebGL 2 on its software rasteriser, at a phone's viewport (CSS
    pixels), pixel ratio and safe areas (the top and bottom insets a notch and a home bar keep).
    A profile folder given by the caller outlives the browser, so a second browser on it sees
    what the first one stored."""
    own_profile = profile is None
    profile = pathlib.Path(profile or tempfile.mkdtemp(prefix="dr-chromium-"))
    options = Options()
    options.binary_location = chromium_path()
    for flag in ("--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                 "--ignore-gpu-blocklist", "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--no-first-run", "--disable-quic", "--mute-audio",
                 "--autoplay-policy=no-user-gesture-required", f"--user-data-dir={profile}",
                 f"--window-size={viewport[0]},{viewport[1]}"):
        options.add_argument(flag)
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium refuses to start as root without it
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver_path = shutil.which("chromedriver") or "/usr/bin/chromedriver"
    driver = webdriver.Chrome(service=Service(driver_path), options=options)
    try:
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": viewport[0], "height": viewport[1], "deviceScaleFactor": ratio, "mobile": True})
        if any(insets):
            driver.execute_cdp_cmd("Emulation.setSafeAreaInsetsOverride", {
                "insets": {"top": insets[0], "bottom": insets[1], "left": 0, "right": 0}})
        driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        yield driver
    finally:
        driver.quit()
        if own_profile:
            shutil.rmtree(profile, ignore_errors=True)


def wait_for(driver, script, timeout=60.0, what="the page"):
    """Polls a JavaScript expression until it is truthy; returns its value."""
    deadline = time.monotonic() + timeout
    while True:
        value = driver.execute_script("return " + script)
        if value:
            return value
        if time.monotonic() > deadline:
            logs = "\n".join(entry["message"] for entry in driver.get_log("browser"))[-3000:]
            raise AssertionError(f"timed out waiting for {what} ({script})\nconsole:\n{logs}")
        time.sleep(0.05)


def touch(driver, phase, x=None, y=None):
    """One real touch event: phase is touchStart, touchMove or touchEnd, at CSS pixels."""
    points = [] if phase == "touchEnd" else [{"x": x, "y": y, "id": 1, "radiusX": 4, "radiusY": 4, "force": 1}]
    driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": phase, "touchPoints": points})
