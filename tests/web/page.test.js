// The page on a desktop browser (mouse and keyboard): it starts, keeps its settings, plays
// offline once loaded, and the bot plays in it.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const h = require('./harness.js');

// The menu's "Head bob" toggle, as a fraction of the canvas.
const HEAD_BOB = { fx: 0.357, fy: 0.670 };

test('desktop page: ES 3.0, settings kept across a reload, offline reload', async (t) => {
  const browser = await h.launch();
  t.after(() => browser.close());
  const context = await browser.newContext(h.DESKTOP);
  let g = await h.open(context);
  await g.waitLine(/^web: first frame/);

  await t.test('the loading screen filled its bar and went away at the first frame', async () => {
    const cover = await g.page.evaluate(() => ({ hidden: document.getElementById('loading').hidden,
                                                 fill: document.getElementById('fill').style.width }));
    assert.equal(cover.hidden, true);
    assert.equal(parseFloat(cover.fill), 100, 'the bar at ' + cover.fill);
  });

  await t.test('the page logs the OpenGL ES 3.0 context and no error', async () => {
    assert.ok(g.lines().some((l) => /^render: OpenGL ES 3\.0 \(WebGL 2/.test(l)), 'render: OpenGL ES 3.0 logged');
    const s = await g.status();
    assert.equal(s.scene, 'Menu');
    assert.equal(s.touch, false, 'a mouse is a fine pointer: keyboard and mouse');
    assert.deepEqual(s.canvas, [960, 540]);
    assert.deepEqual(g.errors(), []);
  });

  await t.test('a setting changed in the menu survives a reload', async () => {
    await h.passBrightness(g);
    const before = (await g.status()).settings.HeadBob;
    const stored = g.page.evaluate(() => new Promise((done) => { Module.ashStored = done; }));
    const p = await g.at(HEAD_BOB.fx, HEAD_BOB.fy);
    await g.page.mouse.click(p.x, p.y);
    const changed = await g.waitStatus((s) => s.settings.HeadBob !== undefined && s.settings.HeadBob !== before,
                                       'Head bob to change', 10000);
    await stored;  // written to IndexedDB when the file changed, not only when the page goes away
    await g.page.close();
    g = await h.open(context);
    await g.waitLine(/^web: first frame/);
    const s = await g.status();
    assert.equal(s.settings.HeadBob, changed.settings.HeadBob, 'read back from browser storage');
    assert.equal(s.settings.BrightSet, 1, 'no second brightness screen');
    assert.deepEqual(g.errors(), []);
  });

  await t.test('the browser can install it: manifest, icons and service worker pass its checks', async () => {
    await g.page.evaluate(() => navigator.serviceWorker.ready);
    const cdp = await context.newCDPSession(g.page);
    const manifest = await cdp.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, []);
    const m = JSON.parse(manifest.data);
    assert.equal(m.display, 'fullscreen');
    assert.equal(m.orientation, 'landscape');
    assert.deepEqual(m.icons.map((i) => i.sizes).sort(), ['192x192', '512x512']);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    // The test's browser context is off the record, which no page can change; every other check
    // (secure origin, manifest fields, icons, a service worker that answers fetches) must pass.
    assert.deepEqual(installabilityErrors.filter((e) => e.errorId !== 'in-incognito'), []);
    await cdp.detach();
  });

  await t.test('with the network cut after the first load, a reload still starts the game', async () => {
    await g.page.evaluate(() => navigator.serviceWorker.ready);
    await g.page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
    await context.setOffline(true);
    try {
      const log = [];
      g.page.on('console', (m) => log.push(m.text()));
      await g.page.reload();
      await g.page.waitForFunction(() => window.ashFirstFrameAt > 0, null, { timeout: 60000 });
      assert.equal((await g.status()).scene, 'Menu');
      assert.ok(log.some((l) => /^render: OpenGL ES 3\.0/.test(l)));
    } finally {
      await context.setOffline(false);
    }
  });
});

test('the bot plays 1,000 frames in the page with no error', async (t) => {
  const browser = await h.launch();
  t.after(() => browser.close());
  // A small page: the software renderer's time goes with the pixels, and the bot needs none.
  const context = await browser.newContext({ viewport: { width: 640, height: 360 } });
  const g = await h.open(context, 'args=' + encodeURIComponent('--autoplay --frames 1000 --strict'));
  // A guard against a hang, not a speed goal (a loaded two-core machine is slow here).
  const end = await g.waitLine(/^web: the game ended with status/, 900000);
  assert.equal(end, 'web: the game ended with status 0');
  // The bot got from the menu into the house.
  assert.ok(g.lines().some((l) => /navigation mesh of 'Scene'/.test(l)), 'the house was loaded');
  assert.deepEqual(g.errors(), []);
});

test('a browser without WebGL 2 gets a message, not a blank page, and downloads nothing more', async (t) => {
  const browser = await h.launch(['--disable-webgl', '--disable-3d-apis']);
  t.after(() => browser.close());
  const context = await browser.newContext(h.DESKTOP);
  const requested = [];
  context.on('request', (r) => requested.push(new URL(r.url()).pathname));
  const g = await h.open(context);
  await g.page.waitForSelector('#problem:not([hidden])', { timeout: 10000 });
  assert.match(await g.page.textContent('#problem-text'), /needs WebGL 2/);
  assert.equal(await g.page.isHidden('#loading'), true);
  assert.ok(!requested.some((p) => /ashgrove\.(js|wasm|data)$/.test(p)), 'requested: ' + requested.join(' '));
});

test('a new version replaces the offline copy', async (t) => {
  const fs = require('node:fs'), path = require('node:path');
  const site = await h.serveCopy();
  t.after(site.close);
  const browser = await h.launch();
  t.after(() => browser.close());
  const context = await browser.newContext(h.DESKTOP);
  // The game stops after a few frames: this is about the files, and an idle page answers at once.
  const g = await h.open(context, 'args=' + encodeURIComponent('--frames 5'), site.url);
  await g.waitLine(/^web: the game ended/);
  await g.page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
  const [first] = await g.page.evaluate(() => caches.keys());
  assert.match(first, /^ashgrove-[0-9a-f]{16}$/);
  const count = (name) => g.page.evaluate(async (name) => (await (await caches.open(name)).keys()).length, name);
  const files = await count(first);

  // What scripts/web.sh does for a new build: changed files, and a sw.js naming the new version.
  const file = (f) => path.join(site.dir, f);
  for (const f of ['page.js.gz', 'sw.js.gz']) fs.rmSync(file(f));
  fs.appendFileSync(file('page.js'), '\n// the next version\n');
  fs.writeFileSync(file('sw.js'), fs.readFileSync(file('sw.js'), 'utf8').replace(first.slice('ashgrove-'.length), 'feedfacefeedface'));

  // The browser looks for a new sw.js on its own (on navigations, at its own pace): asked here at once.
  await g.page.evaluate(() => { navigator.serviceWorker.getRegistration().then((r) => r.update()); });
  // Only the names while the new copy fills (reading a cache being filled can stall for long).
  let names;
  for (const end = Date.now() + 60000; Date.now() < end; await g.page.waitForTimeout(200)) {
    names = await g.page.evaluate(() => caches.keys());
    if (!names.includes(first)) break;
  }
  assert.deepEqual(names, ['ashgrove-feedfacefeedface'], 'the old copy is gone once the new one took over');
  assert.equal(await count(names[0]), files, 'the new copy is whole');
  // Offline, the game's files now come from the new copy.
  await context.setOffline(true);
  try {
    await g.page.reload();
    await g.page.waitForFunction(() => window.ashFirstFrameAt > 0, null, { timeout: 60000 });
    assert.equal(await g.page.evaluate(() => navigator.serviceWorker.controller.scriptURL.endsWith('/sw.js')), true);
    const text = await g.page.evaluate(() => fetch('page.js').then((r) => r.text()));
    assert.match(text, /the next version/);
  } finally {
    await context.setOffline(false);
  }
});
