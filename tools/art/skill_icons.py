# Skill icons, Image/Skill/icon_Skill{id}, 128 x 128: one motif on a 112 px round badge with a 5 px
# lip, the same circle as UI/CdMask. A stand-still attack also throws its icon at the target, so
# each motif is one bold shape with a thick outline that still reads at a third of its size.
# The player's skills keep their own badge colours; the monsters' skills are all on the rare purple.
# icon_Skill1 and icon_Skill101 ... 106 are first drawings, kept as committed.
import math
from artkit import *

PURPLE = ('#A879E0', '#7D4FC0')
DARK = '#4A2E20'
PAPER, PAPER_S, PAPER_EDGE = '#FFF8EC', '#F2E1C3', '#E3C89C'
GOLD, GOLD_S, GOLD_H = '#FFC83D', '#E69A1C', '#FFF0A8'
STEEL, STEEL_S = '#E2DCD3', '#BDB5AA'
WOOD, WOOD_S, WOOD_H, WOOD_D = '#E3AE72', '#C98A4E', '#F2CC98', '#9C6233'
ROUND = 'stroke-linejoin="round" stroke-linecap="round"'

def badge(base, shade):
    """The round badge every skill icon sits on: lip, face, crescent of shade, glow and highlight."""
    return '\n'.join([
        f'<circle cx="64" cy="67" r="56" fill="{shade}" stroke="{OL}" stroke-width="4" {ROUND}/>',
        f'<circle cx="64" cy="62" r="56" fill="{base}" stroke="{OL}" stroke-width="4" {ROUND}/>',
        f'<path d="M22.4 96.5 A54 54 0 0 0 98.5 20.4 A54 54 0 0 1 22.4 96.5 Z" fill="{shade}" opacity="0.5"/>',
        f'<circle cx="64" cy="62" r="44" fill="{WHITE}" opacity="0.1"/>',
        f'<path d="M19.8 45.9 A47 47 0 0 1 44.1 19.4" fill="none" stroke="{WHITE}" stroke-width="6" stroke-linecap="round" opacity="0.6"/>',
    ])

def streak(d, w=5):
    """A white motion line with a brown edge, so it shows on any badge colour."""
    return S(d, OL, w + 7) + '\n' + S(d, WHITE, w)

def spiral(cx, cy, r0, r1, turns, a0=0):
    """An Archimedean spiral from radius r0 out to r1, as a polyline path."""
    steps = int(turns * 24)
    pts = []
    for i in range(steps + 1):
        t = i / steps
        a = math.radians(a0) + t * turns * 2 * math.pi
        r = r0 + (r1 - r0) * t
        pts.append(f'{n(cx + r * math.cos(a))} {n(cy + r * math.sin(a))}')
    return 'M' + ' L'.join(pts)

def star_burst(cx, cy, r0, r1, points, fill, sw=3):
    pts = []
    for i in range(points * 2):
        a = math.radians(-90 + i * 180 / points)
        r = r1 if i % 2 == 0 else r0
        pts.append(f'{n(cx + r * math.cos(a))} {n(cy + r * math.sin(a))}')
    return P('M' + ' L'.join(pts) + ' Z', fill, sw)

# ---- the player's skills -------------------------------------------------------------------------
def quick_slash():
    """快刀斩: a cleaver swung through a white slash."""
    b = [badge('#55A8E8', '#347FC2')]
    b.append(P('M26 98 Q86 94 100 32 Q104 72 76 88 Q54 100 26 98 Z', WHITE, 4, 'M26 98 Q70 96 90 74 Q78 88 60 94 Q44 98 26 98 Z', '#A9D8FA'))
    blade = 'M-30 -22 H26 Q32 -22 32 -16 V14 Q32 20 26 20 H-26 Q-34 20 -34 12 V-18 Q-34 -22 -30 -22 Z'
    knife = [P(blade, STEEL, 4, 'M-34 8 H32 V14 Q32 20 26 20 H-26 Q-34 20 -34 12 Z', STEEL_S)]
    knife.append(S('M-26 -14 H18', WHITE, 4, .85))
    knife.append(C(20, -10, 4, '#948B80', stroke=OL, sw=2.5))
    knife.append(R(32, -7, 34, 14, 6, WOOD_D, DEEP_S, 3.5))
    knife.append(C(44, 0, 2.2, WOOD_H))
    knife.append(C(56, 0, 2.2, WOOD_H))
    b.append(G('\n'.join(knife), 56, 56, -40, .88))
    return b

def chain_cut():
    """连环切: a string of pepper rings flying off the knife, one after another."""
    b = [badge('#72C54B', '#4C9A2F')]
    for d in ('M18 74 L40 64', 'M26 92 L46 82', 'M20 56 L34 50'):
        b.append(streak(d, 4))
    for cx, cy, r, rot in ((48, 76, 17, -20), (72, 58, 19, 10), (98, 40, 15, 30)):
        ring = [E(0, 0, r, r * .9, '#EA4A3C', '#B93128', 4, hl=False)]
        ring.append(f'<ellipse cx="0" cy="0" rx="{n(r * .56)}" ry="{n(r * .5)}" fill="{PAPER}" stroke="{OL}" stroke-width="3"/>')
        ring.append(C(-r * .12, r * .16, r * .14, '#FFF0A8'))
        ring.append(C(r * .2, -r * .08, r * .12, '#FFF0A8'))
        ring.append(arc(0, 0, r * .78, r * .7, 200, 250, 3, color=WHITE, op=.8))
        b.append(G('\n'.join(ring), cx, cy, rot))
    return b

def rolling_pin():
    """擀面杖: a rolling pin knocks the foe dizzy, stars circling."""
    b = [badge('#E9544C', '#B83A33')]
    b.append(f'<ellipse cx="64" cy="36" rx="34" ry="11" fill="none" stroke="{GOLD_H}" stroke-width="3" stroke-dasharray="6 7" opacity="0.9"/>')
    for cx, cy, r in ((34, 36, 9), (64, 24, 7), (94, 38, 8)):
        b.append(star(cx, cy, r, GOLD, 2.5))
    pin = [R(-50, -7, 18, 14, 7, WOOD_S, WOOD_D, 3.5), R(32, -7, 18, 14, 7, WOOD_S, WOOD_D, 3.5)]
    pin.append(R(-36, -15, 72, 30, 15, WOOD, None, 4))
    pin.append(f'<path d="M-36 4 Q0 12 36 4 V0 Q36 15 21 15 H-21 Q-36 15 -36 0 Z" fill="{WOOD_S}"/>')
    pin.append(R(-36, -15, 72, 30, 15, 'none', None, 4))
    pin.append(S('M-24 -7 H14', WOOD_H, 5, .9))
    b.append(G('\n'.join(pin), 64, 76, -28))
    return b

# ---- the monsters' skills ------------------------------------------------------------------------
def gnaw():
    """啃咬: two big front teeth and a leaf with a bite out of it."""
    b = [badge(*PURPLE)]
    leaf = ('M28 100 Q16 62 42 40 Q60 26 76 28 A10 10 0 0 0 90 42 A10 10 0 0 0 98 58 '
            'A10 10 0 0 0 96 74 Q88 96 56 100 Q40 102 28 100 Z')
    b.append(P(leaf, '#8FD05A', 4, 'M96 74 Q88 96 56 100 Q40 102 28 100 Q64 92 84 66 Z', '#5FAE3A'))
    b.append(S('M30 98 Q50 76 80 50', '#B5E68C', 4))
    b.append(S('M48 80 L40 62 M62 68 L58 48 M58 74 L76 78', '#B5E68C', 3))
    b.append(S('M34 62 Q36 48 48 40', WHITE, 4, .8))
    for x, y in ((106, 66), (100, 86)):
        b.append(P(f'M{x - 5} {y} L{x} {y - 5} L{x + 5} {y + 1} L{x} {y + 5} Z', '#8FD05A', 2.5))
    teeth = [R(-15, -14, 14, 26, 4, WHITE, PAPER_S, 3.5), R(1, -14, 14, 26, 4, WHITE, PAPER_S, 3.5)]
    teeth.append(P('M-21 -22 H21 Q24 -22 22 -14 H-22 Q-24 -22 -21 -22 Z', '#FF8FB1', 3.5))
    b.append(G('\n'.join(teeth), 82, 44, 38, .75))
    return b

def silk():
    """吐丝: a ball of sticky silk trailing its threads."""
    b = [badge(*PURPLE)]
    for d in ('M48 72 Q36 80 34 92 Q32 102 22 104', 'M54 80 Q52 96 40 108'):
        b.append(S(d, OL, 10))
        b.append(S(d, WHITE, 4.5))
    b.append(E(72, 54, 30, 28, PAPER, PAPER_S, 4, hl=False))
    for d in ('M46 46 Q70 64 100 48', 'M48 66 Q76 50 98 68', 'M58 28 Q66 56 62 80', 'M82 28 Q76 54 88 78'):
        b.append(S(d, PAPER_EDGE, 3.5))
    b.append(P('M72 26 Q100 26 102 54 Q100 80 72 82 Q44 80 42 54 Q44 28 72 26 Z', 'none', 4))
    b.append(S('M52 40 Q58 32 68 30', WHITE, 5, .9))
    for x, y, r in ((30, 80, 4), (96, 92, 5), (104, 32, 3.5)):
        b.append(P(f'M{x} {y - r * 2} Q{x + r} {y - r * .4} {x + r} {y + r * .3} Q{x + r} {y + r * 1.2} {x} {y + r * 1.2} '
                   f'Q{x - r} {y + r * 1.2} {x - r} {y + r * .3} Q{x - r} {y - r * .4} {x} {y - r * 2} Z', WHITE, 2.5))
    return b

def shell_bash():
    """缩壳撞击: the snail's shell rolling in, a bump where it lands."""
    b = [badge(*PURPLE)]
    for d in ('M14 54 L32 54', 'M16 72 L30 72', 'M22 88 L36 86'):
        b.append(streak(d, 5))
    b.append(star_burst(100, 86, 8, 17, 7, '#FFC744', 3))
    b.append(C(100, 86, 5, WHITE))
    b.append(E(66, 62, 32, 31, WOOD, WOOD_S, 4, hl=True))
    b.append(S(spiral(68, 64, 3, 24, 2.25, 30), WOOD_D, 5))
    b.append(C(68, 64, 4, WOOD_D))
    return b

def sneak():
    """偷袭: three claw gashes from a pounce out of nowhere."""
    b = [badge(*PURPLE)]
    for dx, dy, ln in ((-22, 6, .9), (0, 0, 1.05), (22, -6, .9)):
        x0, y0 = 86 + dx, 22 + dy
        x1, y1 = 40 + dx, 100 + dy
        xm, ym = (x0 + x1) / 2, (y0 + y1) / 2
        d = (f'M{n(x0)} {n(y0)} Q{n(xm + 20 * ln)} {n(ym + 6)} {n(x1)} {n(y1)} '
             f'Q{n(xm - 6)} {n(ym - 8)} {n(x0)} {n(y0)} Z')
        b.append(P(d, WHITE, 4))
        b.append(S(f'M{n(x0 - 2)} {n(y0 + 8)} Q{n(xm + 4)} {n(ym)} {n(x1 + 3)} {n(y1 - 7)}', '#E9544C', 4))
    for x, y, r in ((104, 30, 8), (24, 46, 6)):
        b.append(sparkle(x, y, r))
    return b

def peck():
    """啄击: the crow's beak strikes, and stars spin round the one it hit."""
    b = [badge(*PURPLE)]
    b.append(f'<ellipse cx="40" cy="86" rx="26" ry="9" fill="none" stroke="{GOLD_H}" stroke-width="3" stroke-dasharray="6 7" opacity="0.9"/>')
    for cx, cy, r in ((18, 84, 7), (40, 96, 9), (62, 84, 7)):
        b.append(star(cx, cy, r, GOLD, 2.5))
    b.append(P('M62 20 Q90 10 106 34 Q114 52 104 66 L70 58 Q56 40 62 20 Z', DARK, 4, 'M104 66 L70 58 Q84 54 96 36 Q110 48 104 66 Z', '#948B80" fill-opacity="0.45'))
    b.append(C(84, 34, 7, WHITE, stroke=OL, sw=3))
    b.append(C(82, 35, 3.5, DARK))
    b.append(S('M76 24 L94 28', '#4A2E20', 4))
    b.append(P('M70 44 L34 64 L72 58 Z', GOLD, 4, 'M72 52 L34 64 L72 58 Z', GOLD_S))
    b.append(S('M64 48 L48 56', GOLD_H, 3, .9))
    for d in ('M32 54 L22 50', 'M34 72 L26 78'):
        b.append(streak(d, 3))
    return b

def dive():
    """俯冲: the crow folds its wings and comes down like an arrow."""
    b = []
    for d in ('M78 18 L100 18', 'M92 34 L110 40'):
        b.append(streak(d, 4))
    body = 'M34 92 Q44 66 70 48 Q88 36 104 22 Q96 44 84 60 Q64 84 34 92 Z'
    b.append(P('M58 60 Q74 28 106 14 Q96 30 88 44 Z', DARK, 4))
    b.append(P(body, DARK, 4, 'M34 92 Q64 84 84 60 Q70 72 50 82 Z', '#948B80" fill-opacity="0.45'))
    b.append(P('M64 74 Q86 64 110 56 Q98 70 80 76 Z', DARK, 4))
    b.append(S('M52 74 Q66 58 84 46', '#948B80', 3, .9))
    b.append(P('M40 80 L18 104 L48 88 Z', GOLD, 3.5, 'M46 84 L18 104 L48 88 Z', GOLD_S))
    b.append(C(44, 78, 4.5, WHITE, stroke=OL, sw=2.5))
    b.append(C(43, 79, 2, DARK))
    return [badge(*PURPLE), G('\n'.join(b), 9.6, 9.3, 0, .85)]

def charge():
    """野蛮冲撞: the boar's head down, snout and tusks first, dust flying."""
    b = [badge(*PURPLE)]
    for d in ('M100 50 L114 46', 'M102 66 L116 68', 'M96 82 L108 88'):
        b.append(streak(d, 4))
    for x, y, r in ((22, 92, 9), (36, 100, 7), (18, 76, 6)):
        b.append(E(x, y, r, r * .85, PAPER_S, PAPER_EDGE, 3, hl=False))
    for s in (-1, 1):
        b.append(P(f'M{64 + s * 22} 34 L{64 + s * 36} 16 L{64 + s * 40} 42 Z', WOOD_S, 4, f'M{64 + s * 30} 24 L{64 + s * 36} 16 L{64 + s * 40} 42 Z', WOOD_D))
    b.append(E(64, 58, 38, 32, WOOD_S, WOOD_D, 4, hl=True))
    b.append(S('M40 46 L54 52 M88 46 L74 52', DARK, 5))
    b.append(C(50, 56, 3.5, DARK))
    b.append(C(78, 56, 3.5, DARK))
    for s in (-1, 1):
        b.append(P(f'M{64 + s * 16} 80 Q{64 + s * 32} 84 {64 + s * 36} 64 Q{64 + s * 30} 76 {64 + s * 14} 72 Z', PAPER, 3.5))
    b.append(E(64, 78, 20, 14, '#FF8FB1', '#E35C87', 4, hl=False))
    b.append(f'<ellipse cx="57" cy="78" rx="3.5" ry="5" fill="{OL}"/>')
    b.append(f'<ellipse cx="71" cy="78" rx="3.5" ry="5" fill="{OL}"/>')
    b.append(S('M52 70 Q56 67 62 68', '#FFD0DF', 3, .9))
    return b

def tusk_fling():
    """獠牙挑刺: a tusk scoops up a clod of mud and flings it."""
    b = [badge(*PURPLE)]
    b.append(P('M20 100 Q36 104 52 92 Q70 76 72 56 Q64 72 48 80 Q32 88 22 86 Z', PAPER, 4, 'M20 100 Q36 104 52 92 Q68 78 72 56 Q62 80 40 94 Z', PAPER_S))
    b.append(S('M28 90 Q42 86 52 78', WHITE, 3, .8))
    clod = 'M60 40 Q58 22 78 20 Q90 12 100 24 Q114 30 106 46 Q108 62 90 62 Q80 72 68 60 Q54 56 60 40 Z'
    b.append(P(clod, WOOD_D, 4, 'M106 46 Q108 62 90 62 Q80 72 68 60 Q90 58 100 36 Z', DEEP_S))
    b.append(C(74, 34, 4, WOOD_S))
    b.append(C(90, 44, 3, WOOD_S))
    b.append(C(84, 28, 2.5, '#4A2E20'))
    b.append(S('M68 30 Q72 24 80 24', WOOD_H, 3.5, .8))
    for x, y, r in ((50, 28, 6), (112, 62, 5), (44, 48, 4)):
        b.append(E(x, y, r, r * .85, WOOD_D, None, 3, hl=False))
    return b

ICONS = {2: quick_slash, 3: chain_cut, 4: rolling_pin, 5: gnaw, 6: silk, 7: shell_bash, 8: sneak,
         9: peck, 10: dive, 11: charge, 12: tusk_fling}

def build():
    for skill_id, draw in ICONS.items():
        write_svg(f'Image/Skill/icon_Skill{skill_id}', 128, 128, '\n'.join(draw()))

if __name__ == '__main__':
    parse_out('Draws the skill icons.')
    build()
