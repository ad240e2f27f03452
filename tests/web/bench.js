// Measurements of the web build (not tests; scripts/web.sh --bench): the first load's download
// as served, the time from navigation to the first menu frame, and the house's frame time at
// 844x390 with the pixel ratio capped at 1 and at 2. SwiftShader draws on the CPU: its frame
// times are a software figure, not a phone's.
'use strict';
const fs = require('node:fs');
const h = require('./harness.js');

const median = (xs) => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// The bytes the server sent (web/serve.py --count) from `offset` on, by file.
function served(offset) {
  const text = fs.readFileSync(process.env.ASH_WEB_COUNT, 'utf8').slice(offset);
  const files = {};
  for (const line of text.split('\n').filter(Boolean)) {
    const [n, path] = line.split(' ');
    const f = path.split('?')[0].replace(/^\//, '') || 'index.html';
    files[f] = (files[f] || 0) + Number(n);
  }
  return files;
}

// A fresh profile (nothing cached): until the menu shows and the service worker has its copy.
async function firstLoad(browser) {
  const offset = fs.statSync(process.env.ASH_WEB_COUNT).size;
  const context = await browser.newContext(h.DESKTOP);
  const g = await h.open(context);
  await g.waitLine(/^web: first frame/);
  const firstFrameMs = await g.page.evaluate(() => window.ashFirstFrameAt);
  await g.page.evaluate(() => navigator.serviceWorker.ready);
  await g.page.waitForTimeout(500);
  await context.close();
  return { firstFrameMs, files: served(offset) };
}

async function houseFrameMs(browser, cap) {
  const context = await browser.newContext(h.PHONE);
  // The full render scale: the automatic one would trade resolution for time and hide the figure.
  const g = await h.open(context, 'args=' + encodeURIComponent('--scene Scene --render-scale 100') + '&env=ASHGROVE_MAX_PIXEL_RATIO=' + cap);
  await g.waitStatus((s) => s.scene === 'Scene' && s.frame > 30, 'the house running', 120000);
  const a = await g.status(), t0 = Date.now();
  await g.page.waitForTimeout(8000);
  const b = await g.status(), t1 = Date.now();
  await context.close();
  return { canvas: b.canvas, ms: (t1 - t0) / (b.frame - a.frame) };
}

// The desktop build on the same machine, same size, Mesa's software GL under SDL's offscreen
// driver: the time of 240 frames less that of 60 (start-up and loading cancel out).
function desktopFrameMs(game) {
  const { spawnSync } = require('node:child_process');
  const env = { ...process.env, SDL_VIDEODRIVER: 'offscreen', ALSOFT_DRIVERS: 'null', SDL_AUDIODRIVER: 'dummy' };
  const seconds = (frames) => {
    const t0 = process.hrtime.bigint();
    const r = spawnSync(game, ['--scene', 'Scene', '--width', '844', '--height', '390', '--render-scale', '100',
                               '--frame-rate', '0', '--frames', String(frames)], { env });
    if (r.status !== 0) throw new Error(game + ' exited with ' + r.status + ': ' + r.stderr);
    return Number(process.hrtime.bigint() - t0) / 1e9;
  };
  return (seconds(240) - seconds(60)) / 180 * 1000;
}

(async () => {
  const browser = await h.launch();
  const loads = [];
  for (let i = 0; i < 3; ++i) loads.push(await firstLoad(browser));
  const bytes = (l) => Object.values(l.files).reduce((a, b) => a + b, 0);
  const kib = (n) => (n / 1024).toFixed(0) + ' KiB';
  const files = loads[0].files;
  console.log(`first load as served (page, service worker's copy, manifest, icons): ${(bytes(loads[0]) / 1048576).toFixed(2)} MB (goal <= 8 MB); ` +
              Object.entries(files).map(([f, n]) => `${f} ${kib(n)}`).join(', '));
  console.log(`navigation to first menu frame: ${median(loads.map((l) => l.firstFrameMs)).toFixed(0)} ms median of 3 ` +
              `(${loads.map((l) => l.firstFrameMs.toFixed(0)).join(', ')}; goal <= 3000 ms)`);
  for (const cap of [1, 2]) {
    const r = await houseFrameMs(browser, cap);
    console.log(`house frame time in the page, 844x390 CSS px, pixel ratio capped at ${cap} (canvas ${r.canvas.join('x')}), ` +
                `SwiftShader (software): ${r.ms.toFixed(1)} ms`);
  }
  await browser.close();
  const game = process.env.ASH_DESKTOP_GAME;
  if (game && fs.existsSync(game))
    console.log(`house frame time on the desktop build, 844x390, Mesa software GL (offscreen): ${desktopFrameMs(game).toFixed(1)} ms`);
  else
    console.log('no desktop build to compare with (ASH_DESKTOP_GAME, default build/app/ashgrove)');
})().catch((e) => { console.error(e); process.exit(1); });
