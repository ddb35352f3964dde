// siteBrowser.js — what the page tests share: the built site served on a free port of 127.0.0.1
// and one headless Chromium for a whole test file; the game's dump and the wait on it; the saves
// the tests start from.
'use strict';
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const { chromium } = require('playwright-core');
const { serve } = require('../../platform/web/serve.js');

const kRoot = path.resolve(__dirname, '..', '..');
const kSite = process.env.SKY_WEB_SITE || path.join(kRoot, 'build-web', 'site');
const kChromium = process.env.SKY_CHROMIUM || '/usr/bin/chromium';
// Audio needs a gesture, as in any desktop or phone browser.
const kLaunchArgs = [
  '--no-sandbox',
  '--disable-gpu',
  '--disable-background-networking',
  '--autoplay-policy=user-gesture-required',
];

// Registers the test file's before and after hooks: before its tests the site is served and the
// browser started, and `ready(url, browser)` hears of both; after them both are stopped.
function serveSiteInBrowser(test, ready) {
  let server;
  let browser;
  test.before(async () => {
    assert.ok(fs.existsSync(path.join(kSite, 'index.html')), `no page at ${kSite}: run make web first`);
    const url = await new Promise((resolve) => {
      server = serve(kSite, 0, (s, u) => resolve(u));
    });
    browser = await chromium.launch({ executablePath: kChromium, headless: true, args: kLaunchArgs });
    ready(url, browser);
  });
  test.after(async () => {
    if (browser) await browser.close();
    if (server) server.close();
  });
}

// The game's state in `page` as the headless runner's dump has it.
async function dump(page) {
  return JSON.parse(await page.evaluate(() => Module.UTF8ToString(Module._skyDump())));
}

// Polls the dump until `check` holds and returns that dump; fails naming `what` (and the screen
// last seen) after `timeoutMs`.
async function until(page, check, what, timeoutMs = 30000) {
  const end = Date.now() + timeoutMs;
  let last = null;
  for (;;) {
    try {
      last = await dump(page);
      if (check(last)) return last;
    } catch {
      // The game's script is still loading.
    }
    if (Date.now() > end) assert.fail(`timed out waiting for ${what}; screen ${last && last.screen}`);
    await page.waitForTimeout(25);
  }
}

// The level-20 save with two records, as the game writes it (tests/fixtures/level20.dat, which the
// shell tests of bad save folders use too), as text of one character a byte.
const kLevel20Save = fs.readFileSync(path.join(kRoot, 'tests', 'fixtures', 'level20.dat'), 'latin1');

module.exports = { kRoot, kSite, kChromium, kLaunchArgs, serveSiteInBrowser, dump, until, kLevel20Save };
