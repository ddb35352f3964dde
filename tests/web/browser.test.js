// browser.test.js — the browser game end to end: the built page served on 127.0.0.1 and played
// in headless Chromium, once as a phone (touch) and once as a desktop (mouse and keyboard), and
// once installed as an app on a persistent profile.
//
// The game's state is read through the page's dump (the headless runner's fields); the picture
// through the canvas, held against the headless runner's shot of the same screen and against
// the game's own back buffer.
//
// Environment: SKY_WEB_SITE (default build-web/site), SKY_WEB_SITE_B (a second build of the site,
// for the test of a new build; skipped without it), SKY_CHROMIUM (default /usr/bin/chromium),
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
const { kSite, kChromium, kLaunchArgs, serveSiteInBrowser, dump, until } = require('./siteBrowser.js');
const { readPng } = require('./png.js');

// A second build of the same site from changed code, for the update test (optional).
const kSiteB = process.env.SKY_WEB_SITE_B || '';
const kHeadless = process.env.SKY_HEADLESS || '';
const kWidth = 240;
const kHeight = 320;

// Tap targets in screen pixels.
const kPlay = [180, 140];
const kPageTap = [120, 150]; // anywhere on a help page: the next block, then the next page
const kPaletteY = 240;
const paletteX = (item) => 20 + 40 * item; // items 0..5: tile codes 1..6
const kOk = [120, 235];
const kDeepBlue = 'rgb(10, 26, 76)';
// The smallest button, SOUND on the board's panel: its tap area's corner pixels.
const kSoundCorners = [
  [171, 301],
  [183, 301],
  [171, 319],
  [183, 319],
];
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
// Phones and a tablet, each upright and turned: CSS viewport and device pixel ratio.
const kTouchScreens = [
  { width: 360, height: 640, ratio: 3 },
  { width: 640, height: 360, ratio: 3 },
  { width: 390, height: 844, ratio: 3 },
  { width: 844, height: 390, ratio: 3 },
  { width: 820, height: 1180, ratio: 2 },
  { width: 1180, height: 820, ratio: 2 },
];

let url;
let browser;
serveSiteInBrowser(test, (u, b) => {
  url = u;
  browser = b;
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
    await this.until(
      (d) => d.screen == 'HomeMenu' && d.frameTicks > 1 && d.web.shownCount > 0,
      'the home menu',
      30000,
    );
    const shownAfter = await this.page.evaluate(() => Module.skyShownAfterMs);
    return { wallMs: Date.now() - started, shownAfterMs: shownAfter };
  }

  async dump() {
    return dump(this.page);
  }

  async runtime() {
    return this.page.evaluate(() => Module.skyWeb.state());
  }

  async until(check, what, timeoutMs) {
    return until(this.page, check, what, timeoutMs);
  }

  // Waits until the game has run `n` more frames and the canvas shows the newest picture: a new
  // picture is drawn at the next animation frame, one equal to the canvas's is not drawn again,
  // and a frame that would draw the picture on screen again is skipped.
  async frames(n) {
    const start = (await this.dump()).frameTicks;
    await this.until((d) => d.frameTicks >= start + n && !d.web.pictureWaiting, `${n} frames`);
  }

  async pagePoint(x, y) {
    const box = await this.page.locator('#screen').boundingBox();
    return [box.x + ((x + 0.5) * box.width) / kWidth, box.y + ((y + 0.5) * box.height) / kHeight];
  }

  async tap([x, y]) {
    const [px, py] = await this.pagePoint(x, y);
    await this.tapAt(px, py);
  }

  async tapAt(px, py) {
    if (this.useTouch) await this.page.touchscreen.tap(px, py);
    else await this.page.mouse.click(px, py);
  }

  // The canvas's place on the page and how the page around it looks.
  async layout() {
    return this.page.evaluate(() => {
      const canvas = document.getElementById('screen');
      const r = canvas.getBoundingClientRect();
      const view = window.visualViewport;
      return {
        left: r.left,
        top: r.top,
        width: r.width,
        height: r.height,
        ratio: devicePixelRatio,
        viewWidth: view.width,
        viewHeight: view.height,
        rendering: getComputedStyle(canvas).imageRendering,
        surround: getComputedStyle(document.body).backgroundColor,
      };
    });
  }

  // The canvas's pixels and the back buffer widened the same way, both RGBA.
  async pictures() {
    return this.page
      .evaluate(() => {
        const canvas = document.getElementById('screen');
        const shown = canvas.getContext('2d').getImageData(0, 0, 240, 320).data;
        const ptr = Module._skyBackBuffer();
        const back = new Uint8Array(240 * 320 * 4);
        for (let i = 0; i < 240 * 320; i++) {
          const p = Module.HEAPU16[(ptr >> 1) + i];
          const r = p >> 11,
            g = (p >> 5) & 63,
            b = p & 31;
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
      })
      .then((p) => ({ shown: Buffer.from(p.shown, 'base64'), back: Buffer.from(p.back, 'base64') }));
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
    return this.page.evaluate(
      () =>
        new Promise((resolve, reject) => {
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
        }),
    );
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
      if (before[i] != after[i] || before[i + 1] != after[i + 1] || before[i + 2] != after[i + 2])
        return true;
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

// ---- builds: the site's id, its service worker's file list, a deploy, what a page runs

function siteBuild(site) {
  return /<meta name="sky-build" content="([^"]+)">/.exec(
    fs.readFileSync(path.join(site, 'index.html'), 'utf8'),
  )[1];
}

function swFiles(site) {
  return JSON.parse(
    /const kFiles = (\[[^\]]*\]);/.exec(fs.readFileSync(path.join(site, 'sw.js'), 'utf8'))[1],
  );
}

// Replaces the served folder's files with a build's.
function deploy(from, to) {
  for (const name of fs.readdirSync(to)) fs.rmSync(path.join(to, name), { recursive: true, force: true });
  fs.cpSync(from, to, { recursive: true });
}

// The build of the page itself, of its game script and of its wasm.
async function pageBuilds(page) {
  return page.evaluate(() => ({
    page: document.querySelector('meta[name=sky-build]').content,
    script: Module.skyWeb.state().build,
    wasm: Module.UTF8ToString(Module._skyBuildId()),
  }));
}

async function cacheNames(page) {
  return page.evaluate(() => caches.keys());
}

// Until the service worker registration has an active worker and none installing or waiting, and
// one of `caches` (one cache name each) is the only cache, for a second on end.
async function settled(page, caches) {
  let since = 0;
  for (const end = Date.now() + 30000; ;) {
    const last = await page.evaluate(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      const state = (w) => (w ? w.state : null);
      return {
        ready: !!(r && r.active && !r.installing && !r.waiting),
        caches: await window.caches.keys(),
        installing: state(r && r.installing),
        waiting: state(r && r.waiting),
        active: state(r && r.active),
      };
    });
    const ok = last.ready && last.caches.length == 1 && caches.includes(last.caches[0]);
    if (!ok) since = 0;
    else if (!since) since = Date.now();
    else if (Date.now() - since >= 1000) return last.caches[0];
    assert.ok(Date.now() < end, `the service worker did not settle: ${JSON.stringify(last)}`);
    await page.waitForTimeout(100);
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
      await game.until((s) => s.placed[col][row] == code || s.screen != 'Board', `tile ${col},${row}`);
      d = await game.dump();
      if (d.screen != 'Board') return d;
    }
  }
  return d;
}

// Skips the tutorial's pages up to the board.
async function skipTutorial(game) {
  let d = await game.dump();
  for (let taps = 0; d.screen != 'Board'; taps++) {
    assert.ok(taps < 80, `still on ${d.screen} after 80 taps`);
    assert.match(d.screen, /^Help/);
    await game.tap(kPageTap);
    await game.frames(1);
    d = await game.dump();
  }
  return d;
}

test('on a phone: menu, tutorial, board, a record, all of it kept across a reload, and every screen size', async (t) => {
  const context = await browser.newContext(kPhone);
  // Counts the animation frames the page asks for.
  await context.addInitScript(() => {
    window.skyAnimationFrames = 0;
    const request = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) => {
      window.skyAnimationFrames++;
      return request(callback);
    };
  });
  const game = new Game(await context.newPage(), true);

  await t.test("the home menu appears, filling the phone's width on deep blue", async () => {
    const timing = await game.open();
    t.diagnostic(
      `home menu shown ${Math.round(timing.shownAfterMs)} ms after the page's script ran, ` +
        `${timing.wallMs} ms after navigation began`,
    );
    const d = await game.dump();
    assert.equal(d.appActive, 1);
    assert.equal(d.tutorialSeen, 0);
    const shown = await game.canvasMatchesGame();
    if (kHeadless) {
      assert.equal(countDifferent(shown, referenceHomeMenu()), 0, "the canvas equals the runner's shot");
    } else {
      t.diagnostic('SKY_HEADLESS not set: the reference shot comparison was skipped');
    }
    const css = await game.layout();
    assert.ok(css.width >= 0.95 * 360, `width ${css.width} of 360`);
    assert.equal(css.rendering, 'pixelated');
    assert.equal(css.surround, kDeepBlue);
  });

  await t.test('at rest nothing is drawn again and no animation frame is asked for', async () => {
    await game.page.waitForTimeout(300);
    const before = await game.dump();
    const framesBefore = await game.page.evaluate(() => window.skyAnimationFrames);
    await game.page.waitForTimeout(500);
    const after = await game.dump();
    const framesAfter = await game.page.evaluate(() => window.skyAnimationFrames);
    assert.equal(after.screen, 'HomeMenu');
    // The game keeps running every 16 ms frame ...
    const ticks = after.frameTicks - before.frameTicks;
    assert.ok(ticks >= 15, `${ticks} frames in 500 ms`);
    // ... but skips them all: the picture stands still, so none is drawn, presented, converted or
    // shown, and no animation frame is asked for.
    assert.equal(after.stillFramesSkipped - before.stillFramesSkipped, ticks);
    assert.equal(after.presentCount, before.presentCount);
    assert.equal(after.web.shownCount, before.web.shownCount);
    assert.equal(framesAfter, framesBefore, 'no animation frames at rest');
    // At rest the frame ticks run a few at a time: far fewer wakes than frames.
    const wakes = after.web.wakeCount - before.web.wakeCount;
    assert.ok(wakes * 2 <= ticks, `${wakes} wakes`);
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
    await game.page.waitForFunction(() => Module.skyWeb.state().audio.context == 'running', null, {
      timeout: 10000,
    });
    const before = await game.dump();
    assert.equal(before.sound.deviceOpen, 1);
    const after = await game.until(
      (s) => s.sound.blocksPlayed >= before.sound.blocksPlayed + 5,
      'five more played blocks',
      15000,
    );
    // Two blocks circulate: every block written is either back or one of the two queued.
    assert.equal(after.web.blocksWritten, after.web.blocksReturned + after.web.blocksQueued);
    assert.ok(after.web.blocksQueued <= 2);
    const runtime = await game.runtime();
    assert.ok(runtime.audio.played >= after.sound.blocksPlayed);
    // At the game's rate the browser plays the blocks itself; at another rate a worklet resamples.
    assert.match(runtime.audio.sink, runtime.audio.sampleRate == 11025 ? /^buffers$/ : /^(worklet|script)$/);
  });

  await t.test('skipping through the tutorial reaches the board', async () => {
    const d = await skipTutorial(game);
    assert.equal(d.currentLevel, 1);
    assert.equal(d.secondsTimerRunning, 1);
  });

  await t.test('a tap places a tower', async () => {
    await game.frames(2); // the board's frame gives the hit test its bounds
    const d = await game.dump();
    const tile = game.tileCentre(d, 0, 0);
    const before = (await game.pictures()).shown;
    await game.tap([paletteX(0), kPaletteY]);
    await game.until((s) => s.selectedItem == 0, 'the first palette item');
    await game.tap(tile);
    await game.until((s) => s.placed[0][0] == 1, 'the tower');
    const after = await game.canvasMatchesGame();
    assert.ok(
      regionChanged(before, after, [tile[0] - 8, tile[1] - 8, tile[0] + 8, tile[1] + 8]),
      'the tower shows on the canvas',
    );
  });

  await t.test(
    'with the sound off the audio context rests, the blocks keep their pace, and the music wakes it',
    async () => {
      const kSound = [177, 310];
      await game.tap(kSound);
      await game.until((s) => s.soundOn == 0, 'the sound off');
      await game.page.waitForFunction(
        () => {
          const a = Module.skyWeb.state().audio;
          return a.resting && a.context == 'suspended';
        },
        null,
        { timeout: 10000 },
      );
      // Resting, the silent blocks still come back one by one at the pace of playing them.
      const before = await game.dump();
      const restedBefore = (await game.runtime()).audio.rested;
      await game.page.waitForTimeout(2000);
      const after = await game.dump();
      const played = after.sound.blocksPlayed - before.sound.blocksPlayed;
      assert.ok(played >= 16 && played <= 23, `${played} blocks of 0.1 s in 2 s`);
      assert.equal(after.web.blocksWritten, after.web.blocksReturned + after.web.blocksQueued);
      assert.ok(after.web.blocksQueued <= 2);
      const runtime = await game.runtime();
      assert.equal(runtime.audio.context, 'suspended');
      assert.ok(runtime.audio.rested - restedBefore >= played - 2);
      // The music is sound: the context runs again and the node plays it.
      await game.tap(kSound);
      await game.until((s) => s.soundOn == 1 && s.sound.musicPlaying == 1, 'the music');
      await game.page.waitForFunction(
        () => {
          const a = Module.skyWeb.state().audio;
          return !a.resting && a.context == 'running';
        },
        null,
        { timeout: 10000 },
      );
      const nodePlayed = runtime.audio.played;
      await game.page.waitForFunction((n) => Module.skyWeb.state().audio.played >= n + 5, nodePlayed, {
        timeout: 10000,
      });
      const end = await game.dump();
      assert.equal(end.web.blocksWritten, end.web.blocksReturned + end.web.blocksQueued);
    },
  );

  let record;
  await t.test('solving the level sets a record under a typed name', async () => {
    await solveBoard(game);
    let d = await game.until(
      (s) => s.screen == 'NewRecord' || s.screen == 'LevelComplete',
      'the record test',
    );
    assert.equal(d.screen, 'NewRecord', 'a first solve beats the default record');
    for (const letter of 'WE') {
      await game.tap(letterKey(letter));
      await game.frames(1);
    }
    // The tab going away here keeps the level just solved, under the name typed so far; the page
    // kept in the history comes back to the same name entry.
    await game.page.evaluate(() =>
      window.dispatchEvent(new PageTransitionEvent('pagehide', { persisted: true })),
    );
    const kept = Buffer.from(await game.storedSave()).toString('latin1');
    assert.equal(kept.slice(2, 4), ' 2', 'the next level is reached');
    assert.equal(kept.slice(4, 12), '      WE', 'the record is kept under the name so far');
    assert.equal((await game.dump()).screen, 'NewRecord');
    await game.tap(letterKey('B'));
    await game.frames(1);
    await game.tap(kOk);
    d = await game.until((s) => s.screen != 'NewRecord', 'the name confirmed');
    assert.equal(d.recordNames[0].trim(), 'WEB');
    record = { name: d.recordNames[0], time: d.recordTimes[0] };
    const stored = Buffer.from(await game.storedSave()).toString('latin1');
    assert.ok(stored.includes('WEB'), 'the record is in the stored save');
  });

  await t.test('a reload keeps tutorialSeen and the records', async () => {
    await game.page.reload();
    await game.until(
      (s) => s.screen == 'HomeMenu' && s.frameTicks > 1 && s.web.shownCount > 0,
      'the home menu again',
      30000,
    );
    const d = await game.dump();
    assert.equal(d.tutorialSeen, 1);
    assert.equal(d.recordNames[0], record.name);
    assert.equal(d.recordTimes[0], record.time);
    await game.tap(kPlay);
    await game.until((s) => s.screen == 'Board', 'the board without the tutorial');
  });

  await t.test(
    'on phones and a tablet, both ways up, the picture fills the screen and taps land on the pixel under them',
    async () => {
      const cdp = await context.newCDPSession(game.page);
      try {
        for (const screen of kTouchScreens) {
          const name = `${screen.width} x ${screen.height} at ${screen.ratio}x`;
          await cdp.send('Emulation.setDeviceMetricsOverride', {
            width: screen.width,
            height: screen.height,
            deviceScaleFactor: screen.ratio,
            mobile: true,
          });
          // The page has laid the picture out for this viewport (it does so on the resize event,
          // which may come a frame after the viewport changed).
          await game.page.waitForFunction(
            (want) => document.getElementById('screen').dataset.laidOutFor == want,
            `${screen.width}x${screen.height}@${screen.ratio}`,
          );
          await game.frames(1);
          const css = await game.layout();
          // The largest 3:4 area: at least 95% of the limiting side, inside the viewport, centred.
          const fit = Math.min(screen.width / 3, screen.height / 4);
          assert.ok(
            css.width >= 0.95 * 3 * fit && css.height >= 0.95 * 4 * fit,
            `${name}: ${css.width} x ${css.height}`,
          );
          assert.ok(Math.abs(css.width * 4 - css.height * 3) < 4 / css.ratio, `${name}: 3:4`);
          assert.ok(
            css.left >= 0 &&
              css.top >= 0 &&
              css.left + css.width <= screen.width + 0.01 &&
              css.top + css.height <= screen.height + 0.01,
            `${name}: inside the viewport`,
          );
          assert.ok(
            Math.abs(css.left * 2 + css.width - screen.width) <= 2 &&
              Math.abs(css.top * 2 + css.height - screen.height) <= 2,
            `${name}: centred`,
          );
          // A tap just inside each outer edge of SOUND's corner pixels toggles the sound; one just
          // above its top edge does not.
          let sound = (await game.dump()).soundOn;
          for (const [x, y] of kSoundCorners) {
            const px = css.left + ((x + (x == 171 ? 0.1 : 0.9)) * css.width) / kWidth;
            const py = css.top + ((y + (y == 301 ? 0.1 : 0.9)) * css.height) / kHeight;
            await game.tapAt(px, py);
            const d = await game.until((s) => s.soundOn != sound, `${name}: SOUND at ${x},${y}`);
            sound = d.soundOn;
          }
          await game.tapAt(css.left + (177.5 * css.width) / kWidth, css.top + (300.9 * css.height) / kHeight);
          await game.frames(2);
          assert.equal((await game.dump()).soundOn, sound, `${name}: a tap above SOUND`);
        }
        // A notched phone: the picture keeps out of the safe-area insets.
        await cdp.send('Emulation.setDeviceMetricsOverride', {
          width: 390,
          height: 844,
          deviceScaleFactor: 3,
          mobile: true,
        });
        let insets = true;
        try {
          await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 120, bottom: 100 } });
        } catch {
          insets = false;
          t.diagnostic('this Chromium cannot emulate safe-area insets: that check was skipped');
        }
        if (insets) {
          await game.page.waitForFunction(
            () => document.getElementById('screen').getBoundingClientRect().top >= 119.9,
          );
          const css = await game.layout();
          assert.ok(
            css.top >= 120 - 0.01 && css.top + css.height <= 844 - 100 + 0.01,
            `${css.top} + ${css.height}`,
          );
          // 390 x 624 left: the width limits, as without the notch.
          assert.ok(css.width >= 0.95 * 390, `width ${css.width}`);
          await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: {} });
        }
      } finally {
        await cdp.send('Emulation.clearDeviceMetricsOverride').catch(() => {});
        await cdp.detach().catch(() => {});
      }
    },
  );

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
    window.AudioContext = function () {
      return new Native({ sampleRate: 48000 });
    };
  });
  const game = new Game(await context.newPage(), false);
  await game.open();
  await game.canvasMatchesGame();

  await t.test('at 1x the picture is scaled by a whole factor, on deep blue', async () => {
    const css = await game.layout();
    assert.equal(css.ratio, 1);
    // 800 px high: twice the picture's 320 fits, three times does not.
    assert.equal(css.width, 2 * kWidth);
    assert.equal(css.height, 2 * kHeight);
    assert.equal(css.left, (1280 - 2 * kWidth) / 2);
    assert.equal(css.surround, kDeepBlue);
  });

  await t.test('a second tab finds the game running and stays out', async () => {
    const second = await context.newPage();
    await second.goto(url);
    await second.waitForFunction(
      () =>
        !document.getElementById('note').hidden &&
        /another tab/.test(document.getElementById('note').textContent),
      null,
      { timeout: 10000 },
    );
    assert.equal(await second.evaluate(() => Module.skyWeb.state().firstFrameAt), 0, 'no frame drawn');
    await second.close();
    const d = await game.dump();
    assert.equal(d.screen, 'HomeMenu');
    assert.equal(d.appActive, 1);
  });

  await t.test('a click on PLAY, and a key without a meaning on a help page does nothing', async () => {
    await game.tap(kPlay);
    await game.until((s) => s.screen == 'HelpIntroduction', 'the tutorial');
    await game.page.keyboard.press('q');
    await game.frames(1);
    assert.equal((await game.dump()).screen, 'HelpIntroduction');
  });

  await t.test('without worklets, a script processor plays the blocks, resampled', async () => {
    await game.page.waitForFunction(() => Module.skyWeb.state().audio.context == 'running', null, {
      timeout: 10000,
    });
    const before = await game.dump();
    const after = await game.until(
      (s) => s.sound.blocksPlayed >= before.sound.blocksPlayed + 5,
      'five more played blocks',
      15000,
    );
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
    const presented = d.presentCount;
    await game.page.waitForTimeout(200);
    d = await game.dump();
    assert.equal(d.presentCount, presented, 'no frames while the focus is away');
    assert.equal(d.web.shownCount, shown, 'nothing drawn while the focus is away');
    await game.page.evaluate(() => window.dispatchEvent(new Event('focus')));
    const ticks = d.frameTicks;
    d = await game.until((s) => s.appActive == 1 && s.frameTicks > ticks, 'frames again');
    assert.equal(d.displaySuspended, 0);
    assert.equal(d.sound.musicPaused, 0);
  });

  await t.test(
    "the keyboard types the record's name; on the board stray keys do nothing, Escape goes home",
    async () => {
      await skipTutorial(game);
      await game.frames(2);
      await solveBoard(game);
      let d = await game.until(
        (s) => s.screen == 'NewRecord' || s.screen == 'LevelComplete',
        'the record test',
      );
      assert.equal(d.screen, 'NewRecord', 'a first solve beats the default record');
      // Either case, Backspace deletes, keys that are no letters do nothing, Enter confirms.
      for (const key of ['k', 'X', 'Backspace', 'E', 'Digit7', 'Escape', 'y']) {
        await game.page.keyboard.press(key);
        await game.frames(1);
        assert.equal((await game.dump()).screen, 'NewRecord', `after ${key}`);
      }
      await game.page.keyboard.press('Enter');
      d = await game.until((s) => s.screen != 'NewRecord', 'the name confirmed by Enter');
      assert.equal(d.recordNames[0].trim(), 'KEY');
      const stored = Buffer.from(await game.storedSave()).toString('latin1');
      assert.ok(stored.includes('KEY'), 'the record is in the stored save');
      if (d.screen != 'Board') {
        await game.tap(kPageTap);
        await game.until((s) => s.screen == 'Board', 'the next board');
      }
      // Modifiers, locks, function and navigation keys the game does not name, and a letter or a
      // sign of no meaning on the board: the board stays as it is. Tab last, as it takes the
      // keyboard's focus off the canvas.
      const board = (s) => JSON.stringify([s.screen, s.placed, s.selectedItem, s.focus, s.focusShown]);
      const before = board(await game.dump());
      for (const key of [
        'Shift',
        'Control',
        'CapsLock',
        'NumLock',
        'ScrollLock',
        'F1',
        'F12',
        'Insert',
        'Home',
        'End',
        'Pause',
        'ContextMenu',
        'q',
        'Semicolon',
        'Tab',
      ]) {
        await game.page.keyboard.press(key); // a key the page passes on reaches the game at once
        assert.equal(board(await game.dump()), before, `after ${key}`);
      }
      await game.page.keyboard.press('Escape');
      await game.until((s) => s.screen == 'HomeMenu', 'the home menu after Escape on the board');
    },
  );

  await t.test('once loaded, the page plays offline', async () => {
    await game.page.evaluate(() => navigator.serviceWorker.ready);
    await context.setOffline(true);
    try {
      await game.page.reload();
      const d = await game.until(
        (s) => s.screen == 'HomeMenu' && s.frameTicks > 1 && s.web.shownCount > 0,
        'the home menu offline',
      );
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

test('installed as an app: the manifest, its icons, storage that lasts, and a new build taken whole', async (t) => {
  // A copy of the site that the test can turn into a "new build", served on its own.
  const site = fs.mkdtempSync(path.join(os.tmpdir(), 'skyweb-site-'));
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'skyweb-profile-'));
  fs.cpSync(kSite, site, { recursive: true });
  const failOnce = new Set(); // paths whose next request fails
  let siteServer;
  const siteUrl = await new Promise((resolve) => {
    siteServer = serve(
      site,
      0,
      (s, u) => resolve(u),
      (name, req, res) => {
        // A flaky connection: the answer breaks off once, after its headers and a few bytes.
        if (!failOnce.delete(name)) return false;
        res.writeHead(200, { 'Content-Length': 100000, 'Cache-Control': 'no-cache' });
        res.write('broken');
        setTimeout(() => res.socket.destroy(), 50);
        return true;
      },
    );
  });
  // Installability is judged on a persistent, non-incognito profile only.
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: kChromium,
    headless: true,
    args: kLaunchArgs,
    viewport: { width: 800, height: 800 },
  });
  try {
    const game = new Game(context.pages()[0] || (await context.newPage()), false);
    await game.page.goto(siteUrl);
    await game.until((s) => s.screen == 'HomeMenu' && s.frameTicks > 1, 'the home menu', 30000);
    await game.page.evaluate(() => navigator.serviceWorker.ready);
    const cdp = await context.newCDPSession(game.page);

    await t.test('Chromium finds the page installable, with every icon the manifest names', async () => {
      const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
      assert.deepEqual(installabilityErrors, []);
      const manifest = JSON.parse(fs.readFileSync(path.join(site, 'manifest.webmanifest'), 'utf8'));
      for (const key of ['id', 'scope', 'start_url', 'display', 'name', 'short_name'])
        assert.ok(manifest[key], key);
      assert.equal(manifest.orientation, 'portrait');
      assert.equal(manifest.theme_color, '#0a1a4c');
      assert.equal(manifest.background_color, '#0a1a4c');
      const icons = manifest.icons.map((i) => ({ ...i, png: readPng(path.join(site, i.src)) }));
      for (const icon of icons) {
        assert.equal(`${icon.png.width}x${icon.png.height}`, icon.sizes, icon.src);
      }
      const sizes = (purpose) =>
        icons
          .filter((i) => i.purpose == purpose)
          .map((i) => i.sizes)
          .sort();
      assert.deepEqual(sizes('any'), ['192x192', '512x512']);
      assert.deepEqual(sizes('maskable'), ['512x512']);
      // A maskable icon is opaque to its edges; the plain ones keep their corners clear.
      const alpha = (png, x, y) => png.rgba[4 * (y * png.width + x) + 3];
      const maskable = icons.find((i) => i.purpose == 'maskable').png;
      assert.ok(
        maskable.rgba.every((v, i) => i % 4 != 3 || v == 255),
        'the maskable icon is opaque',
      );
      assert.equal(alpha(icons[0].png, 0, 0), 0);
      // The favicon and the home-screen icon the page links to are real PNG files of their sizes.
      const links = await game.page.evaluate(() =>
        Array.from(document.querySelectorAll('link[rel~=icon], link[rel=apple-touch-icon]')).map((l) => ({
          href: l.getAttribute('href'),
          sizes: l.getAttribute('sizes'),
        })),
      );
      assert.ok(links.some((l) => l.href == 'apple-touch-icon.png'));
      for (const link of links) {
        const png = readPng(path.join(site, link.href));
        assert.equal(`${png.width}x${png.height}`, link.sizes, link.href);
      }
    });

    await t.test('after the first save the page asks for storage that is not evicted', async () => {
      await game.page.waitForFunction(
        () => /^(granted|denied)$/.test(Module.skyWeb.state().persistence),
        null,
        { timeout: 10000 },
      );
    });

    await t.test(
      'a new build is taken whole, never mixed with the old, whatever single request fails',
      async (t) => {
        if (!kSiteB) {
          t.skip('no second build (SKY_WEB_SITE_B; scripts/test.d/web.sh builds one)');
          return;
        }
        const buildA = siteBuild(kSite);
        const buildB = siteBuild(kSiteB);
        assert.notEqual(buildA, buildB);
        assert.deepEqual(await pageBuilds(game.page), { page: buildA, script: buildA, wasm: buildA });
        assert.deepEqual(await cacheNames(game.page), [`skytally-${buildA}`]);
        // Each round starts with A installed and running, then deploys B over it as a host would
        // (A's files are gone) and lets one of B's files fail once. The page started then runs A
        // from its installed copy; the attempt to install B fails whole, or a second attempt of the
        // browser's own succeeds whole: either way one whole build is stored afterwards.
        const installA = async () => {
          deploy(kSite, site);
          await game.page.evaluate(async () => {
            for (const r of await navigator.serviceWorker.getRegistrations()) await r.unregister();
            for (const k of await caches.keys()) await caches.delete(k);
          });
          await game.page.reload();
          await game.until(
            (s) => s.screen == 'HomeMenu' && s.frameTicks > 1,
            'the home menu of the first build',
            30000,
          );
          await settled(game.page, [`skytally-${buildA}`]);
        };
        const files = ['sw.js', ...swFiles(kSiteB)].map((f) => (f == './' ? '/' : '/' + f));
        for (const file of files) {
          await installA();
          deploy(kSiteB, site);
          failOnce.add(file);
          await game.page.reload();
          await game.until(
            (s) => s.screen == 'HomeMenu' && s.frameTicks > 1,
            `the home menu with ${file} failing`,
            30000,
          );
          assert.deepEqual(
            await pageBuilds(game.page),
            { page: buildA, script: buildA, wasm: buildA },
            `${file} failing`,
          );
          for (const end = Date.now() + 20000; failOnce.has(file);) {
            assert.ok(Date.now() < end, `${file} was never asked for`);
            await game.page.waitForTimeout(50);
          }
          const kept = await settled(game.page, [`skytally-${buildA}`, `skytally-${buildB}`]);
          t.diagnostic(`${file} failing once: ${kept} stored`);
        }

        // Nothing fails: B installs whole and the old copy goes; the next start runs B, online and offline.
        await game.page.reload();
        for (
          const end = Date.now() + 20000;
          JSON.stringify(await cacheNames(game.page)) != `["skytally-${buildB}"]`;
        ) {
          assert.ok(Date.now() < end, `the offline copies: ${JSON.stringify(await cacheNames(game.page))}`);
          await game.page.waitForTimeout(100);
        }
        await game.page.reload();
        await game.until(
          (s) => s.screen == 'HomeMenu' && s.frameTicks > 1,
          'the home menu of the new build',
          30000,
        );
        assert.deepEqual(
          await pageBuilds(game.page),
          { page: buildB, script: buildB, wasm: buildB },
          'online',
        );
        await context.setOffline(true);
        try {
          await game.page.reload();
          await game.until((s) => s.screen == 'HomeMenu' && s.frameTicks > 1, 'the home menu offline', 30000);
          assert.deepEqual(
            await pageBuilds(game.page),
            { page: buildB, script: buildB, wasm: buildB },
            'offline',
          );
        } finally {
          await context.setOffline(false);
        }
      },
    );

    assert.deepEqual(game.errors, []);
  } finally {
    await context.close();
    siteServer.close();
    fs.rmSync(site, { recursive: true, force: true });
    fs.rmSync(profile, { recursive: true, force: true });
  }
});

test('a game script and a wasm of two builds refuse to start together', async (t) => {
  if (!kSiteB) {
    t.skip('no second build (SKY_WEB_SITE_B; scripts/test.d/web.sh builds one)');
    return;
  }
  // What a host or cache that broke the hashed names would hand out: A's page and script, B's wasm.
  const site = fs.mkdtempSync(path.join(os.tmpdir(), 'skyweb-mixed-'));
  fs.cpSync(kSite, site, { recursive: true });
  const wasm = (dir) => fs.readdirSync(dir).find((n) => /\.wasm$/.test(n));
  fs.copyFileSync(path.join(kSiteB, wasm(kSiteB)), path.join(site, wasm(site)));
  for (const ext of ['.br', '.gz']) fs.rmSync(path.join(site, wasm(site) + ext));
  let mixedServer;
  const mixedUrl = await new Promise((resolve) => {
    mixedServer = serve(site, 0, (s, u) => resolve(u));
  });
  const context = await browser.newContext(kDesktop);
  try {
    const page = await context.newPage();
    await page.goto(mixedUrl);
    await page.waitForFunction(() => /two builds/.test(document.getElementById('note').textContent), null, {
      timeout: 30000,
    });
    assert.equal(await page.evaluate(() => Module.skyWeb.state().firstFrameAt), 0, 'no frame drawn');
  } finally {
    await context.close();
    mixedServer.close();
    fs.rmSync(site, { recursive: true, force: true });
  }
});
