// levelTimer.h — the level clock's and the record field's timers: their ids, periods and callbacks.
#pragma once

// Timer ids on the one window (the shell's frame timer is id 1). Setting an id again restarts
// that timer.
inline constexpr int kSecondsTimer = 101;       // the level clock
inline constexpr int kRecordToggleTimer = 103;  // the record field's name/time alternation
inline constexpr int kSecondsPeriodMs = 1000;
inline constexpr int kRecordTogglePeriodMs = 3000;

// Timer kSecondsTimer (every 1000 ms): elapsedSeconds + 1.
void tickSeconds(int timerId = 0);

// Timer kRecordToggleTimer (every 3000 ms): showRecordName flips between 1 and 0.
void toggleRecordDisplay(int timerId = 0);
