# The player's fighter, a little cook with a vegetable basket and eggs, facing right:
# Veltrik/monster/monster0, parts under Image/Figure/monster0/.
from artkit import *

PAPER, PAPER_S = '#FFF8EC', '#F2E1C3'
HAIR, HAIR_HL = '#9C6233', '#C98A4E'
RED, RED_S = '#E9544C', '#B83A33'
ORANGE, ORANGE_S = '#F4873B', '#D9632A'
F = 'Image/Figure/monster0'

def legs():
    b = []
    for x in (-14, 14):
        b.append(R(x - 8, -30, 16, 24, 6, '#C98A4E', '#9C6233', 3))
        b.append(E(x + 5, -6, 14, 7.5, '#4A2E20', None, 3, hl=False))
    return '\n'.join(b), (-26, -34, 34, 10)

def body():
    d = 'M-40 0 Q-44 -44 -30 -62 Q0 -74 30 -62 Q44 -44 40 0 Q0 8 -40 0 Z'
    b = [P(d, PAPER, 4, 'M14 -70 Q42 -50 40 0 Q30 4 20 5 Q30 -36 14 -70 Z', PAPER_S)]
    ad = 'M-30 -38 Q0 -42 30 -38 L34 -2 Q0 5 -34 -2 Z'
    b.append(P(ad, ORANGE, 3.5, 'M16 -40 L30 -38 L34 -2 Q26 1 20 2 Z', ORANGE_S))
    b.append(P('M-14 -68 Q0 -62 14 -68 L4 -54 Q0 -51 -4 -54 Z', RED, 3))
    b.append(S('M-24 -30 L-26 -8', WHITE, 3, .6))
    return '\n'.join(b), (-48, -78, 48, 12)

def head():
    rx, ry = 44, 40
    cy = -ry
    b = [E(-rx + 4, cy + 6, 9, 12, SKIN, SKIN_S, 3.5, hl=False)]
    b.append(E(0, cy, rx, ry, SKIN, SKIN_S, 4, hl=False))
    hair = (f'M{-rx-2} {cy+8} Q{-rx-6} {cy-ry-6} 4 {cy-ry-4} Q{rx+6} {cy-ry-2} {rx+2} {cy-4} '
            f'L{rx-10} {cy-16} L{rx-20} {cy-8} L{rx-26} {cy-20} L4 {cy-14} L-10 {cy-24} L-22 {cy-12} L{-rx+6} {cy-6} Z')
    b.append(P(hair, HAIR, 4, f'M{-rx} {cy} Q{-rx-6} {cy-ry-6} -10 {cy-ry-2} Q{-rx+10} {cy-ry*.5} {-rx+6} {cy-6} Z', DEEP_S))
    # headband, knotted at the back
    b.append(P(f'M{-rx-2} {cy-10} Q0 {cy-30} {rx+2} {cy-20} L{rx+1} {cy-8} Q0 {cy-18} {-rx-1} {cy+2} Z', RED, 3.5,
               f'M{rx*.3} {cy-26} Q{rx*.8} {cy-24} {rx+2} {cy-20} L{rx+1} {cy-8} Q{rx*.6} {cy-12} {rx*.3} {cy-14} Z', RED_S))
    b.append(S(f'M{-rx*.6} {cy-16} Q{-rx*.2} {cy-24} {rx*.2} {cy-24}', '#FF9C8F', 3, .9))
    b.append(S(f'M{rx*.42+6} {cy+12} Q{rx*.42+9} {cy+15} {rx*.42+12} {cy+12}', OL, 3))
    return '\n'.join(b), (-rx - 14, cy - ry - 10, rx + 12, 6)

def knot():
    b = [P('M0 0 Q-16 -10 -26 -2 Q-18 4 0 4 Z', RED, 3), P('M0 2 Q-14 8 -22 20 Q-10 18 2 6 Z', RED, 3, None, None)]
    b.append(C(0, 2, 5, RED_S, stroke=OL, sw=3))
    return '\n'.join(b), (-30, -12, 8, 24)

def arm(sleeve=PAPER, sleeve_s=PAPER_S):
    # shoulder at the joint, the arm hangs down; the hand at (0, 26)
    b = [E(0, 10, 10, 16, sleeve, sleeve_s, 3.5, hl=False)]
    b.append(E(0, 26, 9.5, 9, SKIN, SKIN_S, 3.5, hl=False))
    return '\n'.join(b), (-14, -10, 14, 38)

def basket():
    # hangs from the hand at the joint
    b = [S('M-22 22 Q0 -16 22 22', OL, 8), S('M-22 22 Q0 -16 22 22', '#C98A4E', 4)]
    # vegetables peeking out
    b.append(E(-12, 20, 10, 9, '#8FD05A', '#5FAE3A', 3, hl=False))
    b.append(P('M4 26 Q6 6 14 2 Q20 8 16 26 Z', '#EA4A3C', 3, 'M14 4 Q20 8 16 26 L12 26 Q16 10 14 4 Z', '#B93128'))
    b.append(S('M13 3 Q12 -2 16 -4', '#5FAE3A', 3))
    b.append(E(2, 18, 8, 10, '#FFF8EC', '#F2E1C3', 3, hl=False))
    b.append(P('M-26 22 L26 22 L20 50 Q0 56 -20 50 Z', '#E3AE72', 4, 'M10 22 L26 22 L20 50 Q14 52 8 53 Z', '#C98A4E'))
    for y in (32, 42):
        b.append(S(f'M-22 {y} L22 {y}', '#9C6233', 2.5))
    for x in (-12, 0, 12):
        b.append(S(f'M{x} 24 L{x*.85} 52', '#9C6233', 2.5))
    b.append(R(-28, 18, 56, 8, 4, '#F2CC98', '#E3AE72', 3))
    return '\n'.join(b), (-32, -10, 32, 58)

def egg():
    b = [E(0, -10, 11, 14, '#FFF8EC', '#F2E1C3', 3, hl=True)]
    return '\n'.join(b), (-14, -27, 14, 7)

def face(fig, hc):
    ex = 7   # the face turns toward +x
    fig.add('eyes', 'head', (ex, hc + 2), eyes_open(15, 7), (-28, -12, 28, 12))
    fig.add('eyes_blink', 'head', (ex, hc + 2), eyes_blink(15, 7), (-28, -8, 28, 10), alpha=0)
    fig.add('eyes_fierce', 'head', (ex, hc + 2), eyes_open(15, 7) + '\n' + '\n'.join(
        S(f'M{s*15 - 9} -12 L{s*15 + 9} {-12 + (6 if s < 0 else -6) * -1}', '#4A2E20', 4) for s in (-1, 1)), (-30, -20, 30, 12), alpha=0)
    fig.add('blush', 'head', (ex + 2, hc - 12), blush(25, 8, 5), (-36, -8, 36, 8))
    fig.add('mouth', 'head', (ex + 6, hc - 16), mouth_smile(8), (-12, -4, 12, 10))
    fig.add('mouth_shout', 'head', (ex + 6, hc - 16), mouth_grin(10), (-13, -6, 13, 14), alpha=0)

def build():
    fig = Fig('Veltrik/monster/monster0', F)
    fig.add('shadow', None, (0, 0), shadow(0, 0, 46, 8), (-48, -9, 48, 9))
    fig.add('root', None, (0, 0))
    fig.add('legs', 'root', (0, 0), *legs())
    fig.add('body', 'root', (0, 26), *body())
    fig.add('armBack', 'body', (-30, 84), *arm(), sprite='armBack')
    fig.add('basket', 'armBack', (-30, 58), *basket())
    fig.add('neck', 'body', (0, 92))
    fig.add('knot', 'neck', (-44, 150), *knot())
    fig.add('head', 'neck', (0, 92), *head())
    face(fig, 132)
    fig.add('armFront', 'body', (30, 84), *arm(), sprite='armFront')
    fig.add('egg', 'armFront', (33, 56), *egg())
    fig.add('fist', 'armFront', (30, 58), E(0, 0, 9.5, 9, SKIN, SKIN_S, 3.5, hl=False) + '\n' + S('M-4 -2 Q0 2 4 -2', OL, 2.5), (-13, -13, 13, 13))
    clips(fig)
    fig.save()
    return fig

def clips(fig):
    d = 1.0
    fig.clip('idle', d, True, {
        'root': {'pos': [(0, (0, 0), 'InOutSine'), (0.5, (0, 4), 'InOutSine'), (d, (0, 0))],
                 'scale': [(0, (1, 1), 'InOutSine'), (0.5, (0.98, 1.02), 'InOutSine'), (d, (1, 1))]},
        'shadow': {'scale': [(0, (1, 1), 'InOutSine'), (0.5, (0.94, 0.94), 'InOutSine'), (d, (1, 1))]},
        'neck': {'rot': [(0, 0, 'InOutSine'), (0.5, -3, 'InOutSine'), (d, 0)]},
        'armBack': {'rot': [(0, 0, 'InOutSine'), (0.5, 8, 'InOutSine'), (d, 0)]},
        'basket': {'rot': [(0, 0, 'InOutSine'), (0.5, -6, 'InOutSine'), (d, 0)]},
        'armFront': {'rot': [(0, 8, 'InOutSine'), (0.5, 14, 'InOutSine'), (d, 8)]},
        'knot': {'rot': [(0, 0, 'InOutSine'), (0.5, 10, 'InOutSine'), (d, 0)]},
        'eyes': {'alpha': hide([(0.7, 0.8)], d)},
        'eyes_blink': {'alpha': show([(0.7, 0.8)], d)},
    })
    d = 0.8
    swing = {
        'root': {'pos': [(0, (0, 0), 'OutQuad'), (0.22, (-6, 0), 'InQuad'), (0.42, (16, 6), 'OutQuad'), (0.6, (8, 0), 'InOutQuad'), (d, (0, 0))]},
        'body': {'rot': [(0, 0, 'OutQuad'), (0.22, 10, 'InQuad'), (0.42, -14, 'OutQuad'), (0.62, -6, 'InOutQuad'), (d, 0)]},
        'neck': {'rot': [(0, 0), (0.22, 4), (0.42, -6), (d, 0)]},
        'armBack': {'rot': [(0, 0, 'OutQuad'), (0.22, -60, 'InCubic'), (0.44, 110, 'OutQuad'), (0.62, 95, 'InOutQuad'), (d, 0)],
                    'pos': [(0, (0, 0)), (0.22, (-6, 0), 'InCubic'), (0.44, (40, 4), 'OutQuad'), (0.62, (34, 2), 'InOutQuad'), (d, (0, 0))]},
        'basket': {'rot': [(0, 0, 'OutQuad'), (0.22, 20, 'InQuad'), (0.44, -40, 'OutBack'), (0.62, -10, 'InOutQuad'), (d, 0)]},
        'armFront': {'rot': [(0, 8, 'OutQuad'), (0.22, 40), (0.44, -30, 'OutQuad'), (d, 8)]},
        'knot': {'rot': [(0, 0), (0.22, -10), (0.44, 25, 'OutBack'), (d, 0)]},
        'eyes': {'alpha': hide([(0.1, 0.7)], d)},
        'eyes_fierce': {'alpha': show([(0.1, 0.7)], d)},
        'mouth': {'alpha': hide([(0.3, 0.65)], d)},
        'mouth_shout': {'alpha': show([(0.3, 0.65)], d)},
    }
    fig.clip('luncailan', d, False, swing)
    fig.clip('attack', d, False, swing)
    d = 0.7
    fig.clip('rengjidan', d, False, {
        'root': {'pos': [(0, (0, 0), 'OutQuad'), (0.16, (-8, 0), 'InQuad'), (0.28, (8, 2), 'OutQuad'), (d, (0, 0))]},
        'body': {'rot': [(0, 0, 'OutQuad'), (0.16, 10, 'InQuad'), (0.28, -12, 'OutQuad'), (0.5, -4, 'InOutQuad'), (d, 0)]},
        'neck': {'rot': [(0, 0), (0.16, 6), (0.28, -6), (d, 0)]},
        'armFront': {'rot': [(0, 8, 'OutQuad'), (0.16, -150, 'InCubic'), (0.26, -275, 'OutQuad'), (0.45, -300, 'InOutQuad'), (d, -352)]},
        'armBack': {'rot': [(0, 0, 'OutQuad'), (0.16, 40), (0.28, -20), (d, 0)]},
        'basket': {'rot': [(0, 0), (0.16, -14), (0.3, 12, 'OutBack'), (d, 0)]},
        'egg': {'alpha': [(0, 1), (0.25, 1), (0.251, 0), (0.5, 0), (0.62, 1), (d, 1)],
                'scale': [(0, (1, 1)), (0.5, (0.4, 0.4), 'OutBack'), (0.64, (1, 1)), (d, (1, 1))]},
        'knot': {'rot': [(0, 0), (0.16, -10), (0.3, 22, 'OutBack'), (d, 0)]},
        'eyes': {'alpha': hide([(0.08, 0.5)], d)},
        'eyes_fierce': {'alpha': show([(0.08, 0.5)], d)},
        'mouth': {'alpha': hide([(0.2, 0.45)], d)},
        'mouth_shout': {'alpha': show([(0.2, 0.45)], d)},
    })

if __name__ == '__main__':
    parse_out('Draws the player\'s fighter.')
    build()
