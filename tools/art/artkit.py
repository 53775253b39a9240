# Shared palette, drawing and skeleton helpers for the art scripts in this folder.
# The scripts write into ROOT, the repository's assets/ unless a script is given --out DIR.
import argparse, json, os, math

ASSETS = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets'))
ROOT = ASSETS

def parse_out(what):
    """Reads --out DIR from the command line and sends every file written after it there."""
    global ROOT
    ap = argparse.ArgumentParser(description=what)
    ap.add_argument('--out', default=ROOT, help='folder standing for assets/ (default: the repository\'s assets/)')
    ROOT = os.path.abspath(ap.parse_args().out)
    return ROOT

def asset(path):
    """Full file name of a resource path under the current output root."""
    return os.path.join(ROOT, path)
OL = '#5B3A29'
SKIN, SKIN_S = '#FFE9DC', '#F6DFB8'
CHEEK = '#FF8FB1'
WHITE = '#FFFDF7'
DEEP_S = '#4A2E20" fill-opacity="0.3'  # a darker step of any hue, laid over its base

def n(v):
    s = ('%.2f' % v).rstrip('0').rstrip('.')
    return '0' if s in ('-0', '') else s

def E(cx, cy, rx, ry, base, shade=None, sw=4, hl=True, rot=0, op=None):
    """An outlined ellipse with a crescent of shade to the lower right and a highlight."""
    t = f' transform="rotate({n(rot)} {n(cx)} {n(cy)})"' if rot else ''
    o = f' opacity="{op}"' if op is not None else ''
    out = []
    if shade:
        out.append(f'<ellipse cx="{n(cx)}" cy="{n(cy)}" rx="{n(rx)}" ry="{n(ry)}" fill="{base}"{t}{o}/>')
        out.append(f'<ellipse cx="{n(cx)}" cy="{n(cy)}" rx="{n(rx)}" ry="{n(ry)}" fill="{shade}"{t}{o}/>')
        out.append(f'<ellipse cx="{n(cx-.13*rx)}" cy="{n(cy-.13*ry)}" rx="{n(.85*rx)}" ry="{n(.85*ry)}" fill="{base}"{t}{o}/>')
    else:
        out.append(f'<ellipse cx="{n(cx)}" cy="{n(cy)}" rx="{n(rx)}" ry="{n(ry)}" fill="{base}"{t}{o}/>')
    if sw:
        out.append(f'<ellipse cx="{n(cx)}" cy="{n(cy)}" rx="{n(rx)}" ry="{n(ry)}" fill="none" stroke="{OL}" stroke-width="{sw}"{t}/>')
    if hl:
        out.append(arc(cx, cy, rx * .68, ry * .68, 200, 245, max(2, min(rx, ry) * .14), rot))
    return '\n'.join(out)

def arc(cx, cy, rx, ry, a0, a1, w, rot=0, color=WHITE, op=.75):
    def pt(a):
        a = math.radians(a)
        x, y = rx * math.cos(a), ry * math.sin(a)
        r = math.radians(rot)
        return cx + x * math.cos(r) - y * math.sin(r), cy + x * math.sin(r) + y * math.cos(r)
    x0, y0 = pt(a0); x1, y1 = pt(a1)
    return (f'<path d="M{n(x0)} {n(y0)} A{n(rx)} {n(ry)} {n(rot)} 0 1 {n(x1)} {n(y1)}" fill="none" '
            f'stroke="{color}" stroke-width="{n(w)}" stroke-linecap="round" opacity="{op}"/>')

def R(x, y, w, h, r, base, shade=None, sw=4, hl=False, rot=None):
    t = f' transform="rotate({n(rot[0])} {n(rot[1])} {n(rot[2])})"' if rot else ''
    out = []
    if shade:
        out.append(f'<rect x="{n(x)}" y="{n(y)}" width="{n(w)}" height="{n(h)}" rx="{n(r)}" fill="{base}"{t}/>')
        out.append(f'<rect x="{n(x)}" y="{n(y)}" width="{n(w)}" height="{n(h)}" rx="{n(r)}" fill="{shade}"{t}/>')
        out.append(f'<rect x="{n(x)}" y="{n(y)}" width="{n(w*.84)}" height="{n(h*.8)}" rx="{n(r)}" fill="{base}"{t}/>')
    else:
        out.append(f'<rect x="{n(x)}" y="{n(y)}" width="{n(w)}" height="{n(h)}" rx="{n(r)}" fill="{base}"{t}/>')
    if sw:
        out.append(f'<rect x="{n(x)}" y="{n(y)}" width="{n(w)}" height="{n(h)}" rx="{n(r)}" fill="none" stroke="{OL}" stroke-width="{sw}"{t}/>')
    if hl:
        out.append(f'<path d="M{n(x+r*.8)} {n(y+h*.22)} L{n(x+r*.8)} {n(y+h*.5)}" stroke="{WHITE}" stroke-width="{n(max(2.5,w*.06))}" stroke-linecap="round" opacity=".7"/>')
    return '\n'.join(out)

def P(d, fill, sw=4, shade_d=None, shade=None, op=None, join='round'):
    """A filled, outlined path; an optional shade shape is laid inside before the outline."""
    o = f' opacity="{op}"' if op is not None else ''
    out = [f'<path d="{d}" fill="{fill}"{o}/>']
    if shade_d:
        out.append(f'<path d="{shade_d}" fill="{shade}"{o}/>')
    if sw:
        out.append(f'<path d="{d}" fill="none" stroke="{OL}" stroke-width="{sw}" stroke-linejoin="{join}" stroke-linecap="round"/>')
    return '\n'.join(out)

def S(d, color=OL, w=4, op=None, cap='round'):
    o = f' opacity="{op}"' if op is not None else ''
    return f'<path d="{d}" fill="none" stroke="{color}" stroke-width="{n(w)}" stroke-linecap="{cap}" stroke-linejoin="round"{o}/>'

def C(cx, cy, r, fill, op=None, stroke=None, sw=0):
    o = f' opacity="{op}"' if op is not None else ''
    s = f' stroke="{stroke}" stroke-width="{n(sw)}"' if stroke else ''
    return f'<circle cx="{n(cx)}" cy="{n(cy)}" r="{n(r)}" fill="{fill}"{o}{s}/>'

def G(body, tx=0, ty=0, rot=0, sx=1, sy=None):
    sy = sx if sy is None else sy
    t = []
    if tx or ty: t.append(f'translate({n(tx)} {n(ty)})')
    if rot: t.append(f'rotate({n(rot)})')
    if sx != 1 or sy != 1: t.append(f'scale({n(sx)} {n(sy)})')
    return f'<g transform="{" ".join(t)}">\n{body}\n</g>' if t else body

def shadow(cx, cy, rx, ry):
    return f'<ellipse cx="{n(cx)}" cy="{n(cy)}" rx="{n(rx)}" ry="{n(ry)}" fill="{OL}" opacity="0.16"/>'

def write_svg(path, w, h, body):
    full = os.path.join(ROOT, path + '.svg')
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, 'w') as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n{body}\n</svg>\n')

# ---- faces ---------------------------------------------------------------------------------------
def eyes_open(dx, r=7.5, color='#4A2E20'):
    out = []
    for s in (-1, 1):
        out.append(f'<ellipse cx="{n(s*dx)}" cy="0" rx="{n(r*.8)}" ry="{n(r)}" fill="{color}"/>')
        out.append(C(s*dx - r*.25, -r*.4, r*.32, WHITE))
    return '\n'.join(out)

def eyes_blink(dx, r=7.5):
    return '\n'.join(S(f'M{n(s*dx-r)} 0 Q{n(s*dx)} {n(r*.5)} {n(s*dx+r)} 0', '#4A2E20', 3.5) for s in (-1, 1))

def eyes_happy(dx, r=7.5):
    return '\n'.join(S(f'M{n(s*dx-r)} {n(r*.35)} Q{n(s*dx)} {n(-r*1.1)} {n(s*dx+r)} {n(r*.35)}', '#4A2E20', 4) for s in (-1, 1))

def eyes_wide(dx, r=7.5):
    out = []
    for s in (-1, 1):
        out.append(f'<ellipse cx="{n(s*dx)}" cy="0" rx="{n(r*1.15)}" ry="{n(r*1.3)}" fill="{WHITE}" stroke="#4A2E20" stroke-width="3"/>')
        out.append(C(s*dx, r*.1, r*.45, '#4A2E20'))
    return '\n'.join(out)

def eyes_sad(dx, r=7.5):
    out = []
    for s in (-1, 1):
        out.append(f'<ellipse cx="{n(s*dx)}" cy="{n(r*.2)}" rx="{n(r*.7)}" ry="{n(r*.8)}" fill="#4A2E20"/>')
        out.append(C(s*dx - r*.2, -r*.1, r*.28, WHITE))
        out.append(S(f'M{n(s*dx - s*r*1.1)} {n(-r*2.3)} L{n(s*dx + s*r*.9)} {n(-r*1.6)}', '#4A2E20', 3))
    return '\n'.join(out)

def eyes_dizzy(dx, r=7.5):
    out = []
    for s in (-1, 1):
        x = s * dx
        out.append(S(f'M{n(x-r*.8)} {n(-r*.8)} L{n(x+r*.8)} {n(r*.8)} M{n(x+r*.8)} {n(-r*.8)} L{n(x-r*.8)} {n(r*.8)}', '#4A2E20', 3.5))
    return '\n'.join(out)

def mouth_smile(w=12):
    return S(f'M{n(-w)} 0 Q0 {n(w*.8)} {n(w)} 0', '#4A2E20', 3.5)

def mouth_o(r=8):
    return (f'<ellipse cx="0" cy="{n(r*.3)}" rx="{n(r*.8)}" ry="{n(r)}" fill="#B83A33" stroke="#4A2E20" stroke-width="3"/>'
            + f'\n<ellipse cx="0" cy="{n(r*.85)}" rx="{n(r*.45)}" ry="{n(r*.3)}" fill="#FF9C8F"/>')

def mouth_grin(w=14):
    d = f'M{n(-w)} {n(-w*.15)} Q0 {n(-w*.3)} {n(w)} {n(-w*.15)} Q{n(w*.7)} {n(w*1.1)} 0 {n(w*1.1)} Q{n(-w*.7)} {n(w*1.1)} {n(-w)} {n(-w*.15)} Z'
    return (f'<path d="{d}" fill="#B83A33" stroke="#4A2E20" stroke-width="3" stroke-linejoin="round"/>'
            + f'\n<ellipse cx="0" cy="{n(w*.72)}" rx="{n(w*.45)}" ry="{n(w*.25)}" fill="#FF9C8F"/>')

def mouth_chew(w=10):
    return S(f'M{n(-w)} {n(w*.2)} Q{n(-w*.5)} {n(-w*.4)} 0 {n(w*.2)} Q{n(w*.5)} {n(-w*.4)} {n(w)} {n(w*.2)}', '#4A2E20', 3.5)

def mouth_sad(w=11):
    return S(f'M{n(-w)} {n(w*.45)} Q0 {n(-w*.5)} {n(w)} {n(w*.45)}', '#4A2E20', 3.5)

def blush(dx, rx=8, ry=5):
    return '\n'.join(f'<ellipse cx="{n(s*dx)}" cy="0" rx="{rx}" ry="{ry}" fill="{CHEEK}" opacity="0.75"/>' for s in (-1, 1))

def star(cx, cy, r, fill='#FFC83D', sw=2.5, inner=.45):
    pts = []
    for i in range(10):
        a = math.radians(-90 + i * 36)
        rr = r if i % 2 == 0 else r * inner
        pts.append(f'{n(cx + rr*math.cos(a))} {n(cy + rr*math.sin(a))}')
    d = 'M' + ' L'.join(pts) + ' Z'
    return P(d, fill, sw)

def heart(cx, cy, s, fill='#E9544C', sw=2.5):
    d = (f'M{n(cx)} {n(cy+s*.9)} C{n(cx-s*1.4)} {n(cy)} {n(cx-s*.9)} {n(cy-s*1.1)} {n(cx)} {n(cy-s*.45)} '
         f'C{n(cx+s*.9)} {n(cy-s*1.1)} {n(cx+s*1.4)} {n(cy)} {n(cx)} {n(cy+s*.9)} Z')
    return P(d, fill, sw) + '\n' + C(cx - s*.5, cy - s*.45, s*.18, WHITE, .8)

def sparkle(cx, cy, r, fill='#FFF0A8'):
    d = (f'M{n(cx)} {n(cy-r)} Q{n(cx+r*.18)} {n(cy-r*.18)} {n(cx+r)} {n(cy)} Q{n(cx+r*.18)} {n(cy+r*.18)} {n(cx)} {n(cy+r)} '
         f'Q{n(cx-r*.18)} {n(cy+r*.18)} {n(cx-r)} {n(cy)} Q{n(cx-r*.18)} {n(cy-r*.18)} {n(cx)} {n(cy-r)} Z')
    return f'<path d="{d}" fill="{fill}" stroke="#E69A1C" stroke-width="2" stroke-linejoin="round"/>'

# ---- skeletons -----------------------------------------------------------------------------------
class Fig:
    """A skeleton: parts placed by their joint in figure space (y up, feet at 0), sprites drawn in
    joint-relative SVG space (y down) inside a box (x0, y0, x1, y1)."""

    def __init__(self, res, folder):
        self.res, self.folder = res, folder
        self.parts, self.by, self.clips = [], {}, []

    def add(self, name, parent=None, joint=(0, 0), body=None, box=None, sprite=None, alpha=1, scale=None):
        p = {'name': name, 'parent': parent, 'joint': joint}
        entry = {'name': name}
        if parent: entry['parent'] = parent
        if body is not None:
            x0, y0, x1, y1 = [math.floor(box[0]), math.floor(box[1]), math.ceil(box[2]), math.ceil(box[3])]
            w, h = x1 - x0, y1 - y0
            path = f'{self.folder}/{sprite or name}'
            write_svg(path, w, h, G(body, -x0, -y0))
            entry['sprite'] = path
            entry['pivot'] = [round(-x0 / w, 4), round(y1 / h, 4)]
        elif sprite:
            entry['sprite'] = sprite[0]
            entry['pivot'] = sprite[1]
        px, py = (self.by[parent]['joint'] if parent else (0, 0))
        entry['position'] = [round(joint[0] - px, 2), round(joint[1] - py, 2)]
        if scale: entry['scale'] = list(scale)
        if alpha != 1: entry['color'] = [1, 1, 1, alpha]
        p['entry'] = entry
        self.parts.append(p)
        self.by[name] = p
        return entry

    def has(self, name):
        return name in self.by

    def clip(self, name, duration, loop, tracks):
        """tracks: part -> {'rot': [(t, v, ease?)], 'pos': [(t, (dx, dy), ease?)] offsets from setup,
        'scale': [(t, (sx, sy), ease?)], 'alpha': [(t, a, ease?)]}. Parts this figure lacks are skipped."""
        parts = {}
        for part, ch in tracks.items():
            if part not in self.by: continue
            setup = self.by[part]['entry']['position']
            out = {}
            for key, keys in ch.items():
                lst = []
                for k in keys:
                    t, v = k[0], k[1]
                    if key == 'pos': v = [round(setup[0] + v[0], 2), round(setup[1] + v[1], 2)]
                    elif key == 'scale': v = [v[0], v[1]]
                    elif key == 'alpha': v = [1, 1, 1, v]
                    item = {'time': round(t, 4), 'value': v}
                    if len(k) > 2 and k[2]: item['ease'] = k[2]
                    lst.append(item)
                out[{'rot': 'rotation', 'pos': 'position', 'scale': 'scale', 'alpha': 'color'}[key]] = lst
            parts[part] = out
        self.clips.append({'name': name, 'duration': duration, 'loop': loop, 'parts': parts})

    def save(self):
        doc = {'parts': [p['entry'] for p in self.parts], 'clips': self.clips}
        full = os.path.join(ROOT, self.res + '.json')
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, 'w') as f:
            f.write('{\n  "parts": [\n')
            f.write(',\n'.join('    ' + json.dumps(e, ensure_ascii=False) for e in doc['parts']))
            f.write('\n  ],\n  "clips": [\n')
            cl = []
            for c in doc['clips']:
                s = f'    {{"name": {json.dumps(c["name"])}, "duration": {c["duration"]}, "loop": {json.dumps(c["loop"])}, "parts": {{\n'
                s += ',\n'.join(f'      {json.dumps(k)}: {json.dumps(v)}' for k, v in c['parts'].items())
                s += '\n    }}'
                cl.append(s)
            f.write(',\n'.join(cl))
            f.write('\n  ]\n}\n')

def step(t, a, b, eps=0.001):
    """Two keys that switch a value at once at time t."""
    return [(t, a), (t + eps, b)]

def show(ranges, dur):
    """Alpha keys: visible within the given (start, end) ranges, hidden elsewhere."""
    keys = [(0, 0)]
    for s, e in ranges:
        if s <= 0: keys = [(0, 1)]
        else: keys += step(s, 0, 1)
        if e < dur: keys += step(e, 1, 0)
    keys.append((dur, keys[-1][1]))
    return keys

def hide(ranges, dur):
    return [(t, 1 - a) for t, a in show(ranges, dur)]
