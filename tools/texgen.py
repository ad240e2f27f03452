"""Shared pieces of the texture generators: a dependency-free PNG writer and tiling noise."""
import math
import struct
import zlib


def png_bytes(width, height, pixel, alpha=False):
    """PNG bytes of an RGB (or RGBA) image; pixel(x, y) gives channels in 0..1, y = 0 at the top."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            px = pixel(x, y)
            rows += bytes(max(0, min(255, int(round(c * 255)))) for c in px[: 4 if alpha else 3])

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    kind = 6 if alpha else 2
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, kind, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def hash01(x, y, seed=0):
    h = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0


def noise(x, y, cell, seed, period):
    """Smooth value noise that tiles every `period` pixels."""
    gx, gy = x / cell, y / cell
    x0, y0 = int(math.floor(gx)), int(math.floor(gy))
    fx, fy = gx - x0, gy - y0
    n = period // cell

    def v(i, j):
        return hash01(i % n, j % n, seed)

    sx, sy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
    top = v(x0, y0) * (1 - sx) + v(x0 + 1, y0) * sx
    bottom = v(x0, y0 + 1) * (1 - sx) + v(x0 + 1, y0 + 1) * sx
    return top * (1 - sy) + bottom * sy
