// access.test.js — the browser game without a pointer: played from page load with the keyboard
// alone, with a gamepad (the Gamepad API stubbed, as headless Chromium has no pads), what the
// live region says, and axe-core's audit of the home menu, the board and the name entry.
//
// Environment: SKY_WEB_SITE (default build-web/site), SKY_CHROMIUM (default /usr/bin/chromium).
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { AxeBuilder } = require('@axe-core/playwright');
const { serveSiteInBrowser, dump, until } = require('./siteBrowser.js');

let url;
let browser;
serveSiteInBrowser(test, (u, b) => {
  url = u;
  browser = b;
});

// A fresh profile's page, its dump, and a wait on the dump.
async function openPage(initScript) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  if (initScript) await page.addInitScript(initScript);
  await page.goto(url);
  const live = () => page.evaluate(() => document.getElementById('live').textContent.trim());
  const said = async (check, what) => {
    const end = Date.now() + 5000;
    for (;;) {
      const text = await live();
      if (check(text)) return text;
      if (Date.now() > end) assert.fail(`the live region never said ${what}; it says "${text}"`);
      await page.waitForTimeout(20);
    }
  };
  const g = {
    context,
    page,
    errors,
    live,
    said,
    dump: () => dump(page),
    until: (check, what, timeoutMs) => until(page, check, what, timeoutMs),
  };
  await g.until((d) => d.screen == 'HomeMenu' && d.frameTicks > 1, 'the home menu');
  return g;
}

// Presses `key` until the dump shows `screen`, as many times as the tutorial needs.
async function pressUntil(g, key, screen, most) {
  for (let i = 0; i < most; i++) {
    if ((await g.dump()).screen == screen) return;
    await g.page.keyboard.press(key);
    await g.page.waitForTimeout(60);
  }
  await g.until((d) => d.screen == screen, screen);
}

async function noViolations(page, where) {
  const result = await new AxeBuilder({ page }).analyze();
  const found = result.violations.map(
    (v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target).join(' ')}`,
  );
  assert.deepEqual(found, [], `axe-core on ${where}`);
}

test('the keyboard alone: from page load to a placed tower, without a click', async () => {
  const g = await openPage();
  const focus = await g.page.evaluate(() => {
    const c = document.getElementById('screen');
    return {
      active: document.activeElement === c,
      role: c.getAttribute('role'),
      label: c.getAttribute('aria-label'),
      tab: c.tabIndex,
    };
  });
  assert.ok(focus.active, 'the canvas has the keyboard focus at load');
  assert.equal(focus.role, 'application');
  assert.match(focus.label, /Skytally/);
  assert.equal(focus.tab, 0);
  assert.equal(
    await g.page.evaluate(() => Module.skyAccess.listening()),
    true,
    'a pad is looked for at load',
  );
  await g.page.keyboard.press('ArrowDown');
  let d = await g.until((s) => s.focus == 'menu HELP', 'the focus on HELP');
  assert.equal(d.focusShown, 1);
  // Played by keyboard, the page stops looking for pads (Chromium would poll them all the time).
  assert.equal(await g.page.evaluate(() => Module.skyAccess.listening()), false);
  await g.page.keyboard.press('ArrowUp');
  await g.page.keyboard.press('Enter'); // PLAY on a first visit: the tutorial
  await g.until((s) => s.screen == 'HelpIntroduction', 'the tutorial');
  await pressUntil(g, 'Enter', 'Board', 60);
  await g.until((s) => s.focus == 'tile 0 0', 'the focus on the first tile');
  await g.page.keyboard.press('2');
  d = await g.until((s) => s.placed[0][0] == 2, 'a tower of height 2 on the first tile');
  assert.equal(d.selectedItem, 1);
  // Tab is still the browser's: it is never taken from it.
  const tabTaken = await g.page.evaluate(() => {
    const e = new KeyboardEvent('keydown', { key: 'Tab', bubbles: true, cancelable: true });
    document.getElementById('screen').dispatchEvent(e);
    return e.defaultPrevented;
  });
  assert.equal(tabTaken, false);
  assert.deepEqual(g.errors, []);
  await g.context.close();
});

// Every text the live region is given, in order, however quickly the next one follows: each
// announcement puts a new text node into the region.
function recordTranscript() {
  window.transcript = [];
  new MutationObserver((records) => {
    for (const r of records) {
      if (r.target.id != 'live') continue;
      for (const n of r.addedNodes) window.transcript.push(n.textContent.replace(/\u00a0$/, ''));
    }
  }).observe(document, { subtree: true, childList: true });
}

test('the live region says what a sighted player sees change', async () => {
  const g = await openPage(recordTranscript);
  const region = await g.page.evaluate(() => {
    const r = document.getElementById('live');
    const box = r.getBoundingClientRect();
    return { live: r.getAttribute('aria-live'), width: box.width, height: box.height };
  });
  assert.equal(region.live, 'polite');
  assert.ok(region.width <= 1 && region.height <= 1, 'visually hidden');
  await g.said((t) => t == 'Home menu: Play, Help, Quit', 'the home menu');
  await g.page.keyboard.press('ArrowDown');
  await g.said((t) => t == 'Help', 'the focused button');
  await g.page.keyboard.press('ArrowUp');
  await g.page.keyboard.press('Enter');
  await g.said((t) => t.startsWith('Tutorial. Introduction. Welcome to'), 'the tutorial');
  await pressUntil(g, 'Enter', 'Board', 60);
  await g.said(
    (t) => /^Level 1, 1 by 2, time \d\d:\d\d\. palette: towers 1 and 2\. row 1, column 1: empty$/.test(t),
    'the board',
  );
  // The tutorial was read to the end, skipped through as it was: each page's text as it opened,
  // the demonstration's captions as they appeared, and how to go on.
  const transcript = await g.page.evaluate(() => window.transcript);
  for (const text of [
    "Tutorial. Introduction. Welcome to Korvel's Skytally! A puzzle game that requires simple math logic and " +
      'creative imagination. This tutorial will guide you about the game and give you some tips on finishing ' +
      'all the levels the shortest time possible.',
    'Tap the screen or press Enter to continue.',
    'The viewpoints indicate the number of towers which should be visible on that side.',
    'When all the viewpoints are correct, the level is automatically completed. Tap the screen or press Enter ' +
      'to continue.',
  ]) {
    assert.ok(transcript.includes(text), `the transcript has "${text}"`);
  }
  for (const start of [
    'Tutorial page 1. Game controls. ',
    'Tutorial page 2. Playing the game.',
    'Tutorial page 3. Basic strategy. ',
  ]) {
    assert.ok(
      transcript.some((t) => t.startsWith(start)),
      `the transcript has "${start}..."`,
    );
  }
  await g.page.keyboard.press('v');
  await g.said(
    (t) =>
      /^Level 1, 1 by 2\. Top: \d\. Row 1: left 1, empty, right 1\. Row 2: left 1, empty, right 1\. Bottom: \d$/.test(
        t,
      ),
    'the whole board',
  );
  await g.page.keyboard.press('c');
  await g.said(
    (t) => /^row 1: left clue 1, right clue 1\. column 1: top clue \d, bottom clue \d$/.test(t),
    'the clues of the focused tile',
  );
  // The answer on both tiles (read from the game), key by key: the viewpoints light, the level
  // is complete with a record, the name is said as it is typed.
  const d = await g.dump();
  await g.page.keyboard.press(String(d.solution[0][0]));
  await g.said((t) => t.includes(`row 1, column 1: tower ${d.solution[0][0]}`), 'the placed tower');
  await g.page.keyboard.press('ArrowDown');
  await g.page.keyboard.press(String(d.solution[0][1]));
  await g.said((t) => /^Level 1 complete in \d\d:\d\d, a new record/.test(t), 'the completed level');
  await g.page.keyboard.press('s');
  await g.page.keyboard.press('k');
  await g.said((t) => t == 'Name: SK', 'the name typed so far');
  // The next record finds that name in the field, and says so.
  await g.page.keyboard.press('Enter');
  await g.until((s) => s.screen == 'Board' && s.currentLevel == 2, 'level 2');
  await g.page.keyboard.press('s'); // SOLVE, then the first tile's own height again completes
  const next = await g.dump();
  await g.page.keyboard.press(String(next.solution[0][0]));
  await g.said(
    (t) =>
      /a new record\. Type your name, then Enter\. Name: SK\. Backspace deletes a letter\. letter A$/.test(t),
    'the name already in the field',
  );
  await g.context.close();
});

test('a gamepad through the Gamepad API, polled only while one is connected', async () => {
  // A pad found while the page was not yet played otherwise keeps working with the keyboard and
  // mouse in use; once it is gone, a pointer press stops the looking for pads.
  // A standard-mapping pad the test moves by hand.
  const g = await openPage(() => {
    const buttons = Array.from({ length: 17 }, () => ({ pressed: false, value: 0 }));
    window.testPad = {
      index: 0,
      id: 'test pad',
      connected: true,
      mapping: 'standard',
      buttons,
      axes: [0, 0, 0, 0],
    };
    window.testPadConnected = false;
    navigator.getGamepads = () => [window.testPadConnected ? window.testPad : null];
  });
  assert.equal(await g.page.evaluate(() => Module.skyAccess.polling()), false, 'no pad, no polling');
  const press = async (index) => {
    await g.page.evaluate((i) => {
      window.testPad.buttons[i].pressed = true;
    }, index);
    await g.page.waitForTimeout(80);
    await g.page.evaluate((i) => {
      window.testPad.buttons[i].pressed = false;
    }, index);
    await g.page.waitForTimeout(80);
  };
  await g.page.evaluate(() => {
    window.testPadConnected = true;
    const e = new Event('gamepadconnected');
    e.gamepad = window.testPad;
    window.dispatchEvent(e);
  });
  assert.equal(await g.page.evaluate(() => Module.skyAccess.polling()), true);
  await press(13); // d-pad down
  await g.until((s) => s.focus == 'menu HELP' && s.focusShown == 1, 'the d-pad moving the focus');
  await g.page.evaluate(() => {
    window.testPad.axes[1] = -0.9;
  }); // the left stick up
  await g.until((s) => s.focus == 'menu PLAY', 'the stick moving the focus');
  await g.page.evaluate(() => {
    window.testPad.axes[1] = 0;
  });
  await press(0); // A: PLAY, the tutorial on a first visit
  await g.until((s) => s.screen == 'HelpIntroduction', 'the tutorial');
  for (let i = 0; i < 60 && (await g.dump()).screen != 'Board'; i++) await press(0);
  await g.until((s) => s.screen == 'Board', 'the board');
  await press(3); // Y: the next palette item
  await g.until((s) => s.selectedItem == 0, 'the first item selected');
  await press(0);
  await g.until((s) => s.placed[0][0] == 1, 'a tower placed with A');
  await g.page.keyboard.press('ArrowDown'); // the keyboard too
  await press(8); // Back: home, the pad still read
  await g.until((s) => s.screen == 'HomeMenu', 'the home menu');
  await g.page.evaluate(() => {
    window.testPadConnected = false;
    const e = new Event('gamepaddisconnected');
    e.gamepad = window.testPad;
    window.dispatchEvent(e);
  });
  await g.page.waitForFunction(() => !Module.skyAccess.polling(), null, { timeout: 5000 });
  assert.equal(await g.page.evaluate(() => Module.skyAccess.listening()), true);
  await g.page.mouse.click(5, 5);
  assert.equal(await g.page.evaluate(() => Module.skyAccess.listening()), false);
  assert.deepEqual(g.errors, []);
  await g.context.close();
});

test('axe-core finds nothing on the home menu, the board and the name entry', async () => {
  const g = await openPage();
  await noViolations(g.page, 'the home menu');
  await g.page.keyboard.press('Enter');
  await pressUntil(g, 'Enter', 'Board', 60);
  await noViolations(g.page, 'the board');
  await g.page.keyboard.press('s'); // SOLVE, then the first tile's own height again completes
  const d = await g.dump();
  await g.page.keyboard.press(String(d.solution[0][0]));
  await g.until((s) => s.screen == 'NewRecord', 'the name entry');
  await noViolations(g.page, 'the name entry');
  await g.context.close();
});

test('after QUIT the note is a button the keyboard reaches', async () => {
  const g = await openPage();
  await g.page.keyboard.press('ArrowDown');
  await g.page.keyboard.press('ArrowDown');
  await g.page.keyboard.press('Enter');
  await g.until((s) => s.screen == 'Credits', 'the credits');
  await g.page.keyboard.press('Enter'); // the tap that ends the game
  await g.page.waitForFunction(() => Module.skyWeb.state().ended, null, { timeout: 10000 });
  const note = await g.page.evaluate(() => {
    const b = document.querySelector('#note button');
    return b && { text: b.textContent, focused: document.activeElement === b };
  });
  assert.ok(note, 'a button');
  assert.match(note.text, /play again/);
  assert.ok(note.focused, 'the keyboard is on it');
  await Promise.all([g.page.waitForNavigation(), g.page.keyboard.press('Enter')]);
  await g.until((s) => s.screen == 'HomeMenu' && s.frameTicks > 1, 'the game again', 30000);
  await g.context.close();
});
