// page.js — the page around the game: canvas size, input, messages, offline support.
//
// The canvas holds the game's picture (the screen's size: page.js gives it to the canvas at once,
// the game sets it again when its display opens, and the layout reads it from there). On a touch
// screen (a coarse pointer, or 2 and more device pixels to the CSS pixel) it takes the largest 3:4
// area of the visible viewport inside the safe area, nearest-neighbour scaled: at that density the
// uneven widths of a fractional scale do not show. Elsewhere (a desktop at 1x) it is scaled by the largest whole
// factor of device pixels that fits, so every game pixel is a crisp square. The layout follows
// rotation and the browser's bars coming and going (visualViewport).
//
// Touch, pen and mouse arrive as pointer events only (no emulated mouse events follow a touch),
// so each contact becomes exactly one stylus down and one stylus up, in screen pixels: the game
// pixel drawn under the contact point.
//
// The page speaks the player's language: the first of ?lang=CODE and the browser's languages that
// names one of the game's, else English. Its texts (skyPlatform.text) are the game's catalogues'
// translations of platform/web/pageTexts.h; the game chooses again from the same list when it
// starts (skyLanguages, lang::firstLanguage), and its choice holds.
//
// The platform's numbers (event types, key codes, the screen's size), the languages and the page's
// texts are skyPlatform's, which the build puts ahead of this file from platform/platform.h,
// lang/languages.h and the catalogues.
//
// Module is a var: the game's script declares it again with var, which a const would forbid.
// eslint-disable-next-line no-var
var Module = (function () {
  'use strict';
  const kEvent = skyPlatform.event;
  const kKey = skyPlatform.key;

  const canvas = document.getElementById('screen');
  canvas.width = skyPlatform.screen.width;
  canvas.height = skyPlatform.screen.height;
  const note = document.getElementById('note');
  const kLanguages = skyPlatform.languages;

  // The index in kLanguages of the language a locale name or preference means, read as
  // lang::languageFor reads it: the exact code with its region ("pt_BR"), else the language alone
  // ("de-AT" -> "de"), case and '-' or '_' aside, any ".encoding" or "@modifier" dropped; -1 for
  // none.
  function languageFor(locale) {
    const parts = locale.split(/[.@]/)[0].split(/[-_]/);
    const language = parts[0].toLowerCase();
    if (!language) return -1;
    const region = parts.length > 1 ? parts[1].toUpperCase() : '';
    const codes = kLanguages.map(function (l) {
      return l.code;
    });
    const exact = codes.indexOf(region ? language + '_' + region : language);
    if (exact >= 0) return exact;
    return codes.findIndex(function (code) {
      return code.split('_')[0] == language;
    });
  }
  // The first of the preferences ("fr:de" lists count as several) that names a language of ours;
  // English (0) when none does.
  function firstLanguage(preferences) {
    for (const preference of preferences) {
      for (const part of String(preference).split(':')) {
        const i = languageFor(part);
        if (i >= 0) return i;
      }
    }
    return 0;
  }
  const query = new URLSearchParams(location.search).get('lang');
  const browserLanguages =
    navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ''];
  const preferences = (query ? [query] : []).concat(browserLanguages);
  let language = firstLanguage(preferences);
  // The chosen language's pack (its catalogue and pictures; English is built in), fetched at once;
  // the game's start waits for it (webRuntime.js). A pack that does not come leaves the game, and
  // then the page, in English.
  const pack = kLanguages[language].pack
    ? fetch(kLanguages[language].pack).then(function (response) {
        if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
        return response.arrayBuffer();
      })
    : null;
  if (pack) pack.catch(function () {}); // reported when the game takes it

  // The page's text `name` in its language (English where the language's catalogue has none).
  function text(name) {
    const own = skyPlatform.text[kLanguages[language].code];
    return (own && own[name]) || skyPlatform.text.en[name];
  }
  // Everything on the page in the language: its tag, the loading note, the canvas's label.
  function speak(i) {
    const loading = note.textContent == text('loading');
    language = i;
    document.documentElement.lang = kLanguages[i].tag;
    if (loading) note.textContent = text('loading');
    if (canvas.hasAttribute('aria-label')) {
      canvas.setAttribute('aria-label', text('label'));
      canvas.setAttribute('aria-roledescription', text('role'));
    }
  }
  const started = performance.now();
  let running = false;
  let activePointer = null;
  let saveNote = false; // the note tells of a save problem: it stays until tapped
  note.textContent = text('loading');
  speak(language);

  // The safe-area insets of a notched screen, in CSS pixels (all zero elsewhere).
  const insetProbe = document.getElementById('insets');
  function safeInsets() {
    const style = getComputedStyle(insetProbe);
    return {
      top: parseFloat(style.paddingTop) || 0,
      right: parseFloat(style.paddingRight) || 0,
      bottom: parseFloat(style.paddingBottom) || 0,
      left: parseFloat(style.paddingLeft) || 0,
    };
  }

  function touchScreen(ratio) {
    return ratio >= 2 || (window.matchMedia && window.matchMedia('(pointer: coarse)').matches);
  }

  function layout() {
    const ratio = window.devicePixelRatio || 1;
    const view = window.visualViewport;
    const viewLeft = view ? view.offsetLeft : 0;
    const viewTop = view ? view.offsetTop : 0;
    const viewWidth = view ? view.width : document.documentElement.clientWidth;
    const viewHeight = view ? view.height : document.documentElement.clientHeight;
    const inset = safeInsets();
    const width = Math.max(0, viewWidth - inset.left - inset.right) * ratio; // device pixels
    const height = Math.max(0, viewHeight - inset.top - inset.bottom) * ratio;
    let deviceWidth, deviceHeight;
    if (touchScreen(ratio)) {
      // The largest 3:4 area in whole device pixels.
      const unit = Math.max(1, Math.floor(Math.min(width / 3, height / 4)));
      deviceWidth = 3 * unit;
      deviceHeight = 4 * unit;
    } else {
      const scale = Math.max(1, Math.floor(Math.min(width / canvas.width, height / canvas.height)));
      deviceWidth = canvas.width * scale;
      deviceHeight = canvas.height * scale;
    }
    const cssWidth = deviceWidth / ratio;
    const cssHeight = deviceHeight / ratio;
    canvas.style.width = cssWidth + 'px';
    canvas.style.height = cssHeight + 'px';
    // Centred in the safe part of the visible viewport, on whole device pixels.
    const left = viewLeft + inset.left + (viewWidth - inset.left - inset.right - cssWidth) / 2;
    const top = viewTop + inset.top + (viewHeight - inset.top - inset.bottom - cssHeight) / 2;
    canvas.style.left = Math.round(Math.max(0, left) * ratio) / ratio + 'px';
    canvas.style.top = Math.round(Math.max(0, top) * ratio) / ratio + 'px';
    // The viewport this layout is for, so a test can tell the layout of a new size has run.
    canvas.dataset.laidOutFor = viewWidth + 'x' + viewHeight + '@' + ratio;
  }

  function send(type, x, y, key) {
    if (running) Module['_skyInput'](type, x, y, key || 0);
  }

  // Screen pixel under a pointer; points off the screen stay off it (negative or too large).
  function screenPoint(e) {
    const r = canvas.getBoundingClientRect();
    return {
      x: Math.floor(((e.clientX - r.left) * canvas.width) / r.width),
      y: Math.floor(((e.clientY - r.top) * canvas.height) / r.height),
    };
  }

  // A note the player acts on is a real button, which the keyboard reaches and focuses.
  function show(text, onTap) {
    note.textContent = text;
    note.hidden = false;
    note.onclick = null;
    if (onTap) {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = text;
      button.style.cssText = 'font:inherit;color:inherit;background:none;border:0;padding:0;cursor:pointer;';
      button.onclick = onTap;
      note.textContent = '';
      note.appendChild(button);
      button.focus();
    }
  }

  canvas.addEventListener('pointerdown', function (e) {
    if (activePointer !== null || !e.isPrimary || (e.pointerType == 'mouse' && e.button != 0)) return;
    e.preventDefault();
    activePointer = e.pointerId;
    // The game holds the stylus captured: the up arrives even when it lands outside the canvas.
    canvas.setPointerCapture(e.pointerId);
    const p = screenPoint(e);
    send(kEvent.StylusDown, p.x, p.y);
  });
  canvas.addEventListener('pointermove', function (e) {
    if (e.pointerId !== activePointer) return;
    const p = screenPoint(e);
    send(kEvent.StylusMove, p.x, p.y);
  });
  canvas.addEventListener('pointerup', function (e) {
    if (e.pointerId !== activePointer) return;
    e.preventDefault();
    activePointer = null;
    const p = screenPoint(e);
    send(kEvent.StylusUp, p.x, p.y);
  });
  // The browser took the contact over (a system gesture): release the stylus off the screen, so
  // nothing is tapped.
  canvas.addEventListener('pointercancel', function (e) {
    if (e.pointerId !== activePointer) return;
    activePointer = null;
    send(kEvent.StylusUp, -1, -1);
  });
  canvas.addEventListener('contextmenu', function (e) {
    e.preventDefault();
  });

  // The game's key code (platform.h): A..Z for a letter in either case, and for a Latin letter
  // with marks its base letter's ('é' E, 'ß' S: platform::baseLetter, skyPlatform.baseLetters),
  // 0..9 for a digit, the named keys of inputNames.h by KeyboardEvent.key (skyPlatform.webKey),
  // Other for any other key.
  const kKeyCodes = skyPlatform.webKey;
  const kBase = skyPlatform.baseLetters;
  const kArrows = [kKey.Left, kKey.Up, kKey.Right, kKey.Down];
  function keyCode(e) {
    if (/^[a-zA-Z]$/.test(e.key)) return kKey.A + e.key.toUpperCase().charCodeAt(0) - 'A'.charCodeAt(0);
    if (/^[0-9]$/.test(e.key)) return kKey['0'] + e.key.charCodeAt(0) - '0'.charCodeAt(0);
    const base = e.key.length == 1 ? kBase.letters.charAt(e.key.charCodeAt(0) - kBase.first) : '';
    if (base && base != '.') return kKey.A + base.charCodeAt(0) - 'A'.charCodeAt(0);
    return kKeyCodes[e.key] || kKey.Other;
  }
  // Only a key with a code of the game's is the game's, and only alone or with Shift: the
  // browser keeps its shortcuts, and modifiers, locks, function keys, Tab, Home, End and Insert
  // (Other) neither reach the game nor lose their meaning in the browser. A key that goes to a
  // button of the page is the button's.
  function gameKey(e) {
    if (e.ctrlKey || e.altKey || e.metaKey) return false;
    if (e.target && e.target.tagName == 'BUTTON') return false;
    return keyCode(e) !== kKey.Other;
  }
  window.addEventListener('keydown', function (e) {
    if (!gameKey(e)) return;
    e.preventDefault();
    // A held key is one press; only the arrows repeat (the focus walks on).
    const code = keyCode(e);
    if (!e.repeat || kArrows.includes(code)) send(kEvent.KeyDown, e.repeat ? 1 : 0, 0, code);
  });
  window.addEventListener('keyup', function (e) {
    if (!gameKey(e)) return;
    e.preventDefault();
    send(kEvent.KeyUp, 0, 0, keyCode(e));
  });

  window.addEventListener('blur', function () {
    send(kEvent.FocusLost, 0, 0);
  });
  window.addEventListener('focus', function () {
    send(kEvent.FocusGained, 0, 0);
  });
  document.addEventListener('visibilitychange', function () {
    send(document.hidden ? kEvent.FocusLost : kEvent.FocusGained, 0, 0);
    // A hidden page may be closed without another word (a phone drops background tabs): the
    // game keeps a level just solved now, as on pagehide.
    if (document.hidden) send(kEvent.SessionEnd, 0, 0);
  });
  // The tab closes, or the page goes (into the history, whence it may come back).
  window.addEventListener('pagehide', function () {
    send(kEvent.SessionEnd, 0, 0);
  });

  window.addEventListener('resize', layout);
  window.addEventListener('orientationchange', layout);
  if (window.visualViewport) {
    window.visualViewport.addEventListener('resize', layout);
    window.visualViewport.addEventListener('scroll', layout);
  }
  layout();

  // The service worker keeps the page to one build at a time and offline play (sw.js). It is
  // asked to look for a new build once the page has loaded and whenever the page is shown again,
  // so an app left open learns of a new build within the visit and starts it next time. Once the
  // worker runs, it is told the language pack in use, which it keeps for offline play (on the first
  // visit the page fetched the pack before the worker could see it).
  if ('serviceWorker' in navigator && window.isSecureContext) {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').then(
        function (registration) {
          function check() {
            registration.update().catch(function () {}); // offline: the next check tries again
          }
          check();
          if (pack) {
            Promise.all([pack, navigator.serviceWorker.ready]).then(
              function (done) {
                if (done[1].active) done[1].active.postMessage({ keepPack: kLanguages[language].pack });
              },
              function () {}, // no pack: the game plays in English
            );
          }
          document.addEventListener('visibilitychange', function () {
            if (!document.hidden) check();
          });
        },
        function (e) {
          console.warn('skytally: offline play unavailable', e);
        },
      );
    });
  }

  return {
    print: function (text) {
      console.log(text);
    },
    skySend: send, // access.js hands the gamepads' buttons in
    skyText: text, // access.js and the game's script take their texts here
    skyLanguages: preferences, // the game chooses its language from these
    skyFirstLanguage: firstLanguage,
    skyPackFetch: pack, // the language pack's bytes to come, or null
    // The language the game chose from skyLanguages, which the page speaks from then on.
    skyLanguageChosen: function (code) {
      const i = kLanguages.findIndex(function (l) {
        return l.code == code;
      });
      if (i >= 0 && i != language) {
        console.warn('skytally: the game chose ' + code + ', the page ' + kLanguages[language].code);
        speak(i);
      }
    },
    skyLanguage: function () {
      return kLanguages[language].code;
    },
    skyLayout: layout, // the game gave the canvas its size
    printErr: function (text) {
      console.warn(text);
    },
    onRuntimeInitialized: function () {
      running = true;
    },
    skyFirstFrame: function (at) {
      if (!saveNote) note.hidden = true;
      Module['skyShownAfterMs'] = at - started;
    },
    skySaveProblem: function (text) {
      saveNote = true;
      show(text, function () {
        saveNote = false;
        note.hidden = true;
      });
    },
    skyMessage: function (caption, text) {
      show(caption + ' ' + text);
    },
    skyEnded: function () {
      running = false;
      canvas.style.visibility = 'hidden'; // the game's window is gone
      show(text('ended'), function () {
        location.reload();
      });
    },
    onExit: function () {
      running = false;
      if (!Module['skyWeb'] || !Module['skyWeb'].state().ended) {
        if (Module['skyWeb'] && Module['skyWeb'].state().otherInstance) {
          show(text('otherTab'));
        } else if (note.hidden || note.textContent == text('loading')) {
          show(text('notStarted'));
        }
      }
    },
    onAbort: function (what) {
      running = false;
      show(text('stopped').replace('{1}', what));
    },
  };
})();
