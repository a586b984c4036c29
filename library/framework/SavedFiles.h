// The player's files (settings, profiles, the profile list) written whole or not at all, and what the player is told
// when the game cannot keep their progress: once in a run, in a box that names the folder. A run in which a save
// failed ends with status 1.
#pragma once

#include "framework/cStream.h"

#include <cstdint>
#include <functional>
#include <string>

// The name of the file a save is written to before it takes the place of the old one, in the same folder.
inline constexpr const char* kSaveTempFileName = "temp_file";

// Writes path by way of "temp_file" in its folder: the temporary file must take exactly size bytes and be synced
// before it is renamed over path. On any failure the file at path stays as it was, the failure is logged and
// reported (ReportSaveFailure), and the result is false.
bool SaveFileWhole(const std::string& path, uint32_t size, const std::function<void(cStream&)>& write);

// Whether a new file can be made in the folder: "temp_file" is made there and deleted again. On failure, error holds
// the file layer's code.
bool FolderTakesFiles(const std::string& folder, uint32_t& error);

// A new run: nothing has failed, nothing has been told.
void ResetSaveReports();
// The profile folder takes no files: logged, and the player told in a box naming the folder that they may play on
// but their progress will not be kept. Failed saves later in the run are not told again.
void ReportFolderNotWritable(const std::string& folder, uint32_t error);
// A save of the file at path failed (the writer has logged why): the first failure in a run that the player has not
// been told of already is told in a box.
void ReportSaveFailure(const std::string& path);
// A save failed in this run.
bool SaveFailedThisRun();
