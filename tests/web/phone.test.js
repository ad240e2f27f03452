// The game on a phone: 844x390 CSS px at device pixel ratio 3, touch only.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const h = require('./harness.js');

test('phone: a tap on Start enters the house with touch controls; the joystick walks; hiding pauses', async (t) => {
  const browser = await h.launch();
  t.after(() => browser.close());
  const context = await browser.newContext(h.PHONE);
  const g = await h.open(context);
  await g.waitLine(/^web: first frame/);

  await t.test('the menu runs in touch mode with the pixel ratio capped', async () => {
    const s = await g.status();
    assert.equal(s.scene, 'Menu');
    assert.equal(s.touch, true, 'a coarse pointer chooses touch mode');
    // 844x390 CSS px at ratio 3, capped at 2 by default.
    assert.deepEqual(s.canvas, [844 * 2, 390 * 2]);
    assert.ok(g.lines().some((l) => /^render: OpenGL ES 3\.0/.test(l)), 'the ES 3.0 context is logged');
    // Browsers start sound only from a gesture: none has been made yet.
    assert.equal(s.sound, 'suspended');
  });

  await t.test("the first start's brightness screen is passed with a tap, which starts the sound", async () => {
    await h.passBrightness(g);
    // The browser resumes the audio context after the gesture, not within it: wait for it.
    const s = await g.waitStatus((t) => t.sound === 'running', 'the sound running', 10000);
    assert.equal(s.sound, 'running');
  });

  await t.test('a tap on Start enters the house and the touch controls show', async () => {
    const p = await g.at(h.START.fx, h.START.fy);
    await g.page.touchscreen.tap(p.x, p.y);
    const s = await g.waitStatus((s) => s.scene === 'Scene' && s.player, 'the house', 120000);
    assert.ok(s.touchControls >= 4, 'on-screen controls shown: ' + s.touchControls);
    // The tap also asked for full screen (the landscape lock follows it where the device has one).
    assert.equal(await g.page.evaluate(() => document.fullscreenElement === document.documentElement), true);
    assert.equal(s.paused, false);
  });

  await t.test('a drag on the joystick walks the player', async () => {
    // Let the house settle (the player lands on the floor), then take the place.
    await g.page.waitForTimeout(1500);
    const before = (await g.status()).player;
    const stick = await g.at(h.JOYSTICK.fx, h.JOYSTICK.fy);
    await h.drag(g.page, stick, { x: stick.x, y: stick.y - 60 }, 2500);
    const after = (await g.status()).player;
    const moved = Math.hypot(after[0] - before[0], after[2] - before[2]);
    assert.ok(moved > 0.5, `walked ${moved.toFixed(2)} m on the floor (from ${before} to ${after})`);
    // Let go: the player stops.
    await g.page.waitForTimeout(800);
    const still = (await g.status()).player;
    await g.page.waitForTimeout(800);
    const later = (await g.status()).player;
    assert.ok(Math.hypot(later[0] - still[0], later[2] - still[2]) < 0.05, 'stands still once the finger is lifted');
  });

  // Both ways a phone takes the page away: another app in front, or the page left.
  for (const how of ['visibilitychange', 'pagehide']) {
    await t.test(`hiding the page (${how}) pauses the house and stores the settings`, async () => {
      assert.equal((await g.status()).paused, false);
      const stored = g.page.evaluate(() => new Promise((done) => { Module.ashStored = done; }));
      await h.hide(g.page, how);
      const s = await g.waitStatus((s) => s.paused, 'the pause', 10000);
      assert.equal(s.timeScale, 0);
      await stored;
      // Back on the page, the house stays paused until the player resumes.
      await h.show(g.page);
      await g.page.waitForTimeout(500);
      assert.equal((await g.status()).paused, true);
      // Escape resumes, as on the desktop.
      await g.page.keyboard.down('Escape');
      await g.page.waitForTimeout(400);
      await g.page.keyboard.up('Escape');
      await g.waitStatus((s) => !s.paused, 'the house to resume', 10000);
    });
  }

  await t.test('nothing was logged as an error', () => {
    assert.deepEqual(g.errors(), []);
  });
});

test('phone: the pixel-ratio cap from the address', async (t) => {
  const browser = await h.launch();
  t.after(() => browser.close());
  const cases = [
    { env: 'ASHGROVE_MAX_PIXEL_RATIO=1', canvas: [844, 390], error: null },
    { env: 'ASHGROVE_MAX_PIXEL_RATIO=3', canvas: [844 * 3, 390 * 3], error: null },
    // Out of range: said so, and the default cap (2) holds.
    { env: 'ASHGROVE_MAX_PIXEL_RATIO=9', canvas: [844 * 2, 390 * 2], error: /ASHGROVE_MAX_PIXEL_RATIO=9 is not a whole number from 1 to 4/ },
    // Not NAME=value: ignored, and said so.
    { env: 'MAX_PIXEL_RATIO', canvas: [844 * 2, 390 * 2], error: /ignored \?env=MAX_PIXEL_RATIO/ },
  ];
  for (const c of cases) {
    await t.test(c.env, async (st) => {
      const context = await browser.newContext(h.PHONE);
      st.after(() => context.close());
      const g = await h.open(context, 'env=' + encodeURIComponent(c.env));
      await g.waitLine(/^web: first frame/);
      assert.deepEqual((await g.status()).canvas, c.canvas);
      const errors = g.errors();
      if (c.error) {
        assert.equal(errors.length, 1, errors.join('\n'));
        assert.match(errors[0], c.error);
      } else {
        assert.deepEqual(errors, []);
      }
    });
  }
});

// A small phone held sideways (844 x 390 dp) with a notch at both ends and the home bar below:
// the page reads the safe area from the browser, and every screen keeps its controls inside it,
// apart from each other, and a finger's size.
test('phone: the notches and the home bar are kept clear on the brightness screen, the menu and in the house', async (t) => {
  const browser = await h.launch();
  t.after(() => browser.close());
  const context = await browser.newContext(h.PHONE);
  const g = await h.open(context);
  await g.waitLine(/^web: first frame/);

  const before = await g.layout();
  assert.deepEqual(before.safeArea, [0, 0, 844 * 2, 390 * 2], 'no insets until the browser reports some');
  assert.equal(before.pixelsPerDp, 2, 'a CSS pixel is a dp: the canvas is drawn at ratio 2');
  const cdp = await context.newCDPSession(g.page);
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { left: 47, right: 47, top: 0, bottom: 21 } });
  await g.waitLine(/^web: safe area insets 94 94 42 0 px \(left right bottom top\), 2 px per dp$/);

  // Controls (not their labels, nor full-screen pads) of the screen on show: those under `panel`
  // when a panel covers the rest (the pause screen over the house's touch controls).
  const controls = (l, panel = '') => l.widgets.filter((w) => w.interactive && w.path.startsWith(panel) &&
                                                        w.screenRect[2] * w.screenRect[3] < l.screen[0] * l.screen[1] / 4);
  const check = async (what, panel) => {
    const l = await g.layout();
    assert.deepEqual(l.safeArea, [94, 42, 1688 - 188, 780 - 42], what);
    const [sx, sy, sw, sh] = l.safeArea;
    const shown = controls(l, panel);
    assert.ok(shown.length >= 2, what + ': controls found');
    const faults = [];
    for (const w of shown) {
      const [x, y, ww, hh] = w.screenRect;
      if (x < sx - 0.5 || y < sy - 0.5 || x + ww > sx + sw + 0.5 || y + hh > sy + sh + 0.5) faults.push(w.path + ' outside the safe area');
      if (ww < 48 * 2 - 0.5 || hh < 48 * 2 - 0.5) faults.push(w.path + ' under 48 dp');
    }
    for (let i = 0; i < shown.length; ++i) {
      for (let j = i + 1; j < shown.length; ++j) {
        const [a, b] = [shown[i].screenRect, shown[j].screenRect];
        const ow = Math.min(a[0] + a[2], b[0] + b[2]) - Math.max(a[0], b[0]);
        const oh = Math.min(a[1] + a[3], b[1] + b[3]) - Math.max(a[1], b[1]);
        if (ow > 1 && oh > 1 && !shown[j].path.startsWith(shown[i].path + '/') && !shown[i].path.startsWith(shown[j].path + '/'))
          faults.push(shown[i].path + ' overlaps ' + shown[j].path);
      }
    }
    assert.deepEqual(faults, [], what);
    return l;
  };
  const tap = async (l, re) => {
    const w = l.widgets.find((w) => re.test(w.path));
    assert.ok(w, 'a widget like ' + re);
    const p = await g.middleOf(w);
    await g.page.touchscreen.tap(p.x, p.y);
  };

  await t.test('the brightness screen', async () => {
    const l = await check('brightness screen');
    // Its Done moved in from the right-hand notch.
    const done = (x) => x.widgets.find((w) => /CalibratePage\/Done$/.test(w.path)).screenRect;
    assert.ok(done(l)[0] + done(l)[2] < done(before)[0] + done(before)[2] - 90, 'Done moved out of the notch');
    await tap(l, /CalibratePage\/Done$/);
    await g.waitStatus((s) => s.settings.BrightSet === 1, 'the brightness screen done', 10000);
  });

  await t.test('the menu and its display page', async () => {
    await g.page.waitForTimeout(500);
    const menu = await check('menu');
    await tap(menu, /MainPage\/Nav\/DisplayButton$/);
    await g.page.waitForTimeout(500);
    const display = await check('display page');
    await tap(display, /DisplayPage\/Back$/);
    await g.page.waitForTimeout(500);
    await tap(await check('menu again'), /MainPage\/Nav\/Continue$/);
  });

  await t.test('the house and its pause screen', async () => {
    await g.waitStatus((s) => s.scene === 'Scene' && s.player, 'the house', 120000);
    await g.page.waitForTimeout(1500);
    assert.ok(controls(await check('house')).length >= 4, 'the touch controls show');
    await g.page.keyboard.down('Escape');
    await g.page.waitForTimeout(300);
    await g.page.keyboard.up('Escape');
    await g.waitStatus((s) => s.paused, 'the pause', 10000);
    await g.page.waitForTimeout(500);
    assert.ok(controls(await check('pause', 'UI/SensMenu/'), 'UI/SensMenu/').length >= 8, 'the pause screen shows');
  });

  await t.test('nothing was logged as an error', () => {
    assert.deepEqual(g.errors(), []);
  });
});
