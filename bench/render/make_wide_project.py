#!/usr/bin/env python3
"""Writes a project text of COUNT frames of a 728 x 90 banner with 50 components (25 shapes and
25 labels) that move from frame to frame, with a short DelphiScript GenerateFrame.

usage: make_wide_project.py COUNT OUT.txt
"""
import sys

SCRIPT = """script
| procedure GenerateFrame;
| begin
|   BannerForm.Shape0.Left := BannerForm.Tag * 7;
| end;
end"""


def component(kind, index, frame):
    x = (index * 29 + frame * 3) % 700
    y = (index * 7 + frame) % 70
    if kind == 'shape':
        return [
            "    object Shape%d: TShape" % index,
            "      Left = %d" % x,
            "      Top = %d" % y,
            "      Width = %d" % (16 + index % 20),
            "      Height = %d" % (10 + index % 12),
            "      Brush.Color = %d" % ((index * 2654435761) & 0xFFFFFF),
            "      Pen.Color = %d" % ((index * 40503) & 0xFFFFFF),
            "      Shape = %s" % ('stCircle', 'stRectangle', 'stRoundRect')[index % 3],
            "    end",
        ]
    return [
        "    object Label%d: TLabel" % index,
        "      Left = %d" % x,
        "      Top = %d" % y,
        "      Caption = 'Offer %d'" % (index + frame),
        "      Font.Color = %d" % ((index * 97531) & 0xFFFFFF),
        "      Font.Height = %d" % -(10 + index % 8),
        "      Font.Name = 'Arial'",
        "      Font.Style = %s" % ('[fsBold]' if index % 2 else '[]'),
        "      Transparent = True",
        "    end",
    ]


def main():
    count, target = int(sys.argv[1]), sys.argv[2]
    out = ["# Plakora project as text; plakora-cli pack makes the project file of it", SCRIPT]
    for frame in range(count):
        out.append("frame 'Frame %d' 200 resource 'TBANNERFORM'" % (frame + 1))
        out += ["  inherited BannerForm: TBannerForm", "    Color = clWhite",
                "    ClientWidth = 728", "    ClientHeight = 90"]
        for i in range(25):
            out += component('shape', i, frame)
            out += component('label', i, frame)
        out.append("  end")
    open(target, 'w', encoding='latin-1').write('\n'.join(out) + '\n')


if __name__ == '__main__':
    main()
