# The five monsters, facing left: caterpillar, snail, field mouse, crow and wild boar
# (Veltrik/monster/monster1 ... monster5), parts under Image/Figure/monster1/ ... monster5/.
from artkit import *
import math

DARK = '#4A2E20'

def eye(cx, cy, r, look=-1):
    return '\n'.join([
        f'<ellipse cx="{n(cx)}" cy="{n(cy)}" rx="{n(r*.9)}" ry="{n(r)}" fill="{WHITE}" stroke="{OL}" stroke-width="3"/>',
        C(cx + look * r * .28, cy + r * .1, r * .58, DARK),
        C(cx + look * r * .28 - r * .2, cy - r * .15, r * .2, WHITE),
    ])

def eyes2(xs, cy, r):
    return '\n'.join(eye(x, cy, r) for x in xs)

def closed2(xs, cy, r):
    return '\n'.join(S(f'M{n(x-r)} {n(cy)} Q{n(x)} {n(cy+r*.6)} {n(x+r)} {n(cy)}', DARK, 3.5) for x in xs)

def angry2(xs, cy, r):
    out = [eyes2(xs, cy, r)]
    for i, x in enumerate(xs):
        # brows slanting down toward the middle of the face
        inner = -1 if i == 0 else 1
        out.append(S(f'M{n(x - r)} {n(cy - r*1.1 - (0 if i == 0 else 6))} L{n(x + r)} {n(cy - r*1.1 - (6 if i == 0 else 0))}', DARK, 4))
    return '\n'.join(out)

def wave(i, d, amp, phase=0.9, steps=4, axis=1):
    keys = []
    for k in range(steps + 1):
        t = d * k / steps
        v = amp * math.sin(2 * math.pi * k / steps - i * phase)
        keys.append((round(t, 3), (0, round(v, 2)) if axis == 1 else (round(v, 2), 0), 'InOutSine'))
    return keys

def blink(fig, d, at, open_='eyes', closed='eyes_blink'):
    return {open_: {'alpha': hide([(at, at + 0.12)], d)}, closed: {'alpha': show([(at, at + 0.12)], d)}}

# ---- 1: the cabbage caterpillar ------------------------------------------------------------------
def caterpillar():
    G1, G1S, GH = '#8FD05A', '#5FAE3A', '#B5E68C'
    fig = Fig('Veltrik/monster/monster1', 'Image/Figure/monster1')
    fig.add('shadow', None, (0, 0), shadow(0, 0, 96, 9), (-98, -10, 98, 10))
    fig.add('root', None, (0, 0))
    segs = [(86, 20), (56, 24), (22, 27), (-14, 30)]
    for i, (x, r) in enumerate(segs):
        body = [E(0, -r, r, r, G1, G1S, 4, hl=True)]
        body.append(C(r * .15, -r * 1.25, r * .2, GH, .9))
        for fx in (-r * .45, r * .45):
            body.append(E(fx, -2, 5, 4, '#3F8427', None, 2.5, hl=False))
        fig.add(f'seg{4 - i}', 'root', (x, 0), '\n'.join(body), (-r - 4, -2 * r - 4, r + 4, 6))
    hx, hr = -52, 40
    fig.add('head', 'root', (hx, 2))
    ant = []
    for ax, tip in ((-14, (-28, -40)), (14, (6, -44))):
        ant.append(S(f'M{ax} -4 Q{(ax + tip[0]) / 2 - 6} {tip[1] * .6} {tip[0]} {tip[1]}', OL, 4))
        ant.append(E(tip[0], tip[1], 7, 7, '#FFC83D', '#E69A1C', 3, hl=False))
    fig.add('antennae', 'head', (hx, 2 + 2 * hr - 8), '\n'.join(ant), (-40, -54, 18, 4))
    fig.add('headShape', 'head', (hx, 2), E(0, -hr, hr + 2, hr, GH, G1, 4, hl=True), (-hr - 6, -2 * hr - 4, hr + 6, 4), sprite='head')
    fig.add('eyes', 'head', (hx - 6, 2 + hr + 8), eyes2((-14, 14), 0, 11), (-28, -14, 28, 14))
    fig.add('eyes_blink', 'head', (hx - 6, 2 + hr + 8), closed2((-14, 14), 0, 10), (-28, -6, 28, 8), alpha=0)
    fig.add('eyes_angry', 'head', (hx - 6, 2 + hr + 8), angry2((-14, 14), 0, 11), (-28, -22, 28, 14), alpha=0)
    fig.add('blush', 'head', (hx - 4, 2 + hr - 8), blush(26, 7, 4.5), (-36, -6, 36, 6))
    fig.add('mouth', 'head', (hx - 8, 2 + hr - 14), mouth_smile(8), (-12, -4, 12, 10))
    chomp = (P('M-13 -4 Q0 -10 13 -4 Q10 14 0 14 Q-10 14 -13 -4 Z', '#B83A33', 3)
             + '\n' + P('M-8 -5 L-5 2 L-2 -6 Z', WHITE, 2) + '\n' + P('M2 -6 L5 2 L8 -5 Z', WHITE, 2))
    fig.add('mouth_chomp', 'head', (hx - 8, 2 + hr - 14), chomp, (-16, -12, 16, 17), alpha=0)
    d = 1.2
    tr = {f'seg{4 - i}': {'pos': wave(i, d, 4)} for i in range(4)}
    tr['head'] = {'pos': wave(4, d, 4), 'rot': [(0, 0, 'InOutSine'), (0.6, -4, 'InOutSine'), (d, 0)]}
    tr['antennae'] = {'rot': [(0, 4, 'InOutSine'), (0.6, -8, 'InOutSine'), (d, 4)]}
    tr['shadow'] = {'scale': [(0, (1, 1), 'InOutSine'), (0.6, (1.02, 1), 'InOutSine'), (d, (1, 1))]}
    tr.update(blink(fig, d, 0.8))
    fig.clip('idle', d, True, tr)
    rest = {name: tr[name]['pos'][0][1] for name in ('seg1', 'seg2', 'seg3', 'seg4', 'head')}
    add = lambda a, b: (round(a[0] + b[0], 2), round(a[1] + b[1], 2))
    d = 0.8
    fig.clip('attack', d, False, {
        'seg4': {'pos': [(0, rest['seg4']), (d, rest['seg4'])]},
        'head': {'pos': [(0, rest['head'], 'OutQuad'), (0.25, (14, 18), 'InBack'), (0.45, (-34, 6), 'OutQuad'), (0.6, (-26, 2), 'InOutQuad'), (d, rest['head'])],
                 'rot': [(0, 0, 'OutQuad'), (0.25, -16, 'InQuad'), (0.45, 12, 'OutQuad'), (0.6, 6), (d, 0)]},
        'seg1': {'pos': [(0, rest['seg1'], 'OutQuad'), (0.25, add(rest['seg1'], (10, 10)), 'InBack'), (0.45, add(rest['seg1'], (-24, 2)), 'OutQuad'), (d, rest['seg1'])]},
        'seg2': {'pos': [(0, rest['seg2'], 'OutQuad'), (0.27, add(rest['seg2'], (6, 4)), 'InBack'), (0.47, add(rest['seg2'], (-14, 0)), 'OutQuad'), (d, rest['seg2'])]},
        'seg3': {'pos': [(0, rest['seg3'], 'OutQuad'), (0.29, add(rest['seg3'], (3, 0)), 'InBack'), (0.49, add(rest['seg3'], (-6, 0)), 'OutQuad'), (d, rest['seg3'])]},
        'antennae': {'rot': [(0, 4), (0.25, -14), (0.45, 20, 'OutBack'), (d, 4)]},
        'eyes': {'alpha': hide([(0.05, 0.7)], d)},
        'eyes_angry': {'alpha': show([(0.05, 0.7)], d)},
        'mouth': {'alpha': hide([(0.3, 0.65)], d)},
        'mouth_chomp': {'alpha': show([(0.3, 0.65)], d),
                        'scale': [(0.3, (0.6, 0.6), 'OutBack'), (0.42, (1.25, 1.25)), (0.5, (1, 0.5)), (0.56, (1.2, 1.2)), (d, (1, 1))]},
    })
    fig.save()

# ---- 2: the snail --------------------------------------------------------------------------------
def snail():
    BODY, BODY_S = '#D9C3F7', '#A879E0" fill-opacity="0.45'
    fig = Fig('Veltrik/monster/monster2', 'Image/Figure/monster2')
    fig.add('shadow', None, (0, 0), shadow(0, 0, 92, 9), (-94, -10, 94, 10))
    fig.add('root', None, (0, 0))
    foot = 'M-86 -2 Q-90 -34 -66 -40 L52 -34 Q86 -26 90 -2 Q0 6 -86 -2 Z'
    fig.add('body', 'root', (0, 0), P(foot, BODY, 4, 'M-20 -6 L60 -32 Q86 -24 90 -2 Q40 4 -20 -6 Z', BODY_S)
            + '\n' + S('M-70 -30 L30 -26', WHITE, 3.5, .6), (-94, -46, 94, 8))
    fig.add('neck', 'root', (-66, 30))
    for nm, x, tip in (('stalkBack', 6, (14, 52)), ('stalkFront', -10, (-18, 56))):
        b = [S(f'M{x} 0 Q{(x + tip[0]) / 2} {-tip[1] * .5} {tip[0]} {-tip[1]}', OL, 9), S(f'M{x} 0 Q{(x + tip[0]) / 2} {-tip[1] * .5} {tip[0]} {-tip[1]}', BODY, 4.5)]
        b.append(eye(tip[0], -tip[1], 11))
        fig.add(nm, 'neck', (-66, 30 + 30), '\n'.join(b), (-34, -tip[1] - 14, 28, 4))
        if nm == 'stalkBack':
            fig.add('headShape', 'neck', (-66, 30), E(0, -30, 30, 28, BODY, BODY_S, 4, hl=True), (-34, -62, 34, 2), sprite='head')
    fig.parts.insert(len(fig.parts) - 2, fig.parts.pop())  # head in front of the back stalk, behind the front one
    fig.add('eyes_blink', 'stalkFront', (-66, 30 + 30), '\n'.join(closed2([x], -y, 10) for x, y in ((14, 52), (-18, 56))), (-30, -64, 26, -44), alpha=0)
    fig.add('blush', 'neck', (-70, 50), blush(18, 6, 4), (-26, -6, 26, 6))
    fig.add('mouth', 'neck', (-78, 42), mouth_smile(7), (-10, -4, 10, 9))
    fig.add('mouth_o', 'neck', (-78, 42), mouth_o(6), (-8, -8, 8, 12), alpha=0)
    shell = [E(0, 0, 52, 50, '#E3AE72', '#C98A4E', 4, hl=True)]
    spiral = 'M4 6 Q-6 6 -6 -4 Q-4 -18 10 -18 Q28 -16 28 2 Q26 26 2 28 Q-28 28 -32 0 Q-30 -34 2 -38'
    shell.append(S(spiral, '#9C6233', 5))
    shell.append(C(4, 4, 4, '#9C6233'))
    fig.add('shell', 'root', (14, 84), '\n'.join(shell), (-56, -54, 56, 54))
    d = 1.6
    fig.clip('idle', d, True, {
        'shell': {'pos': [(0, (0, 0), 'InOutSine'), (0.8, (-2, 4), 'InOutSine'), (d, (0, 0))], 'rot': [(0, 0, 'InOutSine'), (0.8, 3, 'InOutSine'), (d, 0)]},
        'body': {'scale': [(0, (1, 1), 'InOutSine'), (0.8, (1.03, 0.97), 'InOutSine'), (d, (1, 1))]},
        'neck': {'rot': [(0, 0, 'InOutSine'), (0.8, -5, 'InOutSine'), (d, 0)], 'pos': [(0, (0, 0), 'InOutSine'), (0.8, (-3, 0), 'InOutSine'), (d, (0, 0))]},
        'stalkBack': {'rot': [(0, 0, 'InOutSine'), (0.6, -8, 'InOutSine'), (1.2, 6, 'InOutSine'), (d, 0)]},
        'stalkFront': {'rot': [(0, 0, 'InOutSine'), (0.8, 8, 'InOutSine'), (d, 0)]},
        'eyes_blink': {'alpha': show([(1.1, 1.22)], d)},
    })
    d = 1.2   # plays at double speed in a moving attack
    fig.clip('attack', d, False, {
        'neck': {'scale': [(0, (1, 1), 'InBack'), (0.25, (0.2, 0.2)), (0.9, (0.2, 0.2), 'OutBack'), (1.1, (1, 1)), (d, (1, 1))],
                 'pos': [(0, (0, 0), 'InQuad'), (0.25, (40, -10)), (0.9, (40, -10), 'OutBack'), (1.1, (0, 0)), (d, (0, 0))]},
        'body': {'scale': [(0, (1, 1), 'InQuad'), (0.25, (0.4, 0.5)), (0.9, (0.4, 0.5), 'OutBack'), (1.1, (1, 1)), (d, (1, 1))]},
        'shell': {'pos': [(0, (0, 0), 'InQuad'), (0.25, (0, -30)), (0.4, (6, -26), 'InQuad'), (0.65, (-56, -28), 'OutQuad'), (0.9, (0, -30), 'OutBack'), (1.1, (0, 0)), (d, (0, 0))],
                  'rot': [(0, 0), (0.25, 0), (0.4, -20, 'InQuad'), (0.65, 330, 'OutQuad'), (0.9, 360), (d, 360)]},
        'shadow': {'scale': [(0, (1, 1)), (0.25, (0.6, 1)), (0.65, (0.7, 1)), (1.1, (1, 1)), (d, (1, 1))],
                   'pos': [(0, (0, 0)), (0.25, (14, 0)), (0.4, (20, 0), 'InQuad'), (0.65, (-42, 0), 'OutQuad'), (0.9, (14, 0)), (1.1, (0, 0)), (d, (0, 0))]},
        'mouth': {'alpha': hide([(0.9, 1.15)], d)},
        'mouth_o': {'alpha': show([(0.9, 1.15)], d)},
    })
    fig.save()

# ---- 3: the field mouse --------------------------------------------------------------------------
def mouse():
    FUR, FUR_S, BELLY = '#BDB5AA', '#948B80', '#E2DCD3'
    PINK, PINK_S = '#FF8FB1', '#E35C87'
    fig = Fig('Veltrik/monster/monster3', 'Image/Figure/monster3')
    fig.add('shadow', None, (0, 0), shadow(0, 0, 62, 8), (-64, -9, 64, 9))
    fig.add('root', None, (0, 0))
    fig.add('tail', 'root', (34, 14), S('M0 0 Q40 4 42 -30 Q44 -58 66 -56', OL, 9) + '\n' + S('M0 0 Q40 4 42 -30 Q44 -58 66 -56', PINK, 4.5), (-6, -62, 72, 6))
    b = [E(4, -44, 42, 44, FUR, FUR_S, 4, hl=True), E(-10, -36, 22, 28, BELLY, None, 0, hl=False)]
    for fx in (-22, 14):
        b.append(E(fx, -4, 16, 8, PINK, PINK_S, 3, hl=False))
    fig.add('body', 'root', (0, 0), '\n'.join(b), (-42, -92, 50, 14))
    fig.add('head', 'body', (-8, 80))
    ear = lambda: E(0, -22, 22, 24, FUR, FUR_S, 4, hl=False) + '\n' + E(-1, -22, 13, 15, PINK, PINK_S, 0, hl=False)
    fig.add('earBack', 'head', (24, 140), ear(), (-26, -50, 26, 6), sprite='ear')
    hb = [E(0, -36, 40, 36, FUR, FUR_S, 4, hl=True), E(-20, -22, 20, 16, BELLY, None, 0, hl=False)]
    hb.append(P('M-34 -20 L-34 -8 L-26 -8 L-26 -20 Z', WHITE, 2.5))
    hb.append(S('M-30 -20 L-30 -8', OL, 1.5))
    hb.append(E(-40, -30, 7, 6, PINK, PINK_S, 3, hl=False))
    for dy in (-4, 4):
        hb.append(S(f'M-30 {-30 + dy} L-54 {-32 + dy * 2.2}', OL, 2))
    fig.add('headShape', 'head', (-8, 80), '\n'.join(hb), (-60, -76, 44, 4), sprite='head')
    fig.add('earFront', 'head', (-20, 140), ear(), (-26, -50, 26, 6), sprite='ear')
    fig.add('eyes', 'head', (-22, 126 - 8), eyes2((-12, 12), 0, 9), (-24, -12, 24, 12))
    fig.add('eyes_blink', 'head', (-22, 118), closed2((-12, 12), 0, 8), (-24, -6, 24, 8), alpha=0)
    fig.add('eyes_angry', 'head', (-22, 118), angry2((-12, 12), 0, 9), (-24, -20, 24, 12), alpha=0)
    fig.add('blush', 'head', (-16, 104), blush(22, 6, 4), (-30, -6, 30, 6))
    fig.add('mouth_open', 'head', (-30, 88), P('M-8 -4 Q0 -6 8 -4 Q6 10 0 10 Q-6 10 -8 -4 Z', '#B83A33', 2.5), (-11, -8, 11, 13), alpha=0)
    paw = E(0, 12, 9, 14, FUR, FUR_S, 3.5, hl=False) + '\n' + '\n'.join(S(f'M{x} 24 L{x - 2} 30', WHITE, 2.5) for x in (-5, 0, 5))
    fig.add('paw', 'body', (-26, 54), paw, (-12, -4, 12, 32))
    claws = '\n'.join(S(f'M{-18 + i * 14} -18 Q{-10 + i * 14} 0 {-18 + i * 14} 20', '#FFFDF7', 5) for i in range(3))
    claws_o = '\n'.join(S(f'M{-18 + i * 14} -18 Q{-10 + i * 14} 0 {-18 + i * 14} 20', '#E9544C', 9) for i in range(3))
    fig.add('scratch', 'root', (-80, 60), claws_o + '\n' + claws, (-24, -24, 26, 26), alpha=0)
    d = 1.0
    fig.clip('idle', d, True, {
        'body': {'scale': [(0, (1, 1), 'InOutSine'), (0.5, (1.02, 0.98), 'InOutSine'), (d, (1, 1))]},
        'head': {'rot': [(0, 0), (0.1, 3), (0.2, 0), (0.3, 3), (0.4, 0, 'InOutSine'), (d, 0)]},
        'tail': {'rot': [(0, 0, 'InOutSine'), (0.5, 10, 'InOutSine'), (d, 0)]},
        'earBack': {'rot': [(0, 0), (0.6, 0), (0.66, -10), (0.74, 0), (d, 0)]},
        'earFront': {'rot': [(0, 0), (0.6, 0), (0.66, 10), (0.74, 0), (d, 0)]},
        'paw': {'rot': [(0, 0, 'InOutSine'), (0.5, -8, 'InOutSine'), (d, 0)]},
        **blink(fig, d, 0.8),
    })
    d = 1.2   # plays at double speed in a moving attack
    fig.clip('attack', d, False, {
        'root': {'pos': [(0, (0, 0), 'OutQuad'), (0.3, (10, -4), 'OutQuad'), (0.55, (-30, 24), 'InQuad'), (0.8, (-24, 0), 'OutQuad'), (d, (0, 0))],
                 'scale': [(0, (1, 1)), (0.3, (1.1, 0.85), 'OutQuad'), (0.5, (0.92, 1.08)), (0.8, (1.08, 0.92), 'OutQuad'), (1.0, (1, 1)), (d, (1, 1))]},
        'shadow': {'scale': [(0, (1, 1)), (0.3, (1.05, 1)), (0.55, (0.75, 0.8)), (0.8, (1, 1)), (d, (1, 1))],
                   'pos': [(0, (0, 0)), (0.3, (10, 0)), (0.55, (-30, 0)), (0.8, (-24, 0)), (d, (0, 0))]},
        'paw': {'rot': [(0, 0, 'OutQuad'), (0.35, -110, 'InQuad'), (0.55, 60, 'OutQuad'), (0.8, 30), (d, 0)]},
        'tail': {'rot': [(0, 0), (0.3, 20), (0.55, -20), (d, 0)]},
        'earBack': {'rot': [(0, 0), (0.3, 12), (0.6, -6), (d, 0)]},
        'earFront': {'rot': [(0, 0), (0.3, 12), (0.6, -6), (d, 0)]},
        'scratch': {'alpha': [(0, 0), (0.52, 0), (0.54, 1), (0.8, 1), (0.95, 0), (d, 0)],
                    'scale': [(0.52, (0.4, 0.4), 'OutBack'), (0.65, (1.2, 1.2)), (d, (1.2, 1.2))]},
        'eyes': {'alpha': hide([(0.1, 1.0)], d)},
        'eyes_angry': {'alpha': show([(0.1, 1.0)], d)},
        'mouth_open': {'alpha': show([(0.4, 0.9)], d)},
    })
    fig.save()

# ---- 4: the crow ---------------------------------------------------------------------------------
def crow():
    BODY, SHEEN = DARK, '#948B80'
    GOLD, GOLD_S = '#FFC83D', '#E69A1C'
    fig = Fig('Veltrik/monster/monster4', 'Image/Figure/monster4')
    fig.add('shadow', None, (0, 0), shadow(0, 0, 56, 8), (-58, -9, 58, 9))
    fig.add('root', None, (0, 0))
    feet = '\n'.join(S(f'M{x} -22 L{x} -4 M{x} -4 L{x - 10} 0 M{x} -4 L{x + 2} 0', GOLD, 4) for x in (-12, 12))
    fig.add('feet', 'root', (0, 0), feet, (-26, -26, 18, 4))
    fig.add('wingBack', 'root', (20, 86), P('M0 0 Q40 -6 56 22 Q44 18 46 36 Q30 26 24 42 Q10 20 0 0 Z', BODY, 4)
            + '\n' + S('M8 6 Q30 6 44 20', SHEEN, 3, .7), (-6, -10, 60, 46))
    tail = P('M0 0 L42 -14 L36 0 L46 8 L34 12 L40 22 L0 12 Z', BODY, 4)
    fig.add('tail', 'root', (34, 44), tail, (-4, -18, 50, 26))
    b = [E(0, -56, 44, 48, BODY, None, 4, hl=False), E(-12, -40, 24, 26, '#5B3A29', None, 0, hl=False)]
    b.append(arc(0, -56, 34, 38, 200, 250, 5, color=SHEEN, op=.8))
    fig.add('body', 'root', (0, 20), '\n'.join(b), (-48, -108, 48, 4))
    fig.add('head', 'body', (-8, 104))
    tuft = '\n'.join(S(f'M{x} 0 Q{x + 4} -14 {x + 12} -20', OL, 7) + '\n' + S(f'M{x} 0 Q{x + 4} -14 {x + 12} -20', BODY, 3) for x in (-8, 2))
    fig.add('tuft', 'head', (-4, 152), tuft, (-14, -26, 20, 4))
    fig.add('headShape', 'head', (-8, 104), E(0, -26, 30, 28, BODY, None, 4, hl=False) + '\n' + arc(0, -26, 20, 20, 200, 250, 4, color=SHEEN, op=.8),
            (-34, -58, 34, 2), sprite='head')
    beak_top = P('M0 -6 L-34 2 L0 8 Z', GOLD, 3.5, 'M-34 2 L0 8 L0 3 Z', GOLD_S)
    fig.add('beak', 'head', (-28, 124), beak_top, (-38, -10, 4, 11))
    beak_low = P('M0 0 L-26 4 L0 10 Z', GOLD_S, 3)
    fig.add('beakLow', 'head', (-28, 120), beak_low, (-30, -4, 4, 13))
    fig.parts.insert(len(fig.parts) - 2, fig.parts.pop())  # the lower beak under the upper one
    fig.add('eyes', 'head', (-14, 136), eyes2((-10, 10), 0, 9), (-22, -12, 22, 12))
    fig.add('eyes_blink', 'head', (-14, 136), closed2((-10, 10), 0, 8) .replace(DARK, WHITE), (-22, -6, 22, 8), alpha=0)
    fig.add('eyes_angry', 'head', (-14, 136), angry2((-10, 10), 0, 9).replace(f'stroke="{DARK}" stroke-width="4"', f'stroke="{WHITE}" stroke-width="4"'), (-22, -22, 22, 12), alpha=0)
    fig.add('blush', 'head', (-12, 120), blush(22, 6, 4), (-30, -6, 30, 6))
    fig.add('wingFront', 'body', (4, 92), P('M-6 0 Q-14 26 4 50 Q12 40 20 46 Q20 32 30 30 Q26 2 -6 0 Z', BODY, 4)
            + '\n' + S('M0 8 Q-4 26 6 38', SHEEN, 3, .7), (-20, -6, 36, 54))
    d = 0.9
    fig.clip('idle', d, True, {
        'root': {'pos': [(0, (0, 0), 'OutQuad'), (0.2, (0, 8), 'InQuad'), (0.4, (0, 0)), (d, (0, 0))],
                 'scale': [(0, (1, 1)), (0.12, (0.98, 1.03)), (0.4, (1.04, 0.96), 'OutQuad'), (0.55, (1, 1)), (d, (1, 1))]},
        'shadow': {'scale': [(0, (1, 1)), (0.2, (0.88, 0.88)), (0.4, (1, 1)), (d, (1, 1))]},
        'head': {'rot': [(0, 0), (0.5, 0), (0.6, 8), (0.75, 8), (0.85, 0), (d, 0)]},
        'wingFront': {'rot': [(0, 0), (0.15, -12), (0.35, 0), (d, 0)]},
        'wingBack': {'rot': [(0, 0), (0.15, 10), (0.35, 0), (d, 0)]},
        'tail': {'rot': [(0, 0), (0.2, 8, 'InOutSine'), (0.45, 0), (d, 0)]},
        **blink(fig, d, 0.65),
    })
    d = 0.8
    fig.clip('attack', d, False, {
        'root': {'pos': [(0, (0, 0), 'OutQuad'), (0.25, (10, 34), 'InQuad'), (0.45, (-40, 8), 'OutQuad'), (0.6, (-30, 0), 'InOutQuad'), (d, (0, 0))],
                 'rot': [(0, 0, 'OutQuad'), (0.25, -10, 'InQuad'), (0.45, 28, 'OutQuad'), (0.6, 12), (d, 0)]},
        'shadow': {'scale': [(0, (1, 1)), (0.25, (0.6, 0.6)), (0.45, (0.9, 0.9)), (d, (1, 1))],
                   'pos': [(0, (0, 0)), (0.25, (10, 0)), (0.45, (-40, 0)), (0.6, (-30, 0)), (d, (0, 0))]},
        'wingFront': {'rot': [(0, 0), (0.08, -70), (0.16, 10), (0.24, -70), (0.32, 10), (0.45, -30), (d, 0)]},
        'wingBack': {'rot': [(0, 0), (0.08, 60), (0.16, -10), (0.24, 60), (0.32, -10), (0.45, 30), (d, 0)]},
        'beakLow': {'rot': [(0, 0), (0.35, 0), (0.4, 24), (0.48, 0), (0.52, 24), (0.58, 0), (d, 0)]},
        'eyes': {'alpha': hide([(0.05, 0.7)], d)},
        'eyes_angry': {'alpha': show([(0.05, 0.7)], d)},
    })
    fig.save()

# ---- 5: the wild boar ----------------------------------------------------------------------------
def boar():
    FUR, FUR_S, DEEP = '#C98A4E', '#9C6233', '#9C6233'
    PINK, PINK_S = '#FF8FB1', '#E35C87'
    fig = Fig('Veltrik/monster/monster5', 'Image/Figure/monster5')
    fig.add('shadow', None, (0, 0), shadow(0, 0, 100, 10), (-102, -11, 102, 11))
    fig.add('root', None, (0, 0))
    # hangs from the hip at the joint down to the ground
    leg = R(-10, 0, 20, 40, 8, FUR, FUR_S, 4) + '\n' + R(-11, 28, 22, 12, 4, DARK, None, 3)
    fig.add('legBackL', 'root', (48, 42), leg, (-14, -4, 14, 44), sprite='leg')
    fig.add('legFrontL', 'root', (-36, 42), leg, (-14, -4, 14, 44), sprite='leg')
    fig.add('tail', 'root', (84, 88), S('M0 0 Q16 -4 14 8 Q12 18 24 14', OL, 8) + '\n' + S('M0 0 Q16 -4 14 8 Q12 18 24 14', FUR, 3.5), (-4, -8, 30, 22))
    b = [E(0, -56, 92, 56, FUR, FUR_S, 4, hl=True)]
    bristle = 'M-60 -102 L-52 -124 L-40 -106 L-28 -130 L-16 -110 L-2 -132 L10 -110 L24 -128 L32 -106 L48 -120 L52 -100 Z'
    b.append(P(bristle, DEEP, 4))
    b.append(E(-20, -30, 34, 18, '#E3AE72', None, 0, hl=False))
    fig.add('body', 'root', (0, 26), '\n'.join(b), (-96, -136, 96, 4))
    fig.add('legBackR', 'root', (30, 38), leg, (-14, -4, 14, 44), sprite='leg')
    fig.add('legFrontR', 'root', (-56, 38), leg, (-14, -4, 14, 44), sprite='leg')
    fig.add('head', 'root', (-66, 70))
    ear = P('M0 0 Q-6 -30 16 -38 Q22 -14 14 2 Z', FUR, 4, 'M10 -34 Q22 -14 14 2 L8 0 Q16 -16 10 -34 Z', FUR_S)
    fig.add('earBack', 'head', (-54, 140), ear, (-10, -42, 26, 6), sprite='ear')
    hb = [E(0, -40, 48, 42, FUR, FUR_S, 4, hl=True)]
    fig.add('headShape', 'head', (-66, 70), '\n'.join(hb), (-52, -86, 52, 4), sprite='head')
    fig.add('earFront', 'head', (-88, 138), ear, (-10, -42, 26, 6), sprite='ear')
    snout = (E(0, 0, 24, 18, PINK, PINK_S, 4, hl=True) + '\n' + E(-8, 0, 4, 6, PINK_S, None, 0, hl=False)
             + '\n' + E(8, 0, 4, 6, PINK_S, None, 0, hl=False))
    tusks = '\n'.join(P(f'M{x} 0 Q{x - 6} -16 {x + 4} -22 Q{x + 4} -10 {x + 8} 0 Z', '#FFF8EC', 3) for x in (-16, 12))
    fig.add('snout', 'head', (-106, 92), snout, (-28, -22, 28, 22))
    fig.add('tusks', 'head', (-106, 84), tusks, (-26, -26, 24, 4))
    fig.add('eyes', 'head', (-76, 120), eyes2((-14, 12), 0, 9), (-26, -12, 24, 12))
    fig.add('eyes_blink', 'head', (-76, 120), closed2((-14, 12), 0, 8), (-26, -6, 24, 8), alpha=0)
    fig.add('eyes_angry', 'head', (-76, 120), angry2((-14, 12), 0, 9), (-26, -22, 24, 12), alpha=0)
    fig.add('blush', 'head', (-64, 100), blush(30, 7, 4.5), (-40, -6, 40, 6))
    puff = '\n'.join(E(x, y, r, r * .8, '#F2E1C3', None, 3, hl=False) for x, y, r in ((0, 0, 12), (-16, -4, 9), (14, -6, 8)))
    fig.add('dust', 'root', (40, 10), puff, (-28, -16, 26, 14), alpha=0)
    d = 1.2
    fig.clip('idle', d, True, {
        'body': {'scale': [(0, (1, 1), 'InOutSine'), (0.6, (1.015, 1.03), 'InOutSine'), (d, (1, 1))]},
        'head': {'pos': [(0, (0, 0), 'InOutSine'), (0.6, (0, 3), 'InOutSine'), (d, (0, 0))], 'rot': [(0, 0, 'InOutSine'), (0.6, -3, 'InOutSine'), (d, 0)]},
        'snout': {'scale': [(0, (1, 1)), (0.3, (1, 1)), (0.36, (1.1, 0.9)), (0.42, (1, 1)), (0.48, (1.1, 0.9)), (0.54, (1, 1)), (d, (1, 1))]},
        'tail': {'rot': [(0, 0), (0.15, 20), (0.3, -10), (0.45, 20), (0.6, 0), (d, 0)]},
        'earFront': {'rot': [(0, 0, 'InOutSine'), (0.6, 6, 'InOutSine'), (d, 0)]},
        **blink(fig, d, 0.9),
    })
    d = 0.9
    fig.clip('attack', d, False, {
        'root': {'pos': [(0, (0, 0), 'OutQuad'), (0.25, (14, 0), 'InQuad'), (0.45, (-54, 0), 'OutQuad'), (0.6, (-46, 0), 'InOutQuad'), (d, (0, 0))],
                 'rot': [(0, 0, 'OutQuad'), (0.25, -6, 'InQuad'), (0.45, 4), (0.55, -4, 'OutQuad'), (d, 0)]},
        'shadow': {'pos': [(0, (0, 0)), (0.25, (14, 0), 'InQuad'), (0.45, (-54, 0), 'OutQuad'), (0.6, (-46, 0), 'InOutQuad'), (d, (0, 0))]},
        'head': {'rot': [(0, 0, 'OutQuad'), (0.25, -6, 'InQuad'), (0.42, 16, 'OutQuad'), (0.55, -22, 'OutBack'), (0.7, -8), (d, 0)]},
        'legFrontR': {'rot': [(0, 0), (0.08, 30), (0.16, -10), (0.24, 30), (0.32, 0), (0.4, -20), (0.5, 10), (d, 0)]},
        'legFrontL': {'rot': [(0, 0), (0.32, 0), (0.4, 20), (0.5, -10), (d, 0)]},
        'legBackR': {'rot': [(0, 0), (0.32, 0), (0.4, -20), (0.5, 14), (d, 0)]},
        'legBackL': {'rot': [(0, 0), (0.32, 0), (0.4, 24), (0.5, -10), (d, 0)]},
        'tail': {'rot': [(0, 0), (0.3, 30), (0.5, -20), (d, 0)]},
        'dust': {'alpha': [(0, 0), (0.06, 0), (0.08, 1), (0.45, 1), (0.6, 0), (d, 0)],
                 'scale': [(0.06, (0.3, 0.3), 'OutQuad'), (0.45, (1.3, 1.1)), (d, (1.3, 1.1))],
                 'pos': [(0.06, (0, 0), 'OutQuad'), (0.45, (40, 10)), (d, (40, 10))]},
        'eyes': {'alpha': hide([(0.05, 0.8)], d)},
        'eyes_angry': {'alpha': show([(0.05, 0.8)], d)},
    })
    fig.save()

if __name__ == '__main__':
    parse_out('Draws the monsters.')
    caterpillar(); snail(); mouse(); crow(); boar()
