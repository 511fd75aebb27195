#!/usr/bin/env python3
"""Composes every frame of a GIF with Pillow and counts the shown pixels that are not the web colour
(each channel to the nearest multiple of 51) of the matching input frame: a second decoder beside
giflib_dec. Run it with Debian's python3 (python3-pil).

usage: /usr/bin/python3 bench/encode/pillow_check.py OUT.gif FRAME_DIR   (FRAME_DIR: frame*.ppm)
"""
import os
import sys

from PIL import Image, ImageSequence

gif, folder = sys.argv[1], sys.argv[2]
inputs = sorted(f for f in os.listdir(folder) if f.startswith("frame"))
shown = 0
wrong = 0
for index, frame in enumerate(ImageSequence.Iterator(Image.open(gif))):
    got = frame.convert("RGB").tobytes()
    source = Image.open(os.path.join(folder, inputs[index])).convert("RGB").tobytes()
    want = bytes((v + 3) // 51 * 51 for v in source)
    wrong += sum(got[k:k + 3] != want[k:k + 3] for k in range(0, len(got), 3))
    shown += 1
print(f"pillow frames={shown}/{len(inputs)} wrong={wrong}")
sys.exit(0 if shown == len(inputs) and wrong == 0 else 1)
