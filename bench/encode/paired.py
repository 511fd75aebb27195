#!/usr/bin/env python3
"""Side-by-side timing of plakora-cli encode and the giflib yardstick on the peer bench's frame sets.

Every round runs each command once, in a rotating order, so that all commands see the same load;
the table gives the median wall time and the median user + system CPU time of the rounds, the
output sizes, gifsicle -O3's size on giflib's file (the size yardstick) and what giflib's
compositor reports for both plakora-cli outputs (webdiff=0: every shown pixel is the web colour
of its input pixel). "Bytes unlike giflib's" counts the bytes in which plain encode's file differs
from giflib's (the same size and image data; the screen descriptor's colour resolution and the
colour of the unused transparent entry differ).

usage: bench/encode/paired.py PEER_BENCH_DIR PLAKORA_CLI [ROUNDS] [WORK_DIR]
       (PEER_BENCH_DIR: a built copy of ../shared/peer-bench with its corpus made)
"""
import os
import resource
import statistics
import subprocess
import sys
import tempfile
import time

peer, cli = sys.argv[1], sys.argv[2]
rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 9
work = sys.argv[4] if len(sys.argv) > 4 else tempfile.mkdtemp(prefix="plakora-paired-")
os.makedirs(work, exist_ok=True)
sets = [("banner", "banner 468×60×40"), ("photo", "noisy 300×250×20"), ("large", "full HD 1280×720×30")]


def run(command):
    """Wall and CPU seconds of one run of command."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return wall, (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


print(f"load average before: {os.getloadavg()[0]:.1f}; {rounds} rounds\n")
print("| Set | encode | encode --threads 1 | giflib -d -c | encode ÷ giflib (wall, CPU) | encode --optimize |"
      " --optimize bytes | gifsicle -O3 bytes | bytes ratio | bytes unlike giflib's | giflib_dec webdiff |")
print("|---|---:|---:|---:|---:|---:|---:|---:|---:|---|---|")
for name, label in sets:
    folder = os.path.join(peer, "corpus", name)
    frames = sorted(os.path.join(folder, f) for f in os.listdir(folder) if f.startswith("frame"))
    out = {k: os.path.join(work, f"{name}-{k}.gif") for k in ("plain", "one", "giflib", "opt", "gifsicle")}
    commands = {
        "plain": [cli, "encode", *frames, "-o", out["plain"]],
        "one": [cli, "encode", "--threads", "1", *frames, "-o", out["one"]],
        "giflib": [os.path.join(peer, "build", "giflib_enc"), "-d", "-c", "-o", out["giflib"], folder],
        "opt": [cli, "encode", "--optimize", *frames, "-o", out["opt"]],
    }
    for command in commands.values():  # warm-up: file cache and shared libraries
        run(command)
    times = {k: [] for k in commands}
    keys = list(commands)
    for r in range(rounds):
        for k in keys[r % len(keys):] + keys[:r % len(keys)]:
            times[k].append(run(commands[k]))
    med = {k: (statistics.median(w for w, _ in v), statistics.median(c for _, c in v)) for k, v in times.items()}
    subprocess.run(["gifsicle", "-O3", out["giflib"], "-o", out["gifsicle"]], check=True)
    size = {k: os.path.getsize(p) for k, p in out.items()}
    ours, theirs = open(out["plain"], "rb").read(), open(out["giflib"], "rb").read()
    differ = sum(a != b for a, b in zip(ours, theirs)) + abs(len(ours) - len(theirs))
    same_threads = open(out["plain"], "rb").read() == open(out["one"], "rb").read()
    checks = []
    for k in ("plain", "opt"):
        report = subprocess.run([os.path.join(peer, "build", "giflib_dec"), out[k], folder], check=True,
                                capture_output=True, text=True).stdout
        checks.append(next((w for w in report.split() if w.startswith("webdiff=")), "webdiff=?"))
    cell = lambda k: f"{med[k][0]:.3f} s [{med[k][1]:.3f}]"
    print(f"| {label} | {cell('plain')} | {cell('one')} | {cell('giflib')} | "
          f"{med['plain'][0] / med['giflib'][0]:.2f}, {med['plain'][1] / max(med['giflib'][1], 1e-9):.2f} | "
          f"{cell('opt')} | {size['opt']:,} | {size['gifsicle']:,} | {size['opt'] / size['gifsicle']:.4f} | "
          f"{differ}{'' if same_threads else ' (threads differ!)'} | "
          f"{checks[0]} / {checks[1]} |")
print(f"\nload average after: {os.getloadavg()[0]:.1f}")
