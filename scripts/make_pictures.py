#!/usr/bin/env python3
"""Draws the button glyphs and the main icon and writes them as 16-colour BMPs.

Every picture is held below as ASCII art, one character per pixel (see
LEGEND).  A button glyph is a 16 x 16 drawing; the file holds it twice side by
side, 32 x 16: on the left the drawing itself, on the right its disabled look,
which this script derives from the drawing (the dark pixels in grey, embossed
over a white copy moved one pixel right and down).  The program makes every
pixel that has the colour of a half's bottom-left pixel transparent, so each
glyph is drawn on olive ('.'), which no drawing uses for anything else.

The main icon is a single 32 x 32 drawing. It is also written as a scalable
picture for the desktop, resources/icons/hicolor/scalable/apps/loja.svg: the
same pixels as squares, with the silver ground around the shop transparent, as
in the desktop's PNG icons (scripts/make_icons.sh).

Run from anywhere:  python3 scripts/make_pictures.py
It rewrites every file in resources/pictures/, and the scalable icon.
"""

import os
import struct

# The classic 16-colour palette, in its usual order.
PALETTE = [
    (0, 0, 0),        # 0  black
    (128, 0, 0),      # 1  maroon
    (0, 128, 0),      # 2  green
    (128, 128, 0),    # 3  olive
    (0, 0, 128),      # 4  navy
    (128, 0, 128),    # 5  purple
    (0, 128, 128),    # 6  teal
    (192, 192, 192),  # 7  silver
    (128, 128, 128),  # 8  grey
    (255, 0, 0),      # 9  red
    (0, 255, 0),      # 10 lime
    (255, 255, 0),    # 11 yellow
    (0, 0, 255),      # 12 blue
    (255, 0, 255),    # 13 fuchsia
    (0, 255, 255),    # 14 aqua
    (255, 255, 255),  # 15 white
]

LEGEND = {
    'k': 0,   # black
    'm': 1,   # maroon
    'g': 2,   # green
    '.': 3,   # olive: the transparent background of the glyphs
    'n': 4,   # navy
    'p': 5,   # purple
    't': 6,   # teal
    's': 7,   # silver
    'd': 8,   # grey
    'r': 9,   # red
    'l': 10,  # lime
    'y': 11,  # yellow
    'b': 12,  # blue
    'f': 13,  # fuchsia
    'a': 14,  # aqua
    'w': 15,  # white
}

BACKGROUND = LEGEND['.']
GREY = LEGEND['d']
WHITE = LEGEND['w']

# Colours too light to show in a disabled glyph (a white page, a silver
# highlight): there they become background, so that only their outline stays.
LIGHT = {LEGEND[c] for c in 'ws'}

GLYPH_SIZE = 16
ICON_SIZE = 32


# --- The glyphs --------------------------------------------------------------

CHECK = """
................
................
.............kk.
............krrk
...........krrrk
..........krrrk.
.........krrrk..
..kk....krrrk...
.krrk..krrrk....
.krrrkkrrrk.....
..krrrrrrk......
...krrrrk.......
....krrk........
.....kk.........
................
................
"""

NOSIGN = """
................
.....rrrrrr.....
...rrrrrrrrrr...
..rrrr....rrrr..
..rrrr......rr..
.rrrrrr.....rrr.
.rr..rrr.....rr.
.rr...rrr....rr.
.rr....rrr...rr.
.rr.....rrr..rr.
.rrr.....rrrrrr.
..rr......rrrr..
..rrrr....rrrr..
...rrrrrrrrrr...
.....rrrrrr.....
................
"""

BRUSH = """
.............kk.
............kyyk
...........kyyk.
..........kyyk..
.........kyyk...
........kyyk....
......kkyyk.....
.....krrrmk.....
....krrrmk......
..kkrrrmk.......
.kmmmmmmk.......
kmmmmmmk........
kmmmmkk.........
kmmkk...........
.kk.............
................
"""

DOOR = """
..kkk...........
..kmmkkkkkkkkk..
..kmmmkwwwwwwk..
..kmrmkwwwwwwk..
..kmrmkwwwwwwk..
..kmrmkwwwwwwk..
..kmrmkwwwwwwk..
..kmmmkwwwwwwk..
..kymmkwwwwwwk..
..kmrmkwwwwwwk..
..kmrmkwwwwwwk..
..kmrmkwwwwwwk..
..kmrmkwwwwwwk..
..kmmmkwwwwwwk..
..kmmkkkkkkkkk..
..kkk...........
"""

LEFT = """
................
.............nn.
...........nnbn.
.........nnbbbn.
.......nnbbbbbn.
.....nnbbbbbbbn.
...nnbbbbbbbbbn.
.nnrrrrrrrrrrrn.
...nnbbbbbbbbbn.
.....nnbbbbbbbn.
.......nnbbbbbn.
.........nnbbbn.
...........nnbn.
.............nn.
................
................
"""

DOCUMENT = """
kkkkkkkk........
kwwwwwwkk.......
kwwwwwwkwk......
kwddddwkkkk.....
kwwwwwwwwwk.....
kwddddddddk.....
kwwwwwwwwwkm....
kwddddddddkmm...
kwwwwwwwwwkmrm..
kwdddmmmmmmrrrm.
kwwwwmrrrrrrrrrm
kwwwwmrrrrrrrrrm
kwdddmmmmmmrrrm.
kwwwwwwwwwkmrm..
kkkkkkkkkkkmm...
...........m....
"""


# --- The main icon -----------------------------------------------------------

# A small shop: the name board, a striped awning, the shop window with goods
# on its shelves and the door, on a silver ground.
LOJA = """
ssssssssssssssssssssssssssssssss
ssssssssssssssssssssssssssssssss
sskkkkkkkkkkkkkkkkkkkkkkkkkkkkss
sskmmmmmmmmmmmmmmmmmmmmmmmmmmkss
sskmnnnnnnnnnnnnnnnnnnnnnnnnmkss
sskmnnnnnynnnyyynnnynyyynnnnmkss
sskmnnnnnynnnynynnnynynynnnnmkss
sskmnnnnnynnnynynnnynyyynnnnmkss
sskmnnnnnynnnynynynynynynnnnmkss
sskmnnnnnyyynyyynyyynynynnnnmkss
sskmnnnnnnnnnnnnnnnnnnnnnnnnmkss
sskmmmmmmmmmmmmmmmmmmmmmmmmmmkss
skkkkkkkkkkkkkkkkkkkkkkkkkkkkkks
skrrrrwwwwrrrrwwwwrrrrwwwwrrrrks
skrrrrwwwwrrrrwwwwrrrrwwwwrrrrks
skrrrrwwwwrrrrwwwwrrrrwwwwrrrrks
sskrrkkwwkkrrkkwwkkrrkkwwkkrrkss
ssskksskksskksskksskksskksskksss
sskwwwwwwwwwwwwwwwwwwwwwwwwwwkss
sskwkkkkkkkkkkkkkwwkkkkkkkkkwkss
sskwkaaaaaaaaaaakwwkmmmmmmmkwkss
sskwkaaaaaaaaaaakwwkmkkkkkmkwkss
sskwkayyarrlaggakwwkmkaaakmkwkss
sskwkayyarrlaggakwwkmkaaakmkwkss
sskwkdddddddddddkwwkmkaaakmkwkss
sskwkaaaaaaaaaaakwwkmkkkkkmkwkss
sskwkarraabbayyakwwkmmmmmmmkwkss
sskwkarraabbayyakwwkmmmmmymkwkss
sskwkdddddddddddkwwkmmmmmmmkwkss
sskwkkkkkkkkkkkkkwwkmmmmmmmkwkss
skkkkkkkkkkkkkkkkkkkkkkkkkkkkkks
ssddddddddddddddddddddddddddddss
"""


GLYPHS = {
    'check': CHECK,
    'nosign': NOSIGN,
    'brush': BRUSH,
    'door': DOOR,
    'left': LEFT,
    'right': None,      # the left arrow, mirrored
    'document': DOCUMENT,
}


# --- Turning the art into pixels ---------------------------------------------

def parse(art, size, name):
    lines = art.strip('\n').split('\n')
    if len(lines) != size:
        raise ValueError(f'{name}: {len(lines)} rows, expected {size}')
    pixels = []
    for y, line in enumerate(lines):
        if len(line) != size:
            raise ValueError(f'{name}: row {y} has {len(line)} pixels, expected {size}')
        row = []
        for x, ch in enumerate(line):
            if ch not in LEGEND:
                raise ValueError(f'{name}: unknown colour {ch!r} at ({x}, {y})')
            row.append(LEGEND[ch])
        pixels.append(row)
    return pixels


def mirrored(pixels):
    return [list(reversed(row)) for row in pixels]


def disabled(pixels):
    """The embossed grey look of a glyph: its dark pixels in grey, over a white
    copy of them one pixel to the right and down; background elsewhere."""
    size = len(pixels)
    ink = [[c != BACKGROUND and c not in LIGHT for c in row] for row in pixels]
    out = [[BACKGROUND] * size for _ in range(size)]
    for y in range(size):
        for x in range(size):
            if ink[y][x] and x + 1 < size and y + 1 < size:
                out[y + 1][x + 1] = WHITE
    for y in range(size):
        for x in range(size):
            if ink[y][x]:
                out[y][x] = GREY
    return out


def check_glyph(name, pixels):
    if pixels[-1][0] != BACKGROUND:
        raise ValueError(f'{name}: the bottom-left pixel must be background')


def side_by_side(left, right):
    return [a + b for a, b in zip(left, right)]


def bmp_bytes(pixels):
    """A 4-bit BMP (BITMAPINFOHEADER, bottom-up rows) with the 16-colour palette."""
    height = len(pixels)
    width = len(pixels[0])
    row_size = ((width * 4 + 31) // 32) * 4
    data = bytearray()
    for row in reversed(pixels):
        packed = bytearray()
        for x in range(0, width, 2):
            high = row[x]
            low = row[x + 1] if x + 1 < width else 0
            packed.append((high << 4) | low)
        packed.extend(b'\0' * (row_size - len(packed)))
        data.extend(packed)
    palette = b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in PALETTE)
    offset = 14 + 40 + len(palette)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 4, 0, len(data),
                       2835, 2835, 16, 16)
    header = struct.pack('<2sIHHI', b'BM', offset + len(data), 0, 0, offset)
    return header + info + palette + bytes(data)


def ground(pixels):
    """The pixels of the ground around the drawing: those of the top-left
    pixel's colour that reach it through their sides."""
    size = len(pixels)
    colour = pixels[0][0]
    seen = set()
    todo = [(0, 0)]
    while todo:
        x, y = todo.pop()
        if (x, y) in seen or not (0 <= x < size and 0 <= y < size):
            continue
        if pixels[y][x] != colour:
            continue
        seen.add((x, y))
        todo += [(x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)]
    return seen


def svg_text(pixels):
    """The drawing as SVG: each run of one colour along a row is one
    rectangle, the ground left out."""
    size = len(pixels)
    clear = ground(pixels)
    rects = []
    for y, row in enumerate(pixels):
        x = 0
        while x < size:
            if (x, y) in clear:
                x += 1
                continue
            start = x
            while x < size and row[x] == row[start] and (x, y) not in clear:
                x += 1
            r, g, b = PALETTE[row[start]]
            rects.append(f'  <rect x="{start}" y="{y}" width="{x - start}" height="1" '
                         f'fill="#{r:02x}{g:02x}{b:02x}"/>')
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width="{size}" height="{size}" '
            f'viewBox="0 0 {size} {size}" shape-rendering="crispEdges">\n'
            '  <title>Loja</title>\n' + '\n'.join(rects) + '\n</svg>\n')


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = os.path.join(root, 'resources', 'pictures')
    os.makedirs(folder, exist_ok=True)

    left = parse(LEFT, GLYPH_SIZE, 'left')
    for name, art in GLYPHS.items():
        pixels = mirrored(left) if art is None else parse(art, GLYPH_SIZE, name)
        check_glyph(name, pixels)
        image = side_by_side(pixels, disabled(pixels))
        with open(os.path.join(folder, name + '.bmp'), 'wb') as f:
            f.write(bmp_bytes(image))

    icon = parse(LOJA, ICON_SIZE, 'loja')
    with open(os.path.join(folder, 'loja.bmp'), 'wb') as f:
        f.write(bmp_bytes(icon))
    scalable = os.path.join(root, 'resources', 'icons', 'hicolor', 'scalable', 'apps')
    os.makedirs(scalable, exist_ok=True)
    with open(os.path.join(scalable, 'loja.svg'), 'w', encoding='utf-8') as f:
        f.write(svg_text(icon))


if __name__ == '__main__':
    main()
