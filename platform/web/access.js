// access.js — the page for a keyboard, a gamepad and a screen reader, built into skytally.js ahead
// of the game (as webRuntime.js is).
//
// It gives the page its landmarks (a main region with a heading), makes the canvas a focusable
// application with a label and takes the keyboard focus there at load, keeps a visually hidden,
// polite live region that reads out the texts the game announces (platform::announce), and
// reads gamepads through the Gamepad API. The pads are polled on animation frames only while one
// is connected, and looked for only until the page is played with the keyboard or a pointer
// (see listenForPads), so a page played that way costs what it always did.
//
// The platform's numbers (event types, pad buttons, the stick's thresholds) are skyPlatform's,
// which page.js brings from platform/platform.h.
(function () {
  'use strict';
  const kEvent = skyPlatform.event;
  const kPad = skyPlatform.pad;
  // The game's pad button by the standard mapping's button index.
  const kPadOfButton = {
    0: kPad.A,
    1: kPad.B,
    2: kPad.X,
    3: kPad.Y,
    8: kPad.Back,
    9: kPad.Start,
    4: kPad.LeftShoulder,
    5: kPad.RightShoulder,
    12: kPad.DpadUp,
    13: kPad.DpadDown,
    14: kPad.DpadLeft,
    15: kPad.DpadRight,
  };
  // The left stick as the d-pad: past pressAt a press, back under releaseAt its release.
  const kStick = skyPlatform.stick;

  const canvas = document.getElementById('screen');
  const note = document.getElementById('note');
  let live = null;

  function hideVisually(el) {
    el.style.cssText =
      'position:absolute;width:1px;height:1px;margin:-1px;padding:0;border:0;' +
      'overflow:hidden;clip:rect(0 0 0 0);clip-path:inset(50%);white-space:nowrap;';
  }

  function setUpPage() {
    const main = document.createElement('main');
    const heading = document.createElement('h1');
    heading.textContent = 'Skytally';
    hideVisually(heading);
    main.appendChild(heading);
    canvas.parentNode.insertBefore(main, canvas);
    main.appendChild(canvas);
    if (note) main.appendChild(note);

    live = document.createElement('div');
    live.id = 'live';
    live.setAttribute('aria-live', 'polite');
    live.setAttribute('role', 'status');
    hideVisually(live);
    main.appendChild(live);

    canvas.tabIndex = 0;
    canvas.setAttribute('role', 'application');
    // The page's texts in its language (page.js).
    canvas.setAttribute('aria-roledescription', Module['skyText']('role'));
    canvas.setAttribute('aria-label', Module['skyText']('label'));
    canvas.focus({ preventScroll: true });
  }

  // The same text twice in a row is still read: the second gets a no-break space at its end, so
  // the region's text changes.
  let lastText = '';
  function announce(text) {
    if (!live) return;
    if (text === lastText) text += '\u00a0';
    lastText = text;
    live.textContent = text;
  }

  // ---- gamepads

  let polling = false;
  let held = {}; // pad index -> what was sent as held, by PadButton
  let stick = {}; // pad index -> the left stick's directions held, by PadButton (d-pad slots)

  function send(type, button) {
    if (Module['skySend']) Module['skySend'](type, 0, 0, button);
  }

  function readPad(pad) {
    const was = held[pad.index] || [];
    const tilt = stick[pad.index] || [];
    const now = [];
    if (pad.mapping === 'standard') {
      Object.keys(kPadOfButton).forEach(function (b) {
        const button = pad.buttons[b];
        if (button && button.pressed) now[kPadOfButton[b]] = true;
      });
    }
    if (pad.axes.length >= 2) {
      [
        [kPad.DpadUp, -pad.axes[1]],
        [kPad.DpadDown, pad.axes[1]],
        [kPad.DpadLeft, -pad.axes[0]],
        [kPad.DpadRight, pad.axes[0]],
      ].forEach(function (d) {
        tilt[d[0]] = tilt[d[0]] ? d[1] > kStick.releaseAt : d[1] > kStick.pressAt;
        if (tilt[d[0]]) now[d[0]] = true;
      });
    }
    for (let i = 0; i < skyPlatform.padCount; ++i) {
      if (!!now[i] !== !!was[i]) send(now[i] ? kEvent.PadDown : kEvent.PadUp, i);
    }
    held[pad.index] = now;
    stick[pad.index] = tilt;
  }

  function connectedPads() {
    const pads = navigator.getGamepads ? navigator.getGamepads() : [];
    const list = [];
    for (let i = 0; i < pads.length; ++i) if (pads[i] && pads[i].connected !== false) list.push(pads[i]);
    return list;
  }

  function poll() {
    const pads = connectedPads();
    if (pads.length === 0) {
      polling = false;
      held = {};
      stick = {};
      return;
    }
    pads.forEach(readPad);
    requestAnimationFrame(poll);
  }

  function startPolling() {
    if (polling) return;
    polling = true;
    requestAnimationFrame(poll);
  }

  function padGone(e) {
    // Buttons held on a pad that went away are let go.
    const was = held[e.gamepad.index] || [];
    for (let i = 0; i < skyPlatform.padCount; ++i) if (was[i]) send(kEvent.PadUp, i);
    delete held[e.gamepad.index];
    delete stick[e.gamepad.index];
  }

  // Listening for gamepads at all makes Chromium poll the system's pads in the browser process,
  // 60 times a second, which would multiply what the page costs at rest. So the page looks for a
  // pad only until it is played otherwise: from load, and again whenever it comes back into view
  // or regains the focus, until the first key, touch, pen or mouse press. A pad found in that
  // time (its first button press makes it known) is polled for as long as it stays connected,
  // whatever else is used; a page played by keyboard or pointer costs what it did before.
  let listening = false;
  function listenForPads(on) {
    if (on === listening) return;
    listening = on;
    const change = on ? window.addEventListener : window.removeEventListener;
    change.call(window, 'gamepadconnected', startPolling);
    change.call(window, 'gamepaddisconnected', padGone);
  }
  function playedOtherwise() {
    if (!polling) listenForPads(false);
  }
  listenForPads(true);
  window.addEventListener('pointerdown', playedOtherwise, true);
  window.addEventListener('keydown', playedOtherwise, true);
  window.addEventListener('focus', function () {
    listenForPads(true);
  });
  document.addEventListener('visibilitychange', function () {
    if (!document.hidden) listenForPads(true);
  });

  Module['skyAnnounce'] = announce;
  Module['skyAccess'] = {
    polling: function () {
      return polling;
    },
    listening: function () {
      return listening;
    },
    lastText: function () {
      return live ? live.textContent : '';
    },
  };
  // In a task of its own: the page's first layout comes with it, and the game's script, which
  // this runs in, has its own start-up to do.
  if (canvas) setTimeout(setUpPage, 0);
})();
