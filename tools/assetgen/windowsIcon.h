// windowsIcon.h — the desktop icon as a Windows .ico file, for the .exe's resources.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

// The sizes (square, in pixels) in the .ico: what Windows picks from for the title bar, the
// task bar, the Start menu and the file manager's views.
inline constexpr int kWindowsIconSizes[] = {16, 24, 32, 48, 64, 256};

// The .ico bytes: one 32-bit BGRA image (with its AND mask) for each of kWindowsIconSizes,
// drawn by drawIcon.
std::vector<uint8_t> windowsIconFile();

// Writes windowsIconFile() to `path`; false (with a line on stderr) when it cannot be written.
bool writeWindowsIcon(const std::string& path);

}  // namespace assetgen
