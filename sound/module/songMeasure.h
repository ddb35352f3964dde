// songMeasure.h — how long a module's song runs before it repeats, found by stepping its sequencer.
#pragma once

#include <cstdint>

struct SongMeasure {
    int64_t ticks = 0;  // ticks from the start until a row already played would be fetched again
    int32_t rows = 0;   // distinct rows played in that time, at most 128 x 64
};

// Loads `image` into a player of its own and steps the song from the top with loop set, without
// mixing, until a row (position and row number) that was already played comes round again: the
// song's end starting over, or a jump back. Always finishes: there are at most 128 x 64 distinct
// rows. Frames = ticks x (sampleRate / 50). A song stopped by speed 0 counts on as if it went on.
SongMeasure measureSong(const uint8_t* image, int32_t size);
