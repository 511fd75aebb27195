#!/usr/bin/env python3
"""Writes a project text of COUNT frames from an example: its script and its first frame, repeated.

usage: make_project.py EXAMPLE.txt COUNT OUT.txt
"""
import re
import sys

def main():
    source, count, target = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    lines = open(source, encoding='latin-1').read().split('\n')
    head, frame, in_frame = [], [], False
    for line in lines:
        if line.startswith('frame '):
            if in_frame:
                break
            in_frame = True
            frame.append(line)
        elif in_frame:
            if line and not line.startswith(' '):
                break
            frame.append(line)
        else:
            head.append(line)
    body = frame[1:]
    while body and not body[-1]:
        body.pop()
    out = list(head)
    for i in range(count):
        kind = re.match(r"^frame '(?:[^']|'')*' -?\d+ (.*)$", frame[0]).group(1)
        out.append("frame 'Frame %d' 200 %s" % (i + 1, kind))
        out.extend(body)
    open(target, 'w', encoding='latin-1').write('\n'.join(out) + '\n')

if __name__ == '__main__':
    main()
