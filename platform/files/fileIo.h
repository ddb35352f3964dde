// fileIo.h — careful whole-file reads and writes for small files that must never be torn or lost.
//
// Paths are UTF-8 strings. No function throws: a failure comes back as false (or
// FileKind::Missing, ReadResult::Unreadable) and leaves the file system as it was; lastError
// then says why. One implementation per system: fileIoPosix.cpp (Linux, and the browser's
// in-memory file system), fileIoWindows.cpp.
#pragma once

#include <cstddef>
#include <string>

namespace fileio {

enum class FileKind {
    Missing,  // nothing there, a dangling symlink, or the path cannot be examined
    Regular,  // a regular file
    Other,    // a folder, FIFO, device, socket, ...
};

// What is at `path`; a symlink counts as what it points to.
[[nodiscard]] FileKind fileKind(const std::string& path);

// Reads the first maxBytes bytes (or fewer, when the file is shorter) of the regular file at
// `path` into `bytes`. The file is opened in a way that cannot block, so a FIFO or a device at
// `path` is refused, never waited on. False (and `bytes` empty) when there is no regular file,
// or it cannot be read.
[[nodiscard]] bool readRegularFile(const std::string& path, std::size_t maxBytes, std::string& bytes);

enum class ReadResult {
    Read,        // `bytes` holds the file's first maxBytes bytes (or all of a shorter file)
    Missing,     // nothing there (a dangling symlink counts as nothing), or its folder is missing
    NotRegular,  // a folder, FIFO, device, socket, ...: never opened
    Unreadable,  // something is there, but it could not be examined, opened or read
};

// Reads the first maxBytes bytes of the regular file at `path` into `bytes` (empty unless Read),
// like readRegularFile, and tells apart why nothing was read. An open or a read that fails for a
// reason that may pass (a file another program holds without sharing, an I/O error) is tried
// again every kRetryStepMs until patienceMs have passed; a lasting refusal (no permission on
// Linux) is Unreadable at once. Blocks the calling thread while it waits.
[[nodiscard]] ReadResult readFile(const std::string& path, std::size_t maxBytes, std::string& bytes,
                                  int patienceMs);
inline constexpr int kRetryStepMs = 100;

// Why the last call of this thread that failed failed, in the system's words ("Permission
// denied"); empty before any failure.
[[nodiscard]] std::string lastError();

// Creates a file at `path` holding `bytes`, only when nothing at all exists there (a symlink,
// even a dangling one, counts as something and is not followed). The content is written whole
// and flushed to disk before the file appears under its name where the file system allows it,
// so no reader ever sees it part-written. False when anything was there already or a step
// failed; then nothing is left behind.
[[nodiscard]] bool createFileExclusive(const std::string& path, const std::string& bytes);

// Gives the existing regular file at `path` (when `path` is a symlink: the file it points to)
// the content `bytes`, atomically: a temp file of its own (named by tempFileName, created
// exclusively beside the target, never through a symlink) gets the bytes, is flushed and synced
// to disk, takes the target's permissions and is renamed over the target; then the folder is
// synced. Every reader sees either the whole old or the whole new content, whatever happens to
// this process or to others writing the same file at the same time. False when `path` is not
// (or does not lead to) a regular file, or any step failed; then the target is unchanged and
// the temp file is gone.
[[nodiscard]] bool replaceFileAtomically(const std::string& path, const std::string& bytes);

// What updateFile did.
enum class WriteResult {
    Written,        // the file holds `bytes` now
    NotAFile,       // a folder, FIFO, device, ... is at the path: left alone
    Missing,        // nothing is at the path, and the caller did not ask for a file to be made
    FolderMissing,  // the write failed and the file's folder is not there (a drive unplugged, the
                    // folder deleted); lastError says why the write failed
    Failed,         // a step failed (lastError says why); the file is as it was
};

// Gives the file at `path` the content `bytes`: an existing regular file (or the file a symlink
// there points to) is replaced atomically (replaceFileAtomically); when nothing is there and
// `createWhenMissing`, the file is made anew (createFileExclusive), so a file deleted while its
// program keeps it comes back at the next write. Nothing else is ever written over.
[[nodiscard]] WriteResult updateFile(const std::string& path, const std::string& bytes,
                                     bool createWhenMissing);

// True when `folder` is a folder that exists (a symlink counts as what it points to).
[[nodiscard]] bool folderExists(const std::string& folder);

// The folder part of `path` with its last separator ("dir/" of "dir/name"; on Windows a backslash
// and a drive's colon separate too); "" for a bare name.
[[nodiscard]] std::string folderOf(const std::string& path);

// Removes the temp files that replaceFileAtomically left for `fileName` in `folder` when its
// process was killed mid-write. A temp file a live writer may still own is left alone. Call it
// at start-up; errors are ignored.
void removeStaleTempFiles(const std::string& folder, const std::string& fileName);

// ---------------------------------------------------------------- temp file names (shared)

// The temp name for `fileName` used by the writer with this process id: "<fileName>.<pid>.<tag>.tmp",
// pid in decimal, tag 1..16 lowercase hex digits (a value that differs between attempts).
[[nodiscard]] std::string tempFileName(const std::string& fileName, unsigned long processId,
                                       unsigned long long tag);

// When `candidate` is a temp name tempFileName makes for `fileName`: true, with the writer's
// process id in `processId`. False for every other name.
[[nodiscard]] bool tempFileOwner(const std::string& fileName, const std::string& candidate,
                                 unsigned long& processId);

}  // namespace fileio
