// saveFile.h — game.dat: the 900-byte save file of settings, progress and records.
//
// Layout (plain 8-bit text, no line breaks, always kSaveFileSize bytes):
//   0       1  sound on: "1" or "0"
//   1       1  tutorial seen: "%1i"
//   2       2  level reached: "%2i" (" 1" .. "56")
//   4+16k   8  record holder of level k+1, "%8.8s"
//   12+16k  8  record time of level k+1, "%8.8s"
// File failures are silent: the game goes on with what it has in memory.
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

// Start-up's first step on the save folder: removes the temp files of writes a killed run left
// behind, then creates game.dat with the default content when nothing exists at its path yet
// (whole or not at all). When something exists there, or it cannot be created, nothing more
// happens.
void createDefaultSave();

// Reads game.dat (its first kSaveFileSize bytes; only a regular file, or what a symlink there
// points to, is ever opened) into soundOn (a "0" switches it off, nothing switches it on), tutorialSeen,
// reachedLevel, recordNames and recordTimes. A field the file is too short for, or a header
// field that is not a number, keeps its value. Whatever the file holds (or when there is no
// file), reachedLevel ends up in 1..56: any other value becomes 1.
void readSave();
// The same, from bytes in memory (the file's content).
void readSaveBytes(const std::string& bytes);

// Replaces the existing game.dat with the current state (fileio::replaceFileAtomically: a temp
// file of this write's own, synced, renamed over it), so the file is always either the whole
// old or the whole new content. When game.dat is a symlink, the file it points to is replaced.
// Writes nothing when game.dat does not exist or is not a regular file. Returns 1 when the
// file was replaced, 0 otherwise.
int writeSave();
