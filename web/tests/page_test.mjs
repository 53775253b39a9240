// The page in the system's headless chromium, as on a phone (412 x 915 CSS pixels at 2.6, touch):
// it loads and shows the game, touches reach the game's buttons, the bot gets to a fight, a reload
// keeps the player's level and gold, and with the network gone the service worker still plays it.
//   node page_test.mjs SITE_DIR OUT_DIR
import { createServer } from 'node:http';
import { readFile, mkdir, writeFile } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';
import { inflateSync } from 'node:zlib';
import { chromium } from 'playwright-core';

const [site, out] = process.argv.slice(2);
if (!site || !out) {
  console.error('usage: node page_test.mjs SITE_DIR OUT_DIR');
  process.exit(2);
}
await mkdir(out, { recursive: true });

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
                '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.svg': 'image/svg+xml' };
const server = createServer(async (req, res) => {
  const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(/^\/+/, '');
  try {
    const body = await readFile(join(site, path === '' ? 'index.html' : path));
    res.writeHead(200, { 'Content-Type': types[extname(path)] || (path === '' ? 'text/html' : 'application/octet-stream') });
    res.end(body);
  } catch {
    res.writeHead(404);
    res.end();
  }
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const base = `http://127.0.0.1:${server.address().port}/`;

const results = [];
let failed = 0;
async function check(name, body) {
  const started = Date.now();
  try {
    const note = await body();
    results.push(`ok   ${name}${note ? ' — ' + note : ''} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (e) {
    failed++;
    results.push(`FAIL ${name}: ${e.message}`);
  }
  console.log(results[results.length - 1]);
}
function expect(condition, message) {
  if (!condition) throw new Error(message);
}

const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required', '--use-gl=swiftshader', '--enable-unsafe-swiftshader'],
});
const phone = { viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.6, isMobile: true, hasTouch: true };
const context = await browser.newContext(phone);
const page = await context.newPage();
const problems = [];
page.on('pageerror', (e) => problems.push(e.message));

const state = () => page.evaluate(() => JSON.parse(Module.ccall('jiachu_page_state', 'string', [], [])));
async function waitFor(what, test, seconds) {
  const until = Date.now() + seconds * 1000;
  let last;
  while (Date.now() < until) {
    try {
      last = await state();
      if (test(last)) return last;
    } catch {
      // the program is not running yet
    }
    await page.waitForTimeout(100);
  }
  throw new Error(`${what} not within ${seconds} s; last state ${JSON.stringify(last)}`);
}
// A touch at drawn pixels, through the page's own touch events (as a finger would).
async function touch(point) {
  const ratio = await page.evaluate(() => document.getElementById('canvas').width / document.getElementById('canvas').clientWidth);
  await page.touchscreen.tap(point[0] / ratio, point[1] / ratio);
}

// Many colours and no plain band across the top or bottom: the picture, not bars or a blank page.
function pictureFacts(png) {
  // The screenshot's pixels, read back from its PNG (8-bit RGB or RGBA, no interlace).
  let at = 8, width = 0, height = 0, channels = 4;
  const idat = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at);
    const type = png.toString('ascii', at + 4, at + 8);
    const data = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      channels = data[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      idat.push(data);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const pixels = Buffer.alloc(height * stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      pixels[y * stride + x] = v & 255;
    }
  }
  const colours = new Set();
  const rowColours = (y) => {
    const set = new Set();
    for (let x = 0; x < width; x += 3) {
      const i = y * stride + x * channels;
      set.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
    }
    return set;
  };
  for (let y = 0; y < height; y += 7) for (const c of rowColours(y)) colours.add(c);
  // A letterbox bar is a run of one-colour rows at an edge.
  const plainRows = (rows) => rows.filter((y) => rowColours(y).size === 1).length;
  const edge = Math.round(height * 0.04);
  const top = plainRows([...Array(edge).keys()]);
  const bottom = plainRows([...Array(edge).keys()].map((i) => height - 1 - i));
  return { width, height, colours: colours.size, plainTop: top, plainBottom: bottom, edge };
}

let figures = {};

await check('the page loads, the game draws, and the kitchen is shown', async () => {
  const started = Date.now();
  await page.goto(base, { waitUntil: 'load' });
  await page.waitForFunction(() => window.jiachu && window.jiachu.readyAt, null, { timeout: 30000 });
  figures.readyMs = Math.round(await page.evaluate(() => window.jiachu.readyAt));
  figures.navigationToReadyMs = Date.now() - started;
  // A first start: the agreement comes up on the title; a touch on its button lets the game go on.
  const first = await waitFor('the agreement', (s) => s.buttons.agreement, 30);
  await touch(first.buttons.agreement);
  const main = await waitFor('the main scene', (s) => s.scene === 'MainScene', 30);
  await page.waitForTimeout(1500);
  const shot = await page.screenshot({ path: join(out, 'kitchen-20x9.png') });
  const facts = pictureFacts(shot);
  expect(facts.colours > 200, `only ${facts.colours} colours on screen`);
  expect(facts.plainTop < facts.edge && facts.plainBottom < facts.edge, `plain bands at the edges: ${JSON.stringify(facts)}`);
  return `ready ${figures.readyMs} ms after navigation start, level ${main.level}, ${facts.colours} colours`;
});

await check('a touch on the challenge tab opens the challenges, as a click does on the desktop', async () => {
  // The tutorial points there first; its hole lets the touch through to the tab.
  const s = await waitFor('the challenge tab', (x) => x.buttons.challenge_tab, 20);
  const taps = s.taps;
  await touch(s.buttons.challenge_tab);
  const after = await waitFor('the challenge menu', (x) => !x.buttons.tap || x.tutorial !== s.tutorial, 10);
  return `tutorial ${s.tutorial} → ${after.tutorial}, taps ${taps}`;
});

await page.close();

await check('the bot reaches a fight and wins it', async () => {
  const botPage = await context.newPage();
  await botPage.goto(base + '?bot', { waitUntil: 'load' });
  const botState = () => botPage.evaluate(() => JSON.parse(Module.ccall('jiachu_page_state', 'string', [], [])));
  const until = Date.now() + 120000;
  let s;
  while (Date.now() < until) {
    try {
      s = await botState();
      if (s.fights_won > 0) break;
    } catch {}
    await botPage.waitForTimeout(250);
  }
  expect(s && s.fights_won > 0, `no fight won in 120 s: ${JSON.stringify(s)}`);
  // Frames a second with the bot playing, at the page's own pace.
  figures.botFps = await botPage.evaluate(async () => {
    const f0 = window.jiachu.frames, t0 = performance.now();
    await new Promise((r) => setTimeout(r, 3000));
    return (window.jiachu.frames - f0) * 1000 / (performance.now() - t0);
  });
  figures.saved = { level: s.level, gold: s.gold };
  await botPage.close();
  return `level ${s.level}, gold ${s.gold}, ${s.fights_won} won`;
});

await check('a reload keeps the level and the gold', async () => {
  const again = await context.newPage();
  await again.goto(base, { waitUntil: 'load' });
  const until = Date.now() + 30000;
  let s;
  while (Date.now() < until) {
    try {
      s = await again.evaluate(() => JSON.parse(Module.ccall('jiachu_page_state', 'string', [], [])));
      if (s.scene === 'MainScene' && s.level !== undefined) break;
    } catch {}
    await again.waitForTimeout(100);
  }
  expect(s && s.level === figures.saved.level && s.gold >= figures.saved.gold,
         `after the reload ${JSON.stringify(s)}, before ${JSON.stringify(figures.saved)}`);
  await again.close();
  return `level ${s.level}, gold ${s.gold}`;
});

await check('offline, the service worker still plays the page', async () => {
  const off = await context.newPage();
  await off.goto(base, { waitUntil: 'load' });
  await off.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 20000 });
  await context.setOffline(true);
  await off.reload({ waitUntil: 'load' });
  await off.waitForFunction(() => window.jiachu && window.jiachu.readyAt, null, { timeout: 30000 });
  const s = await off.evaluate(() => JSON.parse(Module.ccall('jiachu_page_state', 'string', [], [])));
  await context.setOffline(false);
  await off.close();
  return `offline: scene ${s.scene}`;
});

await check('frames a second at pixel ratio 1, idle', async () => {
  const idleContext = await browser.newContext({ viewport: { width: 412, height: 915 }, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
  const idle = await idleContext.newPage();
  await idle.goto(base, { waitUntil: 'load' });
  await idle.waitForFunction(() => window.jiachu && window.jiachu.readyAt, null, { timeout: 30000 });
  await idle.waitForTimeout(3000);
  figures.idleFps = await idle.evaluate(async () => {
    const f0 = window.jiachu.frames, t0 = performance.now();
    await new Promise((r) => setTimeout(r, 3000));
    return (window.jiachu.frames - f0) * 1000 / (performance.now() - t0);
  });
  // The 16:9 shape too, for a look.
  await idle.setViewportSize({ width: 412, height: 732 });
  await idle.waitForTimeout(1000);
  await idle.screenshot({ path: join(out, 'kitchen-16x9.png') });
  await idleContext.close();
  return `${figures.idleFps.toFixed(1)} frames a second`;
});

expect(true);
await browser.close();
server.close();
if (problems.length) results.push('page errors: ' + problems.join(' | '));
await writeFile(join(out, 'figures.json'), JSON.stringify(figures, null, 2));
console.log(JSON.stringify(figures));
console.log(`${results.length - failed - (problems.length ? 1 : 0)} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
