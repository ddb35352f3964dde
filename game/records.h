// records.h — the per-level time records: the test for a new record and storing one.
#pragma once

// Reads a record time as the game stores it: leading blanks skipped, then decimal digits.
// Text that does not start with a number reads as 0 (no record).
[[nodiscard]] int recordSeconds(const char* text);

// 1 when elapsedSeconds beats the record of currentLevel: the level has no record (time 0) or
// the elapsed time is lower. An equal time is not a record. 0 when currentLevel is not 1..56.
[[nodiscard]] int isNewRecord();

// Makes typedName ("%8s") and the whole elapsed seconds ("%8i") the record of currentLevel.
// Writes nothing to the file; the caller follows with writeSave. Nothing when currentLevel is
// not 1..56.
void storeRecord();
