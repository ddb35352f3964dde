// stamp.js — turns the copied page files into a site that ships: build id, content-hashed names,
// the service worker's file list, small icons, the hosts' header file and precompressed copies.
//
//   node platform/web/stamp.js SITE_DIR BUILD_ID
//
// SITE_DIR holds index.html, sw.js, the manifest, the icons and every script and wasm file under
// its plain name. In order:
// - "@SKY_BUILD_ID@" in the page, its scripts and the service worker becomes BUILD_ID;
// - every PNG is written again losslessly with real compression (the asset generator stores its
//   PNGs uncompressed);
// - every .js but sw.js, every .wasm and every language pack (.pack) gets its content hash in its
//   name (skytally.3f9a0c21d4.js).
//   A file naming another in a quoted string ("skytally.wasm") names the hashed file, and is
//   hashed after it, so a hash covers everything the file pulls in; index.html names the hashed
//   files;
// - sw.js gets the build's file list, the set it installs at once: every file the page needs but
//   the language packs, of which a player needs one (sw.js keeps that one once it is fetched);
// - _headers (the format static hosts share) gets the site's headers, which serve.js applies too;
// - each text and wasm file gets a .br and a .gz beside it.
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const kHashed = /^(?!sw\.js$).*\.(js|wasm|pack)$/;
const kCompressed = /\.(html|js|wasm|pack|webmanifest|json|css|svg|txt)$/;
const kHashLength = 10;
// Icons the service worker keeps for offline use: the favicon and home-screen icons the page
// links to. The large app icons are left to the browser, which keeps an installed app's own copy.
const kCachedIcons = ['favicon-32.png', 'icon-192.png', 'apple-touch-icon.png'];
const kYear = 365 * 24 * 3600;

function contentHash(data) {
  return crypto.createHash('sha256').update(data).digest('hex').slice(0, kHashLength);
}

function escapeRegExp(s) {
  return s.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
}

// ---- PNG: read any 8-bit RGB/RGBA PNG, write it again with filters and zlib

const kPngSignature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);

function crc32(buf) {
  let c = ~0;
  for (let i = 0; i < buf.length; i++) {
    c ^= buf[i];
    for (let k = 0; k < 8; k++) c = (c >>> 1) ^ (0xedb88320 & -(c & 1));
  }
  return ~c >>> 0;
}

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'latin1');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}

function paeth(a, b, c) {
  const p = a + b - c;
  const pa = Math.abs(p - a),
    pb = Math.abs(p - b),
    pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// The PNG's chunks and its unfiltered rows, or null for a kind this step leaves alone.
function decodePng(file) {
  if (file.length < 8 || !file.subarray(0, 8).equals(kPngSignature)) return null;
  let ihdr = null;
  const idat = [];
  for (let at = 8; at + 8 <= file.length;) {
    const length = file.readUInt32BE(at);
    const type = file.toString('latin1', at + 4, at + 8);
    const data = file.subarray(at + 8, at + 8 + length);
    if (type == 'IHDR') ihdr = data;
    else if (type == 'IDAT') idat.push(data);
    else if (type != 'IEND') return null; // ancillary chunks: keep the file as it is
    at += 12 + length;
  }
  if (!ihdr) return null;
  const width = ihdr.readUInt32BE(0);
  const height = ihdr.readUInt32BE(4);
  const depth = ihdr[8],
    colour = ihdr[9],
    interlace = ihdr[12];
  const channels = { 2: 3, 6: 4 }[colour];
  if (depth != 8 || !channels || interlace != 0) return null;
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const row = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = pixels.subarray(y * stride, (y + 1) * stride);
    const up = y > 0 ? pixels.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? out[x - channels] : 0;
      const b = up[x];
      const c = x >= channels ? up[x - channels] : 0;
      const pred = [0, a, b, (a + b) >> 1, paeth(a, b, c)][filter];
      out[x] = (row[x] + pred) & 255;
    }
  }
  return { ihdr, width, height, channels, pixels };
}

// The rows filtered as encoders usually choose: per row, the filter with the least sum of
// absolute (signed) bytes.
function filterRows({ width, height, channels, pixels }) {
  const stride = width * channels;
  const out = Buffer.alloc((stride + 1) * height);
  const trial = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const row = pixels.subarray(y * stride, (y + 1) * stride);
    const up = y > 0 ? pixels.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    let bestCost = Infinity;
    for (let filter = 0; filter < 5; filter++) {
      let cost = 0;
      for (let x = 0; x < stride; x++) {
        const a = x >= channels ? row[x - channels] : 0;
        const b = up[x];
        const c = x >= channels ? up[x - channels] : 0;
        const v = (row[x] - [0, a, b, (a + b) >> 1, paeth(a, b, c)][filter]) & 255;
        trial[x] = v;
        cost += v < 128 ? v : 256 - v;
      }
      if (cost < bestCost) {
        bestCost = cost;
        out[y * (stride + 1)] = filter;
        trial.copy(out, y * (stride + 1) + 1);
      }
    }
  }
  return out;
}

// The same picture, smaller: filtered rows at zlib's best. Returns null when that is not smaller.
function recompressPng(file) {
  const png = decodePng(file);
  if (!png) return null;
  const idat = zlib.deflateSync(filterRows(png), { level: 9, memLevel: 9 });
  const out = Buffer.concat([
    kPngSignature,
    chunk('IHDR', png.ihdr),
    chunk('IDAT', idat),
    chunk('IEND', Buffer.alloc(0)),
  ]);
  return out.length < file.length ? out : null;
}

// ---- headers

// The inline <style> blocks of the page, as CSP hashes (scripts are never inline).
function styleHashes(html) {
  const hashes = [];
  for (const m of html.matchAll(/<style>([\s\S]*?)<\/style>/g)) {
    hashes.push(`'sha256-${crypto.createHash('sha256').update(m[1]).digest('base64')}'`);
  }
  return hashes;
}

// The headers of every file, then each file's caching (`names`: the site's files, '' the site's
// root), as rules in _headers' order.
function headerRules(html, names, hashedNames) {
  const csp = [
    "default-src 'self'",
    "script-src 'self' 'wasm-unsafe-eval'",
    `style-src 'self' ${styleHashes(html).join(' ')}`.trim(),
    "img-src 'self' data:",
    "connect-src 'self'",
    "worker-src 'self'",
    "manifest-src 'self'",
    "object-src 'none'",
    "base-uri 'none'",
    "form-action 'none'",
    "frame-ancestors 'none'",
  ].join('; ');
  const rules = [
    {
      path: '/*',
      headers: {
        'Content-Security-Policy': csp,
        'X-Content-Type-Options': 'nosniff',
        'Referrer-Policy': 'no-referrer',
      },
    },
  ];
  // Hosts join the values of a header set by two matching rules, so each path gets its own
  // Cache-Control and no wildcard rule sets one.
  for (const name of ['', ...names]) {
    rules.push({
      path: '/' + name,
      headers: {
        'Cache-Control': hashedNames.includes(name) ? `public, max-age=${kYear}, immutable` : 'no-cache',
      },
    });
  }
  return rules;
}

function formatHeaders(rules) {
  const lines = [
    "# The site's HTTP headers, in the format static hosts read from _headers.",
    '# Content-hashed files never change and are cached for a year; everything else is',
    '# revalidated on every load.',
  ];
  for (const rule of rules) {
    lines.push(rule.path);
    for (const [k, v] of Object.entries(rule.headers)) lines.push(`  ${k}: ${v}`);
  }
  return lines.join('\n') + '\n';
}

// ---- the site

function stamp(site, build) {
  const names = () =>
    fs
      .readdirSync(site)
      .filter((n) => fs.statSync(path.join(site, n)).isFile())
      .sort();
  const read = (n) => fs.readFileSync(path.join(site, n));
  const write = (n, data) => fs.writeFileSync(path.join(site, n), data);

  for (const name of names()) {
    if (/\.(js|html)$/.test(name))
      write(name, read(name).toString('utf8').split('@SKY_BUILD_ID@').join(build));
  }
  for (const name of names().filter((n) => n.endsWith('.png'))) {
    const smaller = recompressPng(read(name));
    if (smaller) write(name, smaller);
  }

  // Hashed names, leaves first: a file is renamed once every file it names has been.
  const pending = names().filter((n) => kHashed.test(n));
  const renamed = new Map();
  const quoted = (n) => new RegExp(`(['"])${escapeRegExp(n)}\\1`, 'g');
  while (pending.length) {
    const ready = pending.findIndex((n) => {
      if (!n.endsWith('.js')) return true;
      const text = read(n).toString('utf8');
      return pending.every((other) => other == n || !quoted(other).test(text));
    });
    if (ready < 0) throw new Error(`stamp.js: these files name each other: ${pending.join(', ')}`);
    const name = pending.splice(ready, 1)[0];
    let data = read(name);
    if (name.endsWith('.js')) {
      let text = data.toString('utf8');
      for (const [from, to] of renamed) text = text.replace(quoted(from), (m, q) => q + to + q);
      data = Buffer.from(text, 'utf8');
    }
    const ext = path.extname(name);
    const hashed = `${path.basename(name, ext)}.${contentHash(data)}${ext}`;
    fs.rmSync(path.join(site, name));
    write(hashed, data);
    renamed.set(name, hashed);
  }

  let html = read('index.html').toString('utf8');
  for (const [from, to] of renamed) {
    html = html.replace(new RegExp(`((?:src|href)=")${escapeRegExp(from)}"`, 'g'), `$1${to}"`);
  }
  if (/<script(?![^>]*\ssrc=)[^>]*>/.test(html)) throw new Error('stamp.js: index.html has an inline script');
  write('index.html', html);

  const files = [
    './',
    'index.html',
    'manifest.webmanifest',
    ...[...renamed.values()].filter((n) => !n.endsWith('.pack')),
    ...kCachedIcons.filter((n) => fs.existsSync(path.join(site, n))),
  ];
  const sw = read('sw.js').toString('utf8');
  if (!sw.includes("'@SKY_FILES@'")) throw new Error("stamp.js: sw.js has no '@SKY_FILES@' to fill");
  write('sw.js', sw.replace("'@SKY_FILES@'", JSON.stringify(files)));

  const served = names().filter((n) => n != '_headers');
  write('_headers', formatHeaders(headerRules(html, served, [...renamed.values()])));

  for (const name of names().filter((n) => kCompressed.test(n))) {
    const data = read(name);
    write(name + '.gz', zlib.gzipSync(data, { level: 9 }));
    write(
      name + '.br',
      zlib.brotliCompressSync(data, {
        params: {
          [zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY,
          [zlib.constants.BROTLI_PARAM_SIZE_HINT]: data.length,
        },
      }),
    );
  }
  return { renamed, files };
}

module.exports = { stamp, recompressPng, decodePng, formatHeaders };

if (require.main === module) {
  const [site, build] = process.argv.slice(2);
  if (!site || !build || !fs.existsSync(path.join(site, 'index.html'))) {
    console.error('usage: node stamp.js SITE_DIR BUILD_ID');
    process.exit(2);
  }
  stamp(site, build);
}
