#!/usr/bin/env python3
"""Compares an X window dump with a reference PNG: a pixel differs when one
channel is off by more than 48 levels (anti-aliasing, glyph edges), and at
most 0.5 % of the pixels may differ.  --update writes the reference instead."""
import struct, sys, zlib


def read_xwd(path):
    data = open(path, 'rb').read()
    f = struct.unpack('>25I', data[:100])
    header, width, height, order, bpp, line, ncolors = f[0], f[4], f[5], f[7], f[11], f[12], f[19]
    if bpp != 32:
        sys.exit(f'unexpected {bpp} bits per pixel')
    pixels = data[header + 12 * ncolors:]
    rows = []
    for y in range(height):
        row = pixels[y * line:y * line + 4 * width]
        # 32-bit pixels 0x00RRGGBB, in the server's byte order.
        r, g, b = (2, 1, 0) if order == 0 else (1, 2, 3)
        rows.append(bytes(row[4 * x + c] for x in range(width) for c in (r, g, b)))
    return width, height, rows


def write_png(path, width, height, rows):
    chunk = lambda kind, body: struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))
    raw = b''.join(b'\0' + row for row in rows)
    open(path, 'wb').write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
                           + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def read_png(path):  # as write_png writes them: RGB, every row unfiltered
    data = open(path, 'rb').read()
    width, height = struct.unpack('>II', data[16:24])
    at, idat = 8, b''
    while at < len(data):
        size, kind = struct.unpack('>I4s', data[at:at + 8])
        if kind == b'IDAT':
            idat += data[at + 8:at + 8 + size]
        at += 12 + size
    raw, line = zlib.decompress(idat), 1 + 3 * width
    return width, height, [raw[y * line + 1:(y + 1) * line] for y in range(height)]


def main():
    width, height, rows = read_xwd(sys.argv[1])
    if len(sys.argv) > 3 and sys.argv[3] == '--update':
        write_png(sys.argv[2], width, height, rows)
        return 0
    w, h, reference = read_png(sys.argv[2])
    if (w, h) != (width, height):
        print(f'window {width}x{height}, reference {w}x{h}')
        return 1
    differing = sum(1 for a, b in zip(rows, reference) for x in range(0, len(a), 3)
                    if max(abs(a[x + c] - b[x + c]) for c in range(3)) > 48)
    print(f'{differing} of {width * height} pixels differ')
    return 0 if differing <= width * height // 200 else 1


sys.exit(main())
