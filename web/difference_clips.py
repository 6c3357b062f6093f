#!/usr/bin/env python3
"""Writes the sound clips for the browser's package: each 16-bit PCM clip keeps its header and
length, and its samples are replaced by their second differences, channel by channel (each
sample minus twice the one before plus the one before that, modulo 2^16), as PNG filters its
rows before compressing them. The game's sounds are smooth, so the differences are small and
the compressed download of the clips is under half of what it is for the samples themselves.
A chunk named DRdf before the sound data says so; the browser's audio back end
(engine/src/audio/PackedClip.cpp) adds the differences up again before it decodes a clip.
Files of any other kind are copied as they are.

    web/difference_clips.py SOURCE_DIR OUT_DIR
"""
import array
import pathlib
import shutil
import struct
import sys

MARKER = b"DRdf"


def chunks(data):
    """(tag, payload start, payload size) of each chunk of a RIFF WAVE file; None if it is not one."""
    if len(data) < 12 or data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        return None
    found, at = [], 12
    while at + 8 <= len(data):
        tag, size = data[at:at + 4], struct.unpack_from("<I", data, at + 4)[0]
        if at + 8 + size > len(data):
            return None
        found.append((tag, at + 8, size))
        at += 8 + size + (size & 1)
    return found


def differenced(data):
    """The clip with its samples as second differences, or None to keep it as it is."""
    found = chunks(data)
    if not found:
        return None
    tags = {tag: (start, size) for tag, start, size in found}
    if b"fmt " not in tags or b"data" not in tags or MARKER in tags:
        return None
    start, size = tags[b"fmt "]
    if size < 16:
        return None
    form, channels, _, _, _, bits = struct.unpack_from("<HHIIHH", data, start)
    if form != 1 or bits != 16 or channels == 0:
        return None
    start, size = tags[b"data"]
    samples = array.array("h", data[start:start + size - size % (2 * channels)])
    if sys.byteorder != "little":
        samples.byteswap()
    out = array.array("H", bytes(len(samples) * 2))
    for channel in range(channels):
        before = before_that = 0
        for i in range(channel, len(samples), channels):
            sample = samples[i]
            out[i] = (sample - 2 * before + before_that) & 0xFFFF
            before, before_that = sample, before
    if sys.byteorder != "little":
        out.byteswap()
    body = out.tobytes() + data[start + len(out) * 2:start + size]
    header_end = start - 8
    marker = MARKER + struct.pack("<I", 4) + struct.pack("<I", 2)
    result = bytearray(data[:header_end] + marker + data[header_end:start] + body + data[start + size:])
    struct.pack_into("<I", result, 4, len(result) - 8)
    return bytes(result)


def main(source, out):
    shutil.rmtree(out, ignore_errors=True)  # a clip removed from the assets leaves none behind
    out.mkdir(parents=True)
    for path in sorted(source.iterdir()):
        if path.is_file():
            data = path.read_bytes()
            (out / path.name).write_bytes(differenced(data) or data)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]))
