#!/usr/bin/env python3
"""Writes the game's sound clips (assets/Sounds/Clips/*.wav) and their sound descriptions
(assets/Sounds/SoundDatas/*.json) from a few lines of synthesis each.

Re-run it after changing a sound: the output is the same, byte for byte, for the same
script, so the files only change in a commit when a sound was meant to change.
Usage: tools/sounds/make_sounds.py [resource root, default assets/]
"""

import json
import math
import random
import struct
import sys
import wave
from pathlib import Path

RATE = 22050  # mono 16-bit: small files, and every effect lives well below 11 kHz


def note(name):
    """Frequency of a note written like 'C5' or 'F#4' (A4 = 440 Hz)."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = steps[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semis += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        semis -= 1
        rest = rest[1:]
    return 440.0 * 2.0 ** ((semis + 12 * (int(rest) - 4)) / 12.0)


def envelope(t, length, attack=0.005, release=0.05):
    """A linear attack and an exponential-looking release, so no clip clicks at its ends."""
    if t < attack:
        return t / attack
    left = length - t
    if left < release:
        return max(0.0, left / release) ** 2
    return 1.0


def tone(freq_at, length, shape="sine", decay=0.0, attack=0.005, release=0.05):
    """Samples of an oscillator whose frequency may glide (freq_at(t) in Hz)."""
    out = []
    phase = 0.0
    for i in range(int(length * RATE)):
        t = i / RATE
        phase += freq_at(t) / RATE
        p = phase % 1.0
        if shape == "sine":
            v = math.sin(2 * math.pi * p)
        elif shape == "square":
            v = 0.6 if p < 0.5 else -0.6
        elif shape == "triangle":
            v = 4 * abs(p - 0.5) - 1
        else:  # a soft saw: bright but not harsh
            v = (2 * p - 1) * 0.7
        v *= envelope(t, length, attack, release) * math.exp(-decay * t)
        out.append(v)
    return out


def noise(length, seed, decay=10.0, lowpass=0.3):
    rng = random.Random(seed)
    out, last = [], 0.0
    for i in range(int(length * RATE)):
        t = i / RATE
        last += lowpass * (rng.uniform(-1, 1) - last)
        out.append(last * math.exp(-decay * t) * envelope(t, length, 0.002, 0.03))
    return out


def mix(*parts, at=None):
    """Sums clips; `at` gives each part's start in seconds."""
    at = at or [0.0] * len(parts)
    length = max(int(s * RATE) + len(p) for p, s in zip(parts, at))
    out = [0.0] * length
    for p, s in zip(parts, at):
        start = int(s * RATE)
        for i, v in enumerate(p):
            out[start + i] += v
    return out


def gain(samples, g):
    return [v * g for v in samples]


def sequence(notes, step, shape, length_factor=0.9, decay=3.0, volume=0.5):
    """Notes one after another, each `step` seconds apart ('-' is a rest)."""
    parts, starts = [], []
    for i, n in enumerate(notes):
        if n == "-":
            continue
        f = note(n)
        parts.append(gain(tone(lambda t, f=f: f, step * length_factor, shape, decay), volume))
        starts.append(i * step)
    return mix(*parts, at=starts)


def loop_of(samples, seconds):
    """Exactly `seconds` long, cut or padded with silence, so a loop keeps the beat at its seam."""
    length = int(round(seconds * RATE))
    return samples[:length] + [0.0] * (length - len(samples))


def loop_wrapped(samples, seconds):
    """Exactly `seconds` long, with whatever rings on past the end added back at the start, so
    voices held over a bar line carry on over the loop's seam as they do over any other."""
    length = int(round(seconds * RATE))
    out = samples[:length] + [0.0] * (length - min(len(samples), length))
    for i in range(length, len(samples)):
        out[i % length] += samples[i]
    return out


def click():
    return gain(tone(lambda t: 1400 - 4000 * t, 0.06, "triangle", decay=30, release=0.02), 0.6)


def gate_good():
    # Rising: a glide up under a bright major arpeggio.
    glide = gain(tone(lambda t: 500 + 1600 * t, 0.3, "sine", decay=6), 0.35)
    return mix(glide, sequence(["C5", "E5", "G5", "C6"], 0.06, "square", 1.4, 8, 0.22))


def gate_bad():
    # Falling: a dull buzz sliding down a fifth.
    slide = gain(tone(lambda t: 392 * 2 ** (-t / 0.35 * 7 / 12), 0.35, "saw", decay=3), 0.5)
    return mix(slide, gain(tone(lambda t: 98, 0.35, "sine", decay=5), 0.4))


def hit():
    thump = gain(tone(lambda t: 160 * math.exp(-8 * t) + 50, 0.25, "sine", decay=10), 0.8)
    return mix(thump, gain(noise(0.2, 11, decay=18, lowpass=0.5), 0.7))


def punch():
    thump = gain(tone(lambda t: 220 * math.exp(-14 * t) + 60, 0.15, "sine", decay=16), 0.8)
    return mix(thump, gain(noise(0.12, 21, decay=30, lowpass=0.8), 0.5))


def kick():
    whoosh = gain(noise(0.3, 31, decay=4, lowpass=0.12), 0.8)
    boom = gain(tone(lambda t: 140 * math.exp(-6 * t) + 40, 0.45, "sine", decay=6), 0.9)
    return mix(whoosh, boom, at=[0.0, 0.12])


def bump():
    # A barrier's shove: a soft, short knock, duller than an obstacle's hit (it costs nothing).
    knock = gain(tone(lambda t: 150 * math.exp(-10 * t) + 70, 0.14, "sine", decay=14), 0.9)
    return mix(knock, gain(noise(0.08, 41, decay=35, lowpass=0.25), 0.5))


def coin():
    # Loud enough to ring out over either music loop, as every effect does.
    return mix(gain(tone(lambda t: note("B5"), 0.08, "square", decay=10), 0.85),
               gain(tone(lambda t: note("E6"), 0.25, "square", decay=12), 0.85), at=[0.0, 0.07])


def win():
    line = sequence(["C5", "E5", "G5", "C6", "-", "G5", "C6"], 0.12, "square", 1.0, 4, 0.25)
    chord = mix(*[gain(tone(lambda t, f=note(n): f, 0.9, "triangle", decay=2.5), 0.2)
                  for n in ("C4", "E4", "G4")])
    return mix(line, chord, at=[0.0, 0.72])


def lose():
    line = sequence(["G4", "F#4", "F4", "E4"], 0.22, "triangle", 1.0, 2.5, 0.45)
    return mix(line, gain(tone(lambda t: note("C3"), 0.9, "sine", decay=2), 0.35), at=[0.0, 0.66])


def music():
    # Four bars at 120 beats a minute (8 s), C - A minor - F - G, that loop seamlessly: every
    # voice ends before the bar line and the next loop starts at a note's attack.
    beat = 0.5
    chords = [("C3", "E4", "G4"), ("A2", "C4", "E4"), ("F2", "A3", "C4"), ("G2", "B3", "D4")]
    melody = ["E5", "G5", "C6", "G5", "E5", "-", "C5", "E5",
              "A5", "-", "E5", "C5", "A4", "C5", "E5", "-",
              "F5", "A5", "C6", "A5", "F5", "-", "C5", "F5",
              "G5", "-", "D5", "B4", "G4", "B4", "D5", "-"]
    parts, starts = [], []
    for bar, (bass, *pad) in enumerate(chords):
        for b in range(4):
            t0 = (bar * 4 + b) * beat
            parts.append(gain(tone(lambda t, f=note(bass): f, beat * 0.8, "triangle", decay=3), 0.35))
            starts.append(t0)
            for n in pad:
                parts.append(gain(tone(lambda t, f=note(n): f, beat * 0.45, "sine", decay=5), 0.08))
                starts.append(t0 + beat / 2)
            parts.append(gain(noise(0.05, 100 + bar * 4 + b, decay=60, lowpass=0.9), 0.12))
            starts.append(t0)
    for i, n in enumerate(melody):
        if n != "-":
            parts.append(gain(tone(lambda t, f=note(n): f, beat / 2 * 0.85, "square", decay=4), 0.07))
            starts.append(i * beat / 2)
    return loop_of(mix(*parts, at=starts), 16 * beat)


def menu_music():
    # The main menu's loop: calmer than the run's, four bars at 90 beats a minute (about 10.7 s),
    # F - D minor - B flat - C under a slow bell melody, no drums. The bass and the pad hold over
    # each bar line into the next chord's attack (ended before it, they left a hole of near
    # silence every bar), and the last bar's hold wraps round into the first.
    beat = 60.0 / 90.0
    chords = [("F2", "A3", "C4", "F4"), ("D2", "F3", "A3", "D4"), ("Bb1", "D3", "F3", "Bb3"), ("C2", "E3", "G3", "C4")]
    melody = ["C5", "-", "A4", "F4", "A4", "-", "C5", "-",
              "D5", "-", "A4", "F4", "A4", "-", "F5", "-",
              "D5", "-", "Bb4", "F4", "Bb4", "-", "D5", "-",
              "E5", "-", "C5", "G4", "C5", "-", "-", "-"]
    parts, starts = [], []
    for bar, (bass, *pad) in enumerate(chords):
        t0 = bar * 4 * beat
        hold = 4 * beat + 0.4
        parts.append(gain(tone(lambda t, f=note(bass): f, hold, "triangle", decay=0.6, release=0.4), 0.3))
        starts.append(t0)
        for n in pad:
            parts.append(gain(tone(lambda t, f=note(n): f, hold, "sine", decay=0.5, attack=0.25, release=0.5), 0.07))
            starts.append(t0)
        for b in range(4):
            # A soft arpeggio on the off-beats keeps it moving without a beat to march to.
            arp = note(pad[(b + 1) % len(pad)]) * 2
            parts.append(gain(tone(lambda t, f=arp: f, beat * 0.4, "sine", decay=6), 0.05))
            starts.append(t0 + (b + 0.5) * beat)
    parts.append(sequence(melody, beat / 2, "triangle", 1.8, 3, 0.16))
    starts.append(0.0)
    return loop_wrapped(mix(*parts, at=starts), 16 * beat)


# name: (make, volume, loop, play at start)
SOUNDS = {
    "Click": (click, 0.8, False, False),
    "GateGood": (gate_good, 0.9, False, False),
    "GateBad": (gate_bad, 0.9, False, False),
    "Hit": (hit, 0.8, False, False),
    "Punch": (punch, 0.8, False, False),
    "Kick": (kick, 0.8, False, False),
    "Coin": (coin, 0.9, False, False),
    "Bump": (bump, 0.55, False, False),
    "Win": (win, 1.0, False, False),
    "Lose": (lose, 0.95, False, False),
    "Music": (music, 0.45, True, False),
    "MenuMusic": (menu_music, 0.5, True, False),
}


def write_wav(path, samples):
    peak = max(1e-9, max(abs(v) for v in samples))
    scale = 0.9 / peak if peak > 0.9 else 1.0
    frames = b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, v * scale)) * 32767)))
                      for v in samples)
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parents[2] / "assets")
    clips, datas = root / "Sounds" / "Clips", root / "Sounds" / "SoundDatas"
    clips.mkdir(parents=True, exist_ok=True)
    datas.mkdir(parents=True, exist_ok=True)
    for name, (make, volume, loop, at_start) in SOUNDS.items():
        write_wav(clips / f"{name}.wav", make())
        data = {"type": "SoundData",
                "fields": {"audioName": name, "audioClip": f"Sounds/Clips/{name}", "audioSource": None,
                           "isLoop": loop, "playOnAwake": at_start, "volume": volume, "pitch": 1,
                           "inWindowEditor": False}}
        (datas / f"{name}.json").write_text(json.dumps(data, indent=2) + "\n")
    print(f"wrote {len(SOUNDS)} sounds under {root / 'Sounds'}")


if __name__ == "__main__":
    main()
