// File-system operations on UTF-8 paths ("\" between folders): the current folder and its stack, delete,
// copy and move, and making a folder path.
#pragma once

#include <string>

// The current folder, refreshed on every call into one process-wide string.
const std::string& GetCurrentFolder();
bool SetCurrentFolder(const std::string& path);
// Remembers the current folder, then makes path current; PopCurrentFolder goes back. Strictly paired.
void PushCurrentFolder(const std::string& path);
void PopCurrentFolder();

// Deletes a file; a missing file is no error worth reporting.
bool DeleteFileByName(const std::string& path);
// Copies from over to (an existing target is overwritten), then deletes from; returns the deletion's result.
// When the copy fails the source is kept.
bool CopyFileByName(const std::string& from, const std::string& to);
// The same, for rotating log files and putting freshly written files in place.
void MoveFileByName(const std::string& from, const std::string& to);
// Creates the folder and every missing parent; true when path names an existing folder afterwards.
bool CreateFolderPath(const std::string& path);
