#!/usr/bin/env python3
"""Draws the pictures of the 3D view's toolbar.

Writes the 32 x 32 button icons, the group marker and the tooltip balloons into this folder
(they are built into the viewer) and the apply and cancel pictures into ../toolbar (copied
beside the program as Resources/yes_standard.png and Resources/no_standard.png).
Icons are light shapes with a dark halo, so they read on light and dark backgrounds alike.

    python3 resources/art/make_toolbar_art.py
"""

import math
import os
import struct
import zlib

SIZE = 32
SUB = 4  # samples per pixel along each axis

LIGHT = (236, 238, 242)
MID = (180, 186, 196)
DARK_FACE = (120, 128, 140)
BLUE = (80, 160, 240)
HALO = (20, 22, 28)


class Canvas:
    def __init__(self, width=SIZE, height=SIZE):
        self.width = width
        self.height = height
        self.pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]

    def shape(self, inside, colour, alpha=1.0):
        """Composites colour (a triple or a function of x, y) over every covered pixel."""
        for py in range(self.height):
            for px in range(self.width):
                hits = 0
                for sy in range(SUB):
                    for sx in range(SUB):
                        if inside(px + (sx + 0.5) / SUB, py + (sy + 0.5) / SUB):
                            hits += 1
                if not hits:
                    continue
                cover = alpha * hits / (SUB * SUB)
                c = colour(px + 0.5, py + 0.5) if callable(colour) else colour
                p = self.pixels[py * self.width + px]
                out = cover + p[3] * (1 - cover)
                for i in range(3):
                    p[i] = (c[i] * cover + p[i] * p[3] * (1 - cover)) / out
                p[3] = out

    def polygon(self, points, colour, alpha=1.0):
        self.shape(lambda x, y: inside_polygon(points, x, y), colour, alpha)

    def line(self, a, b, width, colour, alpha=1.0):
        self.shape(lambda x, y: segment_distance(a, b, x, y) <= width / 2, colour, alpha)

    def polyline(self, points, width, colour, alpha=1.0):
        segments = list(zip(points, points[1:]))
        self.shape(lambda x, y: any(segment_distance(a, b, x, y) <= width / 2 for a, b in segments), colour, alpha)

    def circle(self, centre, radius, colour, alpha=1.0):
        self.shape(lambda x, y: math.hypot(x - centre[0], y - centre[1]) <= radius, colour, alpha)

    def ring(self, centre, inner, outer, colour, alpha=1.0):
        self.shape(lambda x, y: inner <= math.hypot(x - centre[0], y - centre[1]) <= outer, colour, alpha)

    def rect(self, left, top, right, bottom, colour, alpha=1.0):
        self.shape(lambda x, y: left <= x <= right and top <= y <= bottom, colour, alpha)

    def with_halo(self, radius=1.6, strength=0.85):
        """The picture over a dark halo that follows its outline."""
        result = Canvas(self.width, self.height)
        reach = int(math.ceil(radius))
        for py in range(self.height):
            for px in range(self.width):
                best = 0.0
                for dy in range(-reach, reach + 1):
                    for dx in range(-reach, reach + 1):
                        x, y = px + dx, py + dy
                        if 0 <= x < self.width and 0 <= y < self.height and math.hypot(dx, dy) <= radius:
                            best = max(best, self.pixels[y * self.width + x][3])
                halo = best * strength
                p = self.pixels[py * self.width + px]
                out = p[3] + halo * (1 - p[3])
                q = result.pixels[py * self.width + px]
                if out > 0:
                    for i in range(3):
                        q[i] = (p[i] * p[3] + HALO[i] * halo * (1 - p[3])) / out
                q[3] = out
        return result

    def png(self):
        rows = bytearray()
        for py in range(self.height):
            rows.append(0)
            for px in range(self.width):
                p = self.pixels[py * self.width + px]
                rows.extend(max(0, min(255, int(round(v)))) for v in p[:3])
                rows.append(max(0, min(255, int(round(p[3] * 255)))))
        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def inside_polygon(points, x, y):
    inside = False
    j = len(points) - 1
    for i in range(len(points)):
        xi, yi = points[i]
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def segment_distance(a, b, x, y):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    length = dx * dx + dy * dy
    t = 0.0 if length == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length))
    return math.hypot(x - (ax + t * dx), y - (ay + t * dy))


def shade(colour, factor):
    return tuple(min(255, c * factor) for c in colour)


# The cube of the render-mode icons: front square, back square up and to the right.
FRONT = [(5, 12), (20, 12), (20, 27), (5, 27)]
BACK = [(x + 7, y - 7) for x, y in FRONT]
CUBE_EDGES = [(FRONT[i], FRONT[(i + 1) % 4]) for i in range(4)] + [(BACK[i], BACK[(i + 1) % 4]) for i in range(4)] + [
    (FRONT[i], BACK[i]) for i in range(4)]


def solid_cube(c):
    c.polygon(FRONT, MID)
    c.polygon([FRONT[0], BACK[0], BACK[1], FRONT[1]], LIGHT)
    c.polygon([FRONT[1], BACK[1], BACK[2], FRONT[2]], DARK_FACE)


def visible_edges():
    hidden = {BACK[3]}
    return [(a, b) for a, b in CUBE_EDGES if a not in hidden and b not in hidden]


def icon_home():
    c = Canvas()
    c.rect(20, 5, 24, 13, MID)
    c.polygon([(3, 16), (16, 4), (29, 16), (26, 16), (16, 7.5), (6, 16)], LIGHT)
    c.polygon([(8, 15), (16, 8), (24, 15), (24, 28), (8, 28)], LIGHT)
    c.rect(13.5, 19, 18.5, 28, BLUE)
    return c


def icon_fit():
    c = Canvas()
    for (x, y), (sx, sy) in (((4, 4), (1, 1)), ((28, 4), (-1, 1)), ((4, 28), (1, -1)), ((28, 28), (-1, -1))):
        c.polyline([(x, y + 8 * sy), (x, y), (x + 8 * sx, y)], 3, BLUE)
    c.polygon([(16, 9), (23, 16), (16, 23), (9, 16)], LIGHT)
    return c


def icon_grid():
    c = Canvas()
    for v in (5, 12, 19, 26):
        c.line((v, 5), (v, 26), 1.8, LIGHT)
        c.line((5, v), (26, v), 1.8, LIGHT)
    c.line((5, 26), (26, 26), 2.2, BLUE)
    c.line((5, 5), (5, 26), 2.2, (240, 90, 80))
    return c


def icon_texture():
    c = Canvas()
    for row in range(4):
        for column in range(4):
            colour = LIGHT if (row + column) % 2 == 0 else (240, 150, 50)
            c.rect(4 + 6 * column, 4 + 6 * row, 10 + 6 * column, 10 + 6 * row, colour)
    return c


def icon_light():
    c = Canvas()
    for angle in range(-150, -20, 32):
        a = math.radians(angle)
        c.line((16 + 10.5 * math.cos(a), 13 + 10.5 * math.sin(a)), (16 + 14 * math.cos(a), 13 + 14 * math.sin(a)),
               1.8, (255, 220, 90))
    c.circle((16, 13), 8, lambda x, y: shade((255, 214, 60), 1.15 - 0.03 * math.hypot(x - 13, y - 10)))
    c.polygon([(11.5, 17), (20.5, 17), (19.5, 22), (12.5, 22)], (255, 214, 60))
    c.rect(12, 22, 20, 28, MID)
    c.line((12, 24), (20, 24), 1, DARK_FACE)
    c.line((12, 26.2), (20, 26.2), 1, DARK_FACE)
    return c


def icon_stereo():
    c = Canvas()
    c.line((4, 14), (28, 14), 2, LIGHT)
    c.circle((9.5, 18), 6, (235, 70, 70))
    c.circle((22.5, 18), 6, (60, 210, 230))
    c.line((14, 16), (18, 16), 2, LIGHT)
    return c


def icon_solid():
    c = Canvas()
    solid_cube(c)
    return c


def icon_wire():
    c = Canvas()
    for a, b in CUBE_EDGES:
        c.line(a, b, 1.7, LIGHT)
    return c


def icon_points():
    c = Canvas()
    for point in FRONT + BACK:
        c.circle(point, 2.3, LIGHT)
    for a, b in visible_edges():
        c.circle(((a[0] + b[0]) / 2, (a[1] + b[1]) / 2), 1.5, BLUE)
    return c


def icon_wire_over_solid():
    c = Canvas()
    solid_cube(c)
    for a, b in visible_edges():
        c.line(a, b, 1.5, BLUE)
    c.line(FRONT[0], FRONT[2], 1.2, BLUE)
    c.line(FRONT[1], BACK[2], 1.2, BLUE)
    return c


def sphere_light(nx, ny):
    nz = math.sqrt(max(0.0, 1 - nx * nx - ny * ny))
    lx, ly, lz = -0.5, -0.6, 0.62
    return max(0.12, nx * lx + ny * ly + nz * lz)


def icon_smooth():
    c = Canvas()
    c.circle((16, 16), 12.5, lambda x, y: shade((150, 200, 255), 0.35 + 0.75 * sphere_light((x - 16) / 12.5, (y - 16) / 12.5)))
    return c


def icon_flat():
    c = Canvas()
    rings, sectors, radius = 3, 8, 12.5
    for ring in range(rings):
        for sector in range(sectors):
            r0, r1 = radius * ring / rings, radius * (ring + 1) / rings
            a0, a1 = 2 * math.pi * sector / sectors, 2 * math.pi * (sector + 1) / sectors
            corners = [(16 + r * math.cos(a), 16 + r * math.sin(a)) for r, a in ((r0, a0), (r1, a0), (r1, a1), (r0, a1))]
            rm, am = (r0 + r1) / 2 / radius, (a0 + a1) / 2
            level = 0.35 + 0.75 * sphere_light(rm * math.cos(am), rm * math.sin(am))
            c.polygon(corners, shade((150, 200, 255), level))
    for sector in range(sectors):
        a = 2 * math.pi * sector / sectors
        c.line((16, 16), (16 + radius * math.cos(a), 16 + radius * math.sin(a)), 0.6, (60, 90, 140))
    return c


def reflect(point, a, b):
    ax, ay = a
    dx, dy = b[0] - ax, b[1] - ay
    t = ((point[0] - ax) * dx + (point[1] - ay) * dy) / (dx * dx + dy * dy)
    fx, fy = ax + t * dx, ay + t * dy
    return (2 * fx - point[0], 2 * fy - point[1])


FOLD_A, FOLD_B = (28, 15), (15, 28)
PAGE = [(4, 4), (28, 4), FOLD_A, FOLD_B, (4, 28)]
FLAP = [FOLD_A, FOLD_B, reflect((28, 28), FOLD_A, FOLD_B)]


def icon_backface(kind):
    c = Canvas()
    c.polygon(PAGE, LIGHT)
    for y in (9, 14, 19):
        c.line((8, y), (22 if y < 14 else 17, y), 1.3, BLUE)
    if kind == "show":
        c.polygon(FLAP, (250, 180, 90))
    elif kind == "black":
        c.polygon(FLAP, (0, 0, 0))
        c.polyline(FLAP + [FLAP[0]], 1.2, LIGHT)
    else:
        for i in range(3):
            a, b = FLAP[i], FLAP[(i + 1) % 3]
            for k in range(0, 6, 2):
                t0, t1 = k / 6, (k + 1) / 6
                c.line((a[0] + (b[0] - a[0]) * t0, a[1] + (b[1] - a[1]) * t0),
                       (a[0] + (b[0] - a[0]) * t1, a[1] + (b[1] - a[1]) * t1), 1.3, LIGHT)
    return c


def dashed_outline(c, corners, dashes, width):
    """The closed outline through corners, each side cut into dashes dashes and gaps."""
    for i in range(len(corners)):
        a, b = corners[i], corners[(i + 1) % len(corners)]
        for k in range(0, 2 * dashes, 2):
            t0, t1 = k / (2 * dashes), (k + 1) / (2 * dashes)
            c.line((a[0] + (b[0] - a[0]) * t0, a[1] + (b[1] - a[1]) * t0),
                   (a[0] + (b[0] - a[0]) * t1, a[1] + (b[1] - a[1]) * t1), width, LIGHT)


def icon_select_through():
    c = Canvas()
    dashed_outline(c, [(12, 4), (28, 4), (28, 20), (12, 20)], 4, 1.4)
    c.rect(4, 11, 20, 27, BLUE, 0.45)
    c.polyline([(4, 11), (20, 11), (20, 27), (4, 27), (4, 11)], 1.4, LIGHT)
    c.polygon([(15, 13), (15, 28), (18.5, 24.5), (21, 30), (23.5, 29), (21, 23.5), (26, 23.5)], LIGHT)
    return c


def icon_select_rect():
    c = Canvas()
    dashed_outline(c, [(5, 6), (27, 6), (27, 24), (5, 24)], 5, 1.6)
    c.rect(5, 6, 27, 24, BLUE, 0.35)
    return c


def icon_select_paint():
    c = Canvas()
    stroke = [(5, 22), (9, 14), (14, 18), (19, 10), (24, 15), (27, 8)]
    c.polyline(stroke, 6, BLUE, 0.6)
    c.polyline(stroke, 1.4, LIGHT)
    c.circle((27, 8), 3.5, LIGHT)
    return c


def arrow(c, tip, direction, colour):
    dx, dy = direction
    px, py = -dy, dx
    base = (tip[0] - 6 * dx, tip[1] - 6 * dy)
    c.polygon([tip, (base[0] + 5 * px, base[1] + 5 * py), (base[0] - 5 * px, base[1] - 5 * py)], colour)


def icon_move():
    c = Canvas()
    c.line((16, 6), (16, 26), 3, LIGHT)
    c.line((6, 16), (26, 16), 3, LIGHT)
    for tip, direction in (((16, 2), (0, -1)), ((16, 30), (0, 1)), ((2, 16), (-1, 0)), ((30, 16), (1, 0))):
        arrow(c, tip, direction, BLUE)
    c.circle((16, 16), 3, BLUE)
    return c


def icon_brush():
    c = Canvas()
    c.polyline([(3, 29), (8, 26), (13, 27), (17, 24)], 2.2, BLUE)
    c.line((28.5, 3.5), (18.5, 14), 3.6, (200, 140, 80))
    c.polygon([(16, 12.5), (20, 16.5), (18, 18.5), (14, 14.5)], MID)
    c.polygon([(14, 14.5), (18, 18.5), (13, 24), (8.5, 24.5), (9, 20)], LIGHT)
    return c


def icon_eraser():
    c = Canvas()
    body = [(4, 20), (17, 7), (28, 18), (15, 31)]
    c.polygon(body, (240, 110, 130))
    sleeve = [(4, 20), (10.5, 13.5), (21.5, 24.5), (15, 31)]
    c.polygon(sleeve, LIGHT)
    c.line((17, 29), (29, 29), 1.6, MID)
    return c


def icon_erase_circle():
    c = Canvas()
    c.ring((16, 16), 10.5, 13, (220, 40, 40))
    c.circle((16, 16), 10.5, (220, 90, 90), 0.35)
    return c


def icon_erase_sphere():
    c = Canvas()
    c.circle((16, 16), 13, lambda x, y: shade((235, 235, 240), 1.15 - 0.03 * math.hypot(x - 11, y - 10)))
    c.ring((16, 16), 12, 13, MID)
    return c


def icon_surface_list():
    c = Canvas()
    for y in (7, 15, 23):
        c.rect(4, y - 2.5, 9, y + 2.5, BLUE)
        c.rect(12, y - 1.5, 28, y + 1.5, LIGHT)
    return c


def badge(colour, draw_mark):
    c = Canvas()
    c.circle((16, 16), 14.5, shade(colour, 0.55))
    c.circle((16, 16), 13, lambda x, y: shade(colour, 1.1 - 0.012 * math.hypot(x - 12, y - 10)))
    draw_mark(c)
    return c


def apply_picture():
    return badge((60, 180, 70), lambda c: c.polyline([(9, 16.5), (14, 21.5), (23.5, 10.5)], 3.6, (255, 255, 255)))


def cancel_picture():
    def cross(c):
        c.line((10.5, 10.5), (21.5, 21.5), 3.6, (255, 255, 255))
        c.line((21.5, 10.5), (10.5, 21.5), 3.6, (255, 255, 255))
    return badge((215, 60, 55), cross)


def group_marker():
    c = Canvas()
    c.polygon([(22, 25), (31, 25), (26.5, 30.5)], (255, 255, 255))
    return c.with_halo(1.2, 0.9)


def balloon(width, height, body, pointer):
    """A rounded dark box; with pointer, a notch on its left pointing at the button."""
    c = Canvas(width, height)
    left = 5 if pointer else 0
    radius = 4

    def inside(x, y):
        if x < left:
            return pointer and abs(y - height / 2) <= x / left * 5
        cx = min(max(x, left + radius), width - radius)
        cy = min(max(y, radius), height - radius)
        return math.hypot(x - cx, y - cy) <= radius

    c.shape(inside, (210, 215, 225), 0.9)
    c.shape(lambda x, y: inside(x, y) and inside(x - 1, y) and inside(x + 1, y) and inside(x, y - 1) and inside(x, y + 1),
            body, 1.0)
    return c


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    icons = {
        "tb_home": icon_home(),
        "tb_fit": icon_fit(),
        "tb_grid": icon_grid(),
        "tb_texture": icon_texture(),
        "tb_light": icon_light(),
        "tb_stereo": icon_stereo(),
        "tb_render_solid": icon_solid(),
        "tb_render_wire": icon_wire(),
        "tb_render_points": icon_points(),
        "tb_render_wire_solid": icon_wire_over_solid(),
        "tb_shade_smooth": icon_smooth(),
        "tb_shade_flat": icon_flat(),
        "tb_backface_show": icon_backface("show"),
        "tb_backface_cull": icon_backface("cull"),
        "tb_backface_black": icon_backface("black"),
        "tb_select_through": icon_select_through(),
        "tb_select_rect": icon_select_rect(),
        "tb_select_paint": icon_select_paint(),
        "tb_move": icon_move(),
        "tb_brush": icon_brush(),
        "tb_eraser": icon_eraser(),
        "tb_erase_circle": icon_erase_circle(),
        "tb_erase_sphere": icon_erase_sphere(),
        "tb_surface_list": icon_surface_list(),
    }
    files = {name + ".png": canvas.with_halo() for name, canvas in icons.items()}
    files["tb_group_marker.png"] = group_marker()
    files["tooltip_plain.png"] = balloon(16, 20, (34, 36, 44), False)
    files["tooltip_member.png"] = balloon(18, 20, (34, 36, 44), True)
    files["tooltip_member_hover.png"] = balloon(18, 20, (40, 90, 170), True)
    for name, canvas in files.items():
        with open(os.path.join(here, name), "wb") as out:
            out.write(canvas.png())
    outside = os.path.join(os.path.dirname(here), "toolbar")
    os.makedirs(outside, exist_ok=True)
    for name, canvas in (("yes_standard.png", apply_picture()), ("no_standard.png", cancel_picture())):
        with open(os.path.join(outside, name), "wb") as out:
            out.write(canvas.with_halo(1.0, 0.5).png())


if __name__ == "__main__":
    main()
