// tempNames.cpp — the temp file naming every fileIo implementation shares, so a clean-up on any
// system recognises exactly the names a writer makes and nothing else.
#include <cstdio>

#include "platform/files/fileIo.h"

namespace fileio {

namespace {

constexpr char kTempSuffix[] = ".tmp";
constexpr std::size_t kMaxPidDigits = 10;  // 32-bit process ids
constexpr std::size_t kMaxTagDigits = 16;  // 64-bit tags

bool isDecimal(char c) {
    return c >= '0' && c <= '9';
}
bool isLowerHex(char c) {
    return isDecimal(c) || (c >= 'a' && c <= 'f');
}

}  // namespace

std::string tempFileName(const std::string& fileName, unsigned long processId, unsigned long long tag) {
    char middle[48];
    std::snprintf(middle, sizeof middle, ".%lu.%llx", processId, tag);
    return fileName + middle + kTempSuffix;
}

bool tempFileOwner(const std::string& fileName, const std::string& candidate, unsigned long& processId) {
    // "<fileName>." then digits, ".", hex digits, ".tmp", nothing more.
    const std::string suffix = kTempSuffix;
    if (candidate.size() < fileName.size() + 1 + 1 + 1 + 1 + suffix.size()) return false;
    if (candidate.compare(0, fileName.size(), fileName) != 0 || candidate[fileName.size()] != '.')
        return false;
    if (candidate.compare(candidate.size() - suffix.size(), suffix.size(), suffix) != 0) return false;
    const std::size_t end = candidate.size() - suffix.size();
    std::size_t at = fileName.size() + 1;
    unsigned long pid = 0;
    std::size_t digits = 0;
    for (; at < end && isDecimal(candidate[at]); ++at, ++digits) {
        pid = pid * 10 + static_cast<unsigned long>(candidate[at] - '0');
    }
    if (digits == 0 || digits > kMaxPidDigits || at == end || candidate[at] != '.') return false;
    ++at;
    const std::size_t tagDigits = end - at;
    if (tagDigits == 0 || tagDigits > kMaxTagDigits) return false;
    for (; at < end; ++at) {
        if (!isLowerHex(candidate[at])) return false;
    }
    processId = pid;
    return true;
}

}  // namespace fileio
