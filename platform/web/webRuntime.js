// webRuntime.js — the browser backend's script side, built into skytally.js ahead of the game.
//
// Before main() runs it reads the save folder back from IndexedDB and asks whether another tab
// runs the game already (both hold main() back as run dependencies). While the game runs it
// draws the frames on the canvas, flushes the save folder after every write, and runs the
// wave-out device over WebAudio. page.js owns the page itself: layout, input, messages.
var skyWeb = (function () {
  'use strict';
  var kSaveFolder = '/skytally';
  var kInstanceLock = 'skytally-instance';
  var kLockWaitMs = 1500;  // a reloading tab may still hold the lock for a moment
  var kWidth = 240;
  var kHeight = 320;

  var ctx = null;
  var image = null;
  var firstFrameAt = 0;
  var otherInstance = false;
  var channel = null;
  var syncing = false;
  var syncAgain = false;
  var flushes = 0;
  var ended = false;
  // Persistent storage: 'not asked' until the first save is stored, then what the browser said
  // ('granted', 'denied'), or 'unsupported'.
  var persistence = 'not asked';

  // ---- start: the save folder and the instance lock

  function readSaveFolder() {
    FS.mkdir(kSaveFolder);
    try {
      FS.mount(IDBFS, {}, kSaveFolder);
    } catch (e) {
      console.warn('skytally: no persistent storage, progress is kept until the page closes', e);
      return;
    }
    addRunDependency('skySave');
    FS.syncfs(true, function (err) {
      if (err) console.warn('skytally: the saved game could not be read', err);
      removeRunDependency('skySave');
    });
  }

  function takeInstanceLock() {
    if (typeof BroadcastChannel == 'function') {
      channel = new BroadcastChannel('skytally');
      channel.onmessage = function () {
        // A second tab asked for this one; a page may not raise its own tab, so try the window.
        window.focus();
      };
    }
    if (!navigator.locks || !navigator.locks.request) return;  // no lock manager: every tab plays
    addRunDependency('skyInstance');
    var settled = false;
    var abort = typeof AbortController == 'function' ? new AbortController() : null;
    function settle(other) {
      if (settled) return;
      settled = true;
      otherInstance = other;
      removeRunDependency('skyInstance');
    }
    var timer = setTimeout(function () {
      settle(true);
      if (abort) abort.abort();
    }, kLockWaitMs);
    navigator.locks.request(kInstanceLock, abort ? { signal: abort.signal } : {}, function () {
      clearTimeout(timer);
      if (settled) return undefined;  // granted too late: give it back
      settle(false);
      return new Promise(function () {});  // held while the page lives
    }).catch(function () {});
  }

  Module['preRun'] = Module['preRun'] || [];
  if (typeof Module['preRun'] == 'function') Module['preRun'] = [Module['preRun']];
  Module['preRun'].push(function () {
    readSaveFolder();
    takeInstanceLock();
  });

  // ---- display, messages, files

  function showFrame(ptr) {
    if (!ctx) {
      var canvas = document.getElementById('screen');
      ctx = canvas.getContext('2d', { alpha: false });
      image = ctx.createImageData(kWidth, kHeight);
    }
    image.data.set(HEAPU8.subarray(ptr, ptr + kWidth * kHeight * 4));
    ctx.putImageData(image, 0, 0);
    if (!firstFrameAt) {
      firstFrameAt = performance.now();
      if (Module['skyFirstFrame']) Module['skyFirstFrame'](firstFrameAt);
    }
  }

  function messageBox(text, caption) {
    console.warn('skytally: ' + caption + ' ' + text);
    if (Module['skyMessage']) Module['skyMessage'](caption, text);
  }

  // Records are precious: once the first save is stored, the browser is asked not to evict the
  // site's storage under pressure (an installed app usually gets it without a prompt).
  function askPersistence() {
    if (persistence != 'not asked') return;
    if (!navigator.storage || !navigator.storage.persist) {
      persistence = 'unsupported';
      return;
    }
    persistence = 'asking';
    navigator.storage.persisted().then(function (already) {
      return already || navigator.storage.persist();
    }).then(function (granted) {
      persistence = granted ? 'granted' : 'denied';
    }, function () {
      persistence = 'denied';
    });
  }

  function flushFiles() {
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      flushes++;
      if (err) console.warn('skytally: the game could not be saved', err);
      else askPersistence();
      if (syncAgain) {
        syncAgain = false;
        flushFiles();
      }
    });
  }

  function loopEnded(code) {
    ended = true;
    if (Module['skyEnded']) Module['skyEnded'](code);
  }

  // ---- the wave-out device

  var AudioContextClass = window.AudioContext || window.webkitAudioContext;
  var audio = {
    open: false,
    rate: 11025,
    context: null,
    sink: null,      // {kind, send(message), stop()} once the audio node exists
    pending: [],     // messages written before the node exists
    played: 0,       // blocks the node reported as played
  };

  function blocksPlayed(ids) {
    for (var i = 0; i < ids.length; i++) {
      audio.played++;
      if (!ended && audio.open) Module['_skyAudioDone'](ids[i]);
    }
  }

  function attachSink(context, sink) {
    if (context !== audio.context) {
      sink.stop();
      return;
    }
    audio.sink = sink;
    var pending = audio.pending;
    audio.pending = [];
    for (var i = 0; i < pending.length; i++) sink.send(pending[i]);
  }

  // Where worklets are missing (older browsers, pages served without a secure origin) the same
  // player runs in a ScriptProcessor on the main thread.
  function scriptSink(context, step) {
    if (typeof SkyBlockPlayer != 'function' || !context.createScriptProcessor) return null;
    var player = new SkyBlockPlayer(step);
    var node = context.createScriptProcessor(2048, 0, 2);
    node.onaudioprocess = function (e) {
      var out = e.outputBuffer;
      var done = player.render(out.getChannelData(0), out.getChannelData(1));
      if (done.length) blocksPlayed(done);
    };
    node.connect(context.destination);
    return {
      kind: 'script',
      send: function (m) { player.handle(m); },
      stop: function () { node.disconnect(); },
    };
  }

  function createContext() {
    var context;
    try {
      context = new AudioContextClass({ sampleRate: audio.rate, latencyHint: 'interactive' });
    } catch (e) {
      context = new AudioContextClass();  // resampled in the player
    }
    audio.context = context;
    var step = audio.rate / context.sampleRate;
    function fallBack(why) {
      if (why) console.warn('skytally: audio worklet unavailable, using a script processor', why);
      var sink = scriptSink(context, step);
      if (sink) attachSink(context, sink);
    }
    if (!context.audioWorklet || typeof AudioWorkletNode != 'function') {
      fallBack();
      return;
    }
    context.audioWorklet.addModule(locateFile('skyAudio.js')).then(function () {
      var node = new AudioWorkletNode(context, 'sky-audio', {
        numberOfInputs: 0,
        numberOfOutputs: 1,
        outputChannelCount: [2],
        processorOptions: { step: step },
      });
      node.port.onmessage = function (e) { blocksPlayed(e.data); };
      node.connect(context.destination);
      attachSink(context, {
        kind: 'worklet',
        send: function (m) {
          node.port.postMessage(m, m.samples ? [m.samples.buffer] : []);
        },
        stop: function () {
          node.port.onmessage = null;
          node.disconnect();
        },
      });
    }, fallBack);
  }

  // Called on every user gesture: the first one creates the audio context (browsers start audio
  // only after a gesture), later ones resume it if the browser suspended it.
  function audioGesture() {
    if (!audio.open || ended) return;
    if (!audio.context) createContext();
    // 'suspended' by the browser's policy or a hidden page, 'interrupted' by a phone call (iOS).
    var state = audio.context.state;
    if (state != 'running' && state != 'closed' && !document.hidden) audio.context.resume();
  }

  function audioOpen(rate, channels, bits) {
    if (!AudioContextClass) return false;
    audio.open = true;
    audio.rate = rate;
    audio.channels = channels;
    audio.bits = bits;
    // A page that had a gesture already may start at once.
    if (navigator.userActivation && navigator.userActivation.hasBeenActive) audioGesture();
    return true;
  }

  // Converts `frames` whole frames at `ptr` to interleaved stereo floats with the device volume.
  function audioWrite(id, ptr, frames, gain) {
    var out = new Float32Array(frames * 2);
    var ch = audio.channels;
    var i, l;
    if (audio.bits == 16) {
      var scale = gain / 32768;
      var view = new DataView(HEAPU8.buffer, ptr, frames * ch * 2);
      for (i = 0; i < frames; i++) {
        l = view.getInt16(i * ch * 2, true) * scale;
        out[2 * i] = l;
        out[2 * i + 1] = ch == 2 ? view.getInt16(i * 4 + 2, true) * scale : l;
      }
    } else {
      for (i = 0; i < frames; i++) {
        l = (HEAPU8[ptr + i * ch] - 128) * (gain / 128);
        out[2 * i] = l;
        out[2 * i + 1] = ch == 2 ? (HEAPU8[ptr + i * 2 + 1] - 128) * (gain / 128) : l;
      }
    }
    var message = { type: 'block', id: id, samples: out };
    if (audio.sink) audio.sink.send(message);
    else audio.pending.push(message);
  }

  function audioReset() {
    audio.pending = [];
    if (audio.sink) audio.sink.send({ type: 'reset' });
  }

  function audioClose() {
    audioReset();
    audio.open = false;
    if (audio.sink) audio.sink.stop();
    audio.sink = null;
    if (audio.context) audio.context.close();
    audio.context = null;
  }

  ['pointerdown', 'pointerup', 'touchend', 'keydown'].forEach(function (type) {
    window.addEventListener(type, audioGesture, true);
  });
  // A hidden page stops its audio; the game pauses its music anyway and effects are not missed.
  document.addEventListener('visibilitychange', function () {
    if (!audio.context || ended) return;
    if (document.hidden) audio.context.suspend();
    else if (navigator.userActivation === undefined || navigator.userActivation.hasBeenActive) audio.context.resume();
  });

  return {
    showFrame: showFrame,
    messageBox: messageBox,
    flushFiles: flushFiles,
    loopEnded: loopEnded,
    otherInstance: function () {
      if (otherInstance && channel) channel.postMessage('raise');
      return otherInstance;
    },
    audioOpen: audioOpen,
    audioWrite: audioWrite,
    audioReset: audioReset,
    audioClose: audioClose,
    // What the page and its tests may look at.
    state: function () {
      return {
        firstFrameAt: firstFrameAt,
        otherInstance: otherInstance,
        saving: syncing,
        flushes: flushes,
        persistence: persistence,
        ended: ended,
        audio: {
          open: audio.open,
          context: audio.context ? audio.context.state : 'none',
          sampleRate: audio.context ? audio.context.sampleRate : 0,
          sink: audio.sink ? audio.sink.kind : 'none',
          played: audio.played,
        },
      };
    },
  };
})();
Module['skyWeb'] = skyWeb;
