// siteBrowser.js — what the page tests share: the built site served on a free port of 127.0.0.1
// and one headless Chromium for a whole test file.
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
const kLaunchArgs = ['--no-sandbox', '--disable-gpu', '--disable-background-networking',
  '--autoplay-policy=user-gesture-required'];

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

module.exports = { kRoot, kSite, kChromium, kLaunchArgs, serveSiteInBrowser };
