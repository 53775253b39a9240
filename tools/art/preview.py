# Renders poses of a skeleton clip side by side into a PNG, to check a figure while redrawing it.
# Optional: needs rsvg-convert (Debian package librsvg2-bin); nothing else here uses it.
#   python3 tools/art/preview.py Veltrik/wife jiacai 0,0.2,0.4 /tmp/wife.png
#   python3 tools/art/preview.py Veltrik/cook qie_2 0,0.1,0.2 /tmp/cook.png --cook
import argparse, json, math, re, subprocess, sys, os, tempfile
ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets'))

def ease(name, t):
    if name in (None, 'Linear'): return t
    if name == 'InQuad': return t*t
    if name in ('OutQuad', 'Unset'): return 1-(1-t)*(1-t)
    if name == 'InOutQuad': return 2*t*t if t < .5 else 1-(-2*t+2)**2/2
    if name == 'InSine': return 1-math.cos(t*math.pi/2)
    if name == 'OutSine': return math.sin(t*math.pi/2)
    if name == 'InOutSine': return -(math.cos(math.pi*t)-1)/2
    if name == 'InCubic': return t**3
    if name == 'OutCubic': return 1-(1-t)**3
    if name == 'InOutCubic': return 4*t**3 if t < .5 else 1-(-2*t+2)**3/2
    if name == 'OutBack':
        c1 = 1.70158; c3 = c1+1
        return 1 + c3*(t-1)**3 + c1*(t-1)**2
    if name == 'InBack':
        c1 = 1.70158; c3 = c1+1
        return c3*t**3 - c1*t*t
    if name == 'OutBounce':
        n1, d1 = 7.5625, 2.75
        if t < 1/d1: return n1*t*t
        if t < 2/d1: t -= 1.5/d1; return n1*t*t+.75
        if t < 2.5/d1: t -= 2.25/d1; return n1*t*t+.9375
        t -= 2.625/d1; return n1*t*t+.984375
    if name == 'OutElastic':
        if t in (0, 1): return t
        return 2**(-10*t)*math.sin((t*10-.75)*(2*math.pi/3))+1
    return t

def sample(keys, t, fb):
    if not keys: return fb
    if t <= keys[0]['time']: return keys[0]['value']
    if t >= keys[-1]['time']: return keys[-1]['value']
    for a, b in zip(keys, keys[1:]):
        if a['time'] <= t < b['time']:
            span = b['time'] - a['time']
            if span <= 0: return b['value']
            e = ease(a.get('ease'), (t - a['time']) / span)
            av, bv = a['value'], b['value']
            if isinstance(av, list): return [x + (y - x) * e for x, y in zip(av, bv)]
            return av + (bv - av) * e
    return keys[-1]['value']

def mul(a, b):
    return [a[0]*b[0]+a[2]*b[1], a[1]*b[0]+a[3]*b[1], a[0]*b[2]+a[2]*b[3], a[1]*b[2]+a[3]*b[3], a[0]*b[4]+a[2]*b[5]+a[4], a[1]*b[4]+a[3]*b[5]+a[5]]

def place(pos, deg, sc):
    r = math.radians(deg); c, s = math.cos(r), math.sin(r)
    return [c*sc[0], s*sc[0], -s*sc[1], c*sc[1], pos[0], pos[1]]

svg_cache = {}
def inner(path):
    if path not in svg_cache:
        with open(os.path.join(ROOT, path + '.svg')) as f: txt = f.read()
        m = re.search(r'<svg[^>]*width="(\d+)"[^>]*height="(\d+)"[^>]*>(.*)</svg>', txt, re.S)
        svg_cache[path] = (int(m[1]), int(m[2]), m[3])
    return svg_cache[path]

def pose_svg(data, clip, t, ox, oy, sc=1.0, flipx=False):
    parts = data['parts']; cl = None
    for c in data.get('clips', []):
        if c['name'] == clip: cl = c
    worlds, alphas, out = {}, {}, []
    for p in parts:
        tl = (cl['parts'].get(p['name'], {}) if cl else {})
        pos = sample(tl.get('position'), t, p.get('position', [0, 0]))
        rot = sample(tl.get('rotation'), t, p.get('rotation', 0))
        scl = sample(tl.get('scale'), t, p.get('scale', [1, 1]))
        col = sample(tl.get('color'), t, p.get('color', [1, 1, 1, 1]))
        m = place(pos, rot, scl)
        a = col[3]
        if 'parent' in p:
            m = mul(worlds[p['parent']], m); a *= alphas[p['parent']]
        worlds[p['name']] = m; alphas[p['name']] = a
        if p.get('sprite') and a > 0.001:
            w, h, body = inner(p['sprite'])
            pv = p.get('pivot', [.5, .5])
            img = [1, 0, 0, -1, -pv[0]*w, h - pv[1]*h]
            canvas = [sc * (-1 if flipx else 1), 0, 0, -sc, ox, oy]
            M = mul(canvas, mul(m, img))
            out.append(f'<g transform="matrix({" ".join("%.4f" % v for v in M)})" opacity="{a:.3f}">{body}</g>')
    return '\n'.join(out)

def sheet(res, clip, times, out, cell=(300, 320), origin=None, bg='#FFF3DC', sc=1.0):
    with open(os.path.join(ROOT, res + '.json')) as f: data = json.load(f)
    W, H = cell[0] * len(times), cell[1]
    ox0, oy = origin or (cell[0] / 2, cell[1] - 20)
    body = [f'<rect width="{W}" height="{H}" fill="{bg}"/>']
    for i, t in enumerate(times):
        body.append(f'<line x1="{i*cell[0]}" y1="0" x2="{i*cell[0]}" y2="{H}" stroke="#ccc"/>')
        body.append(pose_svg(data, clip, t, ox0 + i * cell[0], oy, sc))
    svg = f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">' + '\n'.join(body) + '</svg>'
    render(svg, out)

def cook_sheet(clip, times, out, board=True):
    """The cook's two layers with the cutting board between them, as the kitchen places them."""
    cw, chh = 300, 340
    with open(os.path.join(ROOT, 'Veltrik/cook.json')) as f: back = json.load(f)
    with open(os.path.join(ROOT, 'Veltrik/cook2.json')) as f: front = json.load(f)
    bw, bh, bb = inner('UI/CuttingBoard')
    body = [f'<rect width="{cw*len(times)}" height="{chh}" fill="#FFF3DC"/>']
    for i, t in enumerate(times):
        ox, oy = cw/2 + i*cw, chh - 20
        body.append(pose_svg(back, clip, t, ox, oy))
        if board:  # the board's top surface sits near y = +95 of the cook
            body.append(f'<g transform="translate({ox - bw/2 + 10} {oy - 95 - 30})">{bb}</g>')
        body.append(pose_svg(front, clip, t, ox, oy))
    svg = f'<svg xmlns="http://www.w3.org/2000/svg" width="{cw*len(times)}" height="{chh}">' + '\n'.join(body) + '</svg>'
    render(svg, out)

def render(svg, out):
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, 'sheet.svg')
        with open(src, 'w') as f: f.write(svg)
        subprocess.run(['rsvg-convert', src, '-o', out], check=True)

if __name__ == '__main__':
    ap = argparse.ArgumentParser(description='Renders poses of a skeleton clip into a PNG.')
    ap.add_argument('skeleton', help='resource path, e.g. Veltrik/son')
    ap.add_argument('clip')
    ap.add_argument('times', help='comma-separated seconds, e.g. 0,0.25,0.5')
    ap.add_argument('png')
    ap.add_argument('--root', default=ROOT, help='assets folder to read (default: the repository\'s)')
    ap.add_argument('--cell', default='300,320', help='cell size W,H')
    ap.add_argument('--cook', action='store_true', help='draw Veltrik/cook and cook2 with the board between them')
    a = ap.parse_args()
    ROOT = os.path.abspath(a.root)
    times = [float(x) for x in a.times.split(',')]
    if a.cook:
        cook_sheet(a.clip, times, a.png)
    else:
        sheet(a.skeleton, a.clip, times, a.png, cell=tuple(int(v) for v in a.cell.split(',')))
