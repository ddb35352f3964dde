// language.test.js — the page in the player's language: ?lang=CODE first, then the browser's
// languages, else English; <html lang>, the notes and the canvas's label in it; the page's choice
// and the game's (lang::firstLanguage) the same for any list of preferences; the sentence without
// JavaScript in every language; a language's pack that does not come, or comes damaged, leaving
// the game and the page in English, and the pack of the language chosen kept for offline play; and
// a Latin letter with marks typed into a record's name as its base letter.
//
// Environment: SKY_WEB_SITE (default build-web/site), SKY_CHROMIUM (default /usr/bin/chromium).
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const { kSite, serveSiteInBrowser, dump, until } = require('./siteBrowser.js');

let url;
let browser;
serveSiteInBrowser(test, (u, b) => {
  url = u;
  browser = b;
});

// A fresh profile's page at `query` in a browser set to `locale`, on the home menu; `packs`, when
// given, answers the requests for the language packs.
async function openPage(query, locale, packs) {
  const context = await browser.newContext({ viewport: { width: 480, height: 640 }, locale });
  if (packs) await context.route(/\/lang-[^/]+\.pack$/, packs);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(url + query);
  await until(page, (d) => d.screen == 'HomeMenu' && d.frameTicks > 1, 'the home menu');
  return { context, page, errors };
}

// What the page says and in which language, with the game's choice.
async function pageWords(page) {
  const words = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    return {
      lang: document.documentElement.lang,
      pageChoice: Module.skyLanguage(),
      label: canvas.getAttribute('aria-label'),
      loading: document.getElementById('note').textContent,
      // The site's translations of the page, for a language whose catalogue is in this build.
      translated: Object.keys(skyPlatform.text),
    };
  });
  words.gameChoice = (await dump(page)).web.language;
  return words;
}

const kEnglish = { label: /^Skytally\. Arrow keys move between the places to tap/, loading: /^Loading$/ };
const kPseudo = { label: /^\[Śkÿtâłłÿ\. Ârrôw kéÿś/, loading: /^\[Łôâdîñg =*\]$/ };

test("the page speaks ?lang=, else the browser's language, else English", async () => {
  // [query, browser locale, language chosen, <html lang>, its words when it has a catalogue]
  const cases = [
    ['', 'en-US', 'en', 'en', kEnglish],
    ['?lang=qps', 'en-US', 'qps', 'qps-ploc', kPseudo],
    ['?lang=xx', 'en-US', 'en', 'en', kEnglish],
    ['', 'fr-FR', 'fr', 'fr', null],
    ['?lang=de', 'fr-FR', 'de', 'de', null],
    ['?lang=pt-br', 'en-US', 'pt_BR', 'pt-BR', null],
  ];
  for (const [query, locale, code, lang, words] of cases) {
    const where = `${query || 'no query'} in ${locale}`;
    const g = await openPage(query, locale);
    const said = await pageWords(g.page);
    assert.equal(said.lang, lang, where);
    assert.equal(said.pageChoice, code, where);
    assert.equal(said.gameChoice, code, where);
    // A language whose catalogue this build has not got yet speaks English on the page.
    const expected = words || (said.translated.includes(code) ? null : kEnglish);
    if (expected) {
      assert.match(said.label, expected.label, where);
      assert.match(said.loading, expected.loading, where);
    } else {
      assert.doesNotMatch(said.label, kEnglish.label, where);
    }
    if (code == 'qps') {
      // The note after QUIT.
      await g.page.keyboard.press('ArrowDown');
      await g.page.keyboard.press('ArrowDown');
      await g.page.keyboard.press('Enter');
      await until(g.page, (d) => d.screen == 'Credits', 'the credits');
      await g.page.keyboard.press('Enter');
      await g.page.waitForFunction(() => Module.skyWeb.state().ended, null, { timeout: 10000 });
      assert.match(await g.page.textContent('#note'), /^\[Thâñkś fôr płâÿîñg\./);
    }
    assert.deepEqual(g.errors, [], where);
    await g.context.close();
  }
});

test('a language pack that does not come, or comes damaged, leaves the game and the page in English', async () => {
  // [what comes, how the site answers the pack's request]
  const cases = [
    ['not found', (route) => route.fulfill({ status: 404, body: 'not here' })],
    [
      'cut off',
      async (route) => {
        const whole = await (await route.fetch()).body();
        await route.fulfill({ status: 200, body: whole.subarray(0, whole.length - 100) });
      },
    ],
    ['not a pack', (route) => route.fulfill({ status: 200, body: "<html>a host's own page</html>" })],
  ];
  for (const [what, answer] of cases) {
    const g = await openPage('?lang=de', 'de-DE', answer);
    const said = await pageWords(g.page);
    assert.equal(said.gameChoice, 'en', what);
    assert.equal(said.pageChoice, 'en', what);
    assert.equal(said.lang, 'en', what);
    assert.match(said.label, kEnglish.label, what);
    assert.deepEqual(g.errors, [], what);
    await g.context.close();
  }
});

test('the language pack in use is kept for offline play', async () => {
  const g = await openPage('?lang=de', 'en-US');
  const pack = await g.page.evaluate(() => skyPlatform.languages.find((l) => l.code == 'de').pack);
  // The worker runs the page, and a cache holds the pack.
  const kept = (name) =>
    g.page.evaluate(async (n) => {
      if (!navigator.serviceWorker.controller) return false;
      for (const key of await caches.keys()) if (await (await caches.open(key)).match(n)) return true;
      return false;
    }, name);
  for (const end = Date.now() + 30000; !(await kept(pack)); await g.page.waitForTimeout(100))
    assert.ok(
      Date.now() < end,
      `${pack} is not kept: ${JSON.stringify(await g.page.evaluate(() => caches.keys()))}`,
    );
  await g.context.setOffline(true);
  try {
    await g.page.reload();
    await until(g.page, (d) => d.screen == 'HomeMenu' && d.frameTicks > 1, 'the home menu offline');
    const said = await pageWords(g.page);
    assert.equal(said.gameChoice, 'de');
    assert.equal(said.lang, 'de');
  } finally {
    await g.context.setOffline(false);
  }
  assert.deepEqual(g.errors, []);
  await g.context.close();
});

test('the page and the game choose the same language from any preferences', async () => {
  const g = await openPage('', 'en-US');
  // [the browser's languages (with ?lang= first), the language]
  const cases = [
    [['de-AT'], 'de'],
    [['pt-PT'], 'pt_BR'],
    [['PT-br'], 'pt_BR'],
    [['pt_BR.UTF-8@euro'], 'pt_BR'],
    [['nl_BE.ISO-8859-1'], 'nl'],
    [['ja', 'zh-Hant-TW', 'es-MX'], 'es'],
    [['fr:ru'], 'fr'],
    [[':ru'], 'ru'],
    [['en-GB', 'pl'], 'en'],
    [['qps-ploc'], 'qps'],
    [['C', 'POSIX', ''], 'en'],
    [[], 'en'],
  ];
  for (const [preferences, code] of cases) {
    const chosen = await g.page.evaluate((list) => {
      const codes = skyPlatform.languages.map((l) => l.code);
      Module.skyLanguages = list;
      return { page: codes[Module.skyFirstLanguage(list)], game: codes[Module._skyPreferredLanguage()] };
    }, preferences);
    assert.deepEqual(chosen, { page: code, game: code }, JSON.stringify(preferences));
  }
  await g.context.close();
});

test('without JavaScript the page says so in every language it has', async () => {
  const html = fs.readFileSync(path.join(kSite, 'index.html'), 'utf8');
  const noscript = /<noscript><div id="noscript">([\s\S]*?)<\/div><\/noscript>/.exec(html);
  assert.ok(noscript, 'a <noscript> paragraph list');
  const langs = [...noscript[1].matchAll(/<p lang="([^"]+)">[^<]+<\/p>/g)].map((m) => m[1]);
  assert.equal(langs[0], 'en');
  assert.match(noscript[1], /<p lang="en">Skytally is a game that runs in the browser/);
  assert.equal(new Set(langs).size, langs.length, langs.join(' '));
  assert.ok(!langs.includes('qps-ploc'), 'the pseudo-language is for tests');
});

test("a letter with marks enters its base letter in a record's name", async () => {
  const g = await openPage('', 'en-US');
  await g.page.keyboard.press('Enter'); // PLAY on a first visit: the tutorial
  for (let i = 0; i < 60 && (await dump(g.page)).screen != 'Board'; i++) {
    await g.page.keyboard.press('Enter');
    await g.page.waitForTimeout(60);
  }
  await g.page.keyboard.press('s'); // SOLVE, then the first tile's own height again completes
  const d = await dump(g.page);
  await g.page.keyboard.press(String(d.solution[0][0]));
  await until(g.page, (s) => s.screen == 'NewRecord', 'the name entry');
  // Typed as a keyboard of its language types it (Playwright's own keyboard knows US keys only).
  const cdp = await g.context.newCDPSession(g.page);
  for (const key of ['é', 'Ä', 'ñ', 'ł', 'ß', '×']) {
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', key, text: key });
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key });
  }
  await until(g.page, (s) => s.typedName == 'EANLS', 'the name EANLS', 5000);
  assert.deepEqual(g.errors, []);
  await g.context.close();
});
