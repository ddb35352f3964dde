// saveRead.test.js — the browser game with a stored save it cannot read: the visit starts from
// level 1, says so in the page's note, and never writes the store, so the progress is there on
// the next visit whose read works.
//
// The failing read is the browser's: IndexedDB's get of game.dat reports an error (as a damaged
// or inaccessible store does), while every write would still work, so only the game's own rule
// keeps the save.
//
// Environment: SKY_WEB_SITE (default build-web/site), SKY_CHROMIUM (default /usr/bin/chromium).
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { serveSiteInBrowser, until, kLevel20Save } = require('./siteBrowser.js');

const kPlay = [180, 140];
const kSaveKey = '/skytally/game.dat';

// In the page: the stored game.dat as text, read with a cursor (the test breaks `get`), or
// replaced by `text` when given.
async function storedSave(page, text) {
  return page.evaluate(
    ([key, text]) =>
      new Promise((resolve, reject) => {
        const open = indexedDB.open('/skytally');
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const store = open.result.transaction('FILE_DATA', 'readwrite').objectStore('FILE_DATA');
          const cursor = store.openCursor(key);
          cursor.onerror = () => reject(cursor.error);
          cursor.onsuccess = () => {
            const found = cursor.result;
            if (!found) return reject(new Error('no game.dat in the store'));
            if (text === undefined) return resolve(new TextDecoder('latin1').decode(found.value.contents));
            const entry = found.value;
            entry.contents = new Uint8Array([...text].map((c) => c.charCodeAt(0)));
            entry.timestamp = new Date();
            const put = found.update(entry);
            put.onerror = () => reject(put.error);
            put.onsuccess = () => resolve(text);
          };
        };
      }),
    [kSaveKey, text],
  );
}

async function tap(page, [x, y]) {
  const box = await page.locator('#screen').boundingBox();
  await page.mouse.click(box.x + ((x + 0.5) * box.width) / 240, box.y + ((y + 0.5) * box.height) / 320);
}

let url;
let browser;
serveSiteInBrowser(test, (u, b) => {
  url = u;
  browser = b;
});

test('a stored save that cannot be read is never written over', async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  try {
    // A first visit stores a save; the player's progress (level 20, records) replaces it.
    let page = await context.newPage();
    await page.goto(url);
    await until(page, (d) => d.screen == 'HomeMenu' && d.web.filesFlushed >= 1, 'the first save');
    await page.waitForFunction(() => !Module.skyWeb.state().saving && Module.skyWeb.state().flushes >= 1);
    const progress = await storedSave(page, kLevel20Save);
    await page.close();

    // The next visit cannot read it.
    page = await context.newPage();
    await page.addInitScript(() => {
      const realGet = IDBObjectStore.prototype.get;
      IDBObjectStore.prototype.get = function (key) {
        if (!String(key).endsWith('/game.dat')) return realGet.call(this, key);
        // A request that fails once the store has answered, inside the same transaction.
        const failing = { error: new DOMException('the stored save is unreadable', 'UnknownError') };
        const real = realGet.call(this, key);
        real.onsuccess = real.onerror = () => {
          if (failing.onerror) failing.onerror({ target: failing, preventDefault() {} });
        };
        return failing;
      };
    });
    await page.goto(url);
    let d = await until(page, (d) => d.screen == 'HomeMenu' && d.web.shownCount > 0, 'the home menu');
    assert.equal(d.reachedLevel, 1, 'the game starts from level 1');
    const note = page.locator('#note');
    assert.equal(await note.isVisible(), true, 'the note tells the player');
    assert.match(await note.textContent(), /saved game could not be read.*saves nothing/);
    assert.equal((await page.evaluate(() => Module.skyWeb.state())).storeLocked, true);

    // PLAY on a fresh start writes the save (the tutorial is seen): the game writes, the store
    // is left alone.
    await tap(page, kPlay);
    d = await until(page, (d) => d.screen == 'HelpIntroduction' && d.web.filesFlushed >= 2, 'the tutorial');
    await page.waitForTimeout(500);
    assert.equal(await page.evaluate(() => Module.skyWeb.state().flushes), 0, 'nothing went to the store');
    assert.equal(await storedSave(page, undefined), progress, 'the stored save keeps every byte');
    await note.click();
    assert.equal(await note.isVisible(), false, 'a tap puts the note away');
    await page.close();

    // A visit that reads again finds the progress.
    page = await context.newPage();
    await page.goto(url);
    d = await until(page, (d) => d.screen == 'HomeMenu' && d.web.shownCount > 0, 'the home menu again');
    assert.equal(d.reachedLevel, 20);
    assert.equal(d.recordNames[18], '     BOB');
    assert.equal(await page.locator('#note').isVisible(), false);
    await page.close();
  } finally {
    await context.close();
  }
});

// The site's data cleared while the game runs (the browser's settings, a cleaner): the store's
// connection is closed for good. The next save fails and the note says so, once; the save after
// it stores everything again, in a store made afresh.
test('a store cleared during play is said once and filled again at the next save', async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  try {
    const page = await context.newPage();
    await page.goto(url);
    await until(page, (d) => d.screen == 'HomeMenu' && d.web.filesFlushed >= 1, 'the first save');
    await page.waitForFunction(() => !Module.skyWeb.state().saving && Module.skyWeb.state().flushes >= 1);
    await page.evaluate(() => {
      const real = Module.skySaveProblem;
      window.skyTold = [];
      Module.skySaveProblem = (text) => {
        window.skyTold.push(text);
        real(text);
      };
    });
    const cdp = await context.newCDPSession(page);
    await cdp.send('Storage.clearDataForOrigin', { origin: new URL(url).origin, storageTypes: 'indexeddb' });

    // PLAY writes the save (the tutorial is seen): the store fails.
    await tap(page, kPlay);
    await until(page, (d) => d.screen == 'HelpIntroduction', 'the tutorial');
    await page.waitForFunction(
      () => Module.skyWeb.state().storeFailures >= 1 && !Module.skyWeb.state().saving,
    );
    const note = page.locator('#note');
    assert.equal(await note.isVisible(), true, 'the note tells the player');
    assert.match(await note.textContent(), /could not be stored.*next save/);

    // The note put away, home, PLAY (straight to the board now), M: the sound off, saved.
    await note.click();
    await page.locator('#screen').focus();
    await page.keyboard.press('Escape');
    await until(page, (d) => d.screen == 'HomeMenu', 'the home menu');
    await tap(page, kPlay);
    await until(page, (d) => d.screen == 'Board', 'the board');
    const flushed = await page.evaluate(() => Module.skyWeb.state().flushes);
    await page.keyboard.press('m');
    await until(page, (d) => d.soundOn == 0, 'the sound off');
    await page.waitForFunction(
      (n) => Module.skyWeb.state().flushes > n && !Module.skyWeb.state().saving,
      flushed,
    );
    assert.equal(
      await storedSave(page, undefined),
      '01 1' + '--------       0'.repeat(56),
      'the store holds the save again',
    );
    assert.deepEqual(await page.evaluate(() => window.skyTold.length), 1, 'said once');
  } finally {
    await context.close();
  }
});
