// saveFile.h — game.dat: the 900-byte save file of settings, progress and records.
//
// Layout (plain 8-bit text, no line breaks, always kSaveFileSize bytes):
//   0       1  sound on: "1" or "0"
//   1       1  tutorial seen: "%1i"
//   2       2  level reached: "%2i" (" 1" .. "56")
//   4+16k   8  record holder of level k+1, "%8.8s"
//   12+16k  8  record time of level k+1, "%8.8s"
// The game goes on with what it has in memory whatever happens to the file. A game.dat that
// exists but cannot be read is never written over in that run, and a save that cannot be read or
// written is told to the player once (platform::saveProblem), never once per save.
#pragma once

#include <string>

inline constexpr int kSaveFileSize = 4 + 56 * 16;  // 900

// The save file's full path: the platform's data folder + "game.dat", with the rewrite of
// rewriteProgramDiskPath applied.
[[nodiscard]] std::string savePath();

// A path that begins with "\Program Disk\" is moved under "\Nand Disk\Program Files\", keeping
// everything after the prefix; any other path comes back unchanged.
[[nodiscard]] std::string rewriteProgramDiskPath(const std::string& path);

// The 900 bytes of the file as the current gameState would write them.
[[nodiscard]] std::string saveFileBytes();
// The 900 bytes of a fresh file: sound on, tutorial not seen, level 1, no records.
[[nodiscard]] std::string defaultSaveFileBytes();

// How long start-up keeps trying to read a game.dat that exists but cannot be read (another
// program holding it without sharing usually lets go within seconds).
inline constexpr int kSaveReadPatienceMs = 4000;

// Start-up's first step on the save folder: removes the temp files of writes a killed run left
// behind, then creates game.dat with the default content when nothing exists at its path yet
// (whole or not at all). When something exists there nothing more happens; when nothing does
// and it cannot be created, the player is told where and why (once: see writeSave), and this run
// never writes a game.dat that appears there later (a drive plugged in again).
void createDefaultSave();

// Reads game.dat (its first kSaveFileSize bytes; only a regular file, or what a symlink there
// points to, is ever opened) into soundOn (a "0" switches it off, nothing switches it on), tutorialSeen,
// reachedLevel, recordNames and recordTimes. A field the file is too short for, or a header
// field that is not a number, keeps its value. Whatever the file holds (or when there is no
// file), reachedLevel ends up in 1..56: any other value becomes 1.
// A game.dat that exists but cannot be opened or read is tried again for kSaveReadPatienceMs;
// when it still cannot be read, the fields keep their start-up values, nothing is written to it
// for the rest of the run (writeSave) and the player is told (once).
void readSave();
// The same, from bytes in memory (the file's content).
void readSaveBytes(const std::string& bytes);

// Replaces the existing game.dat with the current state (fileio::replaceFileAtomically: a temp
// file of this write's own, synced, renamed over it), so the file is always either the whole
// old or the whole new content. When game.dat is a symlink, the file it points to is replaced.
// A game.dat that start-up read (or made) and that has gone since is made again; a game.dat
// that start-up never read (none was there and none could be made, or it could not be read) is
// never written, nor is anything at game.dat that is not a regular file.
// A write that fails is told to the player once a run (together with a failed create), and a
// save folder that has gone away (a pulled stick) once a run as well: the next save after it is
// back writes there. Returns 1 when the file was written, 0 otherwise.
int writeSave();

// Back to the state at load: not locked, nothing told yet (tests).
void resetSaveFile();
