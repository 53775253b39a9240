# The family at the table with bowl and chopsticks: Veltrik/wife and Veltrik/son, parts under
# Image/Figure/wife/ and Image/Figure/son/.
from artkit import *

PAPER, PAPER_S = '#FFF8EC', '#F2E1C3'
HAIR, HAIR_HL = '#9C6233', '#C98A4E'

STYLE = {
    'wife': dict(body_h=84, head_rx=50, head_ry=45, eye_dx=19, eye_r=7.5,
                 cloth='#FF8FB1', cloth_s='#E35C87', cloth_hl='#FFD0DF', sleeve='#FF8FB1', sleeve_s='#E35C87',
                 legs=('#FFF8EC', '#F2E1C3'), shoes='#E9544C'),
    'son': dict(body_h=62, head_rx=50, head_ry=46, eye_dx=19, eye_r=8.5,
                cloth='#55A8E8', cloth_s='#347FC2', cloth_hl='#A9D8FA', sleeve='#55A8E8', sleeve_s='#347FC2',
                legs=('#E3AE72', '#C98A4E'), shoes='#4A2E20'),
}

def legs(st):
    b = []
    for s in (-1, 1):
        b.append(R(s*14 - 8, -34, 16, 28, 6, st['legs'][0], st['legs'][1], 3))
        b.append(E(s*16, -6, 13, 7.5, st['shoes'], None, 3, hl=False))
    return '\n'.join(b), (-54, -38, 54, 10)

def body(kind, st):
    h = st['body_h']
    if kind == 'wife':
        d = f'M-50 0 Q-44 {-h*.5} -30 {-h+6} Q0 {-h-6} 30 {-h+6} Q44 {-h*.5} 50 0 Q0 10 -50 0 Z'
        sh = f'M16 {-h} Q42 {-h*.5} 50 0 Q36 6 22 8 Q30 {-h*.5} 16 {-h} Z'
        b = [P(d, st['cloth'], 4, sh, st['cloth_s'])]
        # apron
        ad = f'M-26 {-h*.55} Q0 {-h*.6} 26 {-h*.55} L32 -2 Q0 6 -32 -2 Z'
        b.append(P(ad, PAPER, 3, f'M14 {-h*.58} L26 {-h*.55} L32 -2 Q24 2 18 3 Z', PAPER_S))
        b.append(S(f'M-20 {-h*.38} Q0 {-h*.3} 20 {-h*.38}', '#FF8FB1', 3))
        b.append(S(f'M-36 {-h*.5} L-40 -12', st['cloth_hl'], 3.5, .8))
        # collar
        b.append(P(f'M-16 {-h+2} L0 {-h+14} L16 {-h+2} Q0 {-h+6} -16 {-h+2} Z', PAPER, 3))
    else:
        d = f'M-40 -2 Q-42 {-h*.6} -30 {-h+4} Q0 {-h-6} 30 {-h+4} Q42 {-h*.6} 40 -2 Q0 6 -40 -2 Z'
        sh = f'M14 {-h} Q40 {-h*.6} 40 -2 Q30 2 20 3 Q28 {-h*.5} 14 {-h} Z'
        b = [R(-38, -22, 76, 26, 10, st['legs'][0], st['legs'][1], 4)]
        b.append(P(d, st['cloth'], 4, sh, st['cloth_s']))
        b.append(P(f'M-14 {-h+1} L0 {-h+10} L14 {-h+1} Q0 {-h+4} -14 {-h+1} Z', WHITE, 3))
        b.append(star(0, -h*.45, 11, '#FFC83D', 2.5))
        b.append(S(f'M-28 {-h*.6} L-30 -14', st['cloth_hl'], 3.5, .8))
    return '\n'.join(b), (-58, -h - 12, 58, 14)

def hair_back(kind, st):
    rx, ry = st['head_rx'], st['head_ry']
    if kind == 'wife':
        d = f'M{-rx-6} -40 Q{-rx-10} -96 0 {-ry*2-8} Q{rx+10} -96 {rx+6} -40 Q{rx+8} 0 {rx-6} 8 L{-rx+6} 8 Q{-rx-8} 0 {-rx-6} -40 Z'
        b = [P(d, HAIR, 4, f'M{rx*.4} {-ry*2} Q{rx+10} -96 {rx+6} -40 Q{rx+8} 0 {rx-6} 8 L{rx-20} 8 Q{rx} -40 {rx*.4} {-ry*2} Z', DEEP_S)]
        return '\n'.join(b), (-rx - 14, -ry * 2 - 14, rx + 14, 14)
    return '', (-2, -2, 2, 2)

def head(kind, st):
    rx, ry = st['head_rx'], st['head_ry']
    cy = -ry
    b = []
    for s in (-1, 1):
        b.append(E(s*(rx-1), cy+4, 9, 12, SKIN, SKIN_S, 3.5, hl=False))
    b.append(E(0, cy, rx, ry, SKIN, SKIN_S, 4, hl=False))
    if kind == 'wife':
        fringe = (f'M{-rx-2} {cy+6} Q{-rx-4} {cy-ry-6} 0 {cy-ry-4} Q{rx+4} {cy-ry-6} {rx+2} {cy+6} '
                  f'Q{rx-8} {cy-22} {rx*.3} {cy-26} Q{rx*.1} {cy-14} -6 {cy-24} Q{-rx*.5} {cy-30} {-rx+4} {cy-10} Q{-rx} {cy} {-rx-2} {cy+6} Z')
        b.append(P(fringe, HAIR, 4, f'M{rx*.4} {cy-ry-2} Q{rx+4} {cy-ry-6} {rx+2} {cy+6} Q{rx-8} {cy-22} {rx*.5} {cy-25} Q{rx*.6} {cy-ry*.6} {rx*.4} {cy-ry-2} Z', DEEP_S))
        # bun and hairpin
        b.append(E(0, cy-ry-14, 24, 20, HAIR, DEEP_S, 4, hl=False))
        b.append(S(f'M-8 {cy-ry-22} Q0 {cy-ry-28} 10 {cy-ry-22}', HAIR_HL, 3.5))
        b.append(S(f'M-30 {cy-ry-26} L30 {cy-ry-4}', OL, 8)); b.append(S(f'M-30 {cy-ry-26} L30 {cy-ry-4}', '#FFC83D', 4))
        b.append(C(-30, cy-ry-26, 5, '#E9544C', stroke=OL, sw=2.5))
        b.append(S(f'M{-rx*.55} {cy-ry*.72} Q{-rx*.2} {cy-ry*.95} {rx*.2} {cy-ry*.9}', HAIR_HL, 3.5, .9))
        top = cy - ry - 40
    else:
        hair = (f'M{-rx-2} {cy+4} Q{-rx-6} {cy-ry-8} 0 {cy-ry-6} Q{rx+6} {cy-ry-8} {rx+2} {cy+4} '
                f'L{rx-6} {cy-14} L{rx-16} {cy-8} L{rx-22} {cy-22} L{rx*.2} {cy-16} L0 {cy-28} L{-rx*.3} {cy-14} L{-rx*.55} {cy-26} L{-rx+10} {cy-10} L{-rx+2} {cy-16} Z')
        b.append(P(hair, HAIR, 4, f'M{rx*.35} {cy-ry-4} Q{rx+6} {cy-ry-8} {rx+2} {cy+4} L{rx-6} {cy-14} L{rx-16} {cy-8} L{rx-22} {cy-22} Q{rx*.5} {cy-ry*.6} {rx*.35} {cy-ry-4} Z', DEEP_S))
        # cowlick
        b.append(S(f'M-4 {cy-ry-5} Q-2 {cy-ry-26} 16 {cy-ry-22}', OL, 9)); b.append(S(f'M-4 {cy-ry-5} Q-2 {cy-ry-26} 16 {cy-ry-22}', HAIR, 4.5))
        b.append(S(f'M{-rx*.55} {cy-ry*.7} Q{-rx*.25} {cy-ry*.95} {rx*.1} {cy-ry*.92}', HAIR_HL, 3.5, .9))
        top = cy - ry - 30
    b.append(S(f'M-3.5 {cy+12} Q0 {cy+15} 3.5 {cy+12}', OL, 3))
    return '\n'.join(b), (-rx - 14, top, rx + 14, 6)

def arm_left(st):
    # shoulder at the joint; the hand under the bowl at (8, 28)
    b = [E(2, 12, 12, 18, st['sleeve'], st['sleeve_s'], 4, rot=-20, hl=False)]
    b.append(E(8, 28, 11, 10, SKIN, SKIN_S, 3.5, hl=False))
    return '\n'.join(b), (-16, -10, 22, 42)

def bowl():
    b = [P('M-26 -6 Q-24 22 0 24 Q24 22 26 -6 Z', '#FFFDF8', 4, 'M8 -6 L26 -6 Q24 22 0 24 Q16 14 8 -6 Z', '#E6DCCB')]
    b.append(S('M-24 4 Q0 12 24 4', '#7FB3D9', 4))
    b.append(E(0, -6, 26, 8, '#FFFDF7', '#E6DCCB', 4, hl=False))
    b.append(E(0, -8, 18, 5, '#FFFDF7', None, 0, hl=False))
    for x in (-10, -2, 7):
        b.append(E(x, -10, 3.2, 2.2, '#F2E1C3', None, 0, hl=False))
    return '\n'.join(b), (-30, -18, 30, 28)

def forearm(st):
    # elbow at the joint, hand at (4, -22) (up in figure space)
    b = [E(2, -10, 11, 16, st['sleeve'], st['sleeve_s'], 4, rot=8, hl=False)]
    return '\n'.join(b), (-14, -28, 16, 8)

def chopsticks():
    # drawn pointing along +x from the hand; the part is turned to point where it should
    b = [S('M-8 -3 L58 -1', OL, 7), S('M-8 -3 L58 -1', '#E3AE72', 3.5)]
    b.append(S('M-8 5 L58 3', OL, 7)); b.append(S('M-8 5 L58 3', '#C98A4E', 3.5))
    return '\n'.join(b), (-12, -8, 62, 10)

def morsel():
    return E(0, 0, 7, 5, '#8FD05A', '#5FAE3A', 2.5, hl=False), (-10, -8, 10, 8)

def fist():
    return E(0, 0, 10, 9.5, SKIN, SKIN_S, 3.5, hl=False) + '\n' + S('M-5 -1 Q0 3 5 -1', OL, 2.5), (-13, -13, 13, 13)

def star_eyes(dx):
    return star(-dx, 0, 11, '#FFC83D', 2.5) + '\n' + star(dx, 0, 11, '#FFC83D', 2.5)

def build(kind):
    st = STYLE[kind]
    h = st['body_h']
    fig = Fig(f'Veltrik/{kind}', f'Image/Figure/{kind}')
    waist, neck = 30, 30 + h
    rx, ry = st['head_rx'], st['head_ry']
    hc = neck + ry  # head centre
    fig.add('shadow', None, (0, 0), shadow(0, 0, 52, 8), (-54, -9, 54, 9))
    fig.add('root', None, (0, 0))
    fig.add('legs', 'root', (0, 0), *legs(st))
    fig.add('body', 'root', (0, waist), *body(kind, st))
    fig.add('neck', 'body', (0, neck - 4))
    if kind == 'wife':
        fig.add('hairBack', 'neck', (0, neck - 4), *hair_back(kind, st))
    fig.add('head', 'neck', (0, neck - 4), *head(kind, st))
    ey, my = hc - 8, hc - 26
    dx, er = st['eye_dx'], st['eye_r']
    fig.add('eyes', 'head', (0, ey), eyes_open(dx, er), (-32, -13, 32, 13))
    fig.add('eyes_blink', 'head', (0, ey), eyes_blink(dx, er), (-32, -8, 32, 10), alpha=0)
    fig.add('eyes_happy', 'head', (0, ey), eyes_happy(dx, er), (-32, -13, 32, 8), alpha=0)
    fig.add('eyes_star', 'head', (0, ey), star_eyes(dx), (-34, -14, 34, 14), alpha=0)
    fig.add('blush', 'head', (0, hc - 20), blush(32, 9, 5.5), (-44, -8, 44, 8))
    fig.add('mouth', 'head', (0, my), mouth_smile(9), (-13, -4, 13, 11))
    fig.add('mouth_o', 'head', (0, my), mouth_o(7), (-9, -8, 9, 13), alpha=0)
    fig.add('mouth_chew', 'head', (0, my), mouth_chew(9), (-13, -6, 13, 8), alpha=0)
    fig.add('mouth_grin', 'head', (0, my), mouth_grin(12), (-15, -6, 15, 16), alpha=0)
    fig.add('mouth_sad', 'head', (0, my), mouth_sad(9), (-13, -5, 13, 8), alpha=0)
    fig.add('heart1', 'head', (-62, hc + 30), heart(0, 0, 12), (-20, -18, 20, 16), alpha=0)
    fig.add('heart2', 'head', (64, hc + 44), heart(0, 0, 9), (-15, -14, 15, 12), alpha=0)
    fig.add('sparkle', 'head', (-70, hc + 6), sparkle(0, 0, 13), (-15, -15, 15, 15), alpha=0)
    fig.add('sparkle2', 'head', (70, hc + 16), sparkle(0, 0, 11) + '\n' + sparkle(-14, 18, 6), (-22, -13, 13, 26), alpha=0)
    sh = neck - 10
    fig.add('armL', 'body', (-38, sh), *arm_left(st))
    fig.add('bowl', 'armL', (-28, sh - 36), *bowl())
    fig.add('forearm', 'body', (42, sh - 26), *forearm(st))
    hand = (46, sh - 4)
    e = fig.add('chopsticks', 'forearm', hand, *chopsticks())
    e['rotation'] = 200
    fig.add('morsel', 'chopsticks', (hand[0] + 56 * math.cos(math.radians(200)), hand[1] + 56 * math.sin(math.radians(200))), *morsel(), alpha=0)
    fig.parts[-1]['entry']['position'] = [56, 0]   # at the tips, in the sticks' own turned frame
    fig.add('fist', 'forearm', hand, *fist())
    clips(fig)
    fig.save()

def clips(fig):
    d = 2.4
    fig.clip('idle', d, True, {
        'body': {'scale': [(0, (1, 1), 'InOutSine'), (1.2, (1.015, 1.025), 'InOutSine'), (d, (1, 1))]},
        'neck': {'rot': [(0, 0, 'InOutSine'), (0.6, 3, 'InOutSine'), (1.8, -3, 'InOutSine'), (d, 0)]},
        'armL': {'rot': [(0, 0, 'InOutSine'), (1.2, 3, 'InOutSine'), (d, 0)]},
        'forearm': {'rot': [(0, 0, 'InOutSine'), (1.2, -4, 'InOutSine'), (d, 0)]},
        'eyes': {'alpha': hide([(1.7, 1.82)], d)},
        'eyes_blink': {'alpha': show([(1.7, 1.82)], d)},
    })
    d = 1.5
    chew = [(0.72 + i * 0.14, 0.72 + i * 0.14 + 0.07) for i in range(4)]
    fig.clip('jiacai', d, False, {
        'forearm': {'rot': [(0, 0, 'InOutQuad'), (0.25, -10), (0.32, -10, 'InOutQuad'), (0.62, 32), (0.7, 32, 'InOutQuad'), (1.0, 0), (d, 0)]},
        'chopsticks': {'rot': [(0, 200, 'InOutQuad'), (0.25, 214), (0.32, 214, 'InOutQuad'), (0.62, 112), (0.7, 112, 'InOutQuad'), (1.0, 200), (d, 200)]},
        'morsel': {'alpha': show([(0.28, 0.68)], d)},
        'armL': {'rot': [(0, 0, 'InOutQuad'), (0.25, -6), (0.6, 4), (1.0, 0), (d, 0)]},
        'neck': {'rot': [(0, 0, 'InOutQuad'), (0.3, 4), (0.62, -6, 'InOutSine'), (1.3, -3, 'InOutSine'), (d, 0)],
                 'pos': [(0, (0, 0)), (0.3, (0, -3), 'InOutQuad'), (0.62, (0, 0)), (d, (0, 0))]},
        'head': {'scale': [(0, (1, 1))] + [k for s, e in chew for k in ((s, (1.04, 0.97), 'InOutSine'), (e, (1, 1), 'InOutSine'))] + [(d, (1, 1))]},
        'mouth': {'alpha': hide([(0.45, 0.7)] + chew, d)},
        'mouth_o': {'alpha': show([(0.45, 0.7)], d)},
        'mouth_chew': {'alpha': show(chew, d)},
        'eyes': {'alpha': hide([(0.72, 1.3)], d)},
        'eyes_happy': {'alpha': show([(0.72, 1.3)], d)},
        'blush': {'scale': [(0, (1, 1)), (0.7, (1, 1), 'OutBack'), (0.85, (1.3, 1.3)), (1.25, (1.3, 1.3), 'InOutQuad'), (d, (1, 1))]},
    })
    fig.clip('jinshibiaoxian', d, False, {
        'root': {'pos': [(0, (0, 0), 'OutQuad'), (0.15, (0, 10), 'InQuad'), (0.3, (0, 0), 'OutQuad'), (0.45, (0, 8), 'InQuad'), (0.6, (0, 0)), (d, (0, 0))],
                 'scale': [(0, (1, 1)), (0.3, (1.04, 0.96), 'OutQuad'), (0.4, (1, 1)), (0.6, (1.04, 0.96), 'OutQuad'), (0.7, (1, 1)), (d, (1, 1))]},
        'neck': {'rot': [(0, 0, 'InOutSine'), (0.35, 8, 'InOutSine'), (0.75, -8, 'InOutSine'), (1.15, 6, 'InOutSine'), (d, 0)]},
        'armL': {'rot': [(0, 0, 'InOutSine'), (0.35, -8, 'InOutSine'), (0.75, 6, 'InOutSine'), (d, 0)]},
        'forearm': {'rot': [(0, 0, 'OutQuad'), (0.2, 26), (1.2, 26, 'InOutQuad'), (d, 0)]},
        'eyes': {'alpha': hide([(0.05, 1.4)], d)},
        'eyes_happy': {'alpha': show([(0.05, 1.4)], d)},
        'mouth': {'alpha': hide([(0.05, 1.4)], d)},
        'mouth_grin': {'alpha': show([(0.05, 1.4)], d)},
        'blush': {'scale': [(0, (1, 1), 'OutBack'), (0.2, (1.35, 1.35)), (1.3, (1.35, 1.35), 'InOutQuad'), (d, (1, 1))]},
        'heart1': {'alpha': [(0, 0), (0.1, 0), (0.12, 1), (1.0, 1), (1.3, 0), (d, 0)],
                   'pos': [(0.1, (0, 0), 'OutQuad'), (1.3, (-8, 40)), (d, (-8, 40))],
                   'scale': [(0.1, (0.2, 0.2), 'OutBack'), (0.35, (1.1, 1.1), 'InOutSine'), (0.7, (0.9, 0.9), 'InOutSine'), (1.0, (1.1, 1.1)), (d, (1.1, 1.1))]},
        'heart2': {'alpha': [(0, 0), (0.35, 0), (0.37, 1), (1.15, 1), (1.4, 0), (d, 0)],
                   'pos': [(0.35, (0, 0), 'OutQuad'), (1.4, (8, 36)), (d, (8, 36))],
                   'scale': [(0.35, (0.2, 0.2), 'OutBack'), (0.6, (1.1, 1.1)), (d, (1, 1))]},
    })
    # A dish that did not suit: a slow head shake with a downturned mouth, the cheeks paling.
    fig.clip('nanchi', d, False, {
        'neck': {'rot': [(0, 0, 'InOutSine'), (0.25, -7, 'InOutSine'), (0.55, 7, 'InOutSine'), (0.85, -6, 'InOutSine'),
                         (1.15, 4, 'InOutSine'), (d, 0)]},
        'root': {'scale': [(0, (1, 1), 'InOutQuad'), (0.3, (0.98, 1.02)), (1.2, (0.98, 1.02), 'InOutQuad'), (d, (1, 1))]},
        'forearm': {'rot': [(0, 0, 'InOutQuad'), (0.3, -14), (1.2, -14, 'InOutQuad'), (d, 0)]},
        'mouth': {'alpha': hide([(0.05, 1.4)], d)},
        'mouth_sad': {'alpha': show([(0.05, 1.4)], d)},
        'eyes': {'alpha': hide([(0.6, 0.72)], d)},
        'eyes_blink': {'alpha': show([(0.6, 0.72)], d)},
        'blush': {'scale': [(0, (1, 1), 'InOutQuad'), (0.3, (0.6, 0.6)), (1.2, (0.6, 0.6), 'InOutQuad'), (d, (1, 1))]},
    })
    fig.clip('biaoqiangbiaoxian', d, False, {
        'shadow': {'scale': [(0, (1, 1)), (0.1, (1, 1), 'OutQuad'), (0.35, (0.7, 0.7), 'InQuad'), (0.6, (1, 1)), (d, (1, 1))]},
        'root': {'pos': [(0, (0, 0)), (0.1, (0, 0), 'OutQuad'), (0.35, (0, 26), 'InQuad'), (0.6, (0, 0)), (d, (0, 0))],
                 'scale': [(0, (1, 1)), (0.1, (1.06, 0.92), 'OutQuad'), (0.3, (0.96, 1.05)), (0.6, (1.06, 0.93), 'OutQuad'), (0.8, (1, 1)), (d, (1, 1))]},
        'armL': {'rot': [(0, 0, 'OutBack'), (0.3, -24), (1.1, -20, 'InOutQuad'), (d, 0)]},
        'forearm': {'rot': [(0, 0, 'OutBack'), (0.3, -36), (0.5, -26, 'InOutSine'), (0.7, -36, 'InOutSine'), (0.9, -26, 'InOutSine'), (1.1, -34, 'InOutQuad'), (d, 0)]},
        'neck': {'rot': [(0, 0, 'InOutSine'), (0.4, -5, 'InOutSine'), (0.9, 5, 'InOutSine'), (d, 0)]},
        'eyes': {'alpha': hide([(0.08, 1.35)], d)},
        'eyes_star': {'alpha': show([(0.08, 1.35)], d),
                      'scale': [(0.08, (0.3, 0.3), 'OutBack'), (0.3, (1.1, 1.1), 'InOutSine'), (0.6, (0.9, 0.9), 'InOutSine'), (0.9, (1.1, 1.1), 'InOutSine'), (1.2, (1, 1)), (d, (1, 1))],
                      'rot': [(0.08, 0, 'InOutSine'), (0.6, 10, 'InOutSine'), (1.2, -6), (d, 0)]},
        'mouth': {'alpha': hide([(0.08, 1.35)], d)},
        'mouth_grin': {'alpha': show([(0.08, 1.35)], d), 'scale': [(0.08, (0.5, 0.5), 'OutBack'), (0.3, (1.15, 1.15)), (d, (1.15, 1.15))]},
        'blush': {'scale': [(0, (1, 1), 'OutBack'), (0.2, (1.3, 1.3)), (1.3, (1.3, 1.3), 'InOutQuad'), (d, (1, 1))]},
        'sparkle': {'alpha': [(0, 0), (0.2, 0), (0.22, 1), (1.1, 1), (1.35, 0), (d, 0)],
                    'scale': [(0.2, (0.2, 0.2), 'OutBack'), (0.45, (1.2, 1.2), 'InOutSine'), (0.8, (0.8, 0.8), 'InOutSine'), (1.1, (1.1, 1.1)), (d, (1.1, 1.1))],
                    'rot': [(0.2, 0), (1.35, 60), (d, 60)]},
        'sparkle2': {'alpha': [(0, 0), (0.4, 0), (0.42, 1), (1.2, 1), (1.4, 0), (d, 0)],
                     'scale': [(0.4, (0.2, 0.2), 'OutBack'), (0.65, (1.2, 1.2)), (d, (1, 1))],
                     'rot': [(0.4, 0), (1.4, -45), (d, -45)]},
    })

if __name__ == '__main__':
    parse_out('Draws the wife and the son.')
    build('wife'); build('son')
