#!/usr/bin/env python3
"""x11_compare.py WINDOW.xwd REFERENCE.png [--update]: a pixel differs when a
channel is off by more than 48 levels (anti-aliasing, glyphs); at most 0.5 %
may.  --update writes the reference (RGB, rows unfiltered) instead."""
import struct, sys, zlib

data = open(sys.argv[1], 'rb').read()
f = struct.unpack('>25I', data[:100])  # the window dump's header: 32-bit pixels 0x00RRGGBB
width, height, line, order = f[4], f[5], f[12], f[7]
pixels = data[f[0] + 12 * f[19]:]
picks = (2, 1, 0) if order == 0 else (1, 2, 3)
rows = [bytes(pixels[y * line + 4 * x + c] for x in range(width) for c in picks) for y in range(height)]
chunk = lambda kind, body: struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))
if sys.argv[3:] == ['--update']:
    raw = b''.join(b'\0' + row for row in rows)
    open(sys.argv[2], 'wb').write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
                                  + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))
    sys.exit(0)
png, at, idat = open(sys.argv[2], 'rb').read(), 8, b''
while at < len(png):
    size, kind = struct.unpack('>I4s', png[at:at + 8])
    idat += png[at + 8:at + 8 + size] if kind == b'IDAT' else b''
    at += 12 + size
if struct.unpack('>II', png[16:24]) != (width, height):
    sys.exit(f'the window is {width}x{height}, the reference is not')
raw = zlib.decompress(idat)
reference = [raw[y * (1 + 3 * width) + 1:(y + 1) * (1 + 3 * width)] for y in range(height)]
differing = sum(max(abs(a[x + c] - b[x + c]) for c in range(3)) > 48
                for a, b in zip(rows, reference) for x in range(0, len(a), 3))
print(f'{differing} of {width * height} pixels differ')
sys.exit(0 if differing <= width * height // 200 else 1)
