// webRest.js — what the browser game costs while nothing happens, against an empty tab.
//
//   node bench/rest/webRest.js SITE_DIR [SECONDS]
//
// Three headless Chromium browsers run side by side over the same stretch of time (15 s by
// default): one with an empty tab, one with the game at rest on the home menu, one with the game
// on a board (its clock ticking, sound off so the measured cost is the page's, not the mixer's).
// Each browser's CPU time is the sum over its whole process tree (browser, renderer, GPU and
// utility processes, read from /proc), so the browser's own idle cost is in the empty tab's
// figure too. Prints one line a case:
//
//   web home-menu ratio 2.1
//   web board ratio 2.9
//
// followed by the raw figures. With SKY_REST_NO_AUDIO=1 the pages get no Web Audio, which shows
// how much of the cost is the sound's (the game's music plays on the home menu). Needs playwright-core (tests/web's npm package) and Chromium
// (SKY_CHROMIUM, default /usr/bin/chromium).
'use strict';
const fs = require('fs');
const path = require('path');

const kRoot = path.resolve(__dirname, '..', '..');
const { chromium } = require(require.resolve('playwright-core', { paths: [path.join(kRoot, 'tests', 'web')] }));
const { serve } = require(path.join(kRoot, 'platform', 'web', 'serve.js'));

const kChromium = process.env.SKY_CHROMIUM || '/usr/bin/chromium';
const kClockTicks = 100;  // USER_HZ: /proc's CPU times are in these
const kPlay = [180, 140];
const kSound = [177, 310];
const kPageTap = [120, 150];

function usage(message) {
  console.error(message);
  console.error('usage: node bench/rest/webRest.js SITE_DIR [SECONDS]');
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
    } catch (e) {
      continue;  // ended meanwhile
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
    } catch (e) {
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
    } catch (e) {
      // ended meanwhile
    }
    byType[type] = (byType[type] || 0) + t - (before.get(pid) || 0);
  }
  return Object.entries(byType).map(([k, v]) => `${k} ${v.toFixed(2)}`).join(', ');
}

async function launch() {
  const server = await chromium.launchServer({
    executablePath: kChromium,
    headless: true,
    // Audio starts only after a gesture, as in any desktop or phone browser.
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking',
      '--autoplay-policy=user-gesture-required'],
  });
  const browser = await chromium.connect(server.wsEndpoint());
  return { server, browser, pid: server.process().pid };
}

async function dump(page) {
  return page.evaluate(() => {
    try {
      return JSON.parse(Module.UTF8ToString(Module._skyDump()));
    } catch (e) {
      return null;  // still loading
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
  await until(page, (d) => d.screen == 'HomeMenu' && d.presentCount > 2 && d.web.shownCount > 0, 'the home menu');
  return page;
}

async function main() {
  const site = process.argv[2];
  const seconds = Number(process.argv[3] || 15);
  if (!site || !fs.existsSync(path.join(site, 'index.html'))) usage(`webRest: no page in ${site}`);
  if (!(seconds > 0)) usage('webRest: SECONDS must be a positive number');
  if (!fs.existsSync(kChromium)) usage(`webRest: no Chromium at ${kChromium}`);

  let server;
  const url = await new Promise((resolve) => {
    server = serve(site, 0, (s, u) => resolve(u));
  });
  const browsers = [];
  try {
    const empty = await launch();
    const home = await launch();
    const board = await launch();
    browsers.push(empty, home, board);

    const emptyPage = await empty.browser.newPage({ viewport: { width: 1280, height: 800 } });
    await emptyPage.goto('about:blank');
    const homePage = await gamePage(home.browser, url);
    // The board, through the tutorial's pages, then a tap on SOUND: sound off, so the figure is
    // the page's and not the mixer's.
    const boardPage = await gamePage(board.browser, url);
    await tap(boardPage, kPlay);
    for (let taps = 0; ; taps++) {
      const d = await dump(boardPage);
      if (d && d.screen == 'Board') break;
      if (taps > 80) throw new Error('webRest: the board did not come');
      await tap(boardPage, kPageTap);
      await boardPage.waitForTimeout(60);
    }
    await boardPage.waitForTimeout(300);
    await tap(boardPage, kSound);
    await until(boardPage, (d) => d.soundOn == 0, 'the sound off');
    // Let the start-up work (the save, the first frames) settle before measuring.
    await new Promise((r) => setTimeout(r, 2000));

    const before = browsers.map((b) => cpuSeconds(b.pid));
    await new Promise((r) => setTimeout(r, seconds * 1000));
    const after = browsers.map((b) => cpuSeconds(b.pid));
    const cost = browsers.map((b, i) => used(before[i], after[i]));
    const boardState = await dump(boardPage);
    const audio = await Promise.all([homePage, boardPage].map((p) => p.evaluate(() => Module.skyWeb.state().audio.context)));
    if (!boardState || boardState.screen != 'Board') throw new Error('webRest: the board page left the board');

    const ratio = (x) => (cost[0] > 0 ? (x / cost[0]).toFixed(2) : 'inf');
    console.log(`web home-menu ratio ${ratio(cost[1])}`);
    console.log(`web board ratio ${ratio(cost[2])}`);
    const percent = (x) => ((100 * x) / seconds).toFixed(2);
    console.log(`  over ${seconds} s, % of one core: empty tab ${percent(cost[0])}, ` +
      `home menu ${percent(cost[1])}, board ${percent(cost[2])} (whole browser process trees)`);
    const names = ['empty tab', 'home menu', 'board'];
    browsers.forEach((b, i) => console.log(`  ${names[i]}, CPU s by process: ${usedByType(before[i], after[i])}`));
    console.log(`  audio context: home menu ${audio[0]}, board ${audio[1]}`);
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
