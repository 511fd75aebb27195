#!/usr/bin/env python3
"""Compares what a viewer shows for each frame (PPM files from giflib_composite) with the web-palette
mapping of the input BMP frames, pixel for pixel.

usage: check_composite.py PREFIX FRAME.bmp...   (prints "N frames match" or the first mismatch)"""
import struct, sys

def bmp(name):
    d = open(name, 'rb').read()
    w, h = struct.unpack('<ii', d[18:26])
    off = struct.unpack('<I', d[10:14])[0]
    row = (w * 3 + 3) // 4 * 4
    return w, h, [d[off + (h - 1 - y) * row: off + (h - 1 - y) * row + w * 3] for y in range(h)]

def ppm(name):
    d = open(name, 'rb').read()
    magic, size, depth, pixels = d.split(b'\n', 3)
    w, h = map(int, size.split())
    return [pixels[y * w * 3:(y + 1) * w * 3] for y in range(h)]

level = bytes((v + 3) // 51 * 51 for v in range(256))
prefix, frames = sys.argv[1], sys.argv[2:]
for k, name in enumerate(frames):
    w, h, rows = bmp(name)
    shown = ppm('%s.%d.ppm' % (prefix, k))
    for y in range(h):
        want = bytes(level[b] for x in range(w) for b in (rows[y][3 * x + 2], rows[y][3 * x + 1], rows[y][3 * x]))
        if shown[y][:w * 3] != want:
            sys.exit('frame %d row %d differs from the web-palette mapping of %s' % (k, y, name))
print('%d frames match' % len(frames))
