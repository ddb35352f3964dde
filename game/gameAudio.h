// gameAudio.h — what the game asks of the sound engine: loading at start-up, effects, music.
//
// The one place where game code talks to the sound engine, so the screens and board play speak
// in game terms (the "buttons" effect, the music paused at completion).
#pragma once

// Opens the output device (stereo, 11025 Hz, 16 bits, echo off) at full device volume, loads
// the four sampled effects from their WAVE resources in the order 125, 126, 115, 123 (keeping
// the slots of "claps" and "buttons" in clapsSlot and buttonsSlot; negative when not loaded)
// and the music module from MOD resource 120 with the resource's own length. Failures are
// silent: the game runs without the missing sound.
void loadGameSounds();
// loadGameSounds in its two steps, in this order: the device and the effects, then the music.
void loadGameEffects();
void loadGameMusic();

// Starts one voice of the effect in `slot` (no repeats, full volume, the sample's own rate)
// when soundOn is 1 and the slot is 0 or more.
void playEffectIfOn(int slot);

// The music: start from the beginning with looping, stop, pause (1) or let it go on (0).
void startMusic();
void stopMusic();
void pauseMusic(int paused);
