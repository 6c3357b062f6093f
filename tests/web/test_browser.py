"""The game in headless Chromium, as a phone's browser runs it: the page loads and shows the
main menu, level 1 is won through real touch events, the progress survives a reload, a corrupt
save is moved aside as on the desktop, the page installs and plays offline, and a browser
without WebGL 2 gets a message instead of a blank page. Also the browser's own trace of the
level-1 win, byte for byte the native runner's.

The touch test steps the game by hand (?manual): it sends each touch between two frames at
the time the headless script would, so the route is the scripted one whatever the speed of the
software renderer."""
import base64
import io
import json
import math
import os
import pathlib
import re
import shutil
import subprocess
import tempfile
import unittest
import wave

import browser
from test_trace import NATIVE_RUNNER, WIN_SCRIPT, DUMP_TIMES, script_with_dumps

DT = 1.0 / 30.0
# Lines of the renderer and the sound device: the headless runner has neither.
PLATFORM_LOG_PREFIXES = ('"text":"[Renderer]', '"text":"[Audio]', '"text":"[Storage]')


def parse_script(path):
    commands = []
    for line in path.read_text().splitlines():
        body = line.split("#", 1)[0].split()
        if body:
            commands.append((float(body[0]), body[1], body[2:]))
    return commands


def trace_lines(driver):
    return driver.execute_script("return Module.drOutput.slice()")


def has_record(lines, **fields):
    wanted = [f'"{key}":"{value}"' for key, value in fields.items()]
    return any(all(w in line for w in wanted) for line in lines)


class Page:
    """The game page in one browser, stepped by hand."""

    def __init__(self, driver, address):
        self.driver = driver
        self.address = address

    def open(self, query):
        self.driver.get(self.address + "?" + query)
        browser.wait_for(self.driver, "window.Module && Module.drFirstFrameAt", 60, "the first frame")

    def time(self):
        return self.driver.execute_script("return Module._dr_test_time()")

    def step(self, frames):
        if frames > 0:
            self.driver.execute_script("Module._dr_test_step(arguments[0])", frames)

    def step_until(self, t):
        # A command at T meets the first frame that starts at or after T, as in the runner.
        self.step(math.ceil((t - self.time()) / DT - 1e-3))

    def css(self, x, y):
        """The game's screen pixels (720 wide, y up from the bottom) as viewport CSS pixels."""
        left, top, width, height = self.driver.execute_script(
            "const r = document.getElementById('canvas').getBoundingClientRect();"
            "return [r.left, r.top, r.width, r.height];")
        scale = width / 720.0
        return left + x * scale, top + height - y * scale

    def button(self, name):
        xy = self.driver.execute_script(
            "const name = arguments[0]; const size = lengthBytesUTF8(name) + 1;"
            "const text = Module._malloc(size); stringToUTF8(name, text, size);"
            "const out = Module._malloc(8);"
            "const ok = Module._dr_test_button(text, out);"
            "const xy = [Module.HEAPF32[out >> 2], Module.HEAPF32[(out >> 2) + 1]];"
            "Module._free(text); Module._free(out); return ok ? xy : null;", name)
        if xy is None:
            raise AssertionError(f"no active button '{name}' on the screen")
        return xy

    def tap(self, x, y):
        cx, cy = self.css(x, y)
        browser.touch(self.driver, "touchStart", cx, cy)
        browser.touch(self.driver, "touchEnd")

    def play(self, commands, before=None):
        """Plays a runner script's commands through real touches; before(t), when given, is
        called ahead of each command with the command's time."""
        pointer = (360.0, 640.0)
        for at, command, args in commands:
            if before:
                before(at)
            self.step_until(at)
            if command == "press":
                self.tap(*self.button(args[0]))
            elif command == "tap":
                pointer = (float(args[0]), float(args[1]))
                self.tap(*pointer)
            elif command == "drag":
                dx, seconds = float(args[0]), float(args[1])
                steps = max(1, round(seconds / DT))
                browser.touch(self.driver, "touchStart", *self.css(*pointer))
                for i in range(1, steps + 1):
                    self.step(1)
                    browser.touch(self.driver, "touchMove", *self.css(pointer[0] + dx * i / steps, pointer[1]))
                self.step(1)
                browser.touch(self.driver, "touchEnd")
                pointer = (pointer[0] + dx, pointer[1])
            elif command == "quit":
                self.step(1)


class BrowserTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.profile = tempfile.TemporaryDirectory(prefix="dr-web-profile-")
        cls.server = browser.served()
        cls.address = cls.server.__enter__()

    @classmethod
    def tearDownClass(cls):
        cls.server.__exit__(None, None, None)
        cls.profile.cleanup()

    def test_a_level_one_win_through_real_touches_is_kept_after_a_reload(self):
        with browser.browser(self.profile.name + "/touch") as driver:
            page = Page(driver, self.address)
            page.open("test&manual&trace=-")
            page.step_until(1.0)
            self.assertTrue(has_record(trace_lines(driver), kind="state", event="entered", state="MainMenuState"))
            page.play(parse_script(WIN_SCRIPT))
            lines = trace_lines(driver)
            self.assertTrue(has_record(lines, kind="analytics", status="Complete", progression="Level_1"),
                            "\n".join(lines[-40:]))
            self.assertTrue(has_record(lines, kind="state", event="entered", state="LevelSuccessState"))

            # The player switches to another tab: the hidden page saves, as on losing focus.
            game = driver.current_window_handle
            driver.switch_to.new_window("tab")
            driver.switch_to.window(game)
            self.assertTrue(has_record(trace_lines(driver)[len(lines):], kind="prefs", event="save"))
            browser.wait_for(driver, "!Module._dr_storage_busy()", 30, "the save to reach the browser's storage")

            # A new visit: the saved game comes back from the browser's storage.
            page.open("test&manual&trace=-")
            page.step_until(1.0)
            saved = json.loads(driver.execute_script(
                "return new TextDecoder().decode(FS.readFile('/save/prefs.json'))"))["entries"]
            # 50 coins to start with and the reward of kick power 3.2 times the 30 left.
            self.assertEqual({key: saved[key]["value"] for key in ("levelindex", "levelnum", "myCoin")},
                             {"levelindex": 1, "levelnum": 2, "myCoin": 146})
            page.tap(*page.button("StartButton"))
            page.step(2)
            self.assertTrue(has_record(trace_lines(driver), kind="analytics", status="Start", progression="Level_2"))

    def test_a_corrupt_save_in_the_browser_is_moved_aside_and_the_game_starts_afresh(self):
        with browser.browser() as driver:
            page = Page(driver, self.address)
            page.open("test&manual&trace=-")
            driver.execute_script("FS.writeFile('/save/prefs.json', '{\"entries\": {\"levelindex\": ');"
                                  "FS.syncfs(false, function (error) { window.drSynced = error || 'ok'; });")
            self.assertEqual(browser.wait_for(driver, "window.drSynced", 30, "the broken file to be stored"), "ok")
            page.open("test&manual&trace=-")
            page.step_until(1.0)
            self.assertTrue(has_record(trace_lines(driver), kind="state", event="entered", state="MainMenuState"))
            files = driver.execute_script("return FS.readdir('/save')")
            self.assertNotIn("prefs.json", files)
            self.assertTrue(any(name.startswith("prefs.json") and name != "prefs.json" for name in files), files)
            page.tap(*page.button("StartButton"))
            page.step(2)
            self.assertTrue(has_record(trace_lines(driver), kind="analytics", status="Start", progression="Level_1"))

    def test_the_browser_plays_the_native_trace_byte_for_byte(self):
        script = script_with_dumps(WIN_SCRIPT, DUMP_TIMES)
        with tempfile.TemporaryDirectory(prefix="dr-web-native-") as tmp:
            home = pathlib.Path(tmp)
            (home / "script.txt").write_text(script)
            subprocess.run([str(NATIVE_RUNNER), "--headless", "--home", str(home), "--script", str(home / "script.txt"),
                            "--trace", str(home / "trace.jsonl")], check=True, capture_output=True, timeout=300)
            native = (home / "trace.jsonl").read_text().splitlines()
        data = "data:text/plain;base64," + base64.b64encode(script.encode()).decode()
        with browser.browser() as driver:
            driver.get(self.address + "?test&fixed&trace=-&home=/tmp/fresh&script=" + data)
            browser.wait_for(driver, "window.Module && Module.drEndedWith !== null", 240, "the scripted run to end")
            self.assertEqual(driver.execute_script("return Module.drEndedWith"), 0)
            lines = [line for line in trace_lines(driver) if not any(p in line for p in PLATFORM_LOG_PREFIXES)]
        self.assertEqual(len(lines), len(native))
        for i, (ours, theirs) in enumerate(zip(lines, native)):
            self.assertEqual(ours, theirs, f"line {i + 1}")

    def test_a_faster_display_plays_the_same_game(self):
        # The page's animation frames come from a display of the given refresh on a clock of
        # its own, as fast as the page takes them, so the run does not hang on the renderer's
        # speed. The game keeps its own frame rate on each: at 120 Hz it is the 60 Hz game,
        # frame for frame, and at 144 Hz (no multiple of 30) it has as many frames a second.
        script = script_with_dumps(WIN_SCRIPT, DUMP_TIMES)
        data = "data:text/plain;base64," + base64.b64encode(script.encode()).decode()
        display = """
            window.drDisplay = {hertz: %s, now: 0};
            let waiting = [];
            const channel = new MessageChannel();
            channel.port1.onmessage = function () {
                drDisplay.now += 1000 / drDisplay.hertz;
                const due = waiting;
                waiting = [];
                for (const callback of due) callback(drDisplay.now);
            };
            window.requestAnimationFrame = function (callback) {
                if (waiting.push(callback) === 1) channel.port2.postMessage(0);
                return waiting.length;
            };"""
        traces = {}
        for hertz in (60, 120, 144):
            with self.subTest(hertz=hertz), browser.browser() as driver:
                driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": display % hertz})
                driver.get(self.address + "?test&trace=-&home=/tmp/fresh&script=" + data)
                browser.wait_for(driver, "window.Module && Module.drEndedWith !== null", 240, "the scripted run to end")
                lines = trace_lines(driver)
                seconds = driver.execute_script("return drDisplay.now") / 1000.0
                self.assertTrue(has_record(lines, kind="analytics", status="Complete", progression="Level_1"))
                # From the main menu on, where the game has asked for its 30 (the boot screen
                # runs at the engine's default of 60), to the end; game time keeps to the display's.
                records = [json.loads(line) for line in lines if line.startswith('{"t":')]
                menu = next(r for r in records if r.get("state") == "MainMenuState")
                self.assertAlmostEqual((records[-1]["frame"] - menu["frame"]) / (records[-1]["t"] - menu["t"]), 30.0,
                                       delta=0.1)
                self.assertAlmostEqual(records[-1]["t"], seconds, delta=0.1)
                traces[hertz] = lines
        self.assertEqual(traces.get(120), traces.get(60))

    def test_the_game_fills_the_screen_between_the_safe_areas_at_the_pixel_ratio(self):
        # (viewport in CSS pixels, pixel ratio, top and bottom insets, multisampled): a window at
        # one pixel to the CSS pixel, a plain phone, and one with a notch and a home bar, where
        # the top row of buttons would sit under the notch. From a ratio of 2 up the pixels are
        # too small to need samples of their own, which at 3 would take 90 MiB more.
        phones = [((405, 720), 1, (0, 0), True), ((360, 640), 2, (0, 0), False), ((390, 844), 3, (59, 34), False)]
        for viewport, ratio, (top, bottom), multisampled in phones:
            with self.subTest(viewport=viewport, ratio=ratio, insets=(top, bottom)):
                with browser.browser(viewport=viewport, ratio=ratio, insets=(top, bottom)) as driver:
                    Page(driver, self.address).open("test&manual")
                    rect, buffer, antialias = driver.execute_script(
                        "const c = document.getElementById('canvas'); const r = c.getBoundingClientRect();"
                        "return [[r.left, r.top, r.width, r.height], [c.width, c.height],"
                        "        c.getContext('webgl2').getContextAttributes().antialias];")
                    left, y, width, height = rect
                    self.assertEqual((left, width), (0, viewport[0]))
                    self.assertEqual((y, y + height), (top, viewport[1] - bottom))
                    # Sharp: one pixel of the drawing buffer to each of the screen's.
                    self.assertEqual(buffer, [round(width * ratio), round(height * ratio)])
                    self.assertEqual(antialias, multisampled)

    def test_sound_starts_with_the_first_touch_and_stops_while_the_page_is_hidden(self):
        # Headless Chromium lets sound play at once; a phone's browser keeps a new context
        # suspended until it is resumed in answer to a touch. The page sees such a browser
        # here: the context says it is suspended until resumed with a touch's activation. Each
        # resume (with whether it had one) and suspend is noted.
        with browser.browser() as driver:
            driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": """
                window.drAudioCalls = [];
                const state = Object.getOwnPropertyDescriptor(BaseAudioContext.prototype, "state").get;
                Object.defineProperty(BaseAudioContext.prototype, "state", { get: function () {
                    return this.drResumed ? state.call(this) : "suspended"; } });
                const resume = AudioContext.prototype.resume, suspend = AudioContext.prototype.suspend;
                AudioContext.prototype.resume = function () {
                    window.drAudioCalls.push("resume" + (navigator.userActivation.isActive ? " on a touch" : ""));
                    if (navigator.userActivation.isActive) this.drResumed = true;
                    return resume.call(this);
                };
                AudioContext.prototype.suspend = function () {
                    window.drAudioCalls.push("suspend");
                    return suspend.call(this);
                };"""})
            page = Page(driver, self.address)
            page.open("test&manual")
            page.step_until(1.0)
            self.assertEqual(driver.execute_script("return Module.drAudio.context.state"), "suspended")
            page.tap(360, 640)
            page.step(1)
            self.assertEqual(driver.execute_script("return Module.drAudio.context.state"), "running")
            # The player switches to another tab and back.
            game = driver.current_window_handle
            driver.switch_to.new_window("tab")
            driver.switch_to.window(game)
            browser.wait_for(driver, "Module.drAudio.context.state == 'running'", 10, "the sound to come back")
            calls = driver.execute_script("return window.drAudioCalls")
            self.assertEqual(calls[0], "resume on a touch")
            self.assertEqual([call.split(" on ")[0] for call in calls], ["resume", "suspend", "resume"])

    def test_each_clip_the_browser_decodes_is_its_wav_files_samples(self):
        # The package carries the clips' samples as differences, added up again before they are
        # decoded: what the browser decodes through a level-1 win must be each clip's own file.
        with browser.browser() as driver:
            driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": """
                window.drDecoded = [];
                const decode = BaseAudioContext.prototype.decodeAudioData;
                BaseAudioContext.prototype.decodeAudioData = function (data) {
                    const bytes = new Uint8Array(data.slice(0));
                    return decode.call(this, data).then(function (buffer) {
                        let text = "";
                        for (let i = 0; i < bytes.length; i += 8192)
                            text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
                        window.drDecoded.push([btoa(text), buffer.duration]);
                        return buffer;
                    });
                };"""})
            page = Page(driver, self.address)
            page.open("test&manual")
            page.play(parse_script(WIN_SCRIPT))
            decoded = driver.execute_script("return window.drDecoded")
        clips = {}
        for path in sorted((browser.ROOT / "assets/Sounds/Clips").glob("*.wav")):
            with wave.open(str(path)) as clip:
                clips[clip.readframes(clip.getnframes())] = (path.name, clip.getparams())
        heard = set()
        for data, duration in decoded:
            with wave.open(io.BytesIO(base64.b64decode(data))) as clip:
                name, params = clips.get(clip.readframes(clip.getnframes()), (None, None))
                self.assertIsNotNone(name, "a clip decoded from samples of no clip's file")
                self.assertEqual(clip.getparams(), params)
                self.assertAlmostEqual(duration, params.nframes / params.framerate, delta=0.01)
                heard.add(name)
        self.assertLessEqual({"MenuMusic.wav", "Music.wav", "Click.wav", "GateGood.wav", "Win.wav"}, heard)

    def test_it_installs_and_plays_offline(self):
        # A server of its own, stopped for the second visit: offline as a phone on a plane is,
        # for the page and its service worker alike.
        server = browser.served()
        address = server.__enter__()
        with browser.browser() as driver:
            try:
                driver.get(address + "?test&sw")
                browser.wait_for(driver, "window.Module && Module.drFirstFrameAt", 60, "the first frame")
                errors = driver.execute_cdp_cmd("Page.getInstallabilityErrors", {})
                self.assertEqual(errors.get("installabilityErrors"), [], errors)
                # Installed (every file cached), then in charge of the page (it claims it at once).
                driver.execute_script(
                    "navigator.serviceWorker.ready.then(function () { window.drWorkerReady = true; })")
                browser.wait_for(driver, "window.drWorkerReady && navigator.serviceWorker.controller", 60,
                                 "the service worker to take over")
            finally:
                server.__exit__(None, None, None)
            driver.get(address + "?test&sw")
            browser.wait_for(driver, "window.Module && Module.drFirstFrameAt", 60, "the first frame offline")
            # Every icon a home screen may take, offline too, at the size it is declared.
            icons = driver.execute_async_script("""
                const done = arguments[arguments.length - 1];
                fetch("manifest.webmanifest").then(r => r.json()).then(function (manifest) {
                    const icons = manifest.icons.map(icon => [icon.src, icon.sizes]);
                    icons.push([document.querySelector("link[rel=apple-touch-icon]").href, "180x180"]);
                    return Promise.all(icons.map(([src, sizes]) => new Promise(function (resolve) {
                        const image = new Image();
                        image.onload = () => resolve([src, sizes, image.naturalWidth + "x" + image.naturalHeight]);
                        image.onerror = () => resolve([src, sizes, "not loaded"]);
                        image.src = src;
                    })));
                }).then(done, error => done(String(error)));""")
            self.assertIn(["icon-512.png", "512x512", "512x512"], icons)
            for src, sizes, loaded in icons:
                if sizes == "any":
                    self.assertNotEqual(loaded, "not loaded", src)
                else:
                    self.assertEqual(loaded, sizes, src)

    def test_after_an_update_each_visit_plays_one_build_whole(self):
        # A build is served and its service worker installed; then a new build replaces it on
        # the host (a new page, game and worker). The first visit after that is the old build
        # whole, from the old worker, though the new worker finishes installing while the page
        # still loads (held here until then, as a slow phone on a fast network is); the next
        # visit is the new build whole, offline too, and the old copy is gone.
        hold_game = """
            const append = Node.prototype.appendChild;
            Node.prototype.appendChild = function (child) {
                if (!(child instanceof HTMLScriptElement && child.src.endsWith("/game.js"))) return append.call(this, child);
                const parent = this;
                (function wait() {
                    caches.keys().then(function (names) {
                        if (names.some(name => name.includes("next"))) setTimeout(() => append.call(parent, child), 500);
                        else setTimeout(wait, 20);
                    });
                })();
                return child;
            };"""
        failed = "document.getElementById('cover').classList.contains('failed')"
        with tempfile.TemporaryDirectory(prefix="dr-web-update-") as tmp:
            site = pathlib.Path(tmp) / "site"
            shutil.copytree(browser.SITE, site)
            server = browser.served(site)
            address = server.__enter__()
            try:
                with browser.browser() as driver:
                    def visit():
                        driver.get(address + "?test&sw")
                        browser.wait_for(driver, f"window.Module && Module.drFirstFrameAt || {failed}", 60, "the game")
                        self.assertFalse(driver.execute_script("return " + failed),
                                         driver.execute_script("return document.getElementById('message').textContent"))
                        return driver.execute_script(
                            "return [document.querySelector('meta[name=build]') ? 'next' : 'old', window.drGameBuild || 'old']")

                    def copies():
                        return driver.execute_async_script("caches.keys().then(arguments[arguments.length - 1])")

                    visit()
                    browser.wait_for(driver, "navigator.serviceWorker.controller", 60, "the service worker")
                    old = copies()

                    worker = (site / "sw.js").read_text()
                    version = re.search(r'const VERSION = "(\w+)"', worker).group(1)
                    (site / "sw.js").write_text(worker.replace(version, "next" + version))
                    page = (site / "index.html").read_text()
                    (site / "index.html").write_text(page.replace("<title>", '<meta name="build" content="next"><title>'))
                    with open(site / "game.js", "a") as game:
                        game.write(';window.drGameBuild = "next";\n')

                    held = driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": hold_game})
                    self.assertEqual(visit(), ["old", "old"])
                    driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument", held)
                    server.__exit__(None, None, None)
                    server = None
                    self.assertEqual(visit(), ["next", "next"])
                    self.assertEqual(visit(), ["next", "next"])
                    self.assertEqual(len(copies()), 1)
                    self.assertNotEqual(copies(), old)
            finally:
                if server:
                    server.__exit__(None, None, None)

    def test_the_page_downloads_each_file_once_the_game_with_its_script(self):
        # The code and data are preloaded beside the script; a preload the game's own requests
        # do not match (another mode or credentials) would download both twice.
        with browser.browser() as driver:
            driver.get(self.address)
            browser.wait_for(driver, "window.Module && Module.drFirstFrameAt", 60, "the first frame")
            fetched = driver.execute_script(
                "return performance.getEntriesByType('resource').map(e => [e.name.split('/').pop(), e.initiatorType])")
        names = [name for name, _ in fetched if name.startswith("game.")]
        self.assertEqual(sorted(names), ["game.data", "game.js", "game.wasm"], fetched)
        self.assertLessEqual({("game.wasm", "link"), ("game.data", "link"), ("game.js", "script")},
                             {tuple(entry) for entry in fetched})

    def test_a_browser_without_webgl2_gets_a_message(self):
        with browser.browser() as driver:
            driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": """
                const original = HTMLCanvasElement.prototype.getContext;
                HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
                    return kind === "webgl2" ? null : original.call(this, kind, ...rest);
                };"""})
            driver.get(self.address)
            text = browser.wait_for(driver, "document.getElementById('cover').classList.contains('failed') && "
                                            "document.getElementById('message').textContent", 30, "the message")
            self.assertIn("WebGL 2", text)
            self.assertFalse(driver.execute_script("return !!window.Module && !!Module.asm"), "the game was loaded")


if __name__ == "__main__":
    unittest.main()
