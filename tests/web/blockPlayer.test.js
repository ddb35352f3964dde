// blockPlayer.test.js — the audio worklet's block player on its own: order of the played
// blocks, exact copies at the game's rate, interpolation at another rate, silence, reset.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const vm = require('vm');

// skyAudio.js is a plain script (worklet module and page script); load it into a context.
const sandbox = vm.createContext({});
vm.runInContext(
  fs.readFileSync(path.join(__dirname, '..', '..', 'platform', 'web', 'skyAudio.js'), 'utf8'),
  sandbox,
);
const SkyBlockPlayer = vm.runInContext('SkyBlockPlayer', sandbox);

// A block of `frames` stereo frames: left = base + i, right = -(base + i).
function block(id, frames, base) {
  const samples = new Float32Array(frames * 2);
  for (let i = 0; i < frames; i++) {
    samples[2 * i] = base + i;
    samples[2 * i + 1] = -(base + i);
  }
  return { type: 'block', id, samples };
}

// Renders `quanta` output buffers of `size` frames; returns both channels and the done ids.
function play(player, quanta, size = 128) {
  const left = [],
    right = [],
    done = [];
  for (let q = 0; q < quanta; q++) {
    const l = new Float32Array(size),
      r = new Float32Array(size);
    done.push(...player.render(l, r));
    left.push(...l);
    right.push(...r);
  }
  return { left, right, done };
}

test('at the game rate, blocks play back to back unchanged and come back in order', () => {
  const player = new SkyBlockPlayer(1);
  player.handle(block(7, 100, 0));
  player.handle(block(8, 100, 100));
  player.handle(block(9, 1, 200));
  const { left, right, done } = play(player, 2); // 256 frames: 201 of them queued
  assert.deepEqual(done, [7, 8, 9]);
  for (let i = 0; i < 201; i++) {
    assert.equal(left[i], i);
    assert.equal(right[i], -i);
  }
  assert.ok(
    left.slice(201).every((v) => v == 0),
    'silence once the queue is empty',
  );
});

test('a block is reported only once its last frame has been rendered', () => {
  const player = new SkyBlockPlayer(1);
  player.handle(block(1, 200, 0));
  assert.deepEqual(play(player, 1).done, []);
  assert.deepEqual(play(player, 1).done, [1]);
});

test('at half the output rate every game frame covers two output frames, interpolated', () => {
  const player = new SkyBlockPlayer(0.5);
  player.handle(block(1, 4, 0));
  player.handle(block(2, 4, 4));
  const { left, right, done } = play(player, 1, 16);
  assert.deepEqual(done, [1, 2]);
  // 0, 0.5, 1, ... across the block boundary, the last frame held.
  assert.deepEqual(left.slice(0, 16), [0, 0.5, 1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5, 5.5, 6, 6.5, 7, 7]);
  assert.equal(right[3], -1.5);
});

test('a faster output rate skips frames but still returns every block once', () => {
  const player = new SkyBlockPlayer(11025 / 8000);
  for (let id = 1; id <= 5; id++) player.handle(block(id, 1102, 0));
  const { done } = play(player, 40);
  assert.deepEqual(done, [1, 2, 3, 4, 5]);
});

test('a reset drops everything queued without reporting it', () => {
  const player = new SkyBlockPlayer(1);
  player.handle(block(1, 300, 1));
  play(player, 1);
  player.handle({ type: 'reset' });
  const { left, done } = play(player, 3);
  assert.deepEqual(done, []);
  assert.ok(left.every((v) => v == 0));
  player.handle(block(2, 10, 1));
  assert.deepEqual(play(player, 1).done, [2]);
});

test('an empty block comes back at once', () => {
  const player = new SkyBlockPlayer(1);
  player.handle(block(3, 0, 0));
  player.handle(block(4, 2, 5));
  const { left, done } = play(player, 1, 4);
  assert.deepEqual(done, [3, 4]);
  assert.deepEqual(left, [5, 6, 0, 0]);
});
