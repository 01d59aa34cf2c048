#!/usr/bin/env python3
"""Writes packaging/icons/coachway-SIZE.png: the game's icon, a coach seen from the side.

Run from anywhere: python3 packaging/gen_icon.py

The drawing is a handful of shapes in a 256-unit square (rounded rectangles and circles),
rendered with 4 x 4 supersampling and written as RGBA PNG with the standard library only.
"""
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "icons")
SIZES = (48, 128, 256)
SS = 4


def rounded(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


# Back to front: (shape, RGBA).
SHAPES = [
    (rounded(8, 8, 248, 248, 48), (38, 110, 190, 255)),        # sky tile
    (rounded(8, 176, 248, 248, 48), (70, 74, 82, 255)),        # road
    (rounded(8, 176, 248, 190, 0), (70, 74, 82, 255)),
    (rounded(30, 205, 70, 213, 3), (240, 240, 240, 255)),      # lane marks
    (rounded(110, 205, 150, 213, 3), (240, 240, 240, 255)),
    (rounded(190, 205, 230, 213, 3), (240, 240, 240, 255)),
    (rounded(28, 70, 230, 182, 22), (250, 190, 40, 255)),      # coach body
    (rounded(28, 150, 230, 182, 10), (215, 120, 30, 255)),     # skirt stripe
    (rounded(44, 84, 84, 124, 8), (190, 228, 250, 255)),       # windows
    (rounded(92, 84, 132, 124, 8), (190, 228, 250, 255)),
    (rounded(140, 84, 180, 124, 8), (190, 228, 250, 255)),
    (rounded(188, 84, 220, 140, 8), (160, 210, 240, 255)),     # windscreen
    (rounded(214, 150, 228, 162, 4), (255, 250, 210, 255)),    # headlamp
    (circle(76, 182, 24), (30, 30, 34, 255)),                  # wheels
    (circle(76, 182, 10), (180, 180, 186, 255)),
    (circle(186, 182, 24), (30, 30, 34, 255)),
    (circle(186, 182, 10), (180, 180, 186, 255)),
]


def render(size):
    rows = []
    scale = 256.0 / (size * SS)
    for py in range(size):
        row = bytearray([0])  # PNG filter: none
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SS):
                for sx in range(SS):
                    x = (px * SS + sx + 0.5) * scale
                    y = (py * SS + sy + 0.5) * scale
                    colour = (0, 0, 0, 0)
                    for inside, rgba in SHAPES:
                        if inside(x, y):
                            colour = rgba
                    a = colour[3] / 255.0
                    for i in range(3):
                        acc[i] += colour[i] * a
                    acc[3] += a
            n = SS * SS
            alpha = acc[3] / n
            if alpha > 0:
                row += bytes(int(round(acc[i] / acc[3])) for i in range(3))
            else:
                row += b"\0\0\0"
            row.append(int(round(alpha * 255)))
        rows.append(bytes(row))
    return b"".join(rows)


def png(size, raw):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    os.makedirs(OUT, exist_ok=True)
    for size in SIZES:
        with open(os.path.join(OUT, "coachway-%d.png" % size), "wb") as f:
            f.write(png(size, render(size)))
    print("wrote %d icons to %s" % (len(SIZES), os.path.normpath(OUT)))


if __name__ == "__main__":
    main()
