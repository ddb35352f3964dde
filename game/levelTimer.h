// levelTimer.h — the callbacks of the level clock and of the record field's alternation.
#pragma once

// Timer kSecondsTimer (every 1000 ms): elapsedSeconds + 1.
void tickSeconds(int timerId = 0);

// Timer kRecordToggleTimer (every 3000 ms): showRecordName flips between 1 and 0.
void toggleRecordDisplay(int timerId = 0);
