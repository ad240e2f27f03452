// The pictures for docs/web.md, taken in Chromium at a phone viewport (844x390 CSS px at ratio 3,
// touch): the menu, and the house in touch mode. Saved at CSS size (844x390) to stay small in the
// repository. scripts/web.sh --shots.
'use strict';
const path = require('node:path');
const h = require('./harness.js');

(async () => {
  const out = process.argv[2];
  const browser = await h.launch();
  const context = await browser.newContext(h.PHONE);
  const g = await h.open(context);
  await g.waitLine(/^web: first frame/);
  await h.passBrightness(g);
  await g.page.waitForTimeout(1500);
  await g.page.screenshot({ path: path.join(out, 'web-phone-menu.png'), scale: 'css' });
  const start = await g.at(h.START.fx, h.START.fy);
  await g.page.touchscreen.tap(start.x, start.y);
  await g.waitStatus((s) => s.scene === 'Scene' && s.player, 'the house', 120000);
  await g.page.waitForTimeout(2500);
  await g.page.screenshot({ path: path.join(out, 'web-phone-house.png'), scale: 'css' });
  console.log('wrote web-phone-menu.png and web-phone-house.png to ' + out);
  await browser.close();
})().catch((e) => { console.error(e); process.exit(1); });
