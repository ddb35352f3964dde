// site.test.js — the built site as a host serves it: content-hashed names that match their
// content, one build id throughout, the service worker's whole file set, a language pack for
// every language (fetched once chosen, and so left out of the worker's set), small icons, a
// download under 400 KB gzipped in any one language, and the headers `make serve-web` sends (the same as
// the site's _headers file): caching, encodings, Content-Security-Policy and the other security
// headers.
//
// Environment: SKY_WEB_SITE (default build-web/site).
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const crypto = require('crypto');
const fs = require('fs');
const os = require('os');
const path = require('path');
const http = require('http');
const zlib = require('zlib');
const { serve, parseHeaders, headersFor } = require('../../platform/web/serve.js');
const { recompressPng } = require('../../platform/web/stamp.js');
const { readPng } = require('./png.js');

const kRoot = path.resolve(__dirname, '..', '..');
const kSite = process.env.SKY_WEB_SITE || path.join(kRoot, 'build-web', 'site');
const kHashedName = /^(.+)\.([0-9a-f]{10})\.(js|wasm)$/;
const kMaxPng = 32 * 1024;
const kMaxGzipped = 400 * 1000;
const kYear = 'public, max-age=31536000, immutable';

const siteFiles = () => fs.readdirSync(kSite).filter((n) => !/\.(br|gz)$/.test(n) && n != '_headers');
const read = (n) => fs.readFileSync(path.join(kSite, n));
const indexHtml = () => read('index.html').toString('utf8');
const swText = () => read('sw.js').toString('utf8');
const swFiles = () => JSON.parse(/const kFiles = (\[[^\]]*\]);/.exec(swText())[1]);

function get(url, headers = {}) {
  return new Promise((resolve, reject) => {
    http
      .get(url, { headers }, (res) => {
        const chunks = [];
        res.on('data', (c) => chunks.push(c));
        res.on('end', () =>
          resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }),
        );
      })
      .on('error', reject);
  });
}

test("the site's files", async (t) => {
  assert.ok(fs.existsSync(path.join(kSite, 'index.html')), `no page at ${kSite}: run make web first`);

  await t.test('every script but sw.js and the wasm carry the hash of their content in their name', () => {
    const scripts = siteFiles().filter((n) => /\.(js|wasm)$/.test(n) && n != 'sw.js');
    assert.ok(scripts.some((n) => n.endsWith('.wasm')) && scripts.length >= 3, scripts.join(', '));
    for (const name of scripts) {
      const m = kHashedName.exec(name);
      assert.ok(m, `${name} has no content hash`);
      assert.equal(crypto.createHash('sha256').update(read(name)).digest('hex').slice(0, 10), m[2], name);
    }
  });

  await t.test('index.html names the hashed files only, and has no inline script', () => {
    const html = indexHtml();
    const named = [...html.matchAll(/(?:src|href)="([^"]+)"/g)].map((m) => m[1]);
    for (const name of named)
      assert.ok(fs.existsSync(path.join(kSite, name)), `index.html names ${name}, which is missing`);
    for (const name of siteFiles().filter((n) => kHashedName.test(n))) {
      assert.ok(
        named.includes(name) || swFiles().includes(name),
        `${name} is neither on the page nor in the worker's set`,
      );
    }
    assert.doesNotMatch(html, /<script(?![^>]*\ssrc=)[^>]*>/, 'an inline script');
    assert.match(html, /<meta name="description" content="[^"]{50,}">/);
    assert.match(html, /<noscript>/);
  });

  await t.test('one build id in the page, the game script and the service worker', () => {
    const build = /<meta name="sky-build" content="([0-9a-z-]+)">/.exec(indexHtml())[1];
    assert.match(swText(), new RegExp(`const kBuild = '${build}';`));
    const game = siteFiles().find((n) => /^skytally\.[0-9a-f]+\.js$/.test(n));
    assert.ok(read(game).toString('utf8').includes(`"${build}"`), 'the build id in the game script');
    assert.ok(
      !siteFiles().some((n) => /\.(js|html)$/.test(n) && read(n).includes('@SKY_')),
      'an unfilled stamp',
    );
  });

  await t.test("the page names the project's version", () => {
    const project = /^project\(Skytally VERSION ([0-9.]+)[ )]/m.exec(
      fs.readFileSync(path.join(kRoot, 'CMakeLists.txt'), 'utf8'),
    );
    assert.ok(project, 'no version in CMakeLists.txt');
    assert.match(
      indexHtml(),
      new RegExp(`<meta name="sky-version" content="${project[1].replace(/\./g, '\\.')}">`),
    );
  });

  await t.test('the service worker installs every file the page needs, and only files that exist', () => {
    const files = swFiles();
    for (const name of files) assert.ok(name == './' || fs.existsSync(path.join(kSite, name)), name);
    for (const name of siteFiles().filter((n) => kHashedName.test(n))) assert.ok(files.includes(name), name);
    for (const name of ['./', 'index.html', 'manifest.webmanifest']) assert.ok(files.includes(name), name);
  });

  await t.test(
    "every language of po/ has its pack, named by its hash in page.js, and outside the worker's set",
    () => {
      const codes = fs
        .readdirSync(path.join(kRoot, 'po'))
        .filter((n) => n.endsWith('.po'))
        .map((n) => n.slice(0, -3));
      assert.ok(codes.length > 0, 'no catalogue in po/');
      const page = read(siteFiles().find((n) => /^page\.[0-9a-f]{10}\.js$/.test(n))).toString('utf8');
      const packs = siteFiles().filter((n) => n.endsWith('.pack'));
      for (const code of [...codes, 'qps']) {
        const name = packs.find((n) => new RegExp(`^lang-${code}\\.[0-9a-f]{10}\\.pack$`).test(n));
        assert.ok(name, `no pack for ${code} in ${packs.join(', ')}`);
        assert.equal(
          crypto.createHash('sha256').update(read(name)).digest('hex').slice(0, 10),
          name.split('.')[1],
        );
        assert.equal(read(name).subarray(0, 8).toString('latin1'), 'SKYPACK1', name);
        assert.ok(page.includes(`pack: '${name}'`), `page.js does not name ${name}`);
        assert.ok(!swFiles().includes(name), `${name} is installed with the page`);
      }
    },
  );

  await t.test('the site in English with its largest language pack is under 400 KB as served gzipped', () => {
    const served = (name) => read(fs.existsSync(path.join(kSite, name + '.gz')) ? name + '.gz' : name).length;
    const isPack = (name) => name.endsWith('.pack');
    const site = siteFiles()
      .filter((n) => !isPack(n))
      .reduce((sum, name) => sum + served(name), 0);
    const packs = siteFiles().filter(isPack).map(served);
    const largest = Math.max(0, ...packs);
    const all = packs.reduce((sum, bytes) => sum + bytes, site);
    console.log(`# gzipped: the site ${site} bytes, its largest pack ${largest}, every pack in ${all}`);
    assert.ok(site + largest < kMaxGzipped, `${site} + ${largest} bytes`);
  });

  await t.test(
    'every PNG is at most 32 KB, and the text, wasm and pack files have .br and .gz copies',
    () => {
      for (const name of siteFiles()) {
        if (name.endsWith('.png'))
          assert.ok(read(name).length <= kMaxPng, `${name}: ${read(name).length} bytes`);
        if (/\.(html|js|wasm|pack|webmanifest)$/.test(name)) {
          assert.deepEqual(zlib.brotliDecompressSync(read(name + '.br')), read(name), `${name}.br`);
          assert.deepEqual(zlib.gunzipSync(read(name + '.gz')), read(name), `${name}.gz`);
        }
      }
    },
  );
});

test('icons are compressed without a pixel changing', () => {
  // A picture with what icons have: gradients, hard edges, transparent and half-transparent
  // pixels; stored as the asset generator stores it (no compression), RGBA and RGB.
  const width = 37,
    height = 23;
  for (const channels of [4, 3]) {
    const raw = Buffer.alloc((width * channels + 1) * height);
    for (let y = 0; y < height; y++) {
      raw[y * (width * channels + 1)] = 0;
      for (let x = 0; x < width; x++) {
        const at = y * (width * channels + 1) + 1 + x * channels;
        raw[at] = (x * 7) & 255;
        raw[at + 1] = x > 20 ? 200 : y * 11;
        raw[at + 2] = (x * y) & 255;
        if (channels == 4) raw[at + 3] = x < 3 ? 0 : x < 6 ? 128 : 255;
      }
    }
    const ihdr = Buffer.alloc(13);
    ihdr.writeUInt32BE(width, 0);
    ihdr.writeUInt32BE(height, 4);
    ihdr[8] = 8;
    ihdr[9] = channels == 4 ? 6 : 2;
    const chunk = (type, data) => {
      const head = Buffer.alloc(8);
      head.writeUInt32BE(data.length);
      head.write(type, 4, 'latin1');
      return Buffer.concat([head, data, Buffer.alloc(4)]); // the reader ignores the CRC
    };
    const stored = Buffer.concat([
      Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
      chunk('IHDR', ihdr),
      chunk('IDAT', zlib.deflateSync(raw, { level: 0 })),
      chunk('IEND', Buffer.alloc(0)),
    ]);
    const smaller = recompressPng(stored);
    assert.ok(smaller && smaller.length < stored.length, `channels ${channels}`);
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'skypng-'));
    try {
      fs.writeFileSync(path.join(dir, 'a.png'), stored);
      fs.writeFileSync(path.join(dir, 'b.png'), smaller);
      assert.deepEqual(
        readPng(path.join(dir, 'b.png')),
        readPng(path.join(dir, 'a.png')),
        `channels ${channels}`,
      );
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
  }
});

test("serve-web sends the site's headers, its encodings and revalidation", async (t) => {
  let server;
  const url = await new Promise((resolve) => {
    server = serve(kSite, 0, (s, u) => resolve(u));
  });
  try {
    const rules = parseHeaders(read('_headers').toString('utf8'));
    const hashed = siteFiles().filter((n) => kHashedName.test(n));
    // Path, Content-Type, Cache-Control, whether it comes compressed.
    const cases = [
      ['/', 'text/html; charset=utf-8', 'no-cache', true],
      ['/index.html', 'text/html; charset=utf-8', 'no-cache', true],
      ['/sw.js', 'text/javascript; charset=utf-8', 'no-cache', true],
      ['/manifest.webmanifest', 'application/manifest+json', 'no-cache', true],
      ['/icon-192.png', 'image/png', 'no-cache', false],
      ...hashed.map((n) => [
        '/' + n,
        n.endsWith('.wasm') ? 'application/wasm' : 'text/javascript; charset=utf-8',
        kYear,
        true,
      ]),
    ];
    for (const [name, type, cache, compressed] of cases) {
      await t.test(name, async () => {
        const plain = await get(url + name.slice(1));
        assert.equal(plain.status, 200);
        const h = plain.headers;
        assert.equal(h['content-type'], type);
        assert.equal(h['cache-control'], cache);
        assert.equal(h['x-content-type-options'], 'nosniff');
        assert.equal(h['referrer-policy'], 'no-referrer');
        const csp = h['content-security-policy'];
        assert.match(csp, /(^|; )script-src 'self' 'wasm-unsafe-eval'(;|$)/);
        assert.doesNotMatch(csp, /'unsafe-inline'|'unsafe-eval'/);
        assert.match(csp, /(^|; )default-src 'self'(;|$)/);
        assert.match(csp, /(^|; )object-src 'none'(;|$)/);
        // The host's file says the same.
        const file = headersFor(rules, name);
        for (const k of [
          'Cache-Control',
          'Content-Security-Policy',
          'X-Content-Type-Options',
          'Referrer-Policy',
        ]) {
          assert.equal(file[k], h[k.toLowerCase()], `_headers: ${k}`);
        }
        const original = read(name == '/' ? 'index.html' : name.slice(1));
        assert.deepEqual(plain.body, original);
        assert.equal(h['content-encoding'], undefined);
        if (compressed) {
          assert.equal(h['vary'], 'Accept-Encoding');
          const br = await get(url + name.slice(1), { 'Accept-Encoding': 'gzip, deflate, br' });
          assert.equal(br.headers['content-encoding'], 'br');
          assert.deepEqual(zlib.brotliDecompressSync(br.body), original);
          assert.ok(br.body.length < original.length);
          const gz = await get(url + name.slice(1), { 'Accept-Encoding': 'gzip' });
          assert.equal(gz.headers['content-encoding'], 'gzip');
          assert.deepEqual(zlib.gunzipSync(gz.body), original);
        }
        // Revalidation: the same tag answers 304 without a body; another encoding's tag does not.
        const again = await get(url + name.slice(1), { 'If-None-Match': h['etag'] });
        assert.equal(again.status, 304);
        assert.equal(again.body.length, 0);
        if (compressed) {
          const other = await get(url + name.slice(1), {
            'If-None-Match': h['etag'],
            'Accept-Encoding': 'br',
          });
          assert.equal(other.status, 200);
        }
      });
    }
    await t.test("the server's own files and paths outside the site are not served", async () => {
      for (const name of [
        '_headers',
        'index.html.br',
        'index.html.gz',
        '..%2F..%2Fetc%2Fpasswd',
        'missing.js',
      ]) {
        const r = await get(url + name);
        assert.ok(r.status == 404 || r.status == 403, `${name}: ${r.status}`);
      }
    });
  } finally {
    server.close();
  }
});
