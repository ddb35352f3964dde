// taps.js — how long a player waits from a tap or a key to the picture that answers it, in the
// browser (`make bench-taps`; a measurement, not a test).
//
//   node bench/web/taps.js [SITE_DIR [LEVELS]]
//
// Serves SITE_DIR (default build-web/site) and plays it in headless Chromium (SKY_CHROMIUM,
// default /usr/bin/chromium): through the tutorial by taps, then LEVELS levels (default 6), every
// other one by taps (a palette item, then its tiles) and the rest by keys (the digits on the
// focused tile, the arrows between tiles), each with its record's name typed and confirmed. The
// taps and keys come a frame or so apart from the moment the game has shown the last answer, as
// a quick player's would.
//
// Each interaction's latency is Interaction to Next Paint as the web-vitals library takes it:
// of the Event Timing entries (pointerdown, pointerup, click, keydown, keyup) that share its
// interaction id, the longest duration, from the input event's time stamp to the next paint after
// its handlers ran. Chromium reports only entries of 16 ms or more (rounded to 8 ms), so an
// interaction with no entry answered within 16 ms and counts as 16 ms here: the figures are upper
// bounds. Prints p50 and p98 over all interactions, by taps and by keys, and where the time of
// the reported ones went: input delay (until the handlers ran), processing (the handlers, the
// game's work included) and presentation (until the paint).
'use strict';
const fs = require('fs');
const path = require('path');

const kRoot = path.resolve(__dirname, '..', '..');
const { chromium } = require(
  require.resolve('playwright-core', { paths: [path.join(kRoot, 'tests', 'web')] }),
);
const { serve } = require(path.join(kRoot, 'platform', 'web', 'serve.js'));

const kChromium = process.env.SKY_CHROMIUM || '/usr/bin/chromium';
const kFloorMs = 16; // Event Timing reports nothing shorter
const kPlay = [180, 140];
const kPageTap = [120, 150];
// A code of the board (1-4 towers, 5 park, 6 the tower of height 5) and the key that places it.
const kCodeKeys = { 1: '1', 2: '2', 3: '3', 4: '4', 5: 'p', 6: '5' };

function percentile(values, p) {
  const v = [...values].sort((a, b) => a - b);
  if (!v.length) return NaN;
  return v[Math.min(v.length - 1, Math.ceil((p / 100) * v.length) - 1)];
}

async function main() {
  const site = path.resolve(process.argv[2] || path.join(kRoot, 'build-web', 'site'));
  const levels = Number(process.argv[3] || 6);
  if (!fs.existsSync(path.join(site, 'index.html')))
    throw new Error(`no page in ${site}: run make web first`);
  if (!fs.existsSync(kChromium)) throw new Error(`no Chromium at ${kChromium}`);
  let server;
  const url = await new Promise((resolve) => {
    server = serve(site, 0, (s, u) => resolve(u));
  });
  const browser = await chromium.launch({
    executablePath: kChromium,
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking'],
  });
  try {
    const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
    await page.addInitScript(() => {
      window.skyEvents = [];
      new PerformanceObserver((list) => {
        for (const e of list.getEntries()) {
          if (!e.interactionId) continue;
          window.skyEvents.push({
            id: e.interactionId,
            name: e.name,
            start: e.startTime,
            duration: e.duration,
            processingStart: e.processingStart,
            processingEnd: e.processingEnd,
          });
        }
      }).observe({ type: 'event', buffered: true, durationThreshold: 16 });
    });
    await page.goto(url);
    const dump = () =>
      page.evaluate(() => {
        try {
          return JSON.parse(Module.UTF8ToString(Module._skyDump()));
        } catch {
          return null;
        }
      });
    const until = async (check, what) => {
      const end = Date.now() + 30000;
      for (;;) {
        const d = await dump();
        if (d && check(d)) return d;
        if (Date.now() > end) throw new Error(`taps: timed out waiting for ${what}`);
        await page.waitForTimeout(10);
      }
    };
    // Waits until the game has answered (a frame has run and the canvas shows the newest picture),
    // then a frame more, as a player's next move would come.
    const settle = async () => {
      const start = (await dump()).frameTicks;
      await until((d) => d.frameTicks >= start + 2 && !d.web.pictureWaiting, 'the answer');
    };
    await until((d) => d.screen == 'HomeMenu' && d.frameTicks > 1 && d.web.shownCount > 0, 'the home menu');
    const box = await page.locator('#screen').boundingBox();
    const made = { tap: [], key: [] }; // the kind of each interaction, in order
    const tap = async ([x, y]) => {
      await page.mouse.click(box.x + ((x + 0.5) * box.width) / 240, box.y + ((y + 0.5) * box.height) / 320);
      made.tap.push(made.tap.length + made.key.length);
      await settle();
    };
    const key = async (k) => {
      await page.keyboard.press(k);
      made.key.push(made.tap.length + made.key.length);
      await settle();
    };

    await tap(kPlay);
    for (let i = 0; i < 80 && (await dump()).screen != 'Board'; i++) await tap(kPageTap);
    for (let level = 0; level < levels; level++) {
      const d = await until((s) => s.screen == 'Board', 'the board');
      const w = d.boardWidth;
      const h = d.boardHeight;
      const tile = (c, r) => [29 * d.originCol - 26 + 29 * c + 14, 29 * d.originRow - 26 + 29 * r + 14];
      if (level % 2 == 0) {
        for (let code = 1; code <= 6; code++) {
          const tiles = [];
          for (let c = 0; c < w; c++)
            for (let r = 0; r < h; r++) if (d.solution[c][r] == code) tiles.push([c, r]);
          if (!tiles.length) continue;
          await tap([40 * (code - 1) + 20, 245]);
          for (const [c, r] of tiles) {
            if ((await dump()).screen != 'Board') break;
            await tap(tile(c, r));
          }
        }
      } else {
        for (let r = 0; r < h && (await dump()).screen == 'Board'; r++) {
          for (let c = 0; c < w && (await dump()).screen == 'Board'; c++) {
            await key(kCodeKeys[d.solution[c][r]]);
            if (c + 1 < w) await key('ArrowRight');
          }
          if (r + 1 < h && (await dump()).screen == 'Board') {
            await key('ArrowDown');
            for (let c = 1; c < w; c++) await key('ArrowLeft');
          }
        }
      }
      const after = await until((s) => s.screen != 'Board', 'the level complete');
      if (after.screen == 'NewRecord') {
        for (const k of ['s', 'k', 'y', 'Enter']) await key(k);
      } else {
        await tap(kPageTap);
      }
    }
    await page.waitForTimeout(500); // the last entries

    const events = await page.evaluate(() => window.skyEvents);
    const byId = new Map();
    for (const e of events) {
      const longest = byId.get(e.id);
      if (!longest || e.duration > longest.duration) byId.set(e.id, e);
    }
    // Interactions in the order they were made: their ids grow with them.
    const reported = [...byId.values()].sort((a, b) => a.start - b.start);
    const total = made.tap.length + made.key.length;
    console.log(
      `${total} interactions (${made.tap.length} taps, ${made.key.length} keys), ` +
        `${reported.length} of them reported at ${kFloorMs} ms or more`,
    );
    // Taps and keys told apart by the longest entry's event name.
    const kindOf = (e) => (e.name.startsWith('key') ? 'key' : 'tap');
    for (const kind of ['all', 'tap', 'key']) {
      const count = kind == 'all' ? total : made[kind].length;
      const longOnes = reported.filter((e) => kind == 'all' || kindOf(e) == kind).map((e) => e.duration);
      const all = longOnes.concat(Array(Math.max(0, count - longOnes.length)).fill(kFloorMs));
      console.log(
        `browser INP ${kind == 'all' ? 'all' : kind + 's'}: p50 ${percentile(all, 50)} ms, ` +
          `p98 ${percentile(all, 98)} ms, longest ${Math.max(...all)} ms (${count} interactions)`,
      );
    }
    if (reported.length) {
      const med = (f) => percentile(reported.map(f), 50).toFixed(1);
      console.log(
        `  of the reported: input delay ${med((e) => e.processingStart - e.start)} ms, ` +
          `processing ${med((e) => e.processingEnd - e.processingStart)} ms, ` +
          `presentation ${med((e) => e.start + e.duration - e.processingEnd)} ms (medians)`,
      );
      console.log(
        '  longest: ' +
          reported
            .sort((a, b) => b.duration - a.duration)
            .slice(0, 5)
            .map(
              (e) =>
                `${e.name} ${e.duration} ms (delay ${(e.processingStart - e.start).toFixed(1)}, ` +
                `processing ${(e.processingEnd - e.processingStart).toFixed(1)})`,
            )
            .join(', '),
      );
    }
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((e) => {
  console.error(e.message || e);
  process.exit(1);
});
