// saveFile.cpp — reading and writing game.dat.
//
// The format is fixed text so that a save file moves between every build of the game. Reading
// is forgiving: a short or damaged file keeps the start-up value of every field it cannot
// supply, and the level reached is always made playable. Writing never tears the file, even
// with another copy of the game writing the same folder or the power going: platform/files does
// each write through a temp file of its own that is synced and renamed over game.dat. Anything
// at game.dat that is not a regular file (a folder, a FIFO) is neither opened nor replaced.
//
// A game.dat that exists but cannot be read (held by another program, no permission, an I/O
// error) is the player's progress all the same: replacing it with what this run knows (level 1)
// would lose it. So after a short wait for it the run plays on without ever writing it; the same
// holds for a game.dat that appears only after start-up could not make one.
//
// A game.dat this run read (or made) at start-up holds nothing but what the run knows, so when it
// goes away during play (the player deletes it to start afresh, a sync tool removes it) the next
// save makes it again; when its whole folder goes away (a pulled stick, a network drive gone) the
// saves wait for the folder to come back, and meanwhile everything is kept in memory.
//
// Trouble is told to the player once per kind: an unreadable file, a place that cannot be
// written (a folder that cannot be made or written, a full disk), and a folder that went away
// during play; a player who sees the same message at every save would learn nothing more from it.
#include "game/saveFile.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "game/gameState.h"
#include "lang/text.h"
#include "platform/files/fileIo.h"
#include "platform/platform.h"

namespace {

constexpr int kHeaderSize = 4;
constexpr int kSoundOffset = 0;
constexpr int kTutorialOffset = 1;
constexpr int kLevelOffset = 2;
constexpr int kLevelWidth = 2;
constexpr int kRecordSize = 16;  // name then time, 8 bytes each
constexpr char kFileName[] = "game.dat";
constexpr char kProgramDisk[] = "\\Program Disk\\";
constexpr char kNandProgramFiles[] = "\\Nand Disk\\Program Files\\";
constexpr char kNoRecordName[] = "--------";
constexpr char kNoRecordTime[] = "       0";

bool locked = false;            // game.dat could not be read or made: never written in this run
bool owned = false;             // start-up read game.dat: made again when it goes away
bool writeProblemTold = false;  // the player knows saves do not reach the file
bool folderGoneTold = false;    // the player knows the save folder went away

int nameOffset(int index) {
    return kHeaderSize + kRecordSize * index;
}
int timeOffset(int index) {
    return kHeaderSize + kRecordSize * index + kRecordFieldLength;
}

// Copies `text` into the `width` bytes at `offset`, cut or blank-padded, so a value that does
// not fit can never shift the fields after it.
void putField(std::string& out, int offset, int width, const char* text) {
    int i = 0;
    for (; i < width && text[i] != '\0'; ++i) out[static_cast<std::size_t>(offset + i)] = text[i];
    for (; i < width; ++i) out[static_cast<std::size_t>(offset + i)] = ' ';
}

// The `width` bytes at `offset` as a decimal number: leading blanks, then at least one digit
// (anything after the digits is ignored). False when the file is too short for the field or
// the field holds no number.
bool readNumber(const std::string& bytes, int offset, int width, int& value) {
    if (offset + width > static_cast<int>(bytes.size())) return false;
    int i = offset;
    const int end = offset + width;
    while (i < end && bytes[static_cast<std::size_t>(i)] == ' ') ++i;
    if (i == end || bytes[static_cast<std::size_t>(i)] < '0' || bytes[static_cast<std::size_t>(i)] > '9') {
        return false;
    }
    value = 0;
    while (i < end && bytes[static_cast<std::size_t>(i)] >= '0' &&
           bytes[static_cast<std::size_t>(i)] <= '9') {
        value = value * 10 + (bytes[static_cast<std::size_t>(i)] - '0');
        ++i;
    }
    return true;
}

// The 8 bytes at `offset` as a text (up to a zero byte), right-aligned in 8 characters into
// `field`; the bytes are kept as they are. False when the file is too short for the field.
bool readText(const std::string& bytes, int offset, char (&field)[kRecordFieldLength + 1]) {
    if (offset + kRecordFieldLength > static_cast<int>(bytes.size())) return false;
    char text[kRecordFieldLength + 1] = {};
    for (int i = 0; i < kRecordFieldLength; ++i) text[i] = bytes[static_cast<std::size_t>(offset + i)];
    std::snprintf(field, sizeof field, "%8s", text);
    return true;
}

// There is always a board to play: a level reached outside 1..56 (no file, a damaged file, or
// a file from a start that never got further) becomes level 1.
void keepReachedLevelPlayable() {
    if (gameState.reachedLevel < 1 || gameState.reachedLevel > kLevelCount) gameState.reachedLevel = 1;
}

// Temp files of writes cut short by a killed run: beside game.dat, and beside the file it
// links to when it is a symlink (writes go there).
// The paths are UTF-8 both ways (a plain char path would be the ANSI code page on Windows).
void removeStaleTemps(const std::string& path) {
    namespace fs = std::filesystem;
    const auto utf8 = [](const fs::path& p) {
        const std::u8string s = p.u8string();
        return std::string(s.begin(), s.end());
    };
    const fs::path file(std::u8string(path.begin(), path.end()));
    fileio::removeStaleTempFiles(utf8(file.parent_path()), utf8(file.filename()));
    std::error_code error;
    if (!fs::is_symlink(file, error)) return;
    const fs::path target = fs::canonical(file, error);
    if (!error) fileio::removeStaleTempFiles(utf8(target.parent_path()), utf8(target.filename()));
}

}  // namespace

std::string rewriteProgramDiskPath(const std::string& path) {
    const std::string prefix = kProgramDisk;
    if (path.compare(0, prefix.size(), prefix) != 0) return path;
    return kNandProgramFiles + path.substr(prefix.size());
}

std::string savePath() {
    return rewriteProgramDiskPath(platform::dataFolder() + kFileName);
}

std::string saveFileBytes() {
    const GameState& g = gameState;
    std::string out(static_cast<std::size_t>(kSaveFileSize), ' ');
    char text[32];
    std::snprintf(text, sizeof text, "%1i", g.soundOn != 0 ? 1 : 0);
    putField(out, kSoundOffset, 1, text);
    std::snprintf(text, sizeof text, "%1i", static_cast<int>(g.tutorialSeen));
    putField(out, kTutorialOffset, 1, text);
    std::snprintf(text, sizeof text, "%2i", static_cast<int>(g.reachedLevel));
    putField(out, kLevelOffset, kLevelWidth, text);
    for (int i = 0; i < kLevelCount; ++i) {
        std::snprintf(text, sizeof text, "%8.8s", g.recordNames[i]);
        putField(out, nameOffset(i), kRecordFieldLength, text);
        std::snprintf(text, sizeof text, "%8.8s", g.recordTimes[i]);
        putField(out, timeOffset(i), kRecordFieldLength, text);
    }
    return out;
}

std::string defaultSaveFileBytes() {
    std::string out = "10 1";
    for (int i = 0; i < kLevelCount; ++i) {
        out += kNoRecordName;
        out += kNoRecordTime;
    }
    return out;
}

void createDefaultSave() {
    const std::string path = savePath();
    removeStaleTemps(path);
    if (fileio::createFileExclusive(path, defaultSaveFileBytes())) {
        owned = true;
        platform::filesChanged();
        return;
    }
    const std::string why = fileio::lastError();
    // Something is there (perhaps a file that cannot be read, which readSave deals with): no
    // trouble of this step. Only when nothing is there was the place itself refused.
    std::string nothing;
    if (fileio::readFile(path, 0, nothing, 0) != fileio::ReadResult::Missing) return;
    // A game.dat that shows up there later (the drive plugged in again) was never read by this
    // run: it is someone's progress, not this run's to write over.
    locked = true;
    writeProblemTold = true;
    // TRANSLATORS: {1} is the save file's path, {2} the system's reason (in the system's words).
    platform::saveProblem(lang::fill(
        lang::tr(
            TR("Progress cannot be saved: {1} cannot be created ({2}). The game goes on without saving.")),
        {path, why}));
}

void readSaveBytes(const std::string& bytes) {
    GameState& g = gameState;
    int value = 0;
    // The sound byte can only switch the sound off; it is on at start-up.
    if (readNumber(bytes, kSoundOffset, 1, value) && value == 0) g.soundOn = 0;
    if (readNumber(bytes, kTutorialOffset, 1, value)) g.tutorialSeen = value;
    if (readNumber(bytes, kLevelOffset, kLevelWidth, value)) g.reachedLevel = value;
    for (int i = 0; i < kLevelCount; ++i) {
        (void)readText(bytes, nameOffset(i), g.recordNames[i]);
        (void)readText(bytes, timeOffset(i), g.recordTimes[i]);
    }
    keepReachedLevelPlayable();
}

void readSave() {
    const std::string path = savePath();
    std::string bytes;
    const fileio::ReadResult result =
        fileio::readFile(path, static_cast<std::size_t>(kSaveFileSize), bytes, kSaveReadPatienceMs);
    if (result == fileio::ReadResult::Read) {
        owned = true;
        readSaveBytes(bytes);
        return;
    }
    keepReachedLevelPlayable();
    if (result != fileio::ReadResult::Unreadable) return;
    locked = true;
    // TRANSLATORS: {1} is the save file's path, {2} the system's reason (in the system's words).
    platform::saveProblem(
        lang::fill(lang::tr(TR("{1} cannot be read ({2}). The game starts from level 1 and does not "
                               "write over it in this run; start the game again once the file "
                               "can be read.")),
                   {path, fileio::lastError()}));
}

int writeSave() {
    if (locked) return 0;
    const std::string path = savePath();
    // Only a game.dat this run read is made again when it is gone; anything at game.dat that is
    // not a save file is never replaced.
    switch (fileio::updateFile(path, saveFileBytes(), owned)) {
        case fileio::WriteResult::Written:
            platform::filesChanged();
            return 1;
        case fileio::WriteResult::NotAFile:
        case fileio::WriteResult::Missing:
            return 0;
        case fileio::WriteResult::FolderMissing:
            if (!folderGoneTold) {
                folderGoneTold = true;
                // TRANSLATORS: {1} is the save file's path, {2} the system's reason.
                platform::saveProblem(lang::fill(
                    lang::tr(
                        TR("Progress cannot be saved now: the folder of {1} is not there any more ({2}). The "
                           "game keeps your progress and saves it there as soon as the folder is back.")),
                    {path, fileio::lastError()}));
            }
            return 0;
        case fileio::WriteResult::Failed:
            break;
    }
    if (!writeProblemTold) {
        writeProblemTold = true;
        // TRANSLATORS: {1} is the save file's path, {2} the system's reason.
        platform::saveProblem(
            lang::fill(lang::tr(TR("Progress could not be saved to {1} ({2}). The game goes on; it "
                                   "does not say this again in this run.")),
                       {path, fileio::lastError()}));
    }
    return 0;
}

void resetSaveFile() {
    locked = false;
    owned = false;
    writeProblemTold = false;
    folderGoneTold = false;
}
