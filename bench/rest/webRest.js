// webRest.js — what the browser game costs while nothing happens, against an empty tab.
//
//   node bench/rest/webRest.js SITE_DIR [SECONDS [WINDOWS]]
//
// Headless Chromium browsers run side by side over the same stretches of time: one with an empty
// tab, one with the game at rest on the home menu (its music playing), one on the home menu with
// the sound off, one on a board with its music and one with the sound off (its clock ticking),
// and one with an empty page that runs a Web Audio context and nothing else: what any page
// playing sound pays the browser. Each
// browser's CPU time is the sum over its whole process tree (browser, renderer, GPU and utility
// processes, read from /proc), so the browser's own idle cost is in the empty tab's figure too.
//
// The empty tab's own cost comes in bursts (a few tenths of a per cent of a core on average), so
// one short stretch can make any ratio look good or bad: WINDOWS stretches of SECONDS each
// (default 4 of 15 s) are measured one after the other, and the ratios are given over all of
// them, then stretch by stretch. Prints first:
//
//   web with music against the audio-only page, median of 4 stretches: home menu 1.21
//     (1.10-1.35), board 1.30 (1.18-1.52); over all: home menu 1.22, board 1.31
//   web home-menu ratio 2.1 (music playing), 1.4 (sound off)
//   web board ratio 2.9 (music playing), 2.2 (sound off)
//
// followed by the figures behind them. With SKY_REST_NO_AUDIO=1 the pages get no Web Audio.
// Needs playwright-core (tests/web's npm package) and Chromium (SKY_CHROMIUM, default
// /usr/bin/chromium).
'use strict';
const fs = require('fs');
const path = require('path');

const kRoot = path.resolve(__dirname, '..', '..');
const { chromium } = require(
  require.resolve('playwright-core', { paths: [path.join(kRoot, 'tests', 'web')] }),
);
const { serve } = require(path.join(kRoot, 'platform', 'web', 'serve.js'));

const kChromium = process.env.SKY_CHROMIUM || '/usr/bin/chromium';
const kClockTicks = 100; // USER_HZ: /proc's CPU times are in these
const kPlay = [180, 140];
const kSound = [177, 310];
const kPageTap = [120, 150];

function usage(message) {
  console.error(message);
  console.error('usage: node bench/rest/webRest.js SITE_DIR [SECONDS [WINDOWS]]');
  process.exit(2);
}

// Every process below `root` (root included), from /proc's parent links.
function processTree(root) {
  const children = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    let stat;
    try {
      stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
    } catch {
      continue; // ended meanwhile
    }
    const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
    if (!children.has(ppid)) children.set(ppid, []);
    children.get(ppid).push(Number(name));
  }
  const out = [];
  const stack = [root];
  while (stack.length) {
    const pid = stack.pop();
    out.push(pid);
    for (const c of children.get(pid) || []) stack.push(c);
  }
  return out;
}

// CPU seconds (user + system) used so far by the processes of a tree, by process id.
function cpuSeconds(root) {
  const times = new Map();
  for (const pid of processTree(root)) {
    try {
      const f = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ').pop().split(' ');
      // Fields after the name: state is [0], utime [11], stime [12].
      times.set(pid, (Number(f[11]) + Number(f[12])) / kClockTicks);
    } catch {
      // ended meanwhile
    }
  }
  return times;
}

// Seconds used between two readings; a process that started in between counts from zero.
function used(before, after) {
  let total = 0;
  for (const [pid, t] of after) total += t - (before.get(pid) || 0);
  return total;
}

// The same by Chromium's process type (browser, renderer, gpu-process, utility, zygote).
function usedByType(before, after) {
  const byType = {};
  for (const [pid, t] of after) {
    let type = 'browser';
    try {
      const line = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      const m = /--type=([a-z-]+)/.exec(line);
      const sub = /--utility-sub-type=([\w.]+)/.exec(line);
      if (m) type = m[1] + (sub ? ` (${sub[1]})` : '');
    } catch {
      // ended meanwhile
    }
    byType[type] = (byType[type] || 0) + t - (before.get(pid) || 0);
  }
  return Object.entries(byType)
    .map(([k, v]) => `${k} ${v.toFixed(2)}`)
    .join(', ');
}

async function launch() {
  const server = await chromium.launchServer({
    executablePath: kChromium,
    headless: true,
    // Audio starts only after a gesture, as in any desktop or phone browser.
    args: [
      '--no-sandbox',
      '--disable-gpu',
      '--disable-background-networking',
      '--autoplay-policy=user-gesture-required',
    ],
  });
  const browser = await chromium.connect(server.wsEndpoint());
  return { server, browser, pid: server.process().pid };
}

async function dump(page) {
  return page.evaluate(() => {
    try {
      return JSON.parse(Module.UTF8ToString(Module._skyDump()));
    } catch {
      return null; // still loading
    }
  });
}

async function until(page, check, what, timeoutMs = 30000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const d = await dump(page);
    if (d && check(d)) return d;
    if (Date.now() > end) throw new Error(`webRest: timed out waiting for ${what}`);
    await page.waitForTimeout(50);
  }
}

async function tap(page, [x, y]) {
  const box = await page.locator('#screen').boundingBox();
  await page.mouse.click(box.x + ((x + 0.5) * box.width) / 240, box.y + ((y + 0.5) * box.height) / 320);
}

async function gamePage(browser, url) {
  const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
  if (process.env.SKY_REST_NO_AUDIO == '1') {
    await page.addInitScript(() => {
      delete window.AudioContext;
      delete window.webkitAudioContext;
    });
  }
  await page.goto(url);
  await until(
    page,
    (d) => d.screen == 'HomeMenu' && d.frameTicks > 1 && d.web.shownCount > 0,
    'the home menu',
  );
  return page;
}

// The board, through the tutorial's pages (the taps are the gestures that start the audio).
async function board(page) {
  await tap(page, kPlay);
  for (let taps = 0; ; taps++) {
    const d = await dump(page);
    if (d && d.screen == 'Board') break;
    if (taps > 80) throw new Error('webRest: the board did not come');
    await tap(page, kPageTap);
    await page.waitForTimeout(60);
  }
  await page.waitForTimeout(300);
}

// The board, then a tap on SOUND: the sound off.
async function boardWithoutSound(page) {
  await board(page);
  await tap(page, kSound);
  await until(page, (d) => d.soundOn == 0, 'the sound off');
}

// The cases, each in a browser of its own: how to bring it about, and the screen it must still
// show at the end.
const kCases = [
  {
    name: 'empty tab',
    setUp: async (browser) => {
      const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
      await page.goto('about:blank');
      return page;
    },
  },
  {
    name: 'home menu, music',
    screen: 'HomeMenu',
    setUp: async (browser, url) => {
      const page = await gamePage(browser, url);
      await tap(page, kPageTap); // a gesture: the audio starts
      return page;
    },
  },
  {
    name: 'home menu, sound off',
    screen: 'HomeMenu',
    setUp: async (browser, url) => {
      const page = await gamePage(browser, url);
      await boardWithoutSound(page);
      await page.keyboard.press('Escape'); // Escape leaves the board
      await until(page, (d) => d.screen == 'HomeMenu', 'the home menu again');
      return page;
    },
  },
  {
    name: 'board, music',
    screen: 'Board',
    setUp: async (browser, url) => {
      const page = await gamePage(browser, url);
      await board(page);
      await until(page, (d) => d.sound.musicPlaying == 1, 'the music');
      return page;
    },
  },
  {
    name: 'board, sound off',
    screen: 'Board',
    setUp: async (browser, url) => {
      const page = await gamePage(browser, url);
      await boardWithoutSound(page);
      return page;
    },
  },
  {
    name: 'page with audio only',
    setUp: async (browser, url) => {
      const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
      await page.goto(url + 'manifest.webmanifest'); // same origin as the game, nothing running
      await page.evaluate(() => {
        window.restAudio = new AudioContext();
        return window.restAudio.resume();
      });
      return page;
    },
  },
];

async function main() {
  const site = process.argv[2];
  const seconds = Number(process.argv[3] || 15);
  const windows = Number(process.argv[4] || 4);
  if (!site || !fs.existsSync(path.join(site, 'index.html'))) usage(`webRest: no page in ${site}`);
  if (!(seconds > 0)) usage('webRest: SECONDS must be a positive number');
  if (!(windows >= 1 && Number.isInteger(windows))) usage('webRest: WINDOWS must be a whole number from 1');
  if (!fs.existsSync(kChromium)) usage(`webRest: no Chromium at ${kChromium}`);

  let server;
  const url = await new Promise((resolve) => {
    server = serve(site, 0, (s, u) => resolve(u));
  });
  const browsers = [];
  try {
    const pages = [];
    for (const c of kCases) {
      const b = await launch();
      browsers.push(b);
      pages.push(await c.setUp(b.browser, url));
    }
    // Let the start-up work (the save, the first frames) settle before measuring.
    await new Promise((r) => setTimeout(r, 2000));

    const start = browsers.map((b) => cpuSeconds(b.pid));
    const perWindow = [];
    let before = start;
    for (let w = 0; w < windows; w++) {
      await new Promise((r) => setTimeout(r, seconds * 1000));
      const after = browsers.map((b) => cpuSeconds(b.pid));
      perWindow.push(browsers.map((b, i) => used(before[i], after[i])));
      before = after;
    }
    const end = before;
    const total = browsers.map((b, i) => used(start[i], end[i]));
    for (let i = 0; i < kCases.length; i++) {
      if (!kCases[i].screen) continue;
      const d = await dump(pages[i]);
      if (!d || d.screen != kCases[i].screen)
        throw new Error(`webRest: the ${kCases[i].name} page left its screen`);
    }
    const audio = await Promise.all(
      pages.map((p, i) =>
        kCases[i].screen
          ? p.evaluate(() => {
              const a = Module.skyWeb.state().audio;
              return `${a.context} (${a.sink} at ${a.sampleRate} Hz)`;
            })
          : Promise.resolve(null),
      ),
    );

    const ratio = (cost, i, base = 0) => (cost[base] > 0 ? (cost[i] / cost[base]).toFixed(2) : 'inf');
    // With music, against the page that only plays audio: the median of the stretches' ratios,
    // with the least and the most.
    const audioOnly = kCases.findIndex((c) => c.name == 'page with audio only');
    const spread = (i) => {
      const r = perWindow
        .map((cost) => (cost[audioOnly] > 0 ? cost[i] / cost[audioOnly] : Infinity))
        .sort((a, b) => a - b);
      const m = r.length % 2 ? r[(r.length - 1) / 2] : (r[r.length / 2 - 1] + r[r.length / 2]) / 2;
      return `${m.toFixed(2)} (${r[0].toFixed(2)}-${r[r.length - 1].toFixed(2)})`;
    };
    console.log(
      `web with music against the audio-only page, median of ${windows} stretches: ` +
        `home menu ${spread(1)}, board ${spread(3)}; over all: home menu ${ratio(total, 1, audioOnly)}, ` +
        `board ${ratio(total, 3, audioOnly)}`,
    );
    console.log(`web home-menu ratio ${ratio(total, 1)} (music playing), ${ratio(total, 2)} (sound off)`);
    console.log(`web board ratio ${ratio(total, 3)} (music playing), ${ratio(total, 4)} (sound off)`);
    const percent = (x, s) => ((100 * x) / s).toFixed(2);
    const all = seconds * windows;
    console.log(
      `  over ${windows} x ${seconds} s, % of one core (whole browser process trees): ` +
        kCases.map((c, i) => `${c.name} ${percent(total[i], all)}`).join(', '),
    );
    console.log(`  a page running only an audio context: ${ratio(total, audioOnly)} x the empty tab`);
    perWindow.forEach((cost, w) =>
      console.log(
        `  stretch ${w + 1}: ratios ` +
          kCases
            .slice(1)
            .map((c, i) => `${c.name} ${ratio(cost, i + 1)}`)
            .join(', ') +
          `; empty tab ${percent(cost[0], seconds)} %`,
      ),
    );
    browsers.forEach((b, i) =>
      console.log(`  ${kCases[i].name}, CPU s by process: ${usedByType(start[i], end[i])}`),
    );
    console.log(
      '  audio context: ' +
        kCases
          .map((c, i) => (audio[i] ? `${c.name} ${audio[i]}` : null))
          .filter((x) => x)
          .join(', '),
    );
  } finally {
    for (const b of browsers) {
      await b.browser.close().catch(() => {});
      await b.server.close().catch(() => {});
    }
    server.close();
  }
}

main().catch((e) => {
  console.error(e.message || e);
  process.exit(1);
});
