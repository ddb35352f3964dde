// page.js — the page around the game: canvas size, input, messages, offline support.
//
// The canvas holds the game's picture (240 x 320; the game sets the canvas's size when its
// display opens, and the layout reads it from there). On a touch screen (a coarse pointer, or 2 and
// more device pixels to the CSS pixel) it takes the largest 3:4 area of the visible viewport
// inside the safe area, nearest-neighbour scaled: at that density the uneven widths of a
// fractional scale do not show. Elsewhere (a desktop at 1x) it is scaled by the largest whole
// factor of device pixels that fits, so every game pixel is a crisp square. The layout follows
// rotation and the browser's bars coming and going (visualViewport).
//
// Touch, pen and mouse arrive as pointer events only (no emulated mouse events follow a touch),
// so each contact becomes exactly one stylus down and one stylus up, in screen pixels: the game
// pixel drawn under the contact point.
var Module = (function () {
  'use strict';
  // platform::EventType values understood by skyInput.
  var kFocusGained = 1;
  var kFocusLost = 2;
  var kStylusDown = 4;
  var kStylusUp = 5;
  var kStylusMove = 6;
  var kKeyDown = 7;
  var kKeyUp = 8;
  var kSessionEnd = 14;

  var canvas = document.getElementById('screen');
  var note = document.getElementById('note');
  var started = performance.now();
  var running = false;
  var activePointer = null;
  var saveNote = false;  // the note tells of a save problem: it stays until tapped

  // The safe-area insets of a notched screen, in CSS pixels (all zero elsewhere).
  var insetProbe = document.getElementById('insets');
  function safeInsets() {
    var style = getComputedStyle(insetProbe);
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
    var ratio = window.devicePixelRatio || 1;
    var view = window.visualViewport;
    var viewLeft = view ? view.offsetLeft : 0;
    var viewTop = view ? view.offsetTop : 0;
    var viewWidth = view ? view.width : document.documentElement.clientWidth;
    var viewHeight = view ? view.height : document.documentElement.clientHeight;
    var inset = safeInsets();
    var width = Math.max(0, viewWidth - inset.left - inset.right) * ratio;    // device pixels
    var height = Math.max(0, viewHeight - inset.top - inset.bottom) * ratio;
    var deviceWidth, deviceHeight;
    if (touchScreen(ratio)) {
      // The largest 3:4 area in whole device pixels.
      var unit = Math.max(1, Math.floor(Math.min(width / 3, height / 4)));
      deviceWidth = 3 * unit;
      deviceHeight = 4 * unit;
    } else {
      var scale = Math.max(1, Math.floor(Math.min(width / canvas.width, height / canvas.height)));
      deviceWidth = canvas.width * scale;
      deviceHeight = canvas.height * scale;
    }
    var cssWidth = deviceWidth / ratio;
    var cssHeight = deviceHeight / ratio;
    canvas.style.width = cssWidth + 'px';
    canvas.style.height = cssHeight + 'px';
    // Centred in the safe part of the visible viewport, on whole device pixels.
    var left = viewLeft + inset.left + (viewWidth - inset.left - inset.right - cssWidth) / 2;
    var top = viewTop + inset.top + (viewHeight - inset.top - inset.bottom - cssHeight) / 2;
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
    var r = canvas.getBoundingClientRect();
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
      var button = document.createElement('button');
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
    var p = screenPoint(e);
    send(kStylusDown, p.x, p.y);
  });
  canvas.addEventListener('pointermove', function (e) {
    if (e.pointerId !== activePointer) return;
    var p = screenPoint(e);
    send(kStylusMove, p.x, p.y);
  });
  canvas.addEventListener('pointerup', function (e) {
    if (e.pointerId !== activePointer) return;
    e.preventDefault();
    activePointer = null;
    var p = screenPoint(e);
    send(kStylusUp, p.x, p.y);
  });
  // The browser took the contact over (a system gesture): release the stylus off the screen, so
  // nothing is tapped.
  canvas.addEventListener('pointercancel', function (e) {
    if (e.pointerId !== activePointer) return;
    activePointer = null;
    send(kStylusUp, -1, -1);
  });
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });

  // The game's key code (platform.h): 'A'..'Z' for a letter in either case, '0'..'9' for a
  // digit, the named keys below, 0 for any other key.
  var kKeyCodes = {
    Backspace: 8, Enter: 13, Escape: 27, ' ': 32, PageUp: 33, PageDown: 34, ArrowLeft: 37,
    ArrowUp: 38, ArrowRight: 39, ArrowDown: 40, Delete: 46, '[': 219, ']': 221,
  };
  function keyCode(e) {
    if (/^[a-zA-Z0-9]$/.test(e.key)) return e.key.toUpperCase().charCodeAt(0);
    return kKeyCodes[e.key] || 0;
  }
  // Only a key with a code of the game's is the game's, and only alone or with Shift: the
  // browser keeps its shortcuts, and modifiers, locks, function keys, Tab, Home, End and Insert
  // (code 0) neither reach the game nor lose their meaning in the browser. A key that goes to a
  // button of the page is the button's.
  function gameKey(e) {
    if (e.ctrlKey || e.altKey || e.metaKey) return false;
    if (e.target && e.target.tagName == 'BUTTON') return false;
    return keyCode(e) != 0;
  }
  window.addEventListener('keydown', function (e) {
    if (!gameKey(e)) return;
    e.preventDefault();
    // A held key is one press; only the arrows repeat (the focus walks on).
    var code = keyCode(e);
    var arrow = code >= 37 && code <= 40;
    if (!e.repeat || arrow) send(kKeyDown, e.repeat ? 1 : 0, 0, code);
  });
  window.addEventListener('keyup', function (e) {
    if (!gameKey(e)) return;
    e.preventDefault();
    send(kKeyUp, 0, 0, keyCode(e));
  });

  window.addEventListener('blur', function () { send(kFocusLost, 0, 0); });
  window.addEventListener('focus', function () { send(kFocusGained, 0, 0); });
  document.addEventListener('visibilitychange', function () {
    send(document.hidden ? kFocusLost : kFocusGained, 0, 0);
    // A hidden page may be closed without another word (a phone drops background tabs): the
    // game keeps a level just solved now, as on pagehide.
    if (document.hidden) send(kSessionEnd, 0, 0);
  });
  // The tab closes, or the page goes (into the history, whence it may come back).
  window.addEventListener('pagehide', function () { send(kSessionEnd, 0, 0); });

  window.addEventListener('resize', layout);
  window.addEventListener('orientationchange', layout);
  if (window.visualViewport) {
    window.visualViewport.addEventListener('resize', layout);
    window.visualViewport.addEventListener('scroll', layout);
  }
  layout();

  // The service worker keeps the page to one build at a time and offline play (sw.js). It is
  // asked to look for a new build once the page has loaded and whenever the page is shown again,
  // so an app left open learns of a new build within the visit and starts it next time.
  if ('serviceWorker' in navigator && window.isSecureContext) {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').then(function (registration) {
        function check() {
          registration.update().catch(function () {});  // offline: the next check tries again
        }
        check();
        document.addEventListener('visibilitychange', function () {
          if (!document.hidden) check();
        });
      }, function (e) {
        console.warn('skytally: offline play unavailable', e);
      });
    });
  }

  return {
    print: function (text) { console.log(text); },
    skySend: send,  // access.js hands the gamepads' buttons in
    skyLayout: layout,  // the game gave the canvas its size
    printErr: function (text) { console.warn(text); },
    onRuntimeInitialized: function () { running = true; },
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
    skyMessage: function (caption, text) { show(caption + ' ' + text); },
    skyEnded: function () {
      running = false;
      canvas.style.visibility = 'hidden';  // the game's window is gone
      show('Thanks for playing. Tap to play again.', function () { location.reload(); });
    },
    onExit: function () {
      running = false;
      if (!Module['skyWeb'] || !Module['skyWeb'].state().ended) {
        if (Module['skyWeb'] && Module['skyWeb'].state().otherInstance) {
          show('Skytally is already open in another tab.');
        } else if (note.hidden || note.textContent == 'Loading') {
          show('Skytally could not start.');
        }
      }
    },
    onAbort: function (what) {
      running = false;
      show('Skytally stopped: ' + what);
    },
  };
})();
