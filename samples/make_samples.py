#!/usr/bin/env python3
"""Writes the demonstration's sample images into a folder, made here from
nothing but arithmetic: a 12-colour palette picture, the same picture in
gray levels, a 24-bit colour picture and a black-and-white one, all PNG.

    make_samples.py FOLDER

Only the standard library is used (zlib for the PNG data stream).
"""
import math
import os
import struct
import sys
import zlib

WIDTH, HEIGHT = 160, 120
PIXELS_PER_METRE = 2835  # 72 dpi


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(path, width, height, bit_depth, colour_type, rows, palette=None):
    raw = b"".join(b"\x00" + bytes(row) for row in rows)  # filter type 0 on every row
    parts = [b"\x89PNG\r\n\x1a\n",
             chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, bit_depth, colour_type, 0, 0, 0))]
    if palette:
        parts.append(chunk(b"PLTE", b"".join(bytes(c) for c in palette)))
    parts.append(chunk(b"pHYs", struct.pack(">IIB", PIXELS_PER_METRE, PIXELS_PER_METRE, 1)))
    parts.append(chunk(b"IDAT", zlib.compress(raw, 9)))
    parts.append(chunk(b"IEND", b""))
    with open(path, "wb") as out:
        out.write(b"".join(parts))


def band(x, y):
    """Which of 12 colours a pixel gets: rings around a point, with stripes."""
    distance = math.hypot(x - WIDTH * 0.4, y - HEIGHT * 0.45)
    ring = int(distance / 9)
    stripe = 1 if (x // 20) % 2 == 0 and y > HEIGHT * 0.75 else 0
    return (ring + stripe * 5) % 12


PALETTE = [(255, 255, 255), (0, 0, 0), (200, 30, 40), (240, 140, 20), (250, 220, 40), (90, 180, 60),
           (20, 120, 90), (40, 160, 200), (30, 60, 160), (110, 50, 150), (200, 90, 170), (128, 128, 128)]


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    indices = [[band(x, y) for x in range(WIDTH)] for y in range(HEIGHT)]
    png(os.path.join(folder, "palette.png"), WIDTH, HEIGHT, 8, 3, indices, PALETTE)

    def gray_of(c):
        return (c[0] * 299 + c[1] * 587 + c[2] * 114) // 1000
    png(os.path.join(folder, "gray.png"), WIDTH, HEIGHT, 8, 0,
        [[gray_of(PALETTE[i]) for i in row] for row in indices])

    rgb_rows = []
    for y in range(HEIGHT):
        row = []
        for x in range(WIDTH):
            row += [x * 255 // (WIDTH - 1), y * 255 // (HEIGHT - 1),
                    int(127.5 + 127.5 * math.sin(x / 9.0) * math.cos(y / 7.0))]
        rgb_rows.append(row)
    png(os.path.join(folder, "colour.png"), WIDTH, HEIGHT, 8, 2, rgb_rows)

    bits_rows = []
    for y in range(HEIGHT):
        row = bytearray((WIDTH + 7) // 8)
        for x in range(WIDTH):
            white = (band(x, y) % 2 == 0)  # PNG: a set bit is white
            if white:
                row[x // 8] |= 0x80 >> (x % 8)
        bits_rows.append(row)
    png(os.path.join(folder, "black-white.png"), WIDTH, HEIGHT, 1, 0, bits_rows)


if __name__ == "__main__":
    main()
