// Whole-file saves through a temporary file, and telling the player once when progress cannot be kept.
#include "framework/SavedFiles.h"

#include "framework/cFileStream.h"
#include "framework/cLog.h"
#include "framework/cPathParts.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"

#include <atomic>

namespace {

// Saves run on the main thread; the flags are atomic because the exit path may read them from elsewhere.
std::atomic<bool> g_saveFailed{false};
std::atomic<bool> g_playerTold{false};

std::string TempPathFor(const std::string& path) {
    const cPathParts parts(path);
    return parts.folder.empty() ? kSaveTempFileName : parts.folder + "\\" + kSaveTempFileName;
}

// Paths reach the player and the log with the system's separator.
std::string Shown(const std::string& path) {
    return plat::ToNativePath(path);
}

} // namespace

bool SaveFileWhole(const std::string& path, uint32_t size, const std::function<void(cStream&)>& write) {
    const std::string temp = TempPathFor(path);
    bool written = false;
    {
        cFileStream out(temp, 2, 6, 2);
        if (out.HasFile() && out.SetSize(0)) {
            write(out);
            // A short write (full disk) shows in the size; the sync makes the bytes durable before the rename.
            written = out.GetSize() == size && out.GetHandle()->Sync();
        }
    }
    if (!written) {
        KLOG(kLogError, "Could not write %s (error %x); %s keeps its previous content", Shown(temp).c_str(),
             plat::LastFileError(), Shown(path).c_str());
        plat::DeleteFile(temp);
        ReportSaveFailure(path);
        return false;
    }
    if (!plat::ReplaceFile(temp, path)) {
        KLOG(kLogError, "Could not put %s in place of %s (error %x)", Shown(temp).c_str(), Shown(path).c_str(),
             plat::LastFileError());
        plat::DeleteFile(temp);
        ReportSaveFailure(path);
        return false;
    }
    return true;
}

bool FolderTakesFiles(const std::string& folder, uint32_t& error) {
    const std::string probe = folder.empty() ? kSaveTempFileName : folder + "\\" + kSaveTempFileName;
    plat::File file;
    if (!file.Open(probe, plat::Creation::CreateAlways, plat::kAccessWrite, 0)) {
        error = plat::LastFileError();
        return false;
    }
    file.Close();
    plat::DeleteFile(probe);
    error = plat::kErrorNone;
    return true;
}

void ResetSaveReports() {
    g_saveFailed = false;
    g_playerTold = false;
}

void ReportFolderNotWritable(const std::string& folder, uint32_t error) {
    KLOG(kLogError, "The profile folder %s cannot be written (error %x): progress will not be kept",
         Shown(folder).c_str(), error);
    g_playerTold = true;
    plat::ShowMessageBox("Progress will not be kept",
                         "The game cannot write to its folder\n" + Shown(folder) +
                             "\n\nYou can play on, but your progress and settings will not be saved.",
                         plat::MessageBoxIcon::Warning);
}

void ReportSaveFailure(const std::string& path) {
    g_saveFailed = true;
    if (g_playerTold.exchange(true))
        return;
    const cPathParts parts(path);
    plat::ShowMessageBox("Progress not saved",
                         "Your progress could not be saved in the folder\n" + Shown(parts.folder) +
                             "\n\nWhat was saved before is kept. Is the disk full, or the folder gone?",
                         plat::MessageBoxIcon::Error);
}

bool SaveFailedThisRun() {
    return g_saveFailed;
}
