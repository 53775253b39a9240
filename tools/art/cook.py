# The cook at the cutting board in two layers: Veltrik/cook (body, head, hat, face) behind the
# board and Veltrik/cook2 (arms, knife) in front of it, with the same clips; parts under
# Image/Figure/cook/.
from artkit import *

PAPER, PAPER_S = '#FFF8EC', '#F2E1C3'
ORANGE, ORANGE_S = '#F4873B', '#D9632A'
HAIR, HAIR_S = '#9C6233', DEEP_S
F = 'Image/Figure/cook'

def legs():
    b = [shadow(0, 0, 70, 9)]
    for s in (-1, 1):
        b.append(R(s*20 - 13, -46, 26, 38, 8, '#C98A4E', '#9C6233', 3))
        b.append(E(s*22, -8, 17, 9, '#4A2E20', None, 3, hl=False))
    return '\n'.join(b), (-72, -50, 72, 10)

def body():
    d = 'M-58 4 Q-64 -58 -46 -84 Q0 -100 46 -84 Q64 -58 58 4 Q0 14 -58 4 Z'
    sh = 'M26 -92 Q60 -76 58 4 Q40 9 20 11 Q44 -40 26 -92 Z'
    b = [P(d, PAPER, 4, sh, PAPER_S)]
    # apron with its straps
    for s in (-1, 1):
        b.append(S(f'M{s*34} -48 L{s*22} -90', OL, 10))
        b.append(S(f'M{s*34} -48 L{s*22} -90', ORANGE, 5))
    ad = 'M-42 -50 Q0 -56 42 -50 L48 6 Q0 15 -48 6 Z'
    b.append(P(ad, ORANGE, 3.5, 'M22 -52 Q42 -51 42 -50 L48 6 Q36 10 26 11 Z', ORANGE_S))
    b.append(R(-16, -30, 32, 20, 6, '#FFB36B', None, 3))
    b.append(S('M-30 -44 L-30 -8', WHITE, 3, .55))
    # collar scarf and buttons
    b.append(P('M-20 -94 Q0 -86 20 -94 L6 -72 Q0 -68 -6 -72 Z', '#E9544C', 3, 'M4 -90 L20 -94 L6 -72 Z', '#B83A33'))
    for y in (-62,):
        b.append(C(-12, y, 4, '#E3AE72', stroke=OL, sw=2.5)); b.append(C(12, y, 4, '#E3AE72', stroke=OL, sw=2.5))
    return '\n'.join(b), (-66, -102, 66, 16)

def head():
    b = []
    for s in (-1, 1):
        b.append(E(s*53, -46, 10, 13, SKIN, SKIN_S, 3.5, hl=False))
    b.append(E(0, -50, 55, 49, SKIN, SKIN_S, 4, hl=False))
    # hair fringe under the hat
    hair = 'M-54 -52 Q-58 -88 -20 -96 Q20 -100 50 -84 Q60 -66 54 -52 Q46 -66 36 -64 Q30 -76 18 -70 Q6 -80 -6 -70 Q-20 -80 -30 -66 Q-42 -70 -54 -52 Z'
    b.append(P(hair, HAIR, 4, 'M30 -92 Q54 -84 54 -52 Q46 -66 36 -64 Q40 -80 30 -92 Z', HAIR_S))
    b.append(S('M-30 -82 Q-14 -90 2 -88', '#C98A4E', 3.5, .9))
    b.append(S('M-4 -38 Q0 -34 4 -38', OL, 3))  # nose
    return '\n'.join(b), (-66, -102, 66, 4)

def hat():
    puff = 'M-38 4 Q-56 -14 -40 -34 Q-32 -58 -8 -50 Q4 -68 24 -54 Q48 -52 42 -30 Q56 -12 38 4 Z'
    b = [P(puff, PAPER, 4, 'M24 -54 Q48 -52 42 -30 Q56 -12 38 4 L20 4 Q38 -20 24 -54 Z', PAPER_S)]
    b.append(S('M-30 -30 Q-26 -44 -12 -44', WHITE, 4, .8))
    b.append(S('M-8 -8 Q-4 -26 4 -36', PAPER_S, 3))
    b.append(R(-40, -4, 80, 20, 7, PAPER, PAPER_S, 4))
    return '\n'.join(b), (-62, -72, 62, 20)

def arm_left():
    b = [E(-4, 12, 15, 22, PAPER, PAPER_S, 4, rot=18, hl=False)]
    b.append(E(-8, -14 + 44, 13, 12, SKIN, SKIN_S, 3.5, hl=False))
    b.append(S('M-14 26 Q-8 22 -2 26', OL, 2.5))
    return '\n'.join(b), (-28, -16, 20, 48)

def arm_right():
    # shoulder at the joint, hand at (24, 12) in drawing space
    # shoulder at the joint, hand at (46, 14) in drawing space
    b = [E(30, 9, 12, 9, SKIN, SKIN_S, 3.5, rot=16, hl=False)]
    b.append(E(12, 4, 22, 15, PAPER, PAPER_S, 4, rot=16, hl=False))
    b.append(S('M-2 -6 Q10 -10 20 -4', WHITE, 3, .6))
    return '\n'.join(b), (-16, -16, 46, 26)

def knife():
    blade = 'M-6 -12 L-66 -12 Q-82 -12 -80 2 Q-76 16 -62 16 L-6 16 Z'
    b = [P(blade, '#E2DCD3', 4, 'M-80 6 Q-76 16 -62 16 L-6 16 L-6 8 Z', '#BDB5AA')]
    b.append(S('M-60 -5 L-14 -5', WHITE, 3.5, .85))
    b.append(R(-8, -8, 36, 16, 7, '#9C6233', DEEP_S, 3.5))
    b.append(C(4, 0, 2.2, '#F2CC98')); b.append(C(16, 0, 2.2, '#F2CC98'))
    return '\n'.join(b), (-84, -16, 32, 20)

def fist():
    b = [E(0, 0, 12, 11, SKIN, SKIN_S, 3.5, hl=False)]
    b.append(S('M-6 -2 Q0 2 6 -2', OL, 2.5))
    return '\n'.join(b), (-16, -15, 16, 15)

def face_bits(fig, dx=20):
    fig.add('eyes', 'head', (0, 182), eyes_open(dx), (-32, -12, 32, 12), sprite='eyes')
    fig.add('eyes_blink', 'head', (0, 182), eyes_blink(dx), (-32, -8, 32, 10), alpha=0)
    fig.add('eyes_happy', 'head', (0, 182), eyes_happy(dx), (-32, -12, 32, 8), alpha=0)
    fig.add('eyes_wide', 'head', (0, 183), eyes_wide(dx, 8), (-35, -14, 35, 14), alpha=0)
    fig.add('blush', 'head', (0, 166), blush(34, 9, 5.5), (-46, -8, 46, 8))
    fig.add('mouth', 'head', (0, 160), mouth_smile(11), (-15, -4, 15, 12))
    fig.add('mouth_o', 'head', (0, 160), mouth_o(8), (-10, -8, 10, 14), alpha=0)
    fig.add('mouth_grin', 'head', (0, 162), mouth_grin(13), (-16, -6, 16, 17), alpha=0)
    fig.add('brows', 'head', (0, 200), '\n'.join(S(f'M{s*12} -2 Q{s*20} -6 {s*28} -1', '#4A2E20', 4) for s in (-1, 1)), (-32, -8, 32, 4), alpha=0)

def extras(fig):
    # surprise lines radiating from both sides of the head
    shock = '\n'.join(S(f'M{s*a} {b} L{s*c} {d}', '#E9544C', 5) for s in (-1, 1)
                       for a, b, c, d in ((60, -20, 74, -36), (68, -2, 86, -6), (64, 16, 80, 24)))
    fig.add('shock', 'head', (0, 200), shock, (-92, -42, 92, 30), alpha=0)
    drop = P('M0 -14 Q10 0 8 6 Q4 14 -4 12 Q-10 8 -8 0 Q-6 -6 0 -14 Z', '#A9D8FA', 3) + '\n' + C(-2, 4, 2, WHITE, .9)
    fig.add('sweat', 'head', (52, 196), drop, (-12, -18, 12, 16), alpha=0)
    fig.add('sparkle', 'head', (-66, 214), sparkle(0, 0, 14) + '\n' + sparkle(20, 14, 8), (-16, -16, 30, 24), alpha=0)
    fig.add('sparkle2', 'head', (68, 206), sparkle(0, 0, 12), (-14, -14, 14, 14), alpha=0)

# ---- the clips, shared by both layers ------------------------------------------------------------
RAISE_ARM, RAISE_KNIFE = 40, -46

def clips(fig):
    d = 2.4
    fig.clip('daiji', d, True, {
        'body': {'scale': [(0, (1, 1), 'InOutSine'), (1.2, (1.012, 1.02), 'InOutSine'), (d, (1, 1))]},
        'head': {'rot': [(0, 0, 'InOutSine'), (1.2, 2, 'InOutSine'), (d, 0)]},
        'hat': {'rot': [(0, 0, 'InOutSine'), (1.3, -3, 'InOutSine'), (d, 0)]},
        'armL': {'rot': [(0, 0, 'InOutSine'), (1.2, -3, 'InOutSine'), (d, 0)]},
        'armR': {'rot': [(0, 0, 'InOutSine'), (1.2, 4, 'InOutSine'), (d, 0)]},
        'knife': {'rot': [(0, 0, 'InOutSine'), (1.2, -4, 'InOutSine'), (d, 0)]},
        'eyes': {'alpha': hide([(1.9, 2.02)], d)},
        'eyes_blink': {'alpha': show([(1.9, 2.02)], d)},
    })
    fig.clip('qie_1', 0.2, False, {
        'armR': {'rot': [(0, 0, 'OutQuad'), (0.2, RAISE_ARM)]},
        'knife': {'rot': [(0, 0, 'OutQuad'), (0.2, RAISE_KNIFE)]},
        'body': {'rot': [(0, 0, 'OutQuad'), (0.2, -3)]},
        'head': {'rot': [(0, 0, 'OutQuad'), (0.2, -4)]},
        'armL': {'rot': [(0, 0), (0.2, 4)]},
    })
    d = 0.3
    fig.clip('qie_2', d, False, {
        'armR': {'rot': [(0, RAISE_ARM, 'InQuad'), (0.09, 0), (0.12, 0, 'OutQuad'), (d, RAISE_ARM)]},
        'knife': {'rot': [(0, RAISE_KNIFE, 'InQuad'), (0.09, 0), (0.12, 0, 'OutQuad'), (d, RAISE_KNIFE)]},
        'body': {'rot': [(0, -3, 'InQuad'), (0.09, -5), (d, -3)],
                 'scale': [(0, (1, 1), 'InQuad'), (0.09, (1.025, 0.975), 'OutQuad'), (0.2, (1, 1)), (d, (1, 1))]},
        'head': {'rot': [(0, -4, 'InQuad'), (0.1, -7, 'OutQuad'), (d, -4)]},
        'hat': {'pos': [(0, (0, 0)), (0.1, (0, -4), 'OutBack'), (0.22, (0, 0)), (d, (0, 0))]},
        'armL': {'rot': [(0, 4), (d, 4)]},
        'eyes': {'alpha': hide([(0.08, 0.16)], d)},
        'eyes_happy': {'alpha': show([(0.08, 0.16)], d)},
    })
    fig.clip('qie_3', 0.25, False, {
        'armR': {'rot': [(0, RAISE_ARM, 'InOutQuad'), (0.25, 0)]},
        'knife': {'rot': [(0, RAISE_KNIFE, 'InOutQuad'), (0.25, 0)]},
        'body': {'rot': [(0, -3, 'InOutQuad'), (0.25, 0)]},
        'head': {'rot': [(0, -4, 'InOutQuad'), (0.25, 0)]},
        'armL': {'rot': [(0, 4), (0.25, 0)]},
    })
    d = 1.2
    fig.clip('jingya', d, False, {
        'root': {'pos': [(0, (0, 0), 'OutQuad'), (0.12, (0, 16), 'InQuad'), (0.3, (0, 0)), (d, (0, 0))]},
        'body': {'rot': [(0, 0, 'OutBack'), (0.15, 4), (0.9, 4, 'InOutQuad'), (d, 0)]},
        'head': {'scale': [(0, (1, 1), 'OutBack'), (0.15, (1.08, 1.08)), (0.9, (1.05, 1.05), 'InOutQuad'), (d, (1, 1))],
                 'rot': [(0, 0), (0.15, 5), (0.9, 5, 'InOutQuad'), (d, 0)]},
        'hat': {'pos': [(0, (0, 0), 'OutQuad'), (0.14, (4, 26), 'OutBounce'), (0.55, (0, 0)), (d, (0, 0))],
                'rot': [(0, 0, 'OutQuad'), (0.14, 14, 'OutBounce'), (0.55, 0), (d, 0)]},
        'armL': {'rot': [(0, 0, 'OutBack'), (0.15, -40), (0.9, -36, 'InOutQuad'), (d, 0)]},
        'armR': {'rot': [(0, 0, 'OutBack'), (0.15, 38), (0.9, 34, 'InOutQuad'), (d, 0)]},
        'knife': {'rot': [(0, 0, 'OutBack'), (0.15, -30), (0.9, -28, 'InOutQuad'), (d, 0)]},
        'eyes': {'alpha': hide([(0.06, 1.02)], d)},
        'eyes_wide': {'alpha': show([(0.06, 1.02)], d), 'scale': [(0.06, (0.6, 0.6), 'OutBack'), (0.2, (1, 1)), (d, (1, 1))]},
        'brows': {'alpha': show([(0.06, 1.02)], d), 'pos': [(0.06, (0, 0), 'OutBack'), (0.2, (0, 5)), (d, (0, 5))]},
        'mouth': {'alpha': hide([(0.06, 1.02)], d)},
        'mouth_o': {'alpha': show([(0.06, 1.02)], d), 'scale': [(0.06, (0.5, 0.5), 'OutBack'), (0.22, (1.1, 1.2)), (d, (1.1, 1.2))]},
        'shock': {'alpha': show([(0.08, 0.8)], d), 'scale': [(0.08, (0.4, 0.4), 'OutBack'), (0.25, (1, 1)), (0.8, (1.1, 1.1))]},
        'sweat': {'alpha': [(0, 0), (0.3, 0), (0.32, 1), (0.95, 1), (1.1, 0), (d, 0)],
                  'pos': [(0.3, (0, 0), 'InQuad'), (1.1, (3, -18)), (d, (3, -18))]},
    })
    fig.clip('xinwei1', d, False, {
        'root': {'pos': [(0, (0, 0), 'OutQuad'), (0.14, (0, 8), 'InQuad'), (0.28, (0, 0), 'OutQuad'), (0.5, (0, 6), 'InQuad'), (0.64, (0, 0)), (d, (0, 0))]},
        'body': {'rot': [(0, 0, 'InOutSine'), (0.3, 3, 'InOutSine'), (0.6, -3, 'InOutSine'), (0.9, 2, 'InOutSine'), (d, 0)]},
        'head': {'rot': [(0, 0, 'InOutSine'), (0.3, 8, 'InOutSine'), (0.6, -6, 'InOutSine'), (0.9, 6, 'InOutSine'), (d, 0)]},
        'hat': {'rot': [(0, 0, 'InOutSine'), (0.35, -6, 'InOutSine'), (0.65, 5, 'InOutSine'), (d, 0)]},
        'armL': {'rot': [(0, 0, 'OutQuad'), (0.2, -12), (1.0, -12, 'InOutQuad'), (d, 0)]},
        'armR': {'rot': [(0, 0, 'OutQuad'), (0.2, 18), (1.0, 18, 'InOutQuad'), (d, 0)]},
        'knife': {'rot': [(0, 0, 'OutQuad'), (0.2, -18), (1.0, -18, 'InOutQuad'), (d, 0)]},
        'eyes': {'alpha': hide([(0.05, 1.08)], d)},
        'eyes_happy': {'alpha': show([(0.05, 1.08)], d)},
        'mouth': {'alpha': hide([(0.05, 1.08)], d)},
        'mouth_grin': {'alpha': show([(0.05, 1.08)], d), 'scale': [(0.05, (0.6, 0.6), 'OutBack'), (0.2, (1, 1)), (d, (1, 1))]},
        'blush': {'scale': [(0, (1, 1), 'OutQuad'), (0.2, (1.25, 1.3)), (1.0, (1.25, 1.3), 'InOutQuad'), (d, (1, 1))]},
        'sparkle': {'alpha': [(0, 0), (0.1, 0), (0.12, 1), (0.9, 1), (1.1, 0), (d, 0)],
                    'scale': [(0.1, (0.2, 0.2), 'OutBack'), (0.35, (1.1, 1.1), 'InOutSine'), (0.7, (0.85, 0.85), 'InOutSine'), (1.0, (1.1, 1.1)), (d, (1.1, 1.1))],
                    'rot': [(0.1, 0), (1.1, 40), (d, 40)]},
        'sparkle2': {'alpha': [(0, 0), (0.3, 0), (0.32, 1), (0.95, 1), (1.12, 0), (d, 0)],
                     'scale': [(0.3, (0.2, 0.2), 'OutBack'), (0.5, (1.2, 1.2), 'InOutSine'), (0.85, (0.9, 0.9)), (d, (1, 1))],
                     'rot': [(0.3, 0), (1.12, -50), (d, -50)]},
    })

def build():
    back = Fig('Veltrik/cook', F)
    back.add('root', None, (0, 0), scale=(0.92, 0.92))
    back.add('body', 'root', (0, 40), *body())
    back.add('head', 'body', (0, 128), *head())
    face_bits(back)
    back.add('hat', 'head', (0, 214), *hat())
    extras(back)
    clips(back)
    back.save()

    front = Fig('Veltrik/cook2', F)
    front.add('root', None, (0, 0), scale=(0.92, 0.92))
    front.add('body', 'root', (0, 40))
    front.add('armL', 'body', (-50, 122), *arm_left())
    front.add('armR', 'body', (52, 124), *arm_right())
    front.add('knife', 'armR', (98, 110), *knife())
    front.add('fist', 'armR', (98, 110), *fist())
    clips(front)
    front.save()

if __name__ == '__main__':
    parse_out('Draws the cook.')
    build()
