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
