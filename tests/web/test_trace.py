"""The browser build plays the same game as the desktop: the headless runner compiled to
WebAssembly (run under node) writes the native runner's trace byte for byte.

The level-1 win is played with scene dumps added at moments when things turn and shake (the
run, the fight camera, the knock-out flight, the spinning star), so that a last-bit difference
in any position or rotation shows, not only a changed outcome.
"""
import os
import pathlib
import subprocess
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
NATIVE_RUNNER = pathlib.Path(os.environ.get("DR_NATIVE_RUNNER", ROOT / "build/release/digit-runner"))
WASM_RUNNER = pathlib.Path(os.environ.get("DR_WASM_RUNNER", ROOT / "build/wasm/digit-runner.js"))
WIN_SCRIPT = ROOT / "tests/data/app/playthrough/win_level1.txt"
DUMP_TIMES = [3.0, 7.0, 12.0, 15.0, 17.0, 19.5, 24.0, 27.0, 30.5]


def script_with_dumps(path, times):
    """The script's lines with `dump` lines merged in at the given times (times may not go back)."""
    timed = []
    for line in path.read_text().splitlines():
        body = line.split("#", 1)[0].strip()
        if body:
            timed.append((float(body.split()[0]), len(timed), body))
    timed += [(t, len(timed) + i, f"{t} dump") for i, t in enumerate(times)]
    return "\n".join(body for _, _, body in sorted(timed)) + "\n"


class SameTraceAsNative(unittest.TestCase):
    def run_runner(self, command, script, work):
        home = work / f"home-{len(list(work.iterdir()))}"
        home.mkdir()
        trace = home / "trace.jsonl"
        result = subprocess.run(command + ["--headless", "--home", str(home), "--script", str(script),
                                           "--trace", str(trace)],
                                capture_output=True, text=True, timeout=300)
        self.assertEqual(result.returncode, 0, result.stderr)
        return trace.read_bytes()

    def test_level_one_win_with_dumps_is_the_native_trace_byte_for_byte(self):
        for runner in (NATIVE_RUNNER, WASM_RUNNER):
            if not runner.exists():
                self.fail(f"{runner} is not built (./dev test builds both)")
        with tempfile.TemporaryDirectory(prefix="dr-web-trace-") as tmp:
            work = pathlib.Path(tmp)
            script = work / "win_level1_dumps.txt"
            script.write_text(script_with_dumps(WIN_SCRIPT, DUMP_TIMES))
            native = self.run_runner([str(NATIVE_RUNNER)], script, work)
            wasm = self.run_runner(["node", str(WASM_RUNNER)], script, work)
        self.assertIn(b'"status":"Complete"', native, "the script no longer wins level 1")
        self.assertEqual(native.count(b'"kind":"dump"'), len(DUMP_TIMES))
        if native != wasm:
            native_lines, wasm_lines = native.splitlines(), wasm.splitlines()
            first = next((i for i, (a, b) in enumerate(zip(native_lines, wasm_lines)) if a != b),
                         min(len(native_lines), len(wasm_lines)))
            self.fail(f"traces part at line {first + 1}:\n native: {native_lines[first][:400] if first < len(native_lines) else '(end)'}"
                      f"\n wasm:   {wasm_lines[first][:400] if first < len(wasm_lines) else '(end)'}")


if __name__ == "__main__":
    unittest.main()
