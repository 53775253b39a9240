# The dishes of the atlas, ResourceImage/Enum{id}, 160 x 160: a plate (or the soup bowl) with the
# dish's pieces heaped on it from fixed seeds. Enum1 and Enum8 are the first drawings, kept as
# committed; Enum2 is the first drawing of the garlic greens (bases/Enum2_base.svg) with garlic added.
import os, random, math
import artkit
from artkit import n, OL, WHITE, star

HERE = os.path.dirname(os.path.abspath(__file__))
SW = 'stroke="#5B3A29" stroke-width="2.5" stroke-linejoin="round" stroke-linecap="round"'

def plate(sauce, sauce_op=0.6):
    return f'''<ellipse cx="80" cy="134" rx="70" ry="12" fill="#5B3A29" opacity="0.2"/>
<ellipse cx="80" cy="110" rx="74" ry="40" fill="#E6DCCB" stroke="#5B3A29" stroke-width="4" stroke-linejoin="round" stroke-linecap="round"/>
<ellipse cx="80" cy="104" rx="74" ry="40" fill="#FFFDF8" stroke="#5B3A29" stroke-width="4" stroke-linejoin="round" stroke-linecap="round"/>
<ellipse cx="80" cy="106" rx="60" ry="30" fill="none" stroke="#7FB3D9" stroke-width="3"/>
<ellipse cx="80" cy="108" rx="50" ry="24" fill="#E6DCCB"/>
<ellipse cx="80" cy="106" rx="50" ry="23" fill="#FFFDF8"/>
<path d="M16.6 85.8 A66 66 0 0 1 43.1 49.3" fill="none" stroke="#FFFDF7" stroke-width="4" stroke-linecap="round" transform="translate(0 104) scale(1 0.55) translate(0 -104)"/>
<ellipse cx="80" cy="108" rx="46" ry="17" fill="{sauce}" opacity="{sauce_op}"/>
<ellipse cx="62" cy="102" rx="10" ry="3" fill="#FFFDF7" opacity="0.3"/>'''

def mound(fill, top=73.1):
    return f'<path d="M36 106 Q40 {top} 80 {top} Q120 {top} 124 106 Q80 126 36 106 Z" fill="{fill}" {SW.replace("2.5", "3")}/>'

STEAM = '''<path d="M66 48 q-7 -8 0 -16 t0 -16" stroke="#E6DCCB" stroke-width="7" fill="none" stroke-linecap="round" opacity="0.9"/>
<path d="M66 48 q-7 -8 0 -16 t0 -16" stroke="#FFFDF7" stroke-width="4" fill="none" stroke-linecap="round"/>
<path d="M94 42 q-7 -8 0 -16 t0 -16" stroke="#E6DCCB" stroke-width="7" fill="none" stroke-linecap="round" opacity="0.9"/>
<path d="M94 42 q-7 -8 0 -16 t0 -16" stroke="#FFFDF7" stroke-width="4" fill="none" stroke-linecap="round"/>'''

# ---- pieces, drawn around their own centre -------------------------------------------------------
def leaf():
    return f'''  <path d="M-13 -2 Q-12 -11 -2 -10 Q6 -13 12 -6 Q16 2 9 8 Q0 12 -8 8 Q-15 5 -13 -2 Z" fill="#D4EEA6" {SW}/>
  <path d="M9 8 Q0 12 -8 8 Q2 6 12 -4 Q14 3 9 8 Z" fill="#A9D672"/>
  <path d="M-8 2 Q0 -2 8 -4" stroke="#FFFDF7" stroke-width="2.2" fill="none" stroke-linecap="round"/>'''

def meat():
    return f'''  <rect x="-12" y="-6" width="24" height="12" rx="5" fill="#B8744F" {SW}/>
  <rect x="-10" y="1" width="20" height="3.5" rx="1.8" fill="#8E5235"/>
  <rect x="-8" y="-4" width="8" height="2.5" rx="1.2" fill="#FFE9DC" opacity="0.9"/>'''

def floret():
    out = ['  <path d="M-2 2 L-3 10 H3 L2 2 Z" fill="#B9DB7A" ' + SW + '/>']
    blobs = ((-5, -3, 6), (5, -4, 6.5), (0, -9, 6), (0, 0, 5))
    out += [f'  <circle cx="{x}" cy="{y}" r="{r}" fill="#5B3A29" stroke="#5B3A29" stroke-width="3.3" stroke-linejoin="round"/>' for x, y, r in blobs]
    out += [f'  <circle cx="{x}" cy="{y}" r="{r}" fill="#5FAE3A"/>' for x, y, r in blobs]
    out += ['  <circle cx="-2" cy="-9" r="2" fill="#8FD05A" opacity="0.9"/>', '  <circle cx="5" cy="-2" r="2.5" fill="#3F8427" opacity="0.8"/>']
    return '\n'.join(out)

def strip(color, light):
    return f'''  <path d="M-14 2 Q0 -8 14 2" stroke="#5B3A29" stroke-width="11.5" fill="none" stroke-linecap="round"/>
  <path d="M-14 2 Q0 -8 14 2" stroke="{color}" stroke-width="8" fill="none" stroke-linecap="round"/>
  <path d="M-10 -1 Q0 -6 8 -2" stroke="{light}" stroke-width="2" fill="none" stroke-linecap="round" opacity="0.9"/>'''

def shred():
    return '''  <path d="M-13 1 Q0 -5 13 1" stroke="#5B3A29" stroke-width="8.5" fill="none" stroke-linecap="round"/>
  <path d="M-13 1 Q0 -5 13 1" stroke="#B8744F" stroke-width="5" fill="none" stroke-linecap="round"/>
  <path d="M-9 -1 Q0 -4 6 -1" stroke="#FFE9DC" stroke-width="1.6" fill="none" stroke-linecap="round" opacity="0.8"/>'''

def chunk(color, shade):
    return f'''  <path d="M-9 -6 L8 -8 L11 5 L-7 8 Z" fill="{color}" {SW}/>
  <path d="M11 5 L-7 8 L-6 4 L9 1 Z" fill="{shade}"/>
  <path d="M-5 -3 L3 -4" stroke="#FFFDF7" stroke-width="2" stroke-linecap="round" opacity="0.8"/>'''

def coriander():
    out = ['  <path d="M0 10 Q-1 2 0 -2" stroke="#3F8427" stroke-width="2.2" fill="none" stroke-linecap="round"/>']
    for x, y, r in ((-6, -4, 5.5), (6, -4, 5.5), (0, -10, 6)):
        d = (f'M{x} {y - r} Q{x + r * .5} {y - r * .9} {x + r * .55} {y - r * .3} Q{x + r * 1.05} {y - r * .1} {x + r * .8} {y + r * .5} '
             f'Q{x + r * .3} {y + r} {x} {y + r * .6} Q{x - r * .3} {y + r} {x - r * .8} {y + r * .5} Q{x - r * 1.05} {y - r * .1} {x - r * .55} {y - r * .3} '
             f'Q{x - r * .5} {y - r * .9} {x} {y - r} Z')
        out.append(f'  <path d="{d}" fill="#8FD05A" stroke="#5B3A29" stroke-width="2" stroke-linejoin="round"/>')
        out.append(f'  <path d="M{x} {y + r * .5} L{x} {y - r * .4}" stroke="#5FAE3A" stroke-width="1.5" stroke-linecap="round"/>')
    return '\n'.join(out)

def garlic():
    return '  <ellipse cx="0" cy="0" rx="3" ry="2.3" fill="#FFF8EC" stroke="#5B3A29" stroke-width="1.5"/>'

def heap(kinds, count, seed, cx=80, cy=88, rx=40, ry=16, scale=1.3):
    """Scatters pieces over the mound, back to front, so the heap reads as a pile."""
    rnd = random.Random(seed)
    pts = []
    for i in range(count):
        a, r = rnd.uniform(0, 2 * math.pi), math.sqrt(rnd.uniform(0, 1))
        x, y = cx + rx * r * math.cos(a), cy + ry * r * math.sin(a) - (1 - r) * 10
        pick = rnd.random()
        acc = 0
        for fn, share in kinds:
            acc += share
            if pick <= acc: break
        pts.append((y, x, fn, rnd.uniform(-35, 35) if fn not in (floret, coriander) else rnd.uniform(-15, 15)))
    pts.sort()
    return '\n'.join(f'<g transform="translate({n(x)} {n(y)}) rotate({n(rot)}) scale({scale})">\n{fn()}\n</g>' for y, x, fn, rot in pts)

def sprinkle(fn, count, seed, cx=80, cy=84, rx=36, ry=12, scale=1.0):
    rnd = random.Random(seed)
    out = []
    for _ in range(count):
        a, r = rnd.uniform(0, 2 * math.pi), math.sqrt(rnd.uniform(0, 1))
        out.append(f'<g transform="translate({n(cx + rx * r * math.cos(a))} {n(cy + ry * r * math.sin(a))}) rotate({n(rnd.uniform(-30, 30))}) scale({scale})">\n{fn()}\n</g>')
    return '\n'.join(out)

def write(i, body):
    with open(artkit.asset(f'ResourceImage/Enum{i}.svg'), 'w') as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="160" height="160" viewBox="0 0 160 160">\n{body}\n</svg>\n')

RED, RED_L = '#EA4A3C', '#FF9C8F'
GREEN, GREEN_L = '#8FD05A', '#B5E68C'

def bowl_soup():
    b = ['<ellipse cx="80" cy="136" rx="62" ry="11" fill="#5B3A29" opacity="0.2"/>']
    # the bowl, seen from the side, and the broth inside it
    b.append(f'<path d="M18 78 Q20 132 80 134 Q140 132 142 78 Z" fill="#FFFDF8" stroke="#5B3A29" stroke-width="4" stroke-linejoin="round"/>')
    b.append('<path d="M112 80 L142 78 Q140 132 80 134 Q124 122 112 80 Z" fill="#E6DCCB"/>')
    b.append('<path d="M22 100 Q80 118 138 100" stroke="#7FB3D9" stroke-width="5" fill="none" stroke-linecap="round"/>')
    b.append('<path d="M24 108 Q80 124 136 108" stroke="#7FB3D9" stroke-width="2.5" fill="none" stroke-linecap="round" opacity="0.8"/>')
    b.append('<path d="M30 90 Q34 110 46 120" stroke="#FFFDF7" stroke-width="4" fill="none" stroke-linecap="round" opacity="0.8"/>')
    b.append('<path d="M18 78 Q20 132 80 134 Q140 132 142 78" fill="none" stroke="#5B3A29" stroke-width="4" stroke-linejoin="round"/>')
    b.append('<ellipse cx="80" cy="78" rx="62" ry="20" fill="#FFFDF8" stroke="#5B3A29" stroke-width="4"/>')
    b.append('<ellipse cx="80" cy="80" rx="54" ry="15" fill="#F2CC98"/>')
    b.append('<ellipse cx="86" cy="83" rx="40" ry="10" fill="#E3AE72" opacity="0.6"/>')
    for x, y, r in ((62, 76, 4), (98, 74, 3), (80, 86, 2.5)):
        b.append(f'<ellipse cx="{x}" cy="{y}" rx="{r}" ry="{r * .6}" fill="#FFF0A8" opacity="0.9"/>')
    # meatballs half under the broth, cabbage and coriander floating
    for x, y in ((58, 78), (82, 74), (104, 80), (74, 86)):
        b.append(f'<path d="M{x - 11} {y + 2} Q{x - 11} {y - 11} {x} {y - 11} Q{x + 11} {y - 11} {x + 11} {y + 2} Q{x} {y + 6} {x - 11} {y + 2} Z" fill="#B8744F" {SW}/>')
        b.append(f'<path d="M{x + 3} {y - 10} Q{x + 11} {y - 8} {x + 11} {y + 2} Q{x + 6} {y + 4} {x + 3} {y + 4} Q{x + 8} {y - 4} {x + 3} {y - 10} Z" fill="#8E5235"/>')
        b.append(f'<circle cx="{x - 4}" cy="{y - 5}" r="2.2" fill="#FFE9DC" opacity="0.85"/>')
    for x, y, rot in ((44, 82, -20), (118, 78, 25), (94, 88, 10)):
        b.append(f'<g transform="translate({x} {y}) rotate({rot}) scale(0.9 0.6)">\n{leaf()}\n</g>')
    for x, y, rot in ((68, 70, -10), (96, 66, 15), (50, 74, 5), (112, 70, -5)):
        b.append(f'<g transform="translate({x} {y}) rotate({rot}) scale(0.8)">\n{coriander()}\n</g>')
    # a spoon resting in the bowl
    b.append('<path d="M118 70 L146 40" stroke="#5B3A29" stroke-width="10" stroke-linecap="round"/>')
    b.append('<path d="M118 70 L146 40" stroke="#FFFDF8" stroke-width="5" stroke-linecap="round"/>')
    b.append('<path d="M132 55 L144 42" stroke="#7FB3D9" stroke-width="2.5" stroke-linecap="round"/>')
    b.append(STEAM.replace('M66 48', 'M60 44').replace('M94 42', 'M92 38'))
    return '\n'.join(b)

def stuffed_peppers():
    b = [plate('#E9544C', 0.45)]
    def half(x, y, rot, s=1):
        cup = (f'<path d="M-24 -4 Q-26 16 -8 20 Q8 23 22 14 Q30 6 26 -6 Q0 2 -24 -4 Z" fill="{RED}" {SW.replace("2.5", "3")}/>'
               f'\n<path d="M10 18 Q24 14 27 0 L26 -6 Q22 10 6 16 Z" fill="#B93128"/>'
               f'\n<path d="M-16 6 Q-14 14 -4 16" stroke="#FF9C8F" stroke-width="3" fill="none" stroke-linecap="round" opacity="0.9"/>')
        fill = (f'<path d="M-24 -4 Q-22 -14 -12 -12 Q-6 -20 2 -14 Q10 -20 16 -12 Q26 -14 26 -6 Q0 2 -24 -4 Z" fill="#B8744F" {SW}/>'
                f'\n<path d="M8 -12 Q14 -18 18 -11 Q26 -12 26 -6 Q14 -4 8 -5 Z" fill="#8E5235"/>'
                f'\n<circle cx="-10" cy="-8" r="2" fill="#FFE9DC" opacity="0.8"/><circle cx="4" cy="-10" r="1.8" fill="#FFE9DC" opacity="0.8"/>')
        stem = '<path d="M24 -6 Q30 -12 34 -10" stroke="#5B3A29" stroke-width="7" fill="none" stroke-linecap="round"/><path d="M24 -6 Q30 -12 34 -10" stroke="#5FAE3A" stroke-width="3.5" fill="none" stroke-linecap="round"/>'
        leafy = f'<g transform="translate(-2 -14) scale(0.55)">\n{coriander()}\n</g>'
        return f'<g transform="translate({x} {y}) rotate({rot}) scale({s})">\n{stem}\n{cup}\n{fill}\n{leafy}\n</g>'
    b.append(half(56, 86, -8, 0.95))
    b.append(half(104, 84, 10, 0.95))
    b.append(half(80, 100, 2, 1.05))
    b.append(STEAM)
    return '\n'.join(b)

def main():
    artkit.parse_out('Draws the dishes.')
    os.makedirs(artkit.asset('ResourceImage'), exist_ok=True)
    write(3, '\n'.join([plate('#D9A066'), mound('#A9D672'), heap([(leaf, .6), (meat, .4)], 30, 3), heap([(leaf, .5), (meat, .5)], 12, 33, cy=76, rx=26, ry=9), STEAM]))
    write(4, '\n'.join([plate('#E9E2B0', .7), mound('#3F8427'), heap([(floret, 1)], 26, 4), sprinkle(garlic, 9, 41), STEAM]))
    write(5, '\n'.join([plate('#D9A066'), mound('#8E5235'), heap([(meat, 1)], 22, 5), sprinkle(coriander, 6, 51, scale=1.2), STEAM]))
    write(6, '\n'.join([plate('#E0A36A', .5), mound('#8E5235'),
                        heap([(lambda: strip(RED, RED_L), .36), (lambda: strip(GREEN, GREEN_L), .36), (shred, .28)], 34, 6), STEAM]))
    write(7, '\n'.join([plate('#D9A066'), mound('#3F8427'), heap([(floret, .5), (meat, .34), (lambda: chunk(RED, '#B93128'), .16)], 30, 7), STEAM]))
    write(9, bowl_soup())
    write(10, stuffed_peppers())
    # garlic on the bok choy
    with open(os.path.join(HERE, 'bases', 'Enum2_base.svg')) as f: s = f.read()
    at = s.index('<path d="M66 58')
    s = s[:at] + sprinkle(garlic, 10, 21, cy=86, rx=34, ry=10) + '\n' + s[at:]
    with open(artkit.asset('ResourceImage/Enum2.svg'), 'w') as f: f.write(s)

if __name__ == '__main__':
    main()
