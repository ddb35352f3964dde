// webRuntime.js — the browser backend's script side, built into skytally.js ahead of the game.
//
// Before main() runs it reads the save folder back from IndexedDB, asks whether another tab
// runs the game already and waits for the language pack page.js is fetching (each holds main()
// back as a run dependency). While the game runs it draws the frames on the canvas, flushes the
// save folder after every write, and runs the wave-out device over WebAudio. page.js owns the page itself: layout, input, messages.
const skyWeb = (function () {
  'use strict';
  const kSaveFolder = '/skytally';
  const kInstanceLock = 'skytally-instance';
  const kLockWaitMs = 1500; // a reloading tab may still hold the lock for a moment
  // This script's build, stamped in when the site is assembled; the wasm carries its own copy.
  const kBuild = '@SKY_BUILD_ID@';

  let ctx = null;
  let image = null;
  let firstFrameAt = 0;
  let otherInstance = false;
  let channel = null;
  let syncing = false;
  let syncAgain = false;
  let flushes = 0;
  let ended = false;
  // Persistent storage: 'not asked' until the first save is stored, then what the browser said
  // ('granted', 'denied'), or 'unsupported'.
  let persistence = 'not asked';
  // The stored save could not be read: this visit never writes the store, or it would replace
  // the player's progress with the fresh game it had to start.
  let storeLocked = false;
  // A save that did not reach the store during play: said once, and every later save tries again.
  let storeFailures = 0;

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
      if (err) {
        console.warn('skytally: the saved game could not be read', err);
        storeLocked = true;
        saveProblem(Module['skyText']('unreadable')); // in the page's language (page.js)
      }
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
    if (!navigator.locks || !navigator.locks.request) return; // no lock manager: every tab plays
    addRunDependency('skyInstance');
    let settled = false;
    const abort = typeof AbortController == 'function' ? new AbortController() : null;
    function settle(other) {
      if (settled) return;
      settled = true;
      otherInstance = other;
      removeRunDependency('skyInstance');
    }
    const timer = setTimeout(function () {
      settle(true);
      if (abort) abort.abort();
    }, kLockWaitMs);
    navigator.locks
      .request(kInstanceLock, abort ? { signal: abort.signal } : {}, function () {
        clearTimeout(timer);
        if (settled) return undefined; // granted too late: give it back
        settle(false);
        return new Promise(function () {}); // held while the page lives
      })
      .catch(function () {});
  }

  // The language pack the page is fetching (page.js), as Module.skyPack for main() to take.
  function awaitLanguagePack() {
    const pack = Module['skyPackFetch'];
    if (!pack) return;
    addRunDependency('skyPack');
    pack
      .then(
        function (bytes) {
          Module['skyPack'] = new Uint8Array(bytes);
        },
        function (err) {
          console.warn('skytally: the language pack could not be fetched, playing in English', err);
        },
      )
      .then(function () {
        removeRunDependency('skyPack');
      });
  }

  Module['preRun'] = Module['preRun'] || [];
  if (typeof Module['preRun'] == 'function') Module['preRun'] = [Module['preRun']];
  // The start-up's steps as User Timing marks, for the browser's tools and Lighthouse: this
  // script running, the wasm compiled and instantiated, and (showFrame) the first frame drawn.
  function mark(name) {
    if (typeof performance == 'object' && performance.mark) performance.mark(name);
  }
  mark('sky:script');

  Module['preRun'].push(function () {
    mark('sky:wasm-ready');
    // A script and a wasm of two builds do not fit together: stop before the game runs any of it.
    const wasmBuild = UTF8ToString(Module['_skyBuildId']());
    if (wasmBuild != kBuild) {
      abort('this page mixes two builds (script ' + kBuild + ', wasm ' + wasmBuild + '); reload it');
    }
    readSaveFolder();
    takeInstanceLock();
    awaitLanguagePack();
  });

  // ---- display, messages, files

  // The game's screen size, handed over when its display opens: the canvas takes it (the page
  // lays the canvas out again when it changes).
  function screenSize(width, height) {
    const canvas = document.getElementById('screen');
    if (canvas.width == width && canvas.height == height) return;
    canvas.width = width;
    canvas.height = height;
    ctx = null;
    if (Module['skyLayout']) Module['skyLayout']();
  }

  function showFrame(ptr) {
    if (!ctx) {
      const canvas = document.getElementById('screen');
      ctx = canvas.getContext('2d', { alpha: false });
      image = ctx.createImageData(canvas.width, canvas.height);
    }
    image.data.set(HEAPU8.subarray(ptr, ptr + image.data.length));
    ctx.putImageData(image, 0, 0);
    if (!firstFrameAt) {
      mark('sky:first-frame');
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
    navigator.storage
      .persisted()
      .then(function (already) {
        return already || navigator.storage.persist();
      })
      .then(
        function (granted) {
          persistence = granted ? 'granted' : 'denied';
        },
        function () {
          persistence = 'denied';
        },
      );
  }

  // Progress that cannot be read or saved, told on the page (once per kind: the game and the
  // read above each say theirs once).
  function saveProblem(text) {
    console.warn('skytally: ' + text);
    if (Module['skySaveProblem']) Module['skySaveProblem'](text);
  }

  function flushFiles() {
    if (storeLocked) return;
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      flushes++;
      if (err) storeFailed(err);
      else askPersistence();
      if (syncAgain) {
        syncAgain = false;
        flushFiles();
      }
    });
  }

  // The store refused a save (the site's data cleared while the page is open, which closes the
  // store's connection for good; a full disk). The files stay in memory, whole, and the next save
  // stores them all, through a connection opened afresh (IDBFS keeps its open one otherwise).
  function storeFailed(err) {
    console.warn('skytally: the game could not be saved', err);
    if (IDBFS.dbs) delete IDBFS.dbs[kSaveFolder];
    if (storeFailures++ == 0) saveProblem(Module['skyText']('storeFailed'));
  }

  function loopEnded(code) {
    ended = true;
    if (Module['skyEnded']) Module['skyEnded'](code);
  }

  // ---- the wave-out device
  //
  // Every block written is handed back in the order written, once played. Normally the audio
  // node plays it and says so. A running audio context costs the browser several per cent of a
  // core even when all it plays is silence, so once the game has written nothing but silence for
  // a while (sound off, a quiet screen) the context is suspended and silent blocks are "played"
  // by a clock instead: each one comes back when it would have ended had it been played, so the
  // game's blocks circulate at the same pace. The first block with sound resumes the context and
  // reaches the node when the silence before it has run out, so no sound is moved in time.

  const kRestAfterMs = 1000; // silence written in a row before the context is suspended

  const AudioContextClass = window.AudioContext || window.webkitAudioContext;
  const audio = {
    open: false,
    rate: 11025,
    context: null,
    sink: null, // {kind, send(message), stop()} once the audio node exists
    pending: [], // messages written before the node exists
    played: 0, // blocks the node reported as played
    rested: 0, // silent blocks handed back by the clock
    // Blocks written and not handed back yet, oldest first: {id, clocked (played by the clock),
    // done, timer (the clock's)}.
    written: [],
    held: [], // messages for the node waiting for clocked silence to run out
    heldTimer: 0,
    writtenEnd: 0, // performance.now() at which the last written block is due to end
    silentMs: 0, // silence written in a row
    resting: false, // the context is suspended while only silence is written
  };

  function gestured() {
    return navigator.userActivation === undefined || navigator.userActivation.hasBeenActive;
  }

  // Runs the context when it has something to play and may: after a gesture, in a visible page,
  // and not resting.
  function updateContext() {
    const context = audio.context;
    if (!context || ended) return;
    const state = context.state;
    if (state == 'closed') return;
    if (audio.resting || document.hidden) {
      if (state == 'running') context.suspend();
    } else if (state != 'running' && gestured()) {
      // 'suspended' by the browser's policy or by us, 'interrupted' by a phone call (iOS).
      context.resume();
    }
  }

  // Hands back, in order, the blocks at the front that are done.
  function handBackDone() {
    while (audio.written.length && audio.written[0].done) {
      const block = audio.written.shift();
      if (!ended && audio.open) Module['_skyAudioDone'](block.id);
    }
    // Nothing left for the node to play and only silence written lately: rest.
    if (
      !audio.resting &&
      audio.silentMs >= kRestAfterMs &&
      audio.written.every(function (b) {
        return b.clocked;
      })
    ) {
      audio.resting = true;
      updateContext();
    }
  }

  function blockDone(id) {
    for (let i = 0; i < audio.written.length; i++) {
      if (audio.written[i].id == id) {
        audio.written[i].done = true;
        break;
      }
    }
    handBackDone();
  }

  function blocksPlayed(ids) {
    for (let i = 0; i < ids.length; i++) {
      audio.played++;
      blockDone(ids[i]);
    }
  }

  function attachSink(context, sink) {
    if (context !== audio.context) {
      sink.stop();
      return;
    }
    audio.sink = sink;
    const pending = audio.pending;
    audio.pending = [];
    for (let i = 0; i < pending.length; i++) sink.send(pending[i]);
  }

  // Where worklets are missing (older browsers, pages served without a secure origin) the same
  // player runs in a ScriptProcessor on the main thread.
  function scriptSink(context, step) {
    if (typeof SkyBlockPlayer != 'function' || !context.createScriptProcessor) return null;
    const player = new SkyBlockPlayer(step);
    const node = context.createScriptProcessor(2048, 0, 2);
    node.onaudioprocess = function (e) {
      const out = e.outputBuffer;
      const done = player.render(out.getChannelData(0), out.getChannelData(1));
      if (done.length) blocksPlayed(done);
    };
    node.connect(context.destination);
    return {
      kind: 'script',
      send: function (m) {
        player.handle(m);
      },
      stop: function () {
        node.disconnect();
      },
    };
  }

  // At the game's own rate the browser plays each block from an AudioBuffer of its own,
  // scheduled to start where the block before it ends. No script then runs on the audio thread and
  // no message crosses to it: a worklet is woken for every 128 frames, and every block and every
  // report of one played is a message between threads, which together cost more than the audio
  // itself while music plays. The samples are played as they are, as the worklet plays them at
  // this rate.
  function bufferSink(context) {
    let scheduled = []; // {id, source}, in the order they play
    let endsAt = 0; // context time at which the last scheduled block ends
    function clear() {
      const sources = scheduled;
      scheduled = [];
      endsAt = 0;
      sources.forEach(function (b) {
        b.source.onended = null;
        b.source.stop();
        b.source.disconnect();
      });
    }
    return {
      kind: 'buffers',
      send: function (m) {
        if (m.type == 'reset') {
          clear();
          return;
        }
        const frames = m.samples.length >> 1;
        const block = { id: m.id, source: context.createBufferSource() };
        if (frames > 0) {
          const buffer = context.createBuffer(2, frames, context.sampleRate);
          const left = buffer.getChannelData(0);
          const right = buffer.getChannelData(1);
          for (let i = 0; i < frames; i++) {
            left[i] = m.samples[2 * i];
            right[i] = m.samples[2 * i + 1];
          }
          block.source.buffer = buffer;
        }
        block.source.connect(context.destination);
        // Ended sources report in the order they were scheduled, this one with any before it.
        block.source.onended = function () {
          const at = scheduled.indexOf(block);
          if (at < 0) return;
          const ids = scheduled.splice(0, at + 1).map(function (b) {
            return b.id;
          });
          blocksPlayed(ids);
        };
        const start = Math.max(endsAt, context.currentTime);
        block.source.start(start);
        endsAt = start + frames / context.sampleRate;
        scheduled.push(block);
      },
      stop: clear,
    };
  }

  function createContext() {
    let context;
    try {
      context = new AudioContextClass({ sampleRate: audio.rate, latencyHint: 'interactive' });
    } catch {
      context = new AudioContextClass(); // resampled in the player
    }
    audio.context = context;
    const step = audio.rate / context.sampleRate;
    function fallBack(why) {
      if (why) console.warn('skytally: audio worklet unavailable, using a script processor', why);
      const sink = scriptSink(context, step);
      if (sink) attachSink(context, sink);
    }
    if (step == 1 && context.createBufferSource) {
      attachSink(context, bufferSink(context));
      return;
    }
    if (!context.audioWorklet || typeof AudioWorkletNode != 'function') {
      fallBack();
      return;
    }
    context.audioWorklet.addModule(locateFile('skyAudio.js')).then(function () {
      const node = new AudioWorkletNode(context, 'sky-audio', {
        numberOfInputs: 0,
        numberOfOutputs: 1,
        outputChannelCount: [2],
        processorOptions: { step: step },
      });
      node.port.onmessage = function (e) {
        blocksPlayed(e.data);
      };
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
    updateContext();
  }

  function audioOpen(rate, channels, bits) {
    if (!AudioContextClass) return false;
    audio.open = true;
    audio.rate = rate;
    audio.channels = channels;
    audio.bits = bits;
    // A page that had a gesture already may start at once, in a task of its own: creating the
    // audio context can take the browser a while, and the game's start-up goes on meanwhile.
    if (navigator.userActivation && navigator.userActivation.hasBeenActive) setTimeout(audioGesture, 0);
    return true;
  }

  // True when the `frames` whole frames at `ptr` are silence (or the volume is off).
  function silentBlock(ptr, frames, gain) {
    if (gain == 0) return true;
    const n = frames * audio.channels * (audio.bits / 8);
    // 16-bit silence is zero bytes, 8-bit silence the middle value.
    const quiet = audio.bits == 16 ? 0 : 128;
    for (let i = 0; i < n; i++) if (HEAPU8[ptr + i] != quiet) return false;
    return true;
  }

  // Converts `frames` whole frames at `ptr` to interleaved stereo floats with the device volume.
  function blockSamples(ptr, frames, gain) {
    const out = new Float32Array(frames * 2);
    const ch = audio.channels;
    let i, l;
    if (audio.bits == 16) {
      const scale = gain / 32768;
      const view = new DataView(HEAPU8.buffer, ptr, frames * ch * 2);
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
    return out;
  }

  // Takes a written block: to the node or, in a rest, to the clock.
  function audioWrite(id, ptr, frames, gain) {
    const silent = silentBlock(ptr, frames, gain);
    const ms = (frames * 1000) / audio.rate;
    const now = performance.now();
    const start = Math.max(now, audio.writtenEnd);
    audio.writtenEnd = start + ms;
    audio.silentMs = silent ? audio.silentMs + ms : 0;
    const block = { id: id, clocked: false, done: false, timer: 0 };
    audio.written.push(block);

    if (audio.sink && silent && audio.silentMs >= kRestAfterMs) {
      // The clock needs no samples.
      block.clocked = true;
      block.timer = setTimeout(function () {
        audio.rested++;
        blockDone(id);
      }, audio.writtenEnd - now);
      handBackDone(); // may begin the rest
      return;
    }
    const message = { type: 'block', id: id, samples: blockSamples(ptr, frames, gain) };
    if (!audio.sink) {
      // No gesture yet: the block waits for the node, as every block before it.
      audio.pending.push(message);
      return;
    }
    const wasResting = audio.resting;
    audio.resting = false;
    if (wasResting) updateContext();
    // After clocked silence the node gets this block when that silence has run out; blocks
    // written meanwhile wait behind it.
    const previous = audio.written[audio.written.length - 2];
    if (audio.held.length) {
      audio.held.push(message);
    } else if (previous && previous.clocked && !previous.done && start > now) {
      audio.held.push(message);
      audio.heldTimer = setTimeout(sendHeld, start - now);
    } else {
      audio.sink.send(message);
    }
  }

  function sendHeld() {
    const held = audio.held;
    audio.held = [];
    audio.heldTimer = 0;
    for (let i = 0; i < held.length; i++) audio.sink.send(held[i]);
  }

  function audioReset() {
    audio.pending = [];
    audio.written.forEach(function (b) {
      if (b.timer) clearTimeout(b.timer);
    });
    audio.written = [];
    if (audio.heldTimer) clearTimeout(audio.heldTimer);
    audio.heldTimer = 0;
    audio.held = [];
    audio.writtenEnd = 0;
    if (audio.sink) audio.sink.send({ type: 'reset' });
  }

  function audioClose() {
    audioReset();
    audio.open = false;
    audio.resting = false;
    audio.silentMs = 0;
    if (audio.sink) audio.sink.stop();
    audio.sink = null;
    if (audio.context) audio.context.close();
    audio.context = null;
  }

  ['pointerdown', 'pointerup', 'touchend', 'keydown'].forEach(function (type) {
    window.addEventListener(type, audioGesture, true);
  });
  // A hidden page stops its audio; the game pauses its music anyway and effects are not missed.
  document.addEventListener('visibilitychange', updateContext);

  return {
    screenSize: screenSize,
    showFrame: showFrame,
    messageBox: messageBox,
    flushFiles: flushFiles,
    saveProblem: saveProblem,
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
        build: kBuild,
        firstFrameAt: firstFrameAt,
        otherInstance: otherInstance,
        saving: syncing,
        flushes: flushes,
        storeFailures: storeFailures,
        storeLocked: storeLocked,
        persistence: persistence,
        ended: ended,
        audio: {
          open: audio.open,
          context: audio.context ? audio.context.state : 'none',
          sampleRate: audio.context ? audio.context.sampleRate : 0,
          sink: audio.sink ? audio.sink.kind : 'none',
          played: audio.played,
          rested: audio.rested,
          resting: audio.resting,
        },
      };
    },
  };
})();
Module['skyWeb'] = skyWeb;
