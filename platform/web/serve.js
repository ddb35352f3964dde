// serve.js — serves the built page on 127.0.0.1 for a local try, the browser test and benchmarks,
// with the headers a real host would send.
//
//   node platform/web/serve.js SITE_DIR [PORT]
// PORT 0 (the default) picks a free port. The first line printed is the page's address.
//
// The headers are the site's own _headers file (written by stamp.js, in the format static hosts
// read): every rule whose path matches applies. A file with a .br or .gz copy beside it is sent
// compressed when the browser takes that encoding (brotli first), with Vary: Accept-Encoding.
// Every answer carries an ETag, so a revalidation that finds the file unchanged costs a 304.
'use strict';
const crypto = require('crypto');
const http = require('http');
const fs = require('fs');
const path = require('path');

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.pack': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.txt': 'text/plain; charset=utf-8',
};
// Files of the site that are the server's, not the page's.
const kPrivate = /(^|\/)_headers$|\.(br|gz)$/;
const kEncodings = [
  ['br', '.br'],
  ['gzip', '.gz'],
];

// _headers' text as rules: [{path, headers: [[name, value]]}], in the file's order.
function parseHeaders(text) {
  const rules = [];
  for (const line of text.split('\n')) {
    if (!line.trim() || line.trim().startsWith('#')) continue;
    if (!/^\s/.test(line)) {
      rules.push({ path: line.trim(), headers: [] });
    } else if (rules.length) {
      const colon = line.indexOf(':');
      if (colon > 0)
        rules[rules.length - 1].headers.push([line.slice(0, colon).trim(), line.slice(colon + 1).trim()]);
    }
  }
  return rules;
}

// Whether a rule's path ("/", "/name", "/*", "/dir/*") covers a request path.
function pathMatches(pattern, name) {
  const re = new RegExp(
    '^' +
      pattern
        .split('*')
        .map((p) => p.replace(/[.+?^${}()|[\]\\]/g, '\\$&'))
        .join('.*') +
      '$',
  );
  return re.test(name);
}

// The headers the rules give a request path, later rules adding to earlier ones.
function headersFor(rules, name) {
  const out = {};
  for (const rule of rules) {
    if (!pathMatches(rule.path, name)) continue;
    for (const [k, v] of rule.headers) out[k] = out[k] ? `${out[k]}, ${v}` : v;
  }
  return out;
}

// The site's header rules, read afresh for every request so that a new build copied over the
// site is served with its own.
function siteRules(root) {
  try {
    return parseHeaders(fs.readFileSync(path.join(root, '_headers'), 'utf8'));
  } catch {
    return []; // a site without a header file gets no extra headers
  }
}

// `intercept(name, req, res)`, when given, sees each request first (a test failing one on
// purpose); it returns true when it has answered.
function serve(root, port, onReady, intercept) {
  root = path.resolve(root);
  const server = http.createServer((req, res) => {
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    const file = path.resolve(root, '.' + (name.endsWith('/') ? name + 'index.html' : name));
    if (!file.startsWith(root + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    if (intercept && intercept(name, req, res)) return;
    const rules = siteRules(root);
    const notFound = () => res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
    if (kPrivate.test(name) || (req.method != 'GET' && req.method != 'HEAD')) {
      notFound();
      return;
    }
    fs.readFile(file, (err, plain) => {
      if (err) {
        notFound();
        return;
      }
      const headers = {
        'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
        ...headersFor(rules, name),
      };
      let body = plain;
      const accepted = String(req.headers['accept-encoding'] || '')
        .split(',')
        .map((e) => e.trim().split(';')[0]);
      const copies = kEncodings.filter(([, ext]) => fs.existsSync(file + ext));
      if (copies.length) {
        headers['Vary'] = 'Accept-Encoding';
        const use = copies.find(([encoding]) => accepted.includes(encoding));
        if (use) {
          body = fs.readFileSync(file + use[1]);
          headers['Content-Encoding'] = use[0];
        }
      }
      // One tag per file content and encoding.
      const tag =
        `"${crypto.createHash('sha1').update(plain).digest('hex').slice(0, 16)}` +
        `${headers['Content-Encoding'] ? '-' + headers['Content-Encoding'] : ''}"`;
      headers['ETag'] = tag;
      if (
        String(req.headers['if-none-match'] || '')
          .split(',')
          .map((t) => t.trim())
          .includes(tag)
      ) {
        res.writeHead(304, headers).end();
        return;
      }
      headers['Content-Length'] = body.length;
      res.writeHead(200, headers);
      res.end(req.method == 'HEAD' ? undefined : body);
    });
  });
  server.listen(port, '127.0.0.1', () => onReady(server, `http://127.0.0.1:${server.address().port}/`));
  return server;
}

module.exports = { serve, parseHeaders, headersFor };

if (require.main === module) {
  const root = process.argv[2];
  if (!root || !fs.existsSync(path.join(root, 'index.html'))) {
    console.error('usage: node serve.js SITE_DIR [PORT]  (SITE_DIR holds index.html; run `make web` first)');
    process.exit(2);
  }
  serve(root, Number(process.argv[3] || 0), (server, url) => {
    console.log(url);
    console.log('serving ' + path.resolve(root) + ' on 127.0.0.1 only; Ctrl+C stops');
  });
}
