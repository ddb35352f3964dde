// utf16.h — UTF-8 text to and from UTF-16 for the Windows wide-character (W) API; Windows only.
//
// The program keeps every text, paths included, in UTF-8; Windows takes paths, command lines and
// window text in UTF-16. Header-only, so each Windows part (file I/O, the command line, the
// single-instance check) uses it without linking another library.
#pragma once

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

namespace utf16 {

// UTF-8 to UTF-16; false (and `wide` empty) for text that is empty or not valid UTF-8.
inline bool widen(const std::string& text, std::wstring& wide) {
    wide.clear();
    if (text.empty() || text.size() > 0x7FFFFFFF) return false;
    const int size = static_cast<int>(text.size());
    const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    if (n <= 0) return false;
    wide.resize(static_cast<std::size_t>(n));
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(), n) == n)
        return true;
    wide.clear();
    return false;
}

// UTF-8 to UTF-16 for text to be shown: invalid bytes become U+FFFD.
inline std::wstring widen(const std::string& text) {
    if (text.empty() || text.size() > 0x7FFFFFFF) return {};
    const int size = static_cast<int>(text.size());
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), n);
    return wide;
}

// A null-terminated UTF-16 text as UTF-8.
inline std::string narrow(const wchar_t* wide) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return {};
    std::string text(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), n, nullptr, nullptr);
    text.resize(static_cast<std::size_t>(n - 1));
    return text;
}

}  // namespace utf16

#endif  // _WIN32
