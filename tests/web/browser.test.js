// browser.test.js — the browser game end to end: the built page served on 127.0.0.1 and played
// in headless Chromium, once as a phone (touch) and once as a desktop (mouse and keyboard).
//
// The game's state is read through the page's dump (the headless runner's fields); the picture
// through the canvas, held against the headless runner's shot of the same screen and against
// the game's own back buffer.
//
// Environment: SKY_WEB_SITE (default build-web/site), SKY_CHROMIUM (default /usr/bin/chromium),
// SKY_HEADLESS (skytally-headless, for the reference shot of the home menu; that check is
// skipped without it).
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const { chromium } = require('playwright-core');
const { serve } = require('../../platform/web/serve.js');
const { readPng } = require('./png.js');

const kRoot = path.resolve(__dirname, '..', '..');
const kSite = process.env.SKY_WEB_SITE || path.join(kRoot, 'build-web', 'site');
const kChromium = process.env.SKY_CHROMIUM || '/usr/bin/chromium';
const kHeadless = process.env.SKY_HEADLESS || '';
const kWidth = 240;
const kHeight = 320;

// Tap targets in screen pixels.
const kPlay = [180, 140];
const kPageTap = [120, 150];  // anywhere on a help page: the next block, then the next page
const kPaletteY = 240;
const paletteX = (item) => 20 + 40 * item;  // items 0..5: tile codes 1..6
const kOk = [120, 235];
// Letter keys of the name entry: A..Z row by row, nine a row, odd columns 3 pixels lower.
function letterKey(letter) {
  const index = letter.charCodeAt(0) - 65;
  const k = index % 9;
  const r = Math.floor(index / 9);
  return [44 + 17 * k + 8, 161 + 20 * r + (k % 2 == 1 ? 3 : 0) + 8];
}

const kPhone = {
  viewport: { width: 360, height: 640 },
  deviceScaleFactor: 3,
  isMobile: true,
  hasTouch: true,
};
const kDesktop = { viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1, hasTouch: false };

let server;
let url;
let browser;

test.before(async () => {
  assert.ok(fs.existsSync(path.join(kSite, 'index.html')), `no page at ${kSite}: run make web first`);
  await new Promise((resolve) => {
    server = serve(kSite, 0, (s, u) => {
      url = u;
      resolve();
    });
  });
  browser = await chromium.launch({
    executablePath: kChromium,
    headless: true,
    // Audio needs a gesture as in any desktop or phone browser.
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking',
      '--autoplay-policy=user-gesture-required'],
  });
});

test.after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
});

// The game in one page, driven through its canvas.
class Game {
  constructor(page, useTouch) {
    this.page = page;
    this.useTouch = useTouch;
    this.errors = [];
    page.on('pageerror', (e) => this.errors.push(e.message));
    page.on('console', (m) => {
      if (m.type() == 'error') this.errors.push(m.text());
    });
  }

  async open() {
    const started = Date.now();
    await this.page.goto(url);
    await this.until((d) => d.screen == 'HomeMenu' && d.web.shownCount > 2, 'the home menu', 30000);
    const shownAfter = await this.page.evaluate(() => Module.skyShownAfterMs);
    return { wallMs: Date.now() - started, shownAfterMs: shownAfter };
  }

  async dump() {
    return JSON.parse(await this.page.evaluate(() => Module.UTF8ToString(Module._skyDump())));
  }

  async runtime() {
    return this.page.evaluate(() => Module.skyWeb.state());
  }

  // Polls the dump until `check` holds; fails with `what` after `timeoutMs`.
  async until(check, what, timeoutMs = 10000) {
    const end = Date.now() + timeoutMs;
    let last = null;
    for (;;) {
      try {
        last = await this.dump();
        if (check(last)) return last;
      } catch (e) {
        // The module is still loading.
      }
      if (Date.now() > end) {
        assert.fail(`timed out waiting for ${what}; screen ${last && last.screen}`);
      }
      await this.page.waitForTimeout(25);
    }
  }

  // Waits until `n` more frames have been drawn on the canvas.
  async frames(n) {
    const start = (await this.dump()).web.shownCount;
    await this.until((d) => d.web.shownCount >= start + n, `${n} frames`);
  }

  async pagePoint(x, y) {
    const box = await this.page.locator('#screen').boundingBox();
    return [box.x + ((x + 0.5) * box.width) / kWidth, box.y + ((y + 0.5) * box.height) / kHeight];
  }

  async tap([x, y]) {
    const [px, py] = await this.pagePoint(x, y);
    if (this.useTouch) await this.page.touchscreen.tap(px, py);
    else await this.page.mouse.click(px, py);
  }

  // The canvas's pixels and the back buffer widened the same way, both RGBA.
  async pictures() {
    return this.page.evaluate(() => {
      const canvas = document.getElementById('screen');
      const shown = canvas.getContext('2d').getImageData(0, 0, 240, 320).data;
      const ptr = Module._skyBackBuffer();
      const back = new Uint8Array(240 * 320 * 4);
      for (let i = 0; i < 240 * 320; i++) {
        const p = Module.HEAPU16[(ptr >> 1) + i];
        const r = p >> 11, g = (p >> 5) & 63, b = p & 31;
        back[4 * i] = (r << 3) | (r >> 2);
        back[4 * i + 1] = (g << 2) | (g >> 4);
        back[4 * i + 2] = (b << 3) | (b >> 2);
        back[4 * i + 3] = 255;
      }
      const base64 = (bytes) => {
        let text = '';
        for (let i = 0; i < bytes.length; i += 0x8000) {
          text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        }
        return btoa(text);
      };
      return { shown: base64(new Uint8Array(shown.buffer)), back: base64(back) };
    }).then((p) => ({ shown: Buffer.from(p.shown, 'base64'), back: Buffer.from(p.back, 'base64') }));
  }

  // The canvas once the game has drawn a frame after everything before this call.
  async canvasMatchesGame() {
    await this.frames(2);
    const { shown, back } = await this.pictures();
    assert.equal(countDifferent(shown, back), 0, 'the canvas shows the back buffer exactly');
    return shown;
  }

  // The save file as the browser keeps it in IndexedDB, once no flush is under way.
  async storedSave() {
    await this.page.waitForFunction(() => !Module.skyWeb.state().saving);
    return this.page.evaluate(() => new Promise((resolve, reject) => {
      const open = indexedDB.open('/skytally');
      open.onerror = () => reject(open.error);
      open.onsuccess = () => {
        const db = open.result;
        if (!db.objectStoreNames.contains('FILE_DATA')) {
          resolve(null);
          return;
        }
        const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/skytally/game.dat');
        get.onsuccess = () => resolve(get.result ? Array.from(get.result.contents) : null);
        get.onerror = () => reject(get.error);
      };
    }));
  }

  // Screen pixel centre of a board tile, from the bounds the board's last frame used.
  tileCentre(d, col, row) {
    const w = (d.boardRight - d.boardLeft + 1) / d.boardWidth;
    const h = (d.boardBottom - d.boardTop + 1) / d.boardHeight;
    return [Math.floor(d.boardLeft + (col + 0.5) * w), Math.floor(d.boardTop + (row + 0.5) * h)];
  }
}

function countDifferent(a, b) {
  let n = 0;
  for (let i = 0; i < a.length; i++) if (a[i] != b[i]) n++;
  return n;
}

function regionChanged(before, after, [x1, y1, x2, y2]) {
  for (let y = y1; y <= y2; y++) {
    for (let x = x1; x <= x2; x++) {
      const i = 4 * (y * kWidth + x);
      if (before[i] != after[i] || before[i + 1] != after[i + 1] || before[i + 2] != after[i + 2]) return true;
    }
  }
  return false;
}

// The home menu as the headless runner draws it on a fresh install.
function referenceHomeMenu() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'skyweb-'));
  try {
    const shot = path.join(dir, 'home.png');
    fs.writeFileSync(path.join(dir, 'home.sky'), `save-dir ${dir}\nstart\nframes 3\nshot ${shot}\n`);
    execFileSync(kHeadless, [path.join(dir, 'home.sky')], { cwd: dir, stdio: 'pipe' });
    return readPng(shot).rgba;
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// Places the solution's towers with the palette, one tile at a time.
async function solveBoard(game) {
  let d = await game.dump();
  for (let col = 0; col < d.boardWidth; col++) {
    for (let row = 0; row < d.boardHeight; row++) {
      const code = d.solution[col][row];
      if (code == 0) continue;
      await game.tap([paletteX(code - 1), kPaletteY]);
      await game.until((s) => s.selectedItem == code - 1, `palette item ${code - 1}`);
      await game.tap(game.tileCentre(d, col, row));
      await game.until((s) => s.placed[col][row] == code || s.screen != 'Board',
        `tile ${col},${row}`);
      d = await game.dump();
      if (d.screen != 'Board') return d;
    }
  }
  return d;
}

test('on a phone: menu, tutorial, board, a record, and all of it kept across a reload', async (t) => {
  const context = await browser.newContext(kPhone);
  const game = new Game(await context.newPage(), true);

  await t.test('the home menu appears, crisp and scaled by a whole factor', async () => {
    const timing = await game.open();
    t.diagnostic(`home menu shown ${Math.round(timing.shownAfterMs)} ms after the page's script ran, ` +
      `${timing.wallMs} ms after navigation began`);
    const d = await game.dump();
    assert.equal(d.appActive, 1);
    assert.equal(d.tutorialSeen, 0);
    const shown = await game.canvasMatchesGame();
    if (kHeadless) {
      assert.equal(countDifferent(shown, referenceHomeMenu()), 0, 'the canvas equals the runner\'s shot');
    } else {
      t.diagnostic('SKY_HEADLESS not set: the reference shot comparison was skipped');
    }
    const css = await game.page.evaluate(() => {
      const r = document.getElementById('screen').getBoundingClientRect();
      return { width: r.width, height: r.height, ratio: devicePixelRatio,
        rendering: getComputedStyle(document.getElementById('screen')).imageRendering };
    });
    // Layout keeps sizes in 1/64 CSS pixels; the device pixels are whole after rounding.
    const factor = Math.round((css.width * css.ratio) / kWidth);
    assert.ok(factor >= 1);
    assert.ok(Math.abs(css.width * css.ratio - kWidth * factor) < 0.1, `width ${css.width * css.ratio}`);
    assert.ok(Math.abs(css.height * css.ratio - kHeight * factor) < 0.1, `height ${css.height * css.ratio}`);
    assert.equal(css.rendering, 'pixelated');
  });

  await t.test('a tap on PLAY opens the tutorial and writes the save', async () => {
    const fresh = await game.storedSave();
    assert.equal(fresh && fresh.length, 900, 'the default save is stored');
    await game.tap(kPlay);
    const d = await game.until((s) => s.screen == 'HelpIntroduction', 'the tutorial');
    assert.equal(d.tutorialSeen, 1);
    await game.until((s) => s.web.filesFlushed >= 2, 'the flush');
    const stored = await game.storedSave();
    assert.equal(stored.length, 900);
    assert.notDeepEqual(stored, fresh, 'the stored save records the tutorial as seen');
  });

  await t.test('audio runs after the first tap and played blocks come back in order', async () => {
    await game.page.waitForFunction(() => Module.skyWeb.state().audio.context == 'running', null,
      { timeout: 10000 });
    const before = await game.dump();
    assert.equal(before.sound.deviceOpen, 1);
    const after = await game.until((s) => s.sound.blocksPlayed >= before.sound.blocksPlayed + 5,
      'five more played blocks', 15000);
    // Two blocks circulate: every block written is either back or one of the two queued.
    assert.equal(after.web.blocksWritten, after.web.blocksReturned + after.web.blocksQueued);
    assert.ok(after.web.blocksQueued <= 2);
    const runtime = await game.runtime();
    assert.ok(runtime.audio.played >= after.sound.blocksPlayed);
    assert.match(runtime.audio.sink, /^(worklet|script)$/);
  });

  await t.test('skipping through the tutorial reaches the board', async () => {
    let d = await game.dump();
    for (let taps = 0; d.screen != 'Board'; taps++) {
      assert.ok(taps < 80, `still on ${d.screen} after 80 taps`);
      assert.match(d.screen, /^Help/);
      await game.tap(kPageTap);
      await game.frames(1);
      d = await game.dump();
    }
    assert.equal(d.currentLevel, 1);
    assert.equal(d.secondsTimerRunning, 1);
  });

  await t.test('a tap places a tower', async () => {
    await game.frames(2);  // the board's frame gives the hit test its bounds
    const d = await game.dump();
    const tile = game.tileCentre(d, 0, 0);
    const before = (await game.pictures()).shown;
    await game.tap([paletteX(0), kPaletteY]);
    await game.until((s) => s.selectedItem == 0, 'the first palette item');
    await game.tap(tile);
    await game.until((s) => s.placed[0][0] == 1, 'the tower');
    const after = await game.canvasMatchesGame();
    assert.ok(regionChanged(before, after, [tile[0] - 8, tile[1] - 8, tile[0] + 8, tile[1] + 8]),
      'the tower shows on the canvas');
  });

  let record;
  await t.test('solving the level sets a record under a typed name', async () => {
    let d = await solveBoard(game);
    d = await game.until((s) => s.screen == 'NewRecord' || s.screen == 'LevelComplete', 'the record test');
    assert.equal(d.screen, 'NewRecord', 'a first solve beats the default record');
    for (const letter of 'WEB') {
      await game.tap(letterKey(letter));
      await game.frames(1);
    }
    await game.tap(kOk);
    d = await game.until((s) => s.screen != 'NewRecord', 'the name confirmed');
    assert.equal(d.recordNames[0].trim(), 'WEB');
    record = { name: d.recordNames[0], time: d.recordTimes[0] };
    const stored = Buffer.from(await game.storedSave()).toString('latin1');
    assert.ok(stored.includes('WEB'), 'the record is in the stored save');
  });

  await t.test('a reload keeps tutorialSeen and the records', async () => {
    await game.page.reload();
    await game.until((s) => s.screen == 'HomeMenu' && s.web.shownCount > 2, 'the home menu again', 30000);
    const d = await game.dump();
    assert.equal(d.tutorialSeen, 1);
    assert.equal(d.recordNames[0], record.name);
    assert.equal(d.recordTimes[0], record.time);
    await game.tap(kPlay);
    await game.until((s) => s.screen == 'Board', 'the board without the tutorial');
  });

  assert.deepEqual(game.errors, []);
  await context.close();
});

test('on a desktop: mouse and keyboard, focus, one tab at a time, offline, and the end', async (t) => {
  const context = await browser.newContext(kDesktop);
  // A browser without audio worklets and with a fixed output rate: the script processor and
  // the resampling take over.
  await context.addInitScript(() => {
    delete window.AudioWorkletNode;
    const Native = window.AudioContext;
    window.AudioContext = function () { return new Native({ sampleRate: 48000 }); };
  });
  const game = new Game(await context.newPage(), false);
  await game.open();
  await game.canvasMatchesGame();

  await t.test('a second tab finds the game running and stays out', async () => {
    const second = await context.newPage();
    await second.goto(url);
    await second.waitForFunction(() => !document.getElementById('note').hidden &&
      /another tab/.test(document.getElementById('note').textContent), null, { timeout: 10000 });
    assert.equal(await second.evaluate(() => Module.skyWeb.state().firstFrameAt), 0, 'no frame drawn');
    await second.close();
    const d = await game.dump();
    assert.equal(d.screen, 'HomeMenu');
    assert.equal(d.appActive, 1);
  });

  await t.test('a click on PLAY, and a key on a help page does nothing', async () => {
    await game.tap(kPlay);
    await game.until((s) => s.screen == 'HelpIntroduction', 'the tutorial');
    await game.page.keyboard.press('Space');
    await game.frames(1);
    assert.equal((await game.dump()).screen, 'HelpIntroduction');
  });

  await t.test('without worklets, a script processor plays the blocks, resampled', async () => {
    await game.page.waitForFunction(() => Module.skyWeb.state().audio.context == 'running', null,
      { timeout: 10000 });
    const before = await game.dump();
    const after = await game.until((s) => s.sound.blocksPlayed >= before.sound.blocksPlayed + 5,
      'five more played blocks', 15000);
    assert.equal(after.web.blocksWritten, after.web.blocksReturned + after.web.blocksQueued);
    const runtime = await game.runtime();
    assert.equal(runtime.audio.sink, 'script');
    assert.equal(runtime.audio.sampleRate, 48000);
  });

  await t.test('losing the focus stops the frames, regaining it brings them back', async () => {
    await game.page.evaluate(() => window.dispatchEvent(new Event('blur')));
    let d = await game.until((s) => s.appActive == 0, 'focus lost');
    assert.equal(d.displaySuspended, 1);
    assert.equal(d.sound.musicPaused, 1);
    const shown = d.web.shownCount;
    await game.page.waitForTimeout(200);
    d = await game.dump();
    assert.equal(d.web.shownCount, shown, 'no frames while the focus is away');
    await game.page.evaluate(() => window.dispatchEvent(new Event('focus')));
    d = await game.until((s) => s.appActive == 1 && s.web.shownCount > shown, 'frames again');
    assert.equal(d.displaySuspended, 0);
    assert.equal(d.sound.musicPaused, 0);
  });

  await t.test('once loaded, the page plays offline', async () => {
    await game.page.evaluate(() => navigator.serviceWorker.ready);
    await context.setOffline(true);
    try {
      await game.page.reload();
      const d = await game.until((s) => s.screen == 'HomeMenu' && s.web.shownCount > 2, 'the home menu offline');
      assert.equal(d.tutorialSeen, 1);
    } finally {
      await context.setOffline(false);
    }
  });

  await t.test('QUIT, then a tap on the credits ends the game and closes the audio', async () => {
    await game.tap([180, 210]);
    await game.until((s) => s.screen == 'Credits', 'the credits');
    await game.tap([120, 160]);
    await game.page.waitForFunction(() => Module.skyWeb.state().ended, null, { timeout: 10000 });
    const state = await game.runtime();
    assert.equal(state.audio.context, 'none');
    assert.equal(state.audio.open, false);
    assert.match(await game.page.textContent('#note'), /Thanks for playing/);
  });

  assert.deepEqual(game.errors, []);
  await context.close();
});
