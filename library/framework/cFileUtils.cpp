// File-system operations over the platform's files and folders.
#include "framework/cFileUtils.h"

#include "framework/cDirectory.h"
#include "platform/FileSystem.h"

#include <vector>

namespace {
std::string g_currentFolder;
std::vector<std::string> g_folderStack;
} // namespace

const std::string& GetCurrentFolder() {
    g_currentFolder = plat::GetCurrentFolder();
    return g_currentFolder;
}

bool SetCurrentFolder(const std::string& path) {
    return plat::SetCurrentFolder(path);
}

void PushCurrentFolder(const std::string& path) {
    g_folderStack.push_back(GetCurrentFolder());
    SetCurrentFolder(path);
}

void PopCurrentFolder() {
    if (g_folderStack.empty())
        return;
    SetCurrentFolder(g_folderStack.back());
    g_folderStack.pop_back();
}

bool DeleteFileByName(const std::string& path) {
    return plat::DeleteFile(path);
}

bool CopyFileByName(const std::string& from, const std::string& to) {
    // Deleting after a failed copy would lose the only copy of the data.
    if (!plat::CopyFile(from, to, false))
        return false;
    return plat::DeleteFile(from);
}

void MoveFileByName(const std::string& from, const std::string& to) {
    CopyFileByName(from, to);
}

bool CreateFolderPath(const std::string& folderPath) {
    std::string path = folderPath;
    while (path.size() > 1 && (path.back() == '\\' || path.back() == '/'))
        path.pop_back();
    if (path.empty())
        return true;
    if (cDirectory(path).GetFolders().empty()) {
        // Paths from the system use "/", the engine's own "\": split at whichever comes last.
        const size_t split = path.find_last_of("\\/");
        if (split != std::string::npos && split > 0) {
            const std::string parent = path.substr(0, split);
            if (cDirectory(parent).GetFolders().empty())
                CreateFolderPath(parent);
        }
        plat::CreateFolder(path);
    }
    return !cDirectory(path).GetFolders().empty();
}
