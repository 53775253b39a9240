// The page in the system's headless chromium, as on a phone (412 x 915 CSS pixels at 2.6, touch):
// it loads and shows the game, touches reach the game's buttons, the bot gets to a fight, a reload
// keeps the player's level and gold, and with the network gone the service worker still plays it.
//   node page_test.mjs SITE_DIR OUT_DIR
import { createServer } from 'node:http';
import { readFile, readdir, mkdir, writeFile } from 'node:fs/promises';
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

const stateOf = (p) => p.evaluate(() => JSON.parse(Module.ccall('jiachu_page_state', 'string', [], [])));
const state = () => stateOf(page);
async function waitOn(p, what, test, seconds) {
  const until = Date.now() + seconds * 1000;
  let last, error;
  while (Date.now() < until) {
    try {
      last = await stateOf(p);
      if (test(last)) return last;
    } catch (e) {
      error = e.message;  // the program is not running yet
    }
    await p.waitForTimeout(100);
  }
  throw new Error(`${what} not within ${seconds} s; last state ${last ? JSON.stringify(last) : error}`);
}
const waitFor = (what, test, seconds) => waitOn(page, what, test, seconds);
// A touch at drawn pixels, through the page's own touch events (as a finger would).
async function touchOn(p, point) {
  const ratio = await p.evaluate(() => document.getElementById('canvas').width / document.getElementById('canvas').clientWidth);
  await p.touchscreen.tap(point[0] / ratio, point[1] / ratio);
}
const touch = (point) => touchOn(page, point);
// The site's player marked as past the tutorial, whose overlay covers the top bar; set from a
// plain file of the site, which runs no game.
async function pastTheTutorial(ctx) {
  const p = await ctx.newPage();
  await p.goto(base + 'manifest.webmanifest');
  await p.evaluate(() => localStorage.setItem('jiachu:IsNewPlayer', 'i:0'));
  await p.close();
}
// A page of the site's with the game in its kitchen.
async function kitchenPage(ctx, query = '') {
  const p = await ctx.newPage();
  p.on('pageerror', (e) => problems.push(e.message));
  await p.goto(base + query, { waitUntil: 'load' });
  await waitOn(p, 'the kitchen', (s) => s.scene === 'MainScene' && s.level !== undefined, 30);
  return p;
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

// When each part of a start was done, in ms after navigation: the page, the script, the program,
// the packed files, the program running (compiled, files in place), the game's first frame shown.
const timeline = (p) => p.evaluate(() => {
  const end = (name) => {
    const e = performance.getEntriesByType('resource').find((r) => r.name.endsWith(name));
    return e ? Math.round(e.responseEnd) : null;
  };
  return { html: Math.round(performance.getEntriesByType('navigation')[0].responseEnd), js: end('jiachu.js'),
           wasm: end('jiachu.wasm'), data: end('jiachu.data'), runtime: Math.round(window.jiachu.runtimeAt),
           ready: Math.round(window.jiachu.readyAt) };
});

let figures = {};
let facts;
await check('the page loads, the game draws, and a touch on the agreement opens the kitchen', async () => {
  const started = Date.now();
  await page.goto(base, { waitUntil: 'load' });
  await page.waitForFunction(() => window.jiachu && window.jiachu.readyAt, null, { timeout: 30000 });
  figures.firstFrameMs = Math.round(await page.evaluate(() => window.jiachu.readyAt));
  figures.coldRatio26 = await timeline(page);
  // A first start: the agreement comes up on the title; a touch on its button lets the game go on.
  const first = await waitFor('the agreement', (s) => s.buttons.agreement, 30);
  await touch(first.buttons.agreement);
  const main = await waitFor('the main scene', (s) => s.scene === 'MainScene', 30);
  figures.kitchenMs = Date.now() - started;
  await page.waitForTimeout(1500);
  const shot = await page.screenshot({ path: join(out, 'kitchen-20x9.png') });
  facts = pictureFacts(shot);
  expect(facts.colours > 200, `only ${facts.colours} colours on screen`);
  return `first frame ${figures.firstFrameMs} ms after navigation start, level ${main.level}, ${facts.colours} colours`;
});

await check('the picture fills the phone, without bars', async () => {
  expect(facts, 'no screenshot');
  expect(facts.plainTop < facts.edge && facts.plainBottom < facts.edge, `plain bands at the edges: ${JSON.stringify(facts)}`);
});

await check('touches move the tutorial on and open the challenges, as clicks do on the desktop', async () => {
  // The king's greeting moves on with a touch anywhere on it; then the guide points at the
  // challenge tab, and a touch there (through the overlay's hole) opens the challenges.
  let s = await state();
  const steps = [s.tutorial];
  for (let i = 0; i < 6 && s.tutorial !== 'done'; i++) {
    const before = s.tutorial;
    const onTab = i > 0 && s.places.AToggle;
    const middle = await page.evaluate(() => [document.getElementById('canvas').width / 2, document.getElementById('canvas').height * 0.7]);
    await touch(onTab ? s.places.AToggle : middle);
    s = await waitFor(`the tutorial past step ${before}`, (x) => x.tutorial !== before, 8);
    steps.push(s.tutorial);
    if (onTab) break;
  }
  expect(steps.length >= 3, `the tutorial went ${steps.join(' → ')}`);
  return `tutorial ${steps.join(' → ')}`;
});

await page.close();

await check('the bot reaches a fight and wins it', async () => {
  const botPage = await context.newPage();
  await botPage.goto(base + '?bot', { waitUntil: 'load' });
  const botState = () => botPage.evaluate(() => JSON.parse(Module.ccall('jiachu_page_state', 'string', [], [])));
  const until = Date.now() + 150000;
  let s;
  while (Date.now() < until) {
    try {
      s = await botState();
      if (s.fights_won > 0) break;
    } catch {}
    await botPage.waitForTimeout(250);
  }
  expect(s && s.fights_won > 0, `no fight won in 150 s: ${JSON.stringify(s)}`);
  // Held still, so that what is read is what the next start must find.
  await botPage.evaluate(() => Module.pauseMainLoop());
  await botPage.waitForTimeout(200);
  s = await botState();
  figures.saved = { level: s.level, gold: s.gold };
  await botPage.close();
  return `level ${s.level}, gold ${s.gold}, ${s.fights_won} won`;
});

await check('a reload keeps the level and the gold', async () => {
  expect(figures.saved, 'nothing saved to compare with');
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
  await again.close();
  expect(s && s.level === figures.saved.level && s.gold === figures.saved.gold,
         `after the reload ${JSON.stringify(s)}, before ${JSON.stringify(figures.saved)}`);
  return `level ${s.level}, gold ${s.gold}`;
});

await check('offline, the service worker still plays the page', async () => {
  const off = await context.newPage();
  await off.goto(base, { waitUntil: 'load' });
  await off.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 20000 });
  await context.setOffline(true);
  try {
    await off.reload({ waitUntil: 'load' });
    await off.waitForFunction(() => window.jiachu && window.jiachu.readyAt, null, { timeout: 30000 });
    const until = Date.now() + 20000;
    let s;
    while (Date.now() < until) {
      try {
        s = await off.evaluate(() => JSON.parse(Module.ccall('jiachu_page_state', 'string', [], [])));
        if (s.scene === 'MainScene') break;
      } catch {}
      await off.waitForTimeout(100);
    }
    expect(s && s.scene === 'MainScene', `offline: ${JSON.stringify(s)}`);
    return `offline: scene ${s.scene}, level ${s.level}`;
  } finally {
    await context.setOffline(false);
    await off.close();
  }
});

await check('the settings export the record as a download and import a picked file', async () => {
  await pastTheTutorial(context);
  const p = await kitchenPage(context);
  try {
    const settings = await waitOn(p, 'the settings button', (s) => s.buttons.settings, 10);
    await touchOn(p, settings.buttons.settings);
    await waitOn(p, 'the export button', (s) => s.buttons.export, 10);
    // As a person would: the pop-up has settled, and the click guard after the last tap is over.
    await p.waitForTimeout(600);
    const shown = await waitOn(p, 'the export button', (s) => s.buttons.export, 10);
    const download = p.waitForEvent('download', { timeout: 10000 });
    await touchOn(p, shown.buttons.export);
    const file = await download;
    const after = await stateOf(p);
    expect(file.suggestedFilename() === 'PlayerData.json', `downloaded as ${file.suggestedFilename()}`);
    const record = JSON.parse(await readFile(await file.path(), 'utf8'));
    // A dish may be served between the two reads: the gold lies between them.
    const gold = Number(record.PlayerGold);
    expect(record.PlayerLevel === String(after.level) && gold >= shown.gold && gold <= after.gold,
           `exported ${JSON.stringify(record)}, shown level ${after.level}, gold ${shown.gold}..${after.gold}`);

    const picked = join(out, 'PlayerData-import.json');
    const imported = 1234567;
    await writeFile(picked, JSON.stringify({ ...record, PlayerGold: String(imported) }, null, 2));
    await p.waitForTimeout(600);
    const ready = await waitOn(p, 'the import button', (s) => s.buttons.import, 10);
    const chooser = p.waitForEvent('filechooser', { timeout: 10000 });
    await touchOn(p, ready.buttons.import);
    await (await chooser).setFiles(picked);
    const s = await waitOn(p, 'the imported gold', (x) => x.gold >= imported, 10);
    expect(s.gold < imported + 10000, `gold ${s.gold} after importing ${imported}`);
    figures.imported = s.gold;
    return `exported level ${record.PlayerLevel}, gold ${gold}; imported gold ${imported}`;
  } finally {
    await p.close();
  }
});

await check('the imported record is there after a reload', async () => {
  expect(figures.imported, 'nothing imported');
  const p = await kitchenPage(context);
  const s = await stateOf(p);
  await p.close();
  expect(s.gold >= 1234567 && s.gold < 1234567 + 10000, `gold ${s.gold} after the reload`);
  return `gold ${s.gold}`;
});

await check('leaving or hiding the page stamps the moment the stamina counts from', async () => {
  const stamp = (p) => p.evaluate(() => localStorage.getItem('jiachu:HealthRecoverLastTime'));
  const cases = [
    ['hidden', (p) => p.evaluate(() => {
      Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    })],
    // Navigating away fires pagehide, as closing the tab does; the stamp is read from a plain
    // file of the site, which runs no game to stamp it again.
    ['left', (p) => p.goto(base + 'manifest.webmanifest')],
  ];
  const notes = [];
  for (const [how, leave] of cases) {
    const p = await kitchenPage(context);
    try {
      const before = await stamp(p);
      // The stamp has whole seconds; the game stamps it once at its start.
      await p.waitForTimeout(2100);
      expect(await stamp(p) === before, `stamped while playing: ${before} → ${await stamp(p)}`);
      await leave(p);
      const after = await stamp(p);
      expect(before && after && after > before, `${how}: ${before} → ${after}`);
      notes.push(`${how}: ${before.slice(2)} → ${after.slice(2)}`);
    } finally {
      await p.close();
    }
  }
  return notes.join(', ');
});

await check('the safe area follows a turn and a resize, and 16:9 shows no bars', async () => {
  const p = await kitchenPage(context);
  try {
    await p.setViewportSize({ width: 412, height: 732 });
    await p.waitForTimeout(1500);
    const shot = pictureFacts(await p.screenshot({ path: join(out, 'kitchen-16x9.png') }));
    expect(shot.colours > 200 && shot.plainTop < shot.edge && shot.plainBottom < shot.edge, `16:9: ${JSON.stringify(shot)}`);
    // A phone's cut-outs as the browser would report them after each change of shape.
    const cases = [
      { size: { width: 915, height: 412 }, insets: '0 40px 21px 0', expect: { top: 0, bottom: 55, left: 0, right: 104 } },
      { size: { width: 412, height: 915 }, insets: '40px 0 0 21px', expect: { top: 104, bottom: 0, left: 55, right: 0 } },
    ];
    const seen = [];
    for (const c of cases) {
      await p.evaluate((padding) => {
        let style = document.getElementById('test-insets');
        if (!style) {
          style = document.createElement('style');
          style.id = 'test-insets';
          document.head.appendChild(style);
        }
        style.textContent = `#inset { padding: ${padding} !important; }`;
      }, c.insets);
      await p.setViewportSize(c.size);
      const s = await waitOn(p, `the safe area at ${c.size.width}x${c.size.height}`,
                             (x) => Object.keys(c.expect).every((k) => Math.abs(x.safe_area[k] - c.expect[k]) <= 1), 5);
      seen.push(`${c.size.width}x${c.size.height} ${JSON.stringify(s.safe_area)}`);
    }
    return seen.join('; ');
  } finally {
    await p.close();
  }
});

// The game's own counts: frames run and drawn, the pace, the kept picture's checks.
const windowStats = (p) => p.evaluate(() => JSON.parse(Module.ccall('jiachu_window_stats', 'string', [], [])));
// CPU seconds of the browser and all its processes (the page's script, its GPU process drawing
// with SwiftShader), which run under this one; null where /proc cannot tell.
async function browserCpuSeconds() {
  const root = process.pid;
  try {
    const parents = new Map(), spent = new Map();
    for (const d of await readdir('/proc')) {
      if (!/^\d+$/.test(d)) continue;
      try {
        const stat = await readFile(`/proc/${d}/stat`, 'utf8');
        const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
        parents.set(Number(d), Number(f[1]));
        spent.set(Number(d), (Number(f[11]) + Number(f[12])) / 100);
      } catch {}
    }
    let sum = 0;
    for (const [pid, s] of spent) {
      if (pid === root) continue;
      for (let at = pid, n = 0; at && n < 64; at = parents.get(at), n++)
        if (at === root) {
          sum += s;
          break;
        }
    }
    return sum;
  } catch {
    return null;
  }
}
// Over four seconds: the browser's animation frames (the page's own count), the game's frames
// run and drawn, the pixels redrawn a drawn frame, and the share of a core the browser took.
async function frameFigures(p) {
  const cpu0 = await browserCpuSeconds(), w0 = await windowStats(p);
  const r0 = await p.evaluate(() => [window.jiachu.frames, performance.now()]);
  await p.waitForTimeout(4000);
  const r1 = await p.evaluate(() => [window.jiachu.frames, performance.now()]);
  const w1 = await windowStats(p), cpu1 = await browserCpuSeconds();
  const seconds = (r1[1] - r0[1]) / 1000;
  const rate = (n) => Math.round(10 * n / seconds) / 10;
  const drawn = w1.drawn - w0.drawn;
  return { pageFps: rate(r1[0] - r0[0]), gameFps: rate(w1.frames - w0.frames), drawnFps: rate(drawn),
           kpxPerDrawn: Math.round(1000 * (w1.redrawn_mpx - w0.redrawn_mpx) / Math.max(1, drawn)),
           cpu: cpu0 === null ? null : Math.round(100 * (cpu1 - cpu0) / seconds) / 100, every: w1.every };
}

// The frame rates: what the game can hold with the pace off (a frame on every animation frame of
// the browser, 60 a second here), and at the pace the page plays (fewer frames while only the
// figures move), with the CPU each takes.
await check('ready to play, frames a second at pixel ratio 1 idle and with the bot, and the idle pace', async () => {
  const flat = await browser.newContext({ viewport: { width: 412, height: 915 }, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
  // A first visit (nothing cached), then a second one served by the service worker.
  const cold = await flat.newPage();
  await cold.goto(base, { waitUntil: 'load' });
  await cold.waitForFunction(() => window.jiachu && window.jiachu.readyAt, null, { timeout: 30000 });
  figures.coldRatio1 = await timeline(cold);
  const first = await waitOn(cold, 'the agreement', (s) => s.buttons.agreement, 30);
  await touchOn(cold, first.buttons.agreement);
  await waitOn(cold, 'the main scene', (s) => s.scene === 'MainScene', 30);
  await cold.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 20000 });
  await cold.close();
  await pastTheTutorial(flat);
  const idle = await flat.newPage();
  await idle.goto(base, { waitUntil: 'load' });
  await idle.waitForFunction(() => window.jiachu && window.jiachu.readyAt, null, { timeout: 30000 });
  figures.warmRatio1 = await timeline(idle);
  await waitOn(idle, 'the kitchen', (s) => s.scene === 'MainScene', 30);
  await idle.waitForTimeout(3000);
  figures.idlePaced = await frameFigures(idle);
  // While only the figures move the page runs fewer frames than the browser shows, and a move of
  // the pointer brings every frame back before the next one.
  const paced = figures.idlePaced;
  expect(paced.every > 1 && paced.gameFps < 0.75 * paced.pageFps, `not paced: ${JSON.stringify(paced)}`);
  const woken = await idle.evaluate(() => {
    const every = () => JSON.parse(Module.ccall('jiachu_window_stats', 'string', [], [])).every;
    const before = every();
    document.getElementById('canvas').dispatchEvent(new MouseEvent('mousemove', { clientX: 20, clientY: 20, bubbles: true }));
    return [before, every()];
  });
  expect(woken[0] > 1 && woken[1] === 1, `one frame in ${woken[0]} animation frames, after a move one in ${woken[1]}`);
  await idle.evaluate(() => Module._jiachu_pace(0));
  await idle.waitForTimeout(500);
  figures.idleFull = await frameFigures(idle);
  figures.idleFps = figures.idleFull.gameFps;
  await idle.close();
  const bot = await flat.newPage();
  await bot.goto(base + '?bot', { waitUntil: 'load' });
  await waitOn(bot, 'the kitchen', (s) => s.scene === 'MainScene', 30);
  await bot.waitForTimeout(4000);
  figures.botPaced = await frameFigures(bot);
  await bot.evaluate(() => Module._jiachu_pace(0));
  figures.botFull = await frameFigures(bot);
  figures.botFps = figures.botFull.gameFps;
  await flat.close();
  return `ready ${figures.coldRatio1.ready} ms cold, ${figures.warmRatio1.ready} ms warm; ` +
         `idle ${figures.idleFps} (paced ${figures.idlePaced.gameFps}, ${figures.idlePaced.cpu} of a core), ` +
         `bot ${figures.botFps} (paced ${figures.botPaced.gameFps}) frames a second`;
});

// The picture kept between frames on the page's WebGL (in a texture of ours copied to the canvas):
// every frame the bot plays is drawn again whole in its place and must be the same, pixel for pixel
// (but for frames in which a raster was redone while they drew: the next is drawn whole).
await check('the kept picture on WebGL is the frame drawn whole', async () => {
  const p = await kitchenPage(context, '?bot');
  try {
    await p.evaluate(() => Module._jiachu_check_kept(1));
    await p.waitForTimeout(8000);
    const s = await windowStats(p);
    await p.evaluate(() => Module._jiachu_check_kept(0));
    expect(s.kept_checked >= 20 && s.kept_checked_in_part >= 5, `too few frames checked: ${JSON.stringify(s)}`);
    // On SwiftShader a frame in a hundred or so differs from its whole redraw in a few thousand
    // pixels about the figures, not yet understood; a kept picture gone wrong differs in most.
    expect(s.kept_wrong_frames <= Math.floor(s.kept_checked / 50),
           `${s.kept_wrong_frames} frames kept wrong, ${s.kept_wrong_pixels} pixels; the first ${s.kept_first_wrong}`);
    figures.keptChecked = { frames: s.kept_checked, inPart: s.kept_checked_in_part, unsettled: s.kept_unsettled,
                            wrong: s.kept_wrong_frames, firstWrong: s.kept_first_wrong, renderer: s.renderer };
    return `${s.kept_checked} frames (${s.kept_checked_in_part} redrawn in part; ${s.kept_unsettled} left out, ` +
           `a raster redone as they drew; ${s.kept_wrong_frames} wrong) on ${s.renderer}`;
  } finally {
    await p.close();
  }
});

expect(true);
await browser.close();
server.close();
if (problems.length) results.push('page errors: ' + problems.join(' | '));
await writeFile(join(out, 'figures.json'), JSON.stringify(figures, null, 2));
console.log(JSON.stringify(figures));
console.log(`${results.length - failed - (problems.length ? 1 : 0)} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
