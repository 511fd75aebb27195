#!/usr/bin/env python3
"""Many one-pixel frames through plakora-cli: time and peak memory of encode, encode --optimize,
gif-info and gif-rewrite for each frame count, to see that they grow in proportion to the frames.

Writes COUNT 1x1 binary pixmaps (one of six web colours each, the same sequence every run) into a
work folder and passes them by short relative names, so that 100,000 of them stay within the
system's limit on the length of a command line. Times are wall seconds of one run; memory is the
maximum resident set size that GNU time reports.

usage: bench/encode/many_frames.py PLAKORA_CLI [COUNT...] [--work DIR]
       (default counts: 12500 50000 100000; needs /usr/bin/time)
"""
import os
import random
import subprocess
import sys
import tempfile

args = sys.argv[1:]
work = None
if "--work" in args:
    at = args.index("--work")
    work = args[at + 1]
    del args[at:at + 2]
cli = os.path.abspath(args[0])
counts = [int(a) for a in args[1:]] or [12500, 50000, 100000]
work = work or tempfile.mkdtemp(prefix="plakora-many-")
frames = os.path.join(work, "frames")
os.makedirs(frames, exist_ok=True)

# The frames: the same sequence whatever the count, so each count's frames begin like the others.
shades = [0, 51, 102, 153, 204, 255]
rng = random.Random(1)
for i in range(max(counts)):
    name = os.path.join(frames, f"{i:06d}.ppm")
    v = rng.choice(shades)
    if not os.path.exists(name):
        with open(name, "wb") as f:
            f.write(b"P6\n1 1\n255\n" + bytes([v, 255 - v, v]))


def measure(command):
    """Wall seconds and peak resident kilobytes of one run of command, inside the frame folder."""
    result = subprocess.run(["/usr/bin/time", "-f", "%e %M", *command], cwd=frames, check=True,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    wall, rss = result.stderr.strip().splitlines()[-1].split()
    return float(wall), int(rss)


print("| Frames | encode | encode --optimize | gif-info | gif-rewrite | bytes (plain / --optimize) |")
print("|---:|---:|---:|---:|---:|---:|")
for count in counts:
    names = [f"{i:06d}.ppm" for i in range(count)]
    plain = os.path.join(work, f"plain-{count}.gif")
    optimized = os.path.join(work, f"opt-{count}.gif")
    cells = []
    for command in ([cli, "encode", *names, "-o", plain], [cli, "encode", "--optimize", *names, "-o", optimized],
                    [cli, "gif-info", plain], [cli, "gif-rewrite", plain, os.path.join(work, "rewritten.gif")]):
        wall, rss = measure(command)
        cells.append(f"{wall:.2f} s, {rss / 1024:.0f} MB")
    print(f"| {count:,} | {' | '.join(cells)} | {os.path.getsize(plain):,} / {os.path.getsize(optimized):,} |")
