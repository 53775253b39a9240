# The kitchen's upper wall (UI/KitchenWallShelf, 720 x 330), seen only on screens taller than 9:16:
# a spice shelf on the left, a calendar over the window and a rail of ladles and spoons over the
# hood. The picture hangs 125 px into the kitchen picture's top, where the top bar covers it on a
# 9:16 screen, so the design's shape shows nothing of it; what is drawn sits in its lower 246 px,
# below the top bar down to 19.5:9.
import artkit
from artkit import E, R, P, S, C, shadow, OL, WHITE, n

W, H = 720, 330
WOOD, WOOD_S, WOOD_HL, WOOD_D = '#E3AE72', '#C98A4E', '#F2CC98', '#9C6233'
GLASS, GLASS_S = '#FFF8EC', '#F2E1C3'


def jar(x, bottom, w, h, fill, fill_s, lid, lid_s, level=.72):
    """A glass jar with its contents up to `level` of its height and a lid."""
    out = [shadow(x + w / 2, bottom, w * .55, 4)]
    out.append(R(x, bottom - h, w, h, 12, GLASS, GLASS_S, sw=0))
    filled = h * level
    out.append(R(x + 5, bottom - filled - 3, w - 10, filled, 9, fill, fill_s, sw=0))
    out.append(R(x, bottom - h, w, h, 12, 'none', sw=3))
    out.append(S(f'M{n(x + 10)} {n(bottom - h + 14)} L{n(x + 10)} {n(bottom - h * .45)}', WHITE, 4, op=.8))
    out.append(R(x - 3, bottom - h - 12, w + 6, 16, 5, lid, lid_s, sw=3))
    return '\n'.join(out)


def shelf():
    out = []
    top = 250  # the board's top face
    # brackets under the board
    for bx in (56, 226):
        out.append(P(f'M{bx} {top + 14} L{bx + 14} {top + 14} L{bx + 14} {top + 58} Q{bx + 2} {top + 40} {bx} {top + 14} Z',
                     WOOD_S, 3))
    # jars of rice, red beans and pickled chillies, and a honey pot
    out.append(jar(34, top, 52, 84, '#FFFDF8', '#E6DCCB', '#E9544C', '#B83A33', .78))
    out.append(jar(98, top, 46, 64, '#C9614F', '#9C6233', '#72C54B', '#4C9A2F', .7))
    out.append(jar(156, top, 44, 96, '#EA4A3C', '#B93128', '#FFC83D', '#E69A1C', .66))
    # honey pot: a round pot with a dipper
    out.append(shadow(232, top, 26, 4))
    out.append(S(f'M236 {top - 52} L250 {top - 84}', WOOD_D, 5))
    out.append(E(230, top - 26, 26, 24, '#FFC83D', '#E69A1C', sw=3))
    out.append(R(210, top - 52, 40, 10, 5, '#E69A1C', sw=3))
    # the board, last, so the jars stand on it
    out.append(R(20, top, 256, 16, 8, WOOD, WOOD_S, sw=3))
    out.append(S(f'M34 {top + 4} L180 {top + 4}', WOOD_HL, 4, op=.9))
    return '\n'.join(out)


def calendar():
    out = []
    cx, top = 366, 168
    # the nail and its string
    out.append(S(f'M{cx - 34} {top + 4} L{cx} {top - 22} L{cx + 34} {top + 4}', OL, 2.5, op=.7))
    out.append(C(cx, top - 22, 5, '#BDB5AA', stroke=OL, sw=2.5))
    out.append(shadow(cx + 6, top + 128, 52, 5))
    # paper, with the month's red head and a grid of days, one of them ringed
    out.append(R(cx - 56, top, 112, 124, 10, '#FFF8EC', '#F2E1C3', sw=3))
    out.append(R(cx - 56, top, 112, 34, 10, '#E9544C', '#B83A33', sw=3))
    for ring in (cx - 30, cx + 30):
        out.append(R(ring - 4, top - 8, 8, 18, 4, '#BDB5AA', sw=2.5))
    for row in range(4):
        for col in range(5):
            x = cx - 44 + col * 19
            y = top + 46 + row * 18
            out.append(f'<rect x="{n(x)}" y="{n(y)}" width="12" height="10" rx="2" fill="#E3C89C"/>')
    out.append(f'<circle cx="{n(cx - 44 + 3 * 19 + 6)}" cy="{n(top + 46 + 2 * 18 + 5)}" r="10" fill="none" '
               f'stroke="#E9544C" stroke-width="3"/>')
    return '\n'.join(out)


def utensil_rail():
    out = []
    y = 112
    hooks = [(494, 'ladle'), (548, 'spatula'), (602, 'whisk'), (662, 'pan')]
    for x, kind in hooks:
        out.append(S(f'M{x} {y + 6} L{x} {y + 18}', '#948B80', 3))
        if kind == 'ladle':
            out.append(R(x - 4, y + 16, 8, 86, 4, WOOD, WOOD_S, sw=3))
            out.append(E(x, y + 118, 22, 18, '#BDB5AA', '#948B80', sw=3))
        elif kind == 'spatula':
            out.append(R(x - 4, y + 16, 8, 70, 4, WOOD, WOOD_S, sw=3))
            out.append(R(x - 18, y + 82, 36, 48, 8, '#E2DCD3', '#BDB5AA', sw=3))
            for k in (-8, 0, 8):
                out.append(S(f'M{x + k} {y + 94} L{x + k} {y + 120}', '#948B80', 2.5))
        elif kind == 'whisk':
            out.append(R(x - 5, y + 16, 10, 52, 5, '#55A8E8', '#347FC2', sw=3))
            for k in (-14, -5, 5, 14):
                out.append(S(f'M{x + k * .3} {y + 66} Q{x + k * 1.3} {y + 100} {x} {y + 132}', '#948B80', 3))
        else:
            out.append(R(x - 4, y + 16, 8, 58, 4, WOOD_D, sw=3))
            out.append(E(x, y + 108, 32, 34, '#948B80', sw=3, hl=False))
            out.append(E(x - 2, y + 106, 23, 25, '#BDB5AA', '#948B80', sw=0))
    # the rail and its two mounts, over the hooks' tops
    out.append(C(472, y, 8, WOOD_S, stroke=OL, sw=3))
    out.append(C(690, y, 8, WOOD_S, stroke=OL, sw=3))
    out.append(R(466, y - 5, 230, 12, 6, '#E2DCD3', '#BDB5AA', sw=3))
    return '\n'.join(out)


def body():
    return '\n'.join([shelf(), calendar(), utensil_rail()])


if __name__ == '__main__':
    artkit.parse_out('Draws the kitchen\'s upper wall for tall screens.')
    artkit.write_svg('UI/KitchenWallShelf', W, H, body())
