#!/usr/bin/env python3
"""Draws the pictures of the street scene and the application icon.

Run from anywhere:   python3 make_pictures.py [--preview DIR]

Writes tree.png, car_left.png, car_right.png, car_front.png, beacon.png and
icon.png next to this script, and the icon's other menu sizes as
icons/<N>.png (16 to 256 px; 64 px is icon.png), with the browser site's larger
ones (192 and 512 px, and icons/maskable_512.png, which a tablet may cut to
its own shape).  The scene pictures are
24-bit RGB on a silver background; the icons are RGBA.  With --preview,
enlarged copies (x8, the icon sizes to 512 px) and copies shrunk to their
on-screen size (then x8) are written to DIR for a look.

The window shrinks the pictures a lot (nearest neighbour, no smoothing), so
everything is drawn bold: outlines of 2 px or more, no single-pixel details
that matter.

Only the Python standard library is used; PNG files are written by hand.
"""

import math
import os
import struct
import sys
import zlib

SILVER = (192, 192, 192)
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)

# On-screen sizes of the pictures in the window (width, height).
SHOWN_SIZE = {
    "tree": (53, 59),
    "car_left": (53, 25),
    "car_right": (53, 25),
    "car_front": (43, 28),
    "beacon": (9, 25),
}


# ---------------------------------------------------------------- canvas ----

class Canvas:
    """A grid of RGB (or RGBA) tuples with a few filled-shape primitives.

    Coordinates are continuous: pixel (x, y) covers [x, x+1) x [y, y+1) and a
    pixel is painted when its centre lies inside the shape.
    """

    def __init__(self, w, h, bg=SILVER):
        self.w, self.h, self.bg = w, h, bg
        self.px = [[bg] * w for _ in range(h)]

    def get(self, x, y):
        return self.px[y][x]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def fill(self, inside, c, box=None):
        """Paint every pixel whose centre satisfies inside(cx, cy)."""
        x0, y0, x1, y1 = box or (0, 0, self.w, self.h)
        for y in range(max(0, int(y0)), min(self.h, int(math.ceil(y1)) + 1)):
            for x in range(max(0, int(x0)), min(self.w, int(math.ceil(x1)) + 1)):
                if inside(x + 0.5, y + 0.5):
                    self.px[y][x] = c(x, y) if callable(c) else c

    def rect(self, x0, y0, x1, y1, c):
        """Filled rectangle, corners inclusive (integer pixel coordinates)."""
        for y in range(max(0, y0), min(self.h, y1 + 1)):
            for x in range(max(0, x0), min(self.w, x1 + 1)):
                self.px[y][x] = c(x, y) if callable(c) else c

    def ellipse(self, cx, cy, rx, ry, c):
        if rx <= 0 or ry <= 0:
            return
        self.fill(lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0,
                  c, (cx - rx - 1, cy - ry - 1, cx + rx + 1, cy + ry + 1))

    def circle(self, cx, cy, r, c):
        self.ellipse(cx, cy, r, r, c)

    def polygon(self, pts, c):
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        self.fill(lambda x, y: inside_polygon(pts, x, y), c,
                  (min(xs) - 1, min(ys) - 1, max(xs) + 1, max(ys) + 1))

    def line(self, x0, y0, x1, y1, width, c):
        """A thick straight stroke with round ends."""
        r = width / 2.0
        self.fill(lambda x, y: seg_dist(x, y, x0, y0, x1, y1) <= r, c,
                  (min(x0, x1) - r - 1, min(y0, y1) - r - 1,
                   max(x0, x1) + r + 1, max(y0, y1) + r + 1))

    def outline(self, c=BLACK, tx=1, ty=1, diag=True):
        """Turn background pixels next to the drawing into an outline.

        tx / ty are the outline widths on left-right and top-bottom edges.
        """
        bg = self.bg
        drawn = [[p != bg for p in row] for row in self.px]
        marks = []
        for y in range(self.h):
            for x in range(self.w):
                if drawn[y][x]:
                    continue
                hit = False
                for d in range(1, tx + 1):
                    if (x - d >= 0 and drawn[y][x - d]) or \
                       (x + d < self.w and drawn[y][x + d]):
                        hit = True
                        break
                if not hit:
                    for d in range(1, ty + 1):
                        if (y - d >= 0 and drawn[y - d][x]) or \
                           (y + d < self.h and drawn[y + d][x]):
                            hit = True
                            break
                if not hit and diag:
                    for dx in (-1, 1):
                        for dy in (-1, 1):
                            xx, yy = x + dx, y + dy
                            if 0 <= xx < self.w and 0 <= yy < self.h \
                                    and drawn[yy][xx]:
                                hit = True
                if hit:
                    marks.append((x, y))
        for x, y in marks:
            self.px[y][x] = c

    def mirrored(self):
        out = Canvas(self.w, self.h, self.bg)
        out.px = [list(reversed(row)) for row in self.px]
        return out

    def scaled(self, w, h):
        """Nearest-neighbour resize (drops or repeats rows and columns)."""
        out = Canvas(w, h, self.bg)
        for y in range(h):
            sy = y * self.h // h
            for x in range(w):
                out.px[y][x] = self.px[sy][x * self.w // w]
        return out


def inside_polygon(pts, x, y):
    inside = False
    n = len(pts)
    for i in range(n):
        ax, ay = pts[i]
        bx, by = pts[(i + 1) % n]
        if (ay > y) != (by > y):
            if x < ax + (y - ay) * (bx - ax) / (by - ay):
                inside = not inside
    return inside


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    ll = dx * dx + dy * dy
    t = 0.0 if ll == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / ll))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def mix(c1, c2, t):
    return tuple(int(round(a + (b - a) * t)) for a, b in zip(c1, c2))


# ------------------------------------------------------------------- PNG ----

def write_png(path, canvas):
    """Writes 8-bit RGB (colour type 2), or RGBA (type 6) for 4-tuples."""
    channels = len(canvas.px[0][0])
    raw = bytearray()
    for row in canvas.px:
        raw.append(0)                       # filter type 0 (none)
        for p in row:
            raw.extend(p)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + \
            struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    colour_type = 6 if channels == 4 else 2
    ihdr = struct.pack(">IIBBBBB", canvas.w, canvas.h, 8, colour_type, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", ihdr))
        f.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        f.write(chunk(b"IEND", b""))


# ------------------------------------------------------------------ tree ----

LEAF_DARK = (0, 88, 24)
LEAF_MID = (24, 138, 36)
LEAF_LIGHT = (84, 186, 56)
LEAF_SHINE = (160, 222, 96)
OLIVE = (128, 128, 0)
OLIVE_DARK = (84, 84, 0)
OLIVE_LIGHT = (168, 164, 48)


def draw_tree():
    img = Canvas(68, 94)

    # Trunk with a little root flare; the crown is drawn over its top.
    trunk = [(28, 52), (40, 52), (40, 80), (43, 86), (48, 90), (20, 90),
             (25, 86), (28, 80)]
    img.polygon(trunk, OLIVE)
    img.polygon([(35, 52), (40, 52), (40, 80), (43, 86), (48, 90), (37, 90),
                 (36, 84)], OLIVE_DARK)                      # shaded side
    img.rect(29, 58, 31, 82, OLIVE_LIGHT)                    # lit side
    img.polygon([(25, 86), (29, 81), (30, 86), (24, 90), (20, 90)], OLIVE_LIGHT)
    # a knot and bark marks
    img.ellipse(34.5, 72, 1.6, 2.5, OLIVE_DARK)
    img.rect(33, 62, 34, 66, OLIVE_DARK)

    # Crown: leaf clumps painted back to front, each with a dark rim, a mid
    # body and a lit patch towards the upper left.
    clumps = [
        (34, 19, 15),
        (19, 29, 13), (49, 29, 13),
        (34, 36, 15),
        (13, 45, 11), (55, 45, 11),
        (23, 52, 12), (45, 52, 12),
        (34, 57, 10),
    ]
    for cx, cy, r in clumps:
        img.circle(cx, cy, r, LEAF_DARK)
        img.circle(cx - 1.2, cy - 1.5, r - 2.2, LEAF_MID)
        img.circle(cx - r * 0.28, cy - r * 0.32, r * 0.5, LEAF_LIGHT)
        img.circle(cx - r * 0.38, cy - r * 0.42, r * 0.2, LEAF_SHINE)

    img.outline(BLACK, tx=2, ty=2)
    return img


# ------------------------------------------------------------ car (side) ----

CAR_RED = (128, 0, 0)
CAR_RED_LIGHT = (184, 36, 36)
CAR_RED_SHINE = (224, 96, 96)
CAR_RED_DARK = (80, 0, 0)
GLASS = (176, 240, 255)
GLASS_DARK = (112, 200, 224)
GLASS_SHINE = (236, 252, 255)
TYRE = (0, 0, 0)
TYRE_EDGE = (48, 48, 48)
HUB = (176, 176, 176)
HUB_LIGHT = (232, 232, 232)
HUB_DARK = (96, 96, 96)
CHROME = (72, 72, 80)
HEADLIGHT = (255, 255, 0)
TAIL_LIGHT = (255, 0, 0)
SMOKE = (224, 224, 224)
SMOKE_SHADE = (120, 120, 120)


def draw_wheel(img, cx, cy, r):
    img.circle(cx, cy, r, TYRE)
    img.circle(cx, cy, r - 1.2, TYRE_EDGE)
    img.circle(cx, cy, r - 2.2, TYRE)
    img.circle(cx, cy, r * 0.52, HUB)
    img.circle(cx - 0.7, cy - 0.7, r * 0.26, HUB_LIGHT)
    img.circle(cx + 0.4, cy + 0.4, r * 0.14, HUB_DARK)


def draw_car_left():
    """Side view of the saloon, nose to the left, smoke puffing out behind."""
    img = Canvas(82, 36)
    wheel_r = 6.6
    front_wheel, rear_wheel = (17.5, 27.5), (55.5, 27.5)

    # Greenhouse (roof and pillars) and the lower body.
    cabin = [(19, 13), (28, 4.5), (30, 3.5), (50, 3.5), (53, 5), (61, 13)]
    body = [(3, 16), (5, 13), (12, 12), (19, 11.5), (61, 11.5), (67, 12.5),
            (70, 14.5), (70, 27), (67.5, 29), (4, 29), (2.5, 27)]
    img.polygon(cabin, CAR_RED)
    img.polygon(body, CAR_RED)

    # Shading: a lit band along the shoulder, a dark sill.
    img.fill(lambda x, y: inside_polygon(body, x, y) and 13 <= y < 16, CAR_RED_LIGHT)
    img.fill(lambda x, y: inside_polygon(body, x, y) and 24 <= y, CAR_RED_DARK)
    img.rect(30, 4, 49, 4, CAR_RED_LIGHT)                   # roof edge
    img.line(6, 13.6, 17, 12.8, 1.2, CAR_RED_SHINE)          # glint on the bonnet

    # Side windows with the B-pillar between them.
    front_win = [(23, 12), (30, 6), (38.5, 6), (38.5, 12)]
    rear_win = [(42, 6), (49, 6), (51.5, 7), (56.5, 12), (42, 12)]
    img.polygon(front_win, GLASS)
    img.polygon(rear_win, GLASS)
    img.line(27, 11.5, 32, 6.5, 1.6, GLASS_SHINE)
    img.line(45, 11.5, 50, 6.5, 1.6, GLASS_SHINE)
    img.rect(23, 11, 56, 11, GLASS_DARK)

    # Door seams and handles.
    img.rect(40, 13, 40, 25, CAR_RED_DARK)
    img.rect(22, 13, 22, 24, CAR_RED_DARK)
    img.rect(33, 16, 36, 17, CAR_RED_DARK)
    img.rect(46, 16, 49, 17, CAR_RED_DARK)

    # Wheel arches, then the wheels in them.
    for cx, cy in (front_wheel, rear_wheel):
        img.circle(cx, cy, wheel_r + 1.6, BLACK)
    for cx, cy in (front_wheel, rear_wheel):
        draw_wheel(img, cx, cy, wheel_r)

    # Bumpers, headlight (front, left), tail light (rear, right).
    img.rect(2, 23, 9, 26, CHROME)
    img.rect(63, 23, 70, 26, CHROME)
    img.rect(2, 24, 8, 24, (120, 120, 128))
    img.ellipse(5.5, 17.5, 3.2, 2.6, HEADLIGHT)
    img.rect(4, 16, 5, 17, (255, 255, 200))
    img.rect(67, 15, 70, 20, TAIL_LIGHT)
    img.rect(67, 15, 68, 16, (255, 140, 140))

    img.outline(BLACK, tx=1, ty=1)

    # Exhaust pipe and a puff of three little clouds drifting up and away.
    img.rect(70, 26, 72, 28, (64, 64, 64))
    img.rect(70, 26, 72, 26, (112, 112, 112))
    for cx, cy, r in [(74.2, 26.2, 2.0), (77.3, 21.0, 2.6), (78.8, 14.8, 1.9)]:
        img.circle(cx, cy, r + 1.1, SMOKE_SHADE)
        img.circle(cx, cy, r, SMOKE)
        img.circle(cx - r * 0.3, cy - r * 0.3, r * 0.45, WHITE)
    return img


# ----------------------------------------------------------- car (front) ----

INDICATOR = (255, 136, 0)
HEADLIGHT_PALE = (255, 255, 168)
GRILLE = (128, 128, 128)
GRILLE_DARK = (72, 72, 72)
WINDSCREEN = (64, 216, 240)
WINDSCREEN_DARK = (32, 168, 200)


def draw_car_front(img=None):
    """The front view, 93 x 80; drawn onto img when given (see VectorPen)."""
    if img is None:
        img = Canvas(93, 80)

    # Tyres first; the body covers their tops.
    for x0 in (9, 68):
        img.rect(x0, 56, x0 + 15, 73, TYRE)
        img.rect(x0 + 2, 74, x0 + 13, 75, TYRE)
        img.rect(x0 + 3, 58, x0 + 4, 71, TYRE_EDGE)        # tread highlight

    # Cabin with windscreen, mirrors, body.
    cabin = [(22, 5), (71, 5), (80, 31), (13, 31)]
    img.polygon(cabin, CAR_RED)
    img.rect(24, 6, 69, 7, CAR_RED_LIGHT)                   # roof edge
    screen = [(26, 10), (67, 10), (74, 30), (19, 30)]
    img.polygon(screen, WINDSCREEN)
    img.fill(lambda x, y: inside_polygon(screen, x, y) and y > 23, WINDSCREEN_DARK)
    img.line(32, 26, 42, 13, 3.0, GLASS_SHINE)
    img.line(40, 27, 46, 19, 2.0, GLASS_SHINE)
    for sx in (1, -1):                                      # side mirrors
        cx = 46.5 - sx * 39
        img.ellipse(cx, 31, 5.0, 3.6, CAR_RED)
        img.ellipse(cx, 30, 3.4, 1.6, CAR_RED_LIGHT)

    body = [(7, 31), (86, 31), (89, 37), (89, 60), (86, 63), (7, 63),
            (4, 60), (4, 37)]
    img.polygon(body, CAR_RED)
    img.fill(lambda x, y: inside_polygon(body, x, y) and y < 35, CAR_RED_LIGHT)
    img.fill(lambda x, y: inside_polygon(body, x, y) and y >= 54, CAR_RED_DARK)
    img.rect(16, 32, 77, 32, CAR_RED_SHINE)                 # glint on the bonnet

    # Lights: indicators outside, headlights inside.
    for sx in (1, -1):
        def mx(x):
            return x if sx == 1 else 93 - x
        img.ellipse(mx(20.5), 43.5, 9.0, 5.8, BLACK)
        img.ellipse(mx(20.5), 43.5, 7.2, 4.2, HEADLIGHT_PALE)
        img.ellipse(mx(18.5), 42.0, 2.8, 1.8, WHITE)
        ix = 5 if sx == 1 else 93 - 5 - 6
        img.rect(ix, 39, ix + 5, 47, INDICATOR)
        img.rect(ix, 39, ix + 5, 39, (255, 196, 96))

    # Grille: grey oval, lit from above, with a round emblem in the middle.
    img.ellipse(46.5, 46, 15, 8, BLACK)
    img.ellipse(46.5, 46, 13, 6.4, GRILLE)
    img.fill(lambda x, y: ((x - 46.5) / 13) ** 2 + ((y - 46) / 6.4) ** 2 <= 1
             and y < 44, (160, 160, 160), (33, 39, 60, 45))
    img.rect(34, 46, 59, 47, GRILLE_DARK)                   # cross bar
    img.circle(46.5, 46, 5.4, BLACK)
    img.circle(46.5, 46, 3.9, HUB_LIGHT)
    img.rect(47, 47, 48, 48, HUB)

    # Bumper with a number plate.
    img.rect(5, 56, 88, 61, CHROME)
    img.rect(5, 56, 88, 56, (120, 120, 128))
    img.rect(34, 55, 59, 61, BLACK)
    img.rect(36, 56, 57, 60, WHITE)
    img.rect(36, 56, 38, 60, (0, 64, 192))                  # blue strip

    img.outline(BLACK, tx=2, ty=2)
    return img


# ---------------------------------------------------------------- beacon ----

def draw_beacon():
    img = Canvas(13, 48)

    def stripe(x, y):
        if int((x + y) // 6) % 2 == 0:
            return (64, 64, 64) if x == 3 else BLACK        # a glint of light
        return WHITE if x < 9 else (212, 212, 212)      # shaded right edge

    img.rect(2, 3, 10, 43, stripe)
    img.rect(3, 2, 9, 2, stripe)                            # rounded top
    img.outline(BLACK, tx=2, ty=1, diag=False)
    img.rect(0, 44, 12, 46, (88, 88, 88))                   # foot plate
    img.rect(0, 44, 12, 44, (136, 136, 136))
    img.rect(0, 47, 12, 47, BLACK)
    return img


# ------------------------------------------------------------------ icon ----

def draw_icon(front):
    """64 x 64 RGBA: the front view on a rounded sky-and-road tile."""
    size, ss = 64, 4
    big = size * ss
    radius = 13 * ss
    car_w, car_h = 58 * ss, int(round(58 * ss * front.h / front.w))
    car_x0 = (big - car_w) // 2
    car_y0 = big - 5 * ss - car_h

    def in_tile(x, y):
        dx = max(radius - x, 0, x - (big - 1 - radius))
        dy = max(radius - y, 0, y - (big - 1 - radius))
        return dx * dx + dy * dy <= radius * radius

    def tile_colour(y):
        if y < big * 0.62:
            return mix((150, 206, 250), (222, 240, 252), y / (big * 0.62))
        if y < big * 0.66:
            return (96, 176, 72)                            # verge
        return mix((120, 120, 128), (88, 88, 96), (y - big * 0.66) / (big * 0.34))

    out = Canvas(size, size, (0, 0, 0, 0))
    for oy in range(size):
        for ox in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(oy * ss, oy * ss + ss):
                for sx in range(ox * ss, ox * ss + ss):
                    if not in_tile(sx + 0.5, sy + 0.5):
                        continue
                    c = tile_colour(sy)
                    fx, fy = sx - car_x0, sy - car_y0
                    if 0 <= fx < car_w and 0 <= fy < car_h:
                        p = front.get(fx * front.w // car_w, fy * front.h // car_h)
                        if p != SILVER:
                            c = p
                    for i in range(3):
                        acc[i] += c[i]
                    acc[3] += 1
            n = acc[3]
            if n:
                out.px[oy][ox] = (acc[0] // n, acc[1] // n, acc[2] // n,
                                  int(round(255 * n / (ss * ss))))
    return out


# ------------------------------------------------------------ icon sizes ----
#
# The menu wants the icon in several sizes.  Each is drawn at its own size
# rather than scaled from icon.png: the large ones from the front view's shapes
# (VectorPen), the middle ones from a plainer car with edges snapped to whole
# pixels, and 16 px by hand, pixel by pixel.

ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)     # 64 px is icon.png itself
WEB_ICON_SIZES = (192, 512)                     # the browser site's manifest
MASKABLE_SIZE = 512


class VectorPen:
    """Draws a picture's shapes at any scale onto a grid of fine samples.

    Offers the drawing calls of Canvas in the picture's own coordinates: the
    point (x, y) lands at (ox + k * x, oy + k * y) in target pixels, each split
    into ss x ss samples.  Samples nothing was drawn on stay None.  With hint,
    rectangles and polygon corners snap to whole target pixels, so that a small
    icon keeps sharp straight edges.  outline() rings everything drawn so far,
    its width measured in the picture's pixels like Canvas.outline.
    """

    def __init__(self, w, h, k, ox, oy, ss, hint=False):
        self.canvas = Canvas(w * ss, h * ss, None)
        self.k, self.ox, self.oy, self.ss, self.hint = k, ox, oy, ss, hint
        self.shapes = []            # what the outline goes round, in samples

    def _x(self, x):
        return (self.ox + self.k * x) * self.ss

    def _y(self, y):
        return (self.oy + self.k * y) * self.ss

    def _snap_x(self, x):
        return round(self.ox + self.k * x) * self.ss if self.hint else self._x(x)

    def _snap_y(self, y):
        return round(self.oy + self.k * y) * self.ss if self.hint else self._y(y)

    def rect(self, x0, y0, x1, y1, c):
        box = (self._snap_x(x0), self._snap_y(y0),
               self._snap_x(x1 + 1), self._snap_y(y1 + 1))
        self.canvas.fill(lambda x, y: box[0] <= x < box[2] and box[1] <= y < box[3],
                         c, box)
        self.shapes.append(("box", box))

    def polygon(self, pts, c):
        pts = [(self._snap_x(x), self._snap_y(y)) for x, y in pts]
        self.canvas.polygon(pts, c)
        self.shapes.append(("polygon", pts))

    def ellipse(self, cx, cy, rx, ry, c):
        x0, x1 = self._snap_x(cx - rx), self._snap_x(cx + rx)
        y0, y1 = self._snap_y(cy - ry), self._snap_y(cy + ry)
        e = ((x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2)
        self.canvas.ellipse(*e, c)
        self.shapes.append(("ellipse", e))

    def circle(self, cx, cy, r, c):
        self.ellipse(cx, cy, r, r, c)

    def line(self, x0, y0, x1, y1, width, c):
        seg = (self._x(x0), self._y(y0), self._x(x1), self._y(y1))
        r = max(width * self.k, 1 if self.hint else 0) * self.ss / 2
        self.canvas.line(*seg, 2 * r, c)
        self.shapes.append(("line", seg + (r,)))

    def fill(self, inside, c, box=None):
        """Shading inside shapes already drawn; the outline ignores it."""
        def picture_inside(x, y):
            return inside((x / self.ss - self.ox) / self.k, (y / self.ss - self.oy) / self.k)
        if box is not None:
            box = (self._x(box[0]), self._y(box[1]), self._x(box[2]), self._y(box[3]))
        self.canvas.fill(picture_inside, c, box)

    def outline(self, c=BLACK, tx=1, ty=1, diag=True):
        w = tx * self.k
        w = (max(1, round(w)) if self.hint else w) * self.ss
        px = self.canvas.px

        def grown(kind, shape):
            if kind == "box":
                x0, y0, x1, y1 = shape
                return (lambda x, y: max(x0 - x, 0, x - x1) ** 2 +
                        max(y0 - y, 0, y - y1) ** 2 <= w * w), shape
            if kind == "polygon":
                n = len(shape)
                xs, ys = [p[0] for p in shape], [p[1] for p in shape]
                return (lambda x, y: inside_polygon(shape, x, y) or any(
                    seg_dist(x, y, *shape[i], *shape[(i + 1) % n]) <= w
                    for i in range(n))), (min(xs), min(ys), max(xs), max(ys))
            if kind == "ellipse":
                cx, cy, rx, ry = shape
                return (lambda x, y: ((x - cx) / (rx + w)) ** 2 +
                        ((y - cy) / (ry + w)) ** 2 <= 1), (cx - rx, cy - ry, cx + rx, cy + ry)
            x0, y0, x1, y1, r = shape
            return (lambda x, y: seg_dist(x, y, x0, y0, x1, y1) <= r + w), \
                (min(x0, x1) - r, min(y0, y1) - r, max(x0, x1) + r, max(y0, y1) + r)

        for kind, shape in self.shapes:
            inside, (x0, y0, x1, y1) = grown(kind, shape)
            for y in range(max(0, int(y0 - w) - 1), min(self.canvas.h, int(y1 + w) + 2)):
                row = px[y]
                for x in range(max(0, int(x0 - w) - 1), min(self.canvas.w, int(x1 + w) + 2)):
                    if row[x] is None and inside(x + 0.5, y + 0.5):
                        row[x] = c


def draw_plain_car_front(img):
    """The front view with only what still reads at 24 to 48 px."""
    for x0 in (9, 68):                                      # tyres, lit tread
        img.rect(x0, 56, x0 + 15, 74, TYRE)
        img.rect(x0 + 3, 64, x0 + 6, 72, TYRE_EDGE)
    img.polygon([(22, 5), (71, 5), (80, 31), (13, 31)], CAR_RED)
    img.polygon([(26, 11), (67, 11), (74, 30), (19, 30)], WINDSCREEN)
    img.line(35, 25, 43, 15, 3.0, GLASS_SHINE)
    for cx in (7.5, 85.5):                                  # side mirrors
        img.ellipse(cx, 31, 5.0, 3.6, CAR_RED)
    img.rect(4, 31, 88, 62, CAR_RED)                        # body
    img.rect(4, 31, 88, 35, CAR_RED_LIGHT)
    for cx in (20.5, 72.5):                                 # headlights
        img.ellipse(cx, 43.5, 9.0, 5.8, BLACK)
        img.ellipse(cx, 43.5, 7.2, 4.2, HEADLIGHT_PALE)
    img.rect(38, 41, 55, 47, GRILLE_DARK)
    img.rect(4, 54, 88, 62, CHROME)                         # bumper
    img.rect(35, 54, 58, 62, WHITE)                         # number plate
    img.outline(BLACK, tx=2, ty=2)


# Hand-drawn 16 px car: one letter a pixel, "." lets the tile show.
CAR_16 = """\
................
................
....KKKKKKKK....
...KRRRRRRRRK...
...KWWWWWWWWK...
..KRWWWGWWWWRK..
..KWWWGWWWWWWK..
.KLLLLLLLLLLLLK.
.KRRRRRRRRRRRRK.
.KOYYRRRRRRYYOK.
.KRRRRRRRRRRRRK.
.KMMMMPPPPMMMMK.
..KKKKKKKKKKKK..
..KTTK....KTTK..
..KKKK....KKKK..
................
"""

CAR_16_COLOURS = {
    "K": BLACK, "R": CAR_RED, "L": CAR_RED_LIGHT, "W": WINDSCREEN,
    "Y": HEADLIGHT_PALE, "O": INDICATOR, "M": CHROME, "P": WHITE, "T": TYRE_EDGE,
    "G": GLASS_SHINE,
}


def icon_tile(size, ss, rounded=True):
    """The rounded sky-and-road tile: per sample, its colour or None outside.

    The verge is a whole pixel row at least, so it stays a clean line.  Not
    rounded, the tile fills the whole square.
    """
    big = size * ss
    radius = 13 / 64 * big if rounded else 0
    verge_top = round(size * 0.62) * ss
    verge_bottom = max(round(size * 0.66), round(size * 0.62) + 1) * ss

    def colour(x, y):
        dx = max(radius - x, 0, x - (big - radius))
        dy = max(radius - y, 0, y - (big - radius))
        if dx * dx + dy * dy > radius * radius:
            return None
        if y < verge_top:
            return mix((150, 206, 250), (222, 240, 252), y / verge_top)
        if y < verge_bottom:
            return (96, 176, 72)
        return mix((120, 120, 128), (88, 88, 96), (y - verge_bottom) / (big - verge_bottom))
    return colour


def draw_icon_size(size, maskable=False):
    """The icon at size x size px, RGBA, drawn for that size.

    Maskable, for a launcher that cuts every icon to its own shape: the tile
    fills the square, and the car stands within the middle circle of 80 % of
    its width, the part every such shape keeps.
    """
    ss = 4 if size <= 128 else 3                # samples a pixel, each way
    if maskable:
        # The car's box (93 x 80) has its corners on that circle at most.
        car_w = 0.8 * size / math.hypot(1, 80 / 93)
        k = car_w / 93
        place = (k, (size - car_w) / 2, (size - 80 * k) / 2)
    else:
        car_w = 58 / 64 * size
        k = car_w / 93
        place = (k, (size - car_w) / 2, size - 5 / 64 * size - 80 * k)
    if size <= 16:
        car = Canvas(size, size, None)
        for y, row in enumerate(CAR_16.splitlines()):
            for x, ch in enumerate(row):
                if ch != ".":
                    car.px[y][x] = CAR_16_COLOURS[ch]
        grain = ss
    elif size <= 48:
        # Whole pixels, no smoothing: the car stays sharp.
        pen = VectorPen(size, size, *place, 1, hint=True)
        draw_plain_car_front(pen)
        car, grain = pen.canvas, ss
    else:
        pen = VectorPen(size, size, *place, ss)
        draw_car_front(pen)
        car, grain = pen.canvas, 1

    tile = icon_tile(size, ss, rounded=not maskable)
    out = Canvas(size, size, (0, 0, 0, 0))
    for oy in range(size):
        for ox in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(oy * ss, oy * ss + ss):
                row = car.px[sy // grain]
                for sx in range(ox * ss, ox * ss + ss):
                    c = tile(sx + 0.5, sy + 0.5)
                    if c is None:
                        continue
                    if row[sx // grain] is not None:
                        c = row[sx // grain]
                    for i in range(3):
                        acc[i] += c[i]
                    acc[3] += 1
            n = acc[3]
            if n:
                out.px[oy][ox] = (acc[0] // n, acc[1] // n, acc[2] // n,
                                  int(round(255 * n / (ss * ss))))
    return out


# ------------------------------------------------------------------ main ----

def enlarge(img, k):
    return img.scaled(img.w * k, img.h * k)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    preview = None
    if "--preview" in sys.argv:
        preview = sys.argv[sys.argv.index("--preview") + 1]
        os.makedirs(preview, exist_ok=True)

    car_left = draw_car_left()
    car_front = draw_car_front()
    pictures = {
        "tree": draw_tree(),
        "car_left": car_left,
        "car_right": car_left.mirrored(),
        "car_front": car_front,
        "beacon": draw_beacon(),
    }
    for name, img in pictures.items():
        write_png(os.path.join(here, name + ".png"), img)
        if preview:
            write_png(os.path.join(preview, name + "_x8.png"), enlarge(img, 8))
            w, h = SHOWN_SIZE[name]
            write_png(os.path.join(preview, name + "_shown_x8.png"),
                      enlarge(img.scaled(w, h), 8))

    icon = draw_icon(car_front)
    write_png(os.path.join(here, "icon.png"), icon)
    if preview:
        write_png(os.path.join(preview, "icon_x8.png"), enlarge(icon, 8))

    os.makedirs(os.path.join(here, "icons"), exist_ok=True)
    for size in ICON_SIZES:
        if size == 64:
            continue
        img = draw_icon_size(size)
        write_png(os.path.join(here, "icons", "%d.png" % size), img)
        if preview:
            write_png(os.path.join(preview, "icon_%d_x%d.png" % (size, 512 // size)),
                      enlarge(img, 512 // size))
    for size in WEB_ICON_SIZES:
        write_png(os.path.join(here, "icons", "%d.png" % size), draw_icon_size(size))
    write_png(os.path.join(here, "icons", "maskable_%d.png" % MASKABLE_SIZE),
              draw_icon_size(MASKABLE_SIZE, maskable=True))


if __name__ == "__main__":
    main()
