# Runs every art script in order (the result figures reuse the fighter's parts, so it comes after it).
#   python3 tools/art/make_all.py            redraws into assets/
#   python3 tools/art/make_all.py --check    draws into a temporary folder and compares each file
#                                            with the committed one, byte for byte
import argparse, filecmp, os, subprocess, sys, tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, '..', '..', 'assets'))
SCRIPTS = ['cook.py', 'family.py', 'fighter.py', 'monsters.py', 'result_figures.py', 'dishes.py', 'skill_icons.py',
           'title_screen.py', 'kitchen_wall.py']

def run_all(out):
    env = dict(os.environ, PYTHONDONTWRITEBYTECODE='1')  # no __pycache__ left in the tree
    for script in SCRIPTS:
        subprocess.run([sys.executable, os.path.join(HERE, script), '--out', out], check=True, env=env)

def check():
    with tempfile.TemporaryDirectory() as out:
        run_all(out)
        made, differ = 0, []
        for folder, _, files in os.walk(out):
            for name in files:
                made += 1
                rel = os.path.relpath(os.path.join(folder, name), out)
                committed = os.path.join(ASSETS, rel)
                if not os.path.exists(committed):
                    differ.append(rel + ' (not in assets/)')
                elif not filecmp.cmp(os.path.join(out, rel), committed, shallow=False):
                    differ.append(rel)
    for rel in sorted(differ): print('differs:', rel)
    print(f'{made} files drawn, {made - len(differ)} identical to assets/, {len(differ)} differ')
    return 1 if differ else 0

if __name__ == '__main__':
    ap = argparse.ArgumentParser(description='Runs every art script.')
    ap.add_argument('--check', action='store_true', help='compare with assets/ instead of writing there')
    ap.add_argument('--out', default=ASSETS, help='folder standing for assets/ (default: assets/)')
    a = ap.parse_args()
    if a.check: sys.exit(check())
    run_all(os.path.abspath(a.out))
