// updateFile.cpp — the write a program makes to keep its file up to date, on every system: the
// file it finds is replaced, a file it lost is made again, and a folder that went away is told
// apart from the other failures, because that one may come back (a drive plugged in again).
#include "platform/files/fileIo.h"

namespace fileio {

std::string folderOf(const std::string& path) {
#ifdef _WIN32
    const std::size_t at = path.find_last_of("/\\:");
#else
    const std::size_t at = path.find_last_of('/');
#endif
    return at == std::string::npos ? std::string() : path.substr(0, at + 1);
}

WriteResult updateFile(const std::string& path, const std::string& bytes, bool createWhenMissing) {
    bool written = false;
    switch (fileKind(path)) {
        case FileKind::Regular:
            written = replaceFileAtomically(path, bytes);
            break;
        case FileKind::Other:
            return WriteResult::NotAFile;
        case FileKind::Missing:
            if (!createWhenMissing) return WriteResult::Missing;
            // Exclusive: should anything have appeared there meanwhile, it is not written over.
            written = createFileExclusive(path, bytes);
            break;
    }
    if (written) return WriteResult::Written;
    const std::string folder = folderOf(path);
    return folderExists(folder.empty() ? std::string(".") : folder) ? WriteResult::Failed
                                                                    : WriteResult::FolderMissing;
}

}  // namespace fileio
