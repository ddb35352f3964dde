// lighthouse.js — scores the served page with Lighthouse as a phone (`make bench-web`; a
// measurement, not a test).
//
//   node bench/web/lighthouse.js [SITE_DIR [RUNS]]
//
// Serves SITE_DIR (default build-web/site) with serve.js, the headers and encodings of a real host,
// and runs Lighthouse (tests/web's pinned npm package) RUNS times (default 3) on it, each time in
// a fresh headless Chromium (SKY_CHROMIUM, default /usr/bin/chromium) with Lighthouse's phone
// settings: a mid-range phone's screen, a 4x slower CPU and a slow 4G network, simulated.
// Prints the median of each category's score and of FCP, TBT, CLS and Speed Index, then every
// run's figures. Lighthouse 12.2.3 cannot read some traces of newer Chromium and reports a few
// audits as errors; the categories are scored without them and the errors are listed.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFile } = require('child_process');

const kRoot = path.resolve(__dirname, '..', '..');
const { serve } = require(path.join(kRoot, 'platform', 'web', 'serve.js'));
const kCli = path.join(kRoot, 'tests', 'web', 'node_modules', 'lighthouse', 'cli', 'index.js');
const kChromium = process.env.SKY_CHROMIUM || '/usr/bin/chromium';
const kCategories = ['performance', 'accessibility', 'best-practices', 'seo'];
const kMetrics = [
  ['first-contentful-paint', 'FCP', (v) => `${Math.round(v)} ms`],
  ['total-blocking-time', 'TBT', (v) => `${Math.round(v)} ms`],
  ['cumulative-layout-shift', 'CLS', (v) => v.toFixed(3)],
  ['speed-index', 'Speed Index', (v) => `${Math.round(v)} ms`],
];

function median(values) {
  const v = values.filter((x) => typeof x == 'number').sort((a, b) => a - b);
  if (!v.length) return null;
  return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
}

function lighthouse(url, out) {
  return new Promise((resolve, reject) => {
    execFile(
      process.execPath,
      [
        kCli,
        url,
        '--output=json',
        `--output-path=${out}`,
        '--quiet',
        '--chrome-flags=--headless=new --no-sandbox --disable-gpu --disable-background-networking',
      ],
      { env: { ...process.env, CHROME_PATH: kChromium }, maxBuffer: 1 << 26 },
      (err, stdout, stderr) => {
        if (!fs.existsSync(out)) reject(new Error(`lighthouse failed: ${err ? err.message : ''}\n${stderr}`));
        else resolve(JSON.parse(fs.readFileSync(out, 'utf8')));
      },
    );
  });
}

async function main() {
  const site = path.resolve(process.argv[2] || path.join(kRoot, 'build-web', 'site'));
  const runs = Number(process.argv[3] || 3);
  if (!fs.existsSync(path.join(site, 'index.html')))
    throw new Error(`no page in ${site}: run make web first`);
  if (!fs.existsSync(kCli)) throw new Error('Lighthouse is missing: cd tests/web && npm ci');
  if (!fs.existsSync(kChromium)) throw new Error(`no Chromium at ${kChromium}`);
  let server;
  const url = await new Promise((resolve) => {
    server = serve(site, 0, (s, u) => resolve(u));
  });
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'sky-lighthouse-'));
  const reports = [];
  try {
    for (let i = 0; i < runs; i++) reports.push(await lighthouse(url, path.join(dir, `run${i}.json`)));
  } finally {
    server.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
  const score = (r, c) =>
    r.categories[c] && r.categories[c].score != null ? Math.round(r.categories[c].score * 100) : null;
  const metric = (r, id) => (r.audits[id] ? r.audits[id].numericValue : null);
  console.log(
    `== Lighthouse ${reports[0].lighthouseVersion}, ${reports[0].configSettings.formFactor}, ` +
      `median of ${runs} runs on ${site}`,
  );
  for (const c of kCategories) {
    const m = median(reports.map((r) => score(r, c)));
    console.log(`${c.padEnd(20)} ${m == null ? '?' : m}`);
  }
  for (const [id, name, format] of kMetrics) {
    const m = median(reports.map((r) => metric(r, id)));
    console.log(`${name.padEnd(20)} ${m == null ? '? (not measured)' : format(m)}`);
  }
  reports.forEach((r, i) => {
    console.log(
      `  run ${i + 1}: ` +
        kCategories.map((c) => `${c} ${score(r, c)}`).join(', ') +
        '; ' +
        kMetrics
          .map(([id, name, format]) => `${name} ${metric(r, id) == null ? '?' : format(metric(r, id))}`)
          .join(', '),
    );
  });
  // Where the start-up's main-thread time went (last run): the game's marks, the long tasks.
  const last0 = reports[reports.length - 1];
  const marks = ((last0.audits['user-timings'].details || {}).items || [])
    .filter((m) => m.timingType == 'Mark')
    .map((m) => `${m.name} ${Math.round(m.startTime)} ms`);
  if (marks.length) console.log('  start-up marks (last run, unthrottled): ' + marks.join(', '));
  const tasks = ((last0.audits['long-tasks'].details || {}).items || []).map(
    (t) => `${Math.round(t.duration)} ms at ${Math.round(t.startTime)} (${t.url.split('/').pop() || 'page'})`,
  );
  if (tasks.length) console.log('  long tasks (last run, simulated phone): ' + tasks.join('; '));
  // What cost points: every scored audit below full marks, and the audits that errored.
  const last = reports[reports.length - 1];
  const failing = [];
  for (const c of kCategories) {
    for (const ref of last.categories[c].auditRefs) {
      const a = last.audits[ref.id];
      if (ref.weight > 0 && a.score != null && a.score < 1) failing.push(`${c}: ${ref.id} (${a.score})`);
    }
  }
  const errors = Object.values(last.audits)
    .filter((a) => a.scoreDisplayMode == 'error')
    .map((a) => a.id);
  if (failing.length) console.log('  below full marks (last run): ' + failing.join('; '));
  if (errors.length) console.log('  audits Lighthouse could not run: ' + errors.join(', '));
}

main().catch((e) => {
  console.error(`bench-web: ${e.message || e}`);
  process.exit(1);
});
