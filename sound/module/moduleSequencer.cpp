// moduleSequencer.cpp — ticks, rows and the effect commands of the module player.
#include <algorithm>

#include "sound/module/modulePlayer.h"

namespace {

// The first half of a sine scaled to 255; vibrato and tremolo run through it twice per cycle,
// the second time mirrored by waveHalf.
constexpr uint8_t kWave[32] = {
    0,   24,  49,  74,  97,  120, 141, 161, 180, 197, 212, 224, 235, 244, 250, 253,
    255, 253, 250, 244, 235, 224, 212, 197, 180, 161, 141, 120, 97,  74,  49,  24,
};

// Effect command numbers.
enum Command : int32_t {
    // Command 0 with parameter 0 is the empty command: startCell retriggers a bare note only under
    // it, and applyTickEffects does nothing for it.
    kArpeggio = 0x0,
    kSlideUp = 0x1,
    kSlideDown = 0x2,
    kTonePortamento = 0x3,
    kVibrato = 0x4,
    kPortamentoVolumeSlide = 0x5,
    kVibratoVolumeSlide = 0x6,
    kTremolo = 0x7,
    // Command 8 has no entry; it and any other number without one fall to the default cases and do
    // nothing.
    kSampleOffset = 0x9,
    kVolumeSlide = 0xA,
    kPositionJump = 0xB,
    kSetVolume = 0xC,
    kPatternBreak = 0xD,
    kExtended = 0xE,
    kSetSpeed = 0xF,
};

// Sub-commands of kExtended (the parameter's high nibble).
enum Extended : int32_t {
    kFineSlideUp = 0x1,
    kFineSlideDown = 0x2,
    kSetFinetune = 0x5,
    kFineVolumeUp = 0xA,
    kFineVolumeDown = 0xB,
    kNoteCut = 0xC,
};

// Only the per-tick slide up (command 1) clamps to this period; the fine slide up and the
// portamento do not use it.
constexpr float kSlideUpFloor = 54.0f;

// Speeds are parameter nibbles (0..15), so one subtraction keeps the phase in 0..31; e.g. phase 28
// with speed 6 becomes 34, then 2, and waveHalf flips.
void advanceWave(ModuleChannel& ch, int32_t speed) {
    ch.wavePhase += speed;
    if (ch.wavePhase >= 32) {
        ch.wavePhase -= 32;
        ch.waveHalf = ~ch.waveHalf;
    }
}

}  // namespace

// With speed 6 the ticks run 0..5; the increment to 6 wraps tick_ back to 0, so the next call
// fetches a new row. With speed 0 the wrap happens every tick, and renderBlock's tick_ >= speed_
// test then stops the player.
bool ModulePlayer::runTick() {
    if (tick_ == 0) {
        currentRow_ = patternRow(orderTable_[position_], row_);
        // Row and position move on before the row is applied, so jumps and breaks work on the
        // place of the next row.
        if (++row_ >= kRowsPerPattern) {
            row_ = 0;
            // A song length of 0 plays the first pattern once.
            if (++position_ >= songLength_) {
                if (loop_) {
                    position_ = 0;
                } else {
                    endFlag_ = 1;  // the row just fetched is still played
                }
            }
        }
        if (!processRow()) {
            if (!loop_) {
                endFlag_ = 1;
                // The false return breaks renderBlock's block loop at once; endFlag_ then makes
                // renderBlock stop the player.
                return false;
            }
            // The next tick reads the row the jump or break chose.
            tick_ = -1;
        }
    }
    // This also runs with tick_ at -1 after a looping song-ending jump; the increment below makes
    // it 0 so the next call fetches.
    applyTickEffects();
    ++tick_;
    // Once the song has ended, tick_ is not wrapped, so the rest of the block keeps running the
    // last row's ticks instead of fetching a row past the end.
    if (tick_ >= speed_ && !endFlag_) tick_ = 0;
    samplesLeftInTick_ = samplesPerTick_;
    return true;
}

bool ModulePlayer::processRow() {
    // Where the row after this one is fetched; jumps and breaks of the row's cells change it.
    RowTarget next{position_, row_};
    for (int32_t k = 0; k < channelCount_; ++k) {
        const PatternCell& cell = currentRow_[k];
        ModuleChannel& ch = channels_[k];
        startCell(ch, cell);
        // The early return leaves the later channels unstarted and keeps the position_ and row_
        // that applyRowCommand set for the restart.
        if (!applyRowCommand(ch, cell, next)) return false;
        // A period of zero or less keeps the previous frequency.
        if (ch.period > 0.0f) ch.frequency = kClock / ch.period;
    }
    // Committed after every channel, so the last cell that wrote a field wins; a break always
    // takes position_ + 1, overriding an earlier jump's position.
    position_ = next.position;
    row_ = next.row;
    return true;
}

void ModulePlayer::startCell(ModuleChannel& ch, const PatternCell& cell) {
    const int32_t command = cell.command;
    // Commands 3 and 5 keep the play position and the current period, so the portamento slides
    // from the sounding pitch toward the new note.
    const bool toPortamento = command == kTonePortamento || command == kPortamentoVolumeSlide;
    if (cell.sample > 0) {
        ch.sample = cell.sample;
        ch.volume = ch.effectiveVolume = samples_[ch.sample].volume;
        if (!toPortamento) ch.position = 0;
    }
    if (cell.pitch >= 0) {
        ch.note = cell.pitch;
        if (!toPortamento) {
            // The index is note plus the sample's finetune, clamped to 0..487; e.g. note 0 with
            // finetune -8 gives -8, read as entry 0.
            ch.period = periodTable_[clampedPeriodIndex(ch.note + finetuneOf(ch.sample))];
        }
        // A bare note retriggers only without a command; with one it keeps the sample
        // running at the new pitch.
        if (cell.sample == 0 && command == kArpeggio) ch.position = 0;
        // applyRowCommand runs after this, so a vibrato or tremolo on the same cell restores only
        // its nonzero nibbles; a zero nibble stays 0.
        ch.vibratoSpeed = ch.vibratoDepth = 0;
        ch.tremoloSpeed = ch.tremoloDepth = 0;
        ch.wavePhase = ch.waveHalf = 0;
    }
}

bool ModulePlayer::applyRowCommand(ModuleChannel& ch, const PatternCell& cell, RowTarget& next) {
    const int32_t command = cell.command;
    const int32_t d = cell.parameter;
    const int32_t x = d >> 4;
    const int32_t y = d & 15;
    switch (command) {
        case kTonePortamento:
        case kPortamentoVolumeSlide:
            // Uses ch.note, which startCell just set; a cell without a note aims at the channel's
            // last note.
            ch.portaTarget = periodTable_[clampedPeriodIndex(ch.note + finetuneOf(ch.sample))];
            // Command 5, and command 3 with parameter 0, reuse the earlier speed.
            if (command == kTonePortamento && d > 0) ch.portaSpeed = d;
            break;
        case kVibrato:
            if (x > 0) ch.vibratoSpeed = x;
            if (y > 0) ch.vibratoDepth = y;
            break;
        case kTremolo:
            if (x > 0) ch.tremoloSpeed = x;
            if (y > 0) ch.tremoloDepth = y;
            break;
        case kSampleOffset:
            // At most 255 x 262144 = 66846720, within int32; a position past the sample's end is
            // left to mixChannels.
            ch.position = d * 256 * 1024;  // d x 256 bytes in the 10-bit fixed point
            break;
        case kPositionJump:
            next.position = d;
            // A jump past the song restarts at position 0 but on next.row (the row following this
            // one, or an earlier break's row), not necessarily row 0.
            if (d >= songLength_) {
                position_ = 0;
                row_ = next.row;
                return false;
            }
            break;
        case kSetVolume:
            ch.volume = ch.effectiveVolume = std::min(d, 64);
            break;
        case kPatternBreak: {
            // The parameter reads as two decimal digits: 0x25 gives row 25; 0x64 gives 64, which
            // becomes 0.
            int32_t breakRow = 10 * x + y;
            if (breakRow > 63) breakRow = 0;
            // From the stored position, which already names the next row's pattern.
            next.position = position_ + 1;
            if (next.position >= songLength_) {
                row_ = breakRow;
                position_ = 0;
                return false;
            }
            next.row = breakRow;
            break;
        }
        case kExtended:
            applyExtendedRowCommand(ch, cell);
            break;
        case kSetSpeed:
            // 32 and above would set a tempo, which this player does not have.
            if (d < 32) speed_ = d;
            break;
        default:
            break;
    }
    return true;
}

void ModulePlayer::applyExtendedRowCommand(ModuleChannel& ch, const PatternCell& cell) {
    const int32_t y = cell.parameter & 15;
    switch (cell.parameter >> 4) {
        case kFineSlideUp:
            ch.period -= static_cast<float>(y);
            break;
        case kFineSlideDown:
            ch.period += static_cast<float>(y);
            break;
        case kSetFinetune:
            // Changes the shared sample record, so every channel playing it is affected until the
            // next load; with no sample in the cell it changes record 0. Nibbles 8..15 map to
            // -8..-1, and the new finetune applies from the next note, since startCell already
            // picked this row's period.
            samples_[cell.sample].finetune = y >= 8 ? y - 16 : y;
            break;
        case kFineVolumeUp:
            // Fine volume slides act once, at the row's first tick, not per tick.
            slideVolume(ch, y);
            ch.effectiveVolume = ch.volume;
            break;
        case kFineVolumeDown:
            slideVolume(ch, -y);
            ch.effectiveVolume = ch.volume;
            break;
        default:
            break;
    }
}

void ModulePlayer::applyTickEffects() {
    for (int32_t k = 0; k < channelCount_; ++k) {
        const PatternCell& cell = currentRow_[k];
        ModuleChannel& ch = channels_[k];
        const int32_t d = cell.parameter;
        const int32_t x = d >> 4;
        const int32_t y = d & 15;
        switch (cell.command) {
            case kArpeggio: {
                // On the tick numbered -1 (after a song-ending jump with loop) no phase applies.
                if (d == 0 || tick_ < 0) break;
                // Phase 0 plays the base period, 1 adds x semitones and 2 adds y; each semitone is
                // 8 table entries, e.g. note 96 with x = 4 reads entry 128. ch.period itself is
                // not changed.
                const int32_t phase = tick_ % 3;
                if (phase == 0) {
                    ch.frequency = frequencyFromPeriod(ch.period);
                } else {
                    const int32_t step = phase == 1 ? x : y;
                    const int32_t index = ch.note + 8 * step + finetuneOf(ch.sample);
                    ch.frequency = frequencyFromPeriod(periodTable_[clampedPeriodIndex(index)]);
                }
                break;
            }
            case kSlideUp:
                ch.period -= static_cast<float>(d);
                if (ch.period < kSlideUpFloor) ch.period = kSlideUpFloor;
                ch.frequency = frequencyFromPeriod(ch.period);
                break;
            case kSlideDown:
                ch.period += static_cast<float>(d);
                // No ceiling here: the period keeps growing and the frequency falls toward 0.
                ch.frequency = frequencyFromPeriod(ch.period);
                break;
            case kTonePortamento:
                tonePortamento(ch);
                break;
            case kVibrato:
                vibrato(ch);
                break;
            case kPortamentoVolumeSlide:
                tonePortamento(ch);
                slideVolume(ch, x - y);
                ch.effectiveVolume = ch.volume;
                break;
            case kVibratoVolumeSlide:
                vibrato(ch);
                slideVolume(ch, x - y);
                ch.effectiveVolume = ch.volume;
                break;
            case kTremolo:
                tremolo(ch);
                break;
            case kVolumeSlide:
                slideVolume(ch, x - y);
                ch.effectiveVolume = ch.volume;
                break;
            case kExtended:
                // The cut happens on tick y of the row; y = 0 cuts on the first tick.
                if (x == kNoteCut && tick_ == y) ch.volume = ch.effectiveVolume = 0;
                break;
            default:
                break;
        }
    }
}

// Moves by portaSpeed without overshooting: period 400, target 380, speed 8 gives 392, 384, 380.
void ModulePlayer::tonePortamento(ModuleChannel& ch) {
    const float speed = static_cast<float>(ch.portaSpeed);
    if (ch.period < ch.portaTarget) {
        ch.period += speed;
        if (ch.period > ch.portaTarget) ch.period = ch.portaTarget;
    } else if (ch.period > ch.portaTarget) {
        ch.period -= speed;
        if (ch.period < ch.portaTarget) ch.period = ch.portaTarget;
    }
    ch.frequency = frequencyFromPeriod(ch.period);
}

void ModulePlayer::vibrato(ModuleChannel& ch) {
    // The largest delta is 15 x 255 >> 7 = 29 period units; it goes into the frequency only, so
    // ch.period is unchanged. The first half raises the period, lowering the pitch.
    const int32_t delta = (ch.vibratoDepth * kWave[ch.wavePhase]) >> 7;
    const float offset = static_cast<float>(delta);
    ch.frequency = frequencyFromPeriod(ch.waveHalf == 0 ? ch.period + offset : ch.period - offset);
    advanceWave(ch, ch.vibratoSpeed);
}

void ModulePlayer::tremolo(ModuleChannel& ch) {
    // The largest delta is 15 x 255 >> 6 = 59; only effectiveVolume changes, clamped to 0..64,
    // while ch.volume is kept.
    const int32_t delta = (ch.tremoloDepth * kWave[ch.wavePhase]) >> 6;
    ch.effectiveVolume = ch.waveHalf == 0 ? std::min(ch.volume + delta, 64) : std::max(ch.volume - delta, 0);
    advanceWave(ch, ch.tremoloSpeed);
}

void ModulePlayer::slideVolume(ModuleChannel& ch, int32_t amount) {
    ch.volume = std::clamp(ch.volume + amount, 0, 64);
}
