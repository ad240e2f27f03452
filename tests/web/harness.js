// Shared by the browser tests and the measurements: Debian's chromium (found on PATH) driven by
// playwright-core, headless with WebGL 2 on SwiftShader, against the build served by web/serve.py.
'use strict';
const assert = require('node:assert/strict');
const { chromium } = require('playwright-core');
const { execFileSync } = require('node:child_process');

const BASE = process.env.ASH_WEB_URL;  // set by run.sh: http://127.0.0.1:PORT/
if (!BASE) throw new Error('ASH_WEB_URL is not set: run tests/web/run.sh (or scripts/web.sh --test)');

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try { return execFileSync('sh', ['-c', 'command -v ' + name], { encoding: 'utf8' }).trim(); } catch (e) { /* next */ }
  }
  throw new Error('no chromium on PATH (apt-get install chromium)');
}

async function launch(extra = []) {
  const args = [...extra, '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic',
                '--disable-background-timer-throttling', '--disable-renderer-backgrounding'];
  // The sandbox needs user namespaces a root process does not get; any other user keeps it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath: findChromium(), headless: true, args });
}

const PHONE = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const DESKTOP = { viewport: { width: 960, height: 540 } };

// A page of the game with its console kept: lines(), errors(), and the game's own answers.
async function open(context, query = '', base = BASE) {
  const page = await context.newPage();
  const log = [];
  page.on('console', (m) => log.push({ type: m.type(), text: m.text() }));
  page.on('pageerror', (e) => log.push({ type: 'error', text: 'page error: ' + e.message }));
  await page.goto(base + (query ? '?' + query : ''));
  const game = {
    page,
    lines: () => log.map((l) => l.text),
    errors: () => log.filter((l) => l.type === 'error').map((l) => l.text),
    // Waits for a console line matching `re`; returns it.
    async waitLine(re, timeout = 60000) {
      const end = Date.now() + timeout;
      for (;;) {
        const hit = log.find((l) => re.test(l.text));
        if (hit) return hit.text;
        if (Date.now() > end) throw new Error('no console line like ' + re + ' in ' + timeout + ' ms; last lines:\n' +
                                              log.filter((l) => !/AudioContext was not allowed/.test(l.text)).slice(-15).map((l) => l.text).join('\n'));
        await page.waitForTimeout(50);
      }
    },
    status: () => page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._ash_web_status()))),
    // Every widget's place on the screen, the safe area and the density (pixels from the bottom-left).
    layout: () => page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._ash_web_layout()))),
    // Waits until the game's status satisfies `pred`; returns that status.
    async waitStatus(pred, what, timeout = 60000) {
      const end = Date.now() + timeout;
      let last;
      for (;;) {
        last = await game.status().catch(() => undefined);
        if (last && pred(last)) return last;
        if (Date.now() > end) throw new Error('waited ' + timeout + ' ms for ' + what + '; status ' + JSON.stringify(last));
        await page.waitForTimeout(100);
      }
    },
    // The middle of a widget of layout() (canvas pixels from the bottom-left), in the page's CSS px.
    async middleOf(widget) {
      const c = await page.evaluate(() => {
        const canvas = document.getElementById('canvas'), b = canvas.getBoundingClientRect();
        return [b.x, b.y, b.width / canvas.width, b.height / canvas.height, canvas.height];
      });
      const [x, y, w, h] = widget.screenRect;
      return { x: c[0] + (x + w / 2) * c[2], y: c[1] + (c[4] - (y + h / 2)) * c[3] };
    },
    // A point on the canvas given as fractions of its CSS size (0,0 top left).
    async at(fx, fy) {
      const r = await page.evaluate(() => { const b = document.getElementById('canvas').getBoundingClientRect(); return [b.x, b.y, b.width, b.height]; });
      return { x: r[0] + r[2] * fx, y: r[1] + r[3] * fy };
    },
  };
  return game;
}

module.exports = { BASE, launch, open, PHONE, DESKTOP };

// A finger held down at `from`, moved to `to` in steps, kept there `holdMs`, lifted (CSS px).
async function drag(page, from, to, holdMs) {
  const cdp = await page.context().newCDPSession(page);
  const point = (p) => [{ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(from) });
  const steps = 8;
  for (let i = 1; i <= steps; ++i) {
    const p = { x: from.x + (to.x - from.x) * i / steps, y: from.y + (to.y - from.y) * i / steps };
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(p) });
    await page.waitForTimeout(30);
  }
  await page.waitForTimeout(holdMs);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

// Where things sit on the canvas, as fractions of its size, at the phone's and the desktop
// page's viewports (the menu lays itself out differently on a wide phone).
const START = { fx: 0.909, fy: 0.049 };          // phone: the menu's Start
const JOYSTICK = { fx: 0.134, fy: 0.708 };       // phone: the house's touch joystick
const DONE = { phone: { fx: 0.909, fy: 0.949 }, desktop: { fx: 0.5, fy: 0.846 } };  // the brightness screen's Done

// The first start opens on the brightness screen: its Done (a tap on a touch page, a click
// otherwise) stores BrightSet and leads to the menu. Returns the status after.
async function passBrightness(g) {
  const s = await g.status();
  assert.equal(s.settings.BrightSet, undefined, 'a fresh profile is a first start');
  const touch = s.touch;
  const p = await g.at(...(touch ? [DONE.phone.fx, DONE.phone.fy] : [DONE.desktop.fx, DONE.desktop.fy]));
  if (touch) await g.page.touchscreen.tap(p.x, p.y);
  else await g.page.mouse.click(p.x, p.y);
  return g.waitStatus((t) => t.settings.BrightSet === 1, 'the brightness screen done', 10000);
}

// The page hidden as a phone hides it (another app in front): what the browser would report.
async function hide(page, how) {
  await page.evaluate((how) => {
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    Object.defineProperty(document, 'hidden', { value: true, configurable: true });
    if (how === 'pagehide') window.dispatchEvent(new PageTransitionEvent('pagehide', { persisted: true }));
    else document.dispatchEvent(new Event('visibilitychange'));
  }, how);
}

// The page visible again (the browser's own answers back).
async function show(page) {
  await page.evaluate(() => {
    delete document.visibilityState;
    delete document.hidden;
    document.dispatchEvent(new Event('visibilitychange'));
  });
}

// A copy of the served folder on its own server, for a test that changes files (a new version).
async function serveCopy() {
  const fs = require('node:fs'), os = require('node:os'), path = require('node:path'), net = require('node:net');
  const { spawn } = require('node:child_process');
  const www = process.env.ASH_WEB_WWW;
  if (!www) throw new Error('ASH_WEB_WWW is not set: run tests/web/run.sh');
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'ashgrove-www-'));
  fs.cpSync(www, dir, { recursive: true });
  const port = await new Promise((done) => { const s = net.createServer().listen(0, '127.0.0.1', () => { const p = s.address().port; s.close(() => done(p)); }); });
  const server = spawn('python3', [path.join(__dirname, '../../web/serve.py'), '--port', String(port), dir], { stdio: 'ignore' });
  const url = `http://127.0.0.1:${port}/`;
  for (let i = 0; i < 50; ++i) {
    const up = await fetch(url).then(() => true, () => false);
    if (up) break;
    await new Promise((r) => setTimeout(r, 100));
  }
  return { url, dir, close: () => { server.kill(); fs.rmSync(dir, { recursive: true, force: true }); } };
}

module.exports.serveCopy = serveCopy;
module.exports.drag = drag;
module.exports.show = show;
module.exports.hide = hide;
module.exports.START = START;
module.exports.passBrightness = passBrightness;
module.exports.JOYSTICK = JOYSTICK;
