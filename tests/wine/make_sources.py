#!/usr/bin/env python3
"""Writes the PNM sources of the write test into a folder: a bitmap (P4), a
gray image (P5) and an RGB image (P6), each with flat runs, noise, odd
widths and, for the gray one, more rows than one chunk buffer holds, so
every encoder path and the chunking run on both builds."""
import random
import sys
from pathlib import Path

folder = Path(sys.argv[1])
folder.mkdir(parents=True, exist_ok=True)
rng = random.Random(9)


def gray_pixel(x, y):
    band = (y // 7) % 4
    if band == 0:
        return 0                      # whole rows of 0: nothing written by the encoders
    if band == 1:
        return (x // 5) * 16 % 256    # runs of five
    if band == 2:
        return rng.randrange(256)     # noise: absolute runs
    return 255 if x % 2 else 17       # alternating pairs


def write_gray(path, width, height):
    pixels = bytes(gray_pixel(x, y) for y in range(height) for x in range(width))
    path.write_bytes(b"P5\n%d %d\n255\n" % (width, height) + pixels)


def write_bitmap(path, width, height):
    row_bytes = (width + 7) // 8
    data = bytearray()
    for y in range(height):
        row = bytearray(row_bytes)
        for x in range(width):
            black = (x * y) % 7 < 3 if y % 3 else x < width // 2
            if black:
                row[x // 8] |= 0x80 >> (x % 8)
        data += row
    path.write_bytes(b"P4\n%d %d\n" % (width, height) + bytes(data))


def write_rgb(path, width, height):
    data = bytearray()
    for y in range(height):
        for x in range(width):
            data += bytes(((x * 9) % 256, (y * 5) % 256, rng.randrange(256) if y % 2 else 128))
    path.write_bytes(b"P6\n%d %d\n255\n" % (width, height) + bytes(data))


write_gray(folder / "gray.pgm", 37, 2000)      # 40-byte rows: two chunks at 8 bits
write_gray(folder / "narrow.pgm", 1, 5)
write_bitmap(folder / "bitmap.pbm", 45, 30)
write_rgb(folder / "rgb.ppm", 33, 17)
