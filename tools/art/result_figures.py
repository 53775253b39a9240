# The fighter on the result screen: cheering under a star (Veltrik/result/win) and sitting under a
# rain cloud (Veltrik/result/lose). Reuses the fighter's part pictures, so run fighter.py first.
import artkit
from artkit import *
import fighter

M0 = 'Image/Figure/monster0'
F = 'Image/Figure/result'
GOLD, GOLD_S, GOLD_H = '#FFC83D', '#E69A1C', '#FFF0A8'

def pv(fig, path):
    """The pivot a monster0 sprite was made with, read back from its skeleton: the one fighter.py
    just wrote into the output folder, else the committed one."""
    src = artkit.asset('Veltrik/monster/monster0.json')
    if not os.path.exists(src): src = os.path.join(ASSETS, 'Veltrik/monster/monster0.json')
    with open(src) as f: data = json.load(f)
    for p in data['parts']:
        if p.get('sprite') == path: return p['pivot']
    raise KeyError(path)

def shared(fig, name, parent, joint, sprite):
    fig.add(name, parent, joint, sprite=(f'{M0}/{sprite}', pv(fig, f'{M0}/{sprite}')))

def face(fig, hc, kind):
    ex = 7
    if kind == 'win':
        fig.add('eyes', 'head', (ex, hc + 2), eyes_happy(15, 8), (-28, -12, 28, 8), sprite='eyes_happy')
        fig.add('mouth', 'head', (ex + 4, hc - 16), mouth_grin(12), (-15, -6, 15, 16), sprite='mouth_grin')
        fig.add('blush', 'head', (ex + 2, hc - 12), blush(25, 9, 5.5), (-36, -8, 36, 8), sprite='blush')
    else:
        fig.add('eyes', 'head', (ex, hc + 2), eyes_sad(15, 7), (-28, -20, 28, 12), sprite='eyes_sad')
        fig.add('eyes_shut', 'head', (ex, hc + 2), '\n'.join(S(f'M{s*15-8} -2 Q{s*15} 5 {s*15+8} -2', '#4A2E20', 4) for s in (-1, 1)), (-28, -6, 28, 8), alpha=0)
        fig.add('mouth', 'head', (ex + 4, hc - 18), mouth_sad(9), (-13, -6, 13, 8), sprite='mouth_sad')
        fig.add('blush', 'head', (ex + 2, hc - 12), blush(25, 8, 5), (-36, -8, 36, 8), sprite='blush_soft')
        tear = P('M0 -10 Q8 0 6 5 Q3 10 -3 9 Q-8 5 -6 0 Q-4 -5 0 -10 Z', '#A9D8FA', 2.5) + '\n' + C(-2, 3, 1.6, WHITE, .9)
        for i, x in enumerate((-8, 22)):
            fig.add(f'tear{i + 1}', 'head', (ex + x, hc - 8), tear, (-10, -13, 10, 12), sprite='tear', alpha=0)

def rays():
    out = []
    for i in range(12):
        a0, a1 = math.radians(i * 30 - 7), math.radians(i * 30 + 7)
        out.append(f'<path d="M0 0 L{n(150*math.cos(a0))} {n(150*math.sin(a0))} L{n(150*math.cos(a1))} {n(150*math.sin(a1))} Z" fill="{GOLD_H}" opacity="0.75"/>')
    out.append(C(0, 0, 70, GOLD_H, .6))
    return '\n'.join(out), (-152, -152, 152, 152)

def big_star():
    return star(0, 0, 46, GOLD, 4, .48) + '\n' + star(-2, -2, 26, GOLD_H, 0, .48).replace('stroke-width="0"', 'stroke-width="0.01"') + '\n' + arc(0, 0, 30, 30, 200, 240, 5), (-50, -50, 50, 50)

CONF = [('#E9544C', (-120, 160)), ('#55A8E8', (118, 170)), ('#72C54B', (-96, 60)), ('#FF8FB1', (104, 80)), ('#A879E0', (-60, 240)), ('#FFC83D', (70, 250))]

def win():
    fig = Fig('Veltrik/result/win', F)
    fig.add('rays', None, (0, 150), *rays())
    fig.add('shadow', None, (0, 0), shadow(0, 0, 70, 10), (-72, -11, 72, 11), sprite='shadow')
    fig.add('root', None, (0, 0), scale=(1.25, 1.25))
    shared(fig, 'legs', 'root', (0, 0), 'legs')
    shared(fig, 'body', 'root', (0, 26), 'body')
    fig.add('neck', 'body', (0, 92))
    shared(fig, 'knot', 'neck', (-44, 150), 'knot')
    shared(fig, 'head', 'neck', (0, 92), 'head')
    face(fig, 132, 'win')
    shared(fig, 'armBack', 'body', (-30, 84), 'armBack')
    shared(fig, 'armFront', 'body', (30, 84), 'armFront')
    fig.add('star', None, (0, 300), *big_star())
    for i, (col, at) in enumerate(CONF):
        fig.add(f'confetti{i + 1}', None, at, R(-7, -4, 14, 8, 2, col, None, 2.5), (-10, -7, 10, 7), sprite=f'confetti{i + 1}', alpha=0)
    for i, at in enumerate(((-130, 250), (136, 226))):
        fig.add(f'sparkle{i + 1}', None, at, sparkle(0, 0, 16 - 4 * i), (-18, -18, 18, 18), sprite=f'sparkle{i + 1}', alpha=0)
    up = {'armBack': -150, 'armFront': 150}
    d = 1.0
    tr = {
        'root': {'scale': [(0, (0, 0), 'OutBack'), (0.35, (1.3, 1.3)), (0.45, (1.25, 1.25)), (0.5, (1.35, 1.12), 'OutQuad'), (0.6, (1.22, 1.3)), (0.8, (1.25, 1.25)), (d, (1.25, 1.25))],
                 'pos': [(0, (0, 0)), (0.5, (0, 0), 'OutQuad'), (0.68, (0, 30), 'InQuad'), (0.86, (0, 0)), (d, (0, 0))]},
        'shadow': {'scale': [(0, (0, 0), 'OutBack'), (0.35, (1, 1)), (0.5, (1, 1), 'OutQuad'), (0.68, (0.75, 0.75), 'InQuad'), (0.86, (1, 1)), (d, (1, 1))]},
        'armBack': {'rot': [(0, 0), (0.45, 0, 'OutBack'), (0.7, up['armBack']), (d, up['armBack'])]},
        'armFront': {'rot': [(0, 0), (0.45, 0, 'OutBack'), (0.7, up['armFront']), (d, up['armFront'])]},
        'rays': {'alpha': [(0, 0), (0.2, 0), (0.6, 1), (d, 1)], 'scale': [(0, (0.2, 0.2)), (0.2, (0.2, 0.2), 'OutBack'), (0.7, (1, 1)), (d, (1, 1))], 'rot': [(0, -20), (d, 0)]},
        'star': {'scale': [(0, (0, 0)), (0.4, (0, 0), 'OutBack'), (0.7, (1.1, 1.1)), (0.85, (1, 1)), (d, (1, 1))], 'rot': [(0.4, -90, 'OutBack'), (0.75, 0), (d, 0)]},
        'neck': {'rot': [(0, 0), (0.5, 0), (0.7, 6), (d, 0)]},
    }
    for i, (col, at) in enumerate(CONF):
        tr[f'confetti{i + 1}'] = {'alpha': [(0, 0), (0.4, 0), (0.42, 1), (d, 1)],
                                 'pos': [(0.4, (-at[0] * .9, -at[1] * .5 + 100), 'OutQuad'), (d, (0, 0))],
                                 'rot': [(0.4, 0), (d, 200 if i % 2 else -200)]}
    for i in range(2):
        tr[f'sparkle{i + 1}'] = {'alpha': [(0, 0), (0.6 + i * .1, 0), (0.62 + i * .1, 1), (d, 1)],
                                'scale': [(0.6 + i * .1, (0.2, 0.2), 'OutBack'), (0.9 + i * .1, (1, 1)), (d + .1, (1, 1))]}
    fig.clip('dzz_cj_win', d, False, tr)
    d = 1.6
    tr = {
        'root': {'pos': [(0, (0, 0), 'OutQuad'), (0.2, (0, 14), 'InQuad'), (0.4, (0, 0)), (0.8, (0, 0), 'OutQuad'), (1.0, (0, 14), 'InQuad'), (1.2, (0, 0)), (d, (0, 0))],
                 'scale': [(0, (1.25, 1.25)), (0.4, (1.25, 1.25)), (0.46, (1.32, 1.16)), (0.56, (1.25, 1.25)), (1.2, (1.25, 1.25)), (1.26, (1.32, 1.16)), (1.36, (1.25, 1.25)), (d, (1.25, 1.25))]},
        'shadow': {'scale': [(0, (1, 1)), (0.2, (0.85, 0.85)), (0.4, (1, 1)), (0.8, (1, 1)), (1.0, (0.85, 0.85)), (1.2, (1, 1)), (d, (1, 1))]},
        'armBack': {'rot': [(0, up['armBack'], 'InOutSine'), (0.4, up['armBack'] + 20, 'InOutSine'), (0.8, up['armBack'], 'InOutSine'), (1.2, up['armBack'] + 20, 'InOutSine'), (d, up['armBack'])]},
        'armFront': {'rot': [(0, up['armFront'], 'InOutSine'), (0.4, up['armFront'] - 20, 'InOutSine'), (0.8, up['armFront'], 'InOutSine'), (1.2, up['armFront'] - 20, 'InOutSine'), (d, up['armFront'])]},
        'neck': {'rot': [(0, 0, 'InOutSine'), (0.4, 5, 'InOutSine'), (1.2, -5, 'InOutSine'), (d, 0)]},
        'rays': {'scale': [(0, (1, 1), 'InOutSine'), (0.8, (1.06, 1.06), 'InOutSine'), (d, (1, 1))],
                 'alpha': [(0, 1, 'InOutSine'), (0.8, 0.8, 'InOutSine'), (d, 1)]},
        'star': {'rot': [(0, 0, 'InOutSine'), (0.4, 8, 'InOutSine'), (1.2, -8, 'InOutSine'), (d, 0)],
                 'scale': [(0, (1, 1), 'InOutSine'), (0.8, (1.08, 1.08), 'InOutSine'), (d, (1, 1))],
                 'pos': [(0, (0, 0), 'InOutSine'), (0.8, (0, 8), 'InOutSine'), (d, (0, 0))]},
    }
    for i, (col, at) in enumerate(CONF):
        # confetti drifts down and comes back in from above, faded at the seam
        tr[f'confetti{i + 1}'] = {'alpha': [(0, 1), (d * .8, 1), (d, 1)],
                                 'pos': [(0, (0, 0), 'InOutSine'), (d / 2, (10 if i % 2 else -10, -14), 'InOutSine'), (d, (0, 0))],
                                 'rot': [(0, 200 if i % 2 else -200), (d, 560 if i % 2 else -560)]}
    for i in range(2):
        tr[f'sparkle{i + 1}'] = {'alpha': [(0, 1)],
                                'scale': [(0, (1, 1), 'InOutSine'), (0.4 + .4 * i, (0.5, 0.5), 'InOutSine'), (0.8 + .4 * i, (1, 1)), (d, (1, 1))]}
    fig.clip('dzz_cj_winloop', d, True, tr)
    fig.save()

def legs_sit():
    b = []
    for x in (-24, 24):
        b.append(E(x, -8, 16, 11, '#4A2E20', None, 3, hl=False))
        b.append(arc(x, -8, 10, 6, 200, 250, 2.5, op=.5))
    return '\n'.join(b), (-44, -22, 44, 6)

def cloud():
    b = [E(-26, 0, 26, 20, '#E2DCD3', '#BDB5AA', 4, hl=False), E(22, 2, 24, 18, '#E2DCD3', '#BDB5AA', 4, hl=False), E(0, -12, 30, 24, '#E2DCD3', '#BDB5AA', 4, hl=True)]
    b.append(f'<rect x="-40" y="2" width="80" height="16" fill="#E2DCD3"/>')
    b.append(S('M-46 14 Q0 26 46 14', OL, 4))
    return '\n'.join(b), (-56, -40, 50, 24)

def shell():
    b = [P('M-26 0 L-20 -16 L-12 -8 L-4 -20 L4 -8 L12 -18 L18 -8 L26 -12 L28 0 Q0 12 -26 0 Z', '#FFF8EC', 3.5, 'M12 -18 L18 -8 L26 -12 L28 0 Q20 4 14 5 Z', '#F2E1C3')]
    b.append(E(0, 4, 16, 5, '#FFC83D', '#E69A1C', 2.5, hl=False))
    return '\n'.join(b), (-30, -24, 32, 12)

def lose():
    fig = Fig('Veltrik/result/lose', F)
    fig.add('shadow', None, (0, 0), shadow(0, 0, 80, 10), (-82, -11, 82, 11), sprite='shadow_wide')
    fig.add('root', None, (0, 0), scale=(1.25, 1.25))
    fig.add('body', 'root', (0, 4), sprite=(f'{M0}/body', pv(fig, f'{M0}/body')))
    fig.add('neck', 'body', (0, 70))
    shared(fig, 'knot', 'neck', (-44, 128), 'knot')
    shared(fig, 'head', 'neck', (0, 70), 'head')
    face(fig, 110, 'lose')
    fig.add('shell', 'head', (0, 150), *shell())
    fig.add('armBack', 'body', (-30, 62), sprite=(f'{M0}/armBack', pv(fig, f'{M0}/armBack')), scale=None)
    fig.add('armFront', 'body', (30, 62), sprite=(f'{M0}/armFront', pv(fig, f'{M0}/armFront')))
    fig.add('legs', 'root', (0, 6), *legs_sit())
    fig.add('cloud', None, (10, 290), *cloud())
    drop = P('M0 -8 Q6 0 5 4 Q2 8 -2 7 Q-6 4 -5 0 Q-3 -4 0 -8 Z', '#A9D8FA', 2.5)
    for i, x in enumerate((-24, 6, 34)):
        fig.add(f'rain{i + 1}', 'cloud', (10 + x, 262), drop, (-8, -10, 8, 10), sprite='raindrop', alpha=0)
    d = 1.0
    fig.clip('dzz_cj_lose', d, False, {
        'root': {'pos': [(0, (0, 120), 'InQuad'), (0.3, (0, 0)), (0.38, (0, 0), 'OutQuad'), (0.5, (0, 10), 'InQuad'), (0.6, (0, 0)), (d, (0, 0))],
                 'scale': [(0, (1.1, 1.4)), (0.3, (1.1, 1.4)), (0.36, (1.45, 1.0), 'OutQuad'), (0.5, (1.2, 1.3)), (0.6, (1.3, 1.2)), (0.75, (1.25, 1.25)), (d, (1.25, 1.25))]},
        'shadow': {'scale': [(0, (0.3, 0.3), 'InQuad'), (0.3, (1.1, 1.1)), (0.5, (0.9, 0.9)), (0.6, (1, 1)), (d, (1, 1))]},
        'shell': {'pos': [(0, (0, 0)), (0.3, (0, 0), 'OutQuad'), (0.45, (6, 40), 'InQuad'), (0.62, (0, 0), 'OutQuad'), (0.7, (0, 6), 'InQuad'), (0.78, (0, 0)), (d, (0, 0))],
                  'rot': [(0, 0), (0.3, 0), (0.45, 30), (0.62, -6), (0.78, 0), (d, 0)]},
        'neck': {'rot': [(0, 0), (0.6, 0, 'InOutQuad'), (d, -6)]},
        'armBack': {'rot': [(0, -60), (0.3, -60, 'OutQuad'), (0.6, -10), (d, -10)]},
        'armFront': {'rot': [(0, 60), (0.3, 60, 'OutQuad'), (0.6, 10), (d, 10)]},
        'eyes': {'alpha': hide([(0.3, 0.6)], d)},
        'eyes_shut': {'alpha': show([(0.3, 0.6)], d)},
        'cloud': {'pos': [(0, (160, 0)), (0.5, (160, 0), 'OutBack'), (0.9, (0, 0)), (d, (0, 0))], 'alpha': [(0, 0), (0.5, 0), (0.7, 1), (d, 1)]},
        'tear1': {'alpha': [(0, 0), (0.6, 0), (0.62, 1), (0.9, 1), (d, 0)], 'pos': [(0.6, (0, 0), 'InQuad'), (d, (0, -30))]},
    })
    d = 2.0
    tr = {
        'body': {'scale': [(0, (1, 1), 'InOutSine'), (1.0, (1.03, 0.96), 'InOutSine'), (d, (1, 1))]},
        'neck': {'rot': [(0, -6, 'InOutSine'), (1.0, -10, 'InOutSine'), (d, -6)], 'pos': [(0, (0, 0), 'InOutSine'), (1.0, (0, -3), 'InOutSine'), (d, (0, 0))]},
        'armBack': {'rot': [(0, -10, 'InOutSine'), (1.0, -4, 'InOutSine'), (d, -10)]},
        'armFront': {'rot': [(0, 10, 'InOutSine'), (1.0, 4, 'InOutSine'), (d, 10)]},
        'cloud': {'pos': [(0, (0, 0), 'InOutSine'), (1.0, (0, 6), 'InOutSine'), (d, (0, 0))]},
        'shell': {'rot': [(0, 0, 'InOutSine'), (1.0, 4, 'InOutSine'), (d, 0)]},
        'eyes': {'alpha': hide([(1.5, 1.62)], d)},
        'eyes_shut': {'alpha': show([(1.5, 1.62)], d)},
    }
    for i in range(2):
        s = 0.2 if i == 0 else 1.1
        tr[f'tear{i + 1}'] = {'alpha': [(0, 0), (s, 0), (s + 0.01, 1), (s + 0.75, 1), (s + 0.85, 0), (d, 0)],
                             'pos': [(0, (0, 0)), (s, (0, 0), 'InQuad'), (s + 0.85, (0, -36)), (d, (0, -36))]}
    for i in range(3):
        s = i * 0.6
        tr[f'rain{i + 1}'] = {'alpha': [(0, 0), (s, 0), (s + 0.01, 1), (s + 0.5, 1), (s + 0.6, 0), (d, 0)],
                             'pos': [(0, (0, 0)), (s, (0, 0)), (s + 0.6, (0, -60)), (d, (0, -60))]}
    fig.clip('dzz_cj_loseloop', d, True, tr)
    fig.save()

if __name__ == '__main__':
    parse_out('Draws the result-screen figures.')
    win(); lose()
