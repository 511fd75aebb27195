#!/usr/bin/env python3
"""Writes the benchmark frame sets as 24-bit BMP files: a 468x60 banner with a moving box (40
frames), 300x250 noise (20 frames) and a 1280x720 gradient with a moving box (30 frames).

usage: make_frames.py banner|noisy|hd OUTDIR"""
import struct, random, sys, os
def bmp(name, w, h, rows):
    row = (w*3+3)//4*4
    out = bytearray()
    for y in range(h-1,-1,-1):
        r = rows[y]
        out += r + b'\0'*(row-len(r))
    hdr = struct.pack('<2sIHHI', b'BM', 14+40+len(out), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(out), 0, 0, 0, 0)
    open(name,'wb').write(hdr+info+bytes(out))
def banner(d, w, h, n):
    os.makedirs(d, exist_ok=True)
    base=[bytearray(b''.join(bytes((128, (y*255)//h, (x*255)//w)) for x in range(w))) for y in range(h)]
    for k in range(n):
        rows=[bytearray(r) for r in base]
        # a moving box and a text-like stripe
        for y in range(h//4, h//2):
            for x in range((k*11)%w, min(w,(k*11)%w+w//10)):
                rows[y][3*x:3*x+3]=b'\x00\xcc\xff'
        bmp('%s/f%03d.bmp'%(d,k), w, h, rows)
def noisy(d, w, h, n):
    os.makedirs(d, exist_ok=True)
    random.seed(5)
    for k in range(n):
        rows=[bytearray(random.getrandbits(8) for _ in range(3*w)) for y in range(h)]
        bmp('%s/f%03d.bmp'%(d,k), w, h, rows)
which, out = sys.argv[1], sys.argv[2]
if which == 'banner': banner(out, 468, 60, 40)
if which == 'noisy': noisy(out, 300, 250, 20)
if which == 'hd': banner(out, 1280, 720, 30)
