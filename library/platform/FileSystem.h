// Folders and file names: wildcard listings sorted by name, create, delete, copy, move, the current
// folder, the executable's folder and the application-data folder. Paths may be written with "\".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct DirectoryEntry {
    std::string name; // the bare name, without its folder
    bool isDirectory = false;
};

// Lists what a pattern names: a folder part (up to the last separator) and a last part that may hold the
// wildcards "*" and "?". "*.*" matches every name (also one without a "."), a last part without wildcards
// names that one entry. "." and ".." are never listed. Entries come sorted by name (byte order);
// a missing folder gives an empty list.
std::vector<DirectoryEntry> ListDirectory(std::string_view pattern);

// True when name matches the wildcard pattern (case-sensitive, as Linux file names are).
bool MatchesWildcard(std::string_view name, std::string_view pattern);

// Creates one folder level; false (LastFileError tells why) when it exists already or cannot be made.
bool CreateFolder(std::string_view path);
// Deletes a file (not a folder); fails with a sharing violation while an open File does not share delete.
bool DeleteFile(std::string_view path);
// Copies a file; an existing target is overwritten unless failIfExists.
bool CopyFile(std::string_view from, std::string_view to, bool failIfExists);
// Renames a file or folder; fails when the target exists.
bool MoveFile(std::string_view from, std::string_view to);
// Puts a file in the place of another in one step (rename over it): a reader or a crash sees the old file or
// the new one, never a mix or neither. Both must lie in the same folder's file system. The folder is synced,
// so the new name survives a power cut. Fails (target untouched) while an open File holds the target without
// sharing delete.
bool ReplaceFile(std::string_view from, std::string_view to);

// The process's current folder (absolute, "/" separated) and changing it.
std::string GetCurrentFolder();
bool SetCurrentFolder(std::string_view path);

// The running program's full path and its folder (no trailing separator).
std::string ExecutablePath();
std::string ExecutableFolder();

// The user's application-data folder: $XDG_DATA_HOME when set to an absolute path, else ~/.local/share;
// created when missing. No trailing separator.
std::string AppDataFolder();

} // namespace plat
