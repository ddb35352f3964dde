// skyAudio.js — plays the game's sound blocks in the order they came and reports each one played.
//
// Used when the audio context cannot run at the game's rate (there the browser plays the blocks
// from AudioBuffers, webRuntime.js). Loaded twice: as the audio worklet's module (the processor
// below) and as a page script, where SkyBlockPlayer serves the ScriptProcessor fallback. Blocks
// are interleaved stereo floats at the game's rate; `step` is game frames per output frame, the
// browser's rate being matched by linear interpolation (1 plays the frames as they are).
class SkyBlockPlayer {
  constructor(step) {
    this.step = step > 0 ? step : 1;
    this.blocks = []; // {id, samples}, oldest first
    this.pos = 0; // position in the oldest block, in frames
  }

  // A message from the game: {type: 'block', id, samples} or {type: 'reset'}.
  handle(m) {
    if (m.type == 'block') {
      this.blocks.push({ id: m.id, samples: m.samples });
    } else if (m.type == 'reset') {
      this.blocks = [];
      this.pos = 0;
    }
  }

  // Fills both channels with the next output frames (silence when nothing is queued) and returns
  // the ids of the blocks played to their end, in order.
  render(left, right) {
    const done = [];
    let i = 0;
    while (i < left.length) {
      const block = this.blocks[0];
      if (!block) {
        left.fill(0, i);
        right.fill(0, i);
        this.pos = 0;
        break;
      }
      const s = block.samples;
      const frames = s.length >> 1;
      if (this.step == 1) {
        let k = this.pos;
        for (; i < left.length && k < frames; i++, k++) {
          left[i] = s[2 * k];
          right[i] = s[2 * k + 1];
        }
        this.pos = k;
      } else {
        const next = this.blocks[1];
        for (; i < left.length && this.pos < frames; i++, this.pos += this.step) {
          const k = Math.floor(this.pos);
          const f = this.pos - k;
          let l1, r1;
          if (k + 1 < frames) {
            l1 = s[2 * k + 2];
            r1 = s[2 * k + 3];
          } else if (next && next.samples.length >= 2) {
            l1 = next.samples[0];
            r1 = next.samples[1];
          } else {
            l1 = s[2 * k];
            r1 = s[2 * k + 1];
          }
          left[i] = s[2 * k] + (l1 - s[2 * k]) * f;
          right[i] = s[2 * k + 1] + (r1 - s[2 * k + 1]) * f;
        }
      }
      if (this.pos >= frames) {
        this.pos -= frames;
        this.blocks.shift();
        done.push(block.id);
      }
    }
    return done;
  }
}

if (typeof registerProcessor == 'function') {
  class SkyAudioProcessor extends AudioWorkletProcessor {
    constructor(options) {
      super();
      this.player = new SkyBlockPlayer(options.processorOptions.step);
      this.port.onmessage = (e) => this.player.handle(e.data);
    }

    process(inputs, outputs) {
      const out = outputs[0];
      const done = this.player.render(out[0], out[1] || out[0]);
      if (done.length) this.port.postMessage(done);
      return true;
    }
  }
  registerProcessor('sky-audio', SkyAudioProcessor);
}
