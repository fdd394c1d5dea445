#!/usr/bin/env python3
"""Pixel facts of a PNG the headless harness wrote (4-bit indexed colour).

png_colours.py FILE            prints "colour count" per colour used
png_colours.py FILE C          prints the leftmost, rightmost, top and bottom
                               pixel of colour C ("none" when it is absent)
"""
import struct
import sys
import zlib


def read_indexed(path):
    data = open(path, "rb").read()
    pos, idat, width, height, depth = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth = struct.unpack(">IIB", body[:9])
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = (width * depth + 7) // 8
    rows, prev = [], bytearray(stride)
    for y in range(height):
        base = y * (stride + 1)
        kind, line = raw[base], bytearray(raw[base + 1:base + 1 + stride])
        for i in range(stride):
            a = line[i - 1] if i else 0
            b, c = prev[i], prev[i - 1] if i else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 255
        prev = line
        per = 8 // depth
        rows.append([(line[x // per] >> (8 - depth * (x % per + 1))) & ((1 << depth) - 1)
                     for x in range(width)])
    return rows


def main():
    rows = read_indexed(sys.argv[1])
    if len(sys.argv) == 2:
        counts = {}
        for row in rows:
            for c in row:
                counts[c] = counts.get(c, 0) + 1
        for c in sorted(counts):
            print(c, counts[c])
        return
    colour = int(sys.argv[2])
    points = [(x, y) for y, row in enumerate(rows) for x, c in enumerate(row) if c == colour]
    if not points:
        print("none")
        return
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    print(min(xs), max(xs), min(ys), max(ys))


main()
