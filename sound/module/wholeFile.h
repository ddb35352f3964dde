// wholeFile.h — reading a whole file into memory, for the sound side's loaders of files.
//
// The module player's loadFromFile and the engine's loadWaveFile and loadMusicFile read a file
// this way and then decode the bytes as they decode resource memory. It lives with the module
// player, the lowest of the sound libraries, so every one of them can use it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Reads the file at `path` (UTF-8, as the platform's file functions take it) whole into `bytes`.
// False, with `bytes` empty, when `path` is null, the file cannot be opened, is empty, holds
// more than `maxBytes` bytes or cannot be read.
[[nodiscard]] bool readWholeFile(const char* path, std::size_t maxBytes, std::vector<uint8_t>& bytes);
