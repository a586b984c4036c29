// Save files with a checksum framing (4-byte length, 4-byte Adler-32 of the payload, the payload), and writing
// them so that a crash or a full disk never costs the file that was there before.
#pragma once

#include "framework/SavedFiles.h"
#include "framework/cMemoryStream.h"

#include <string>

// The longest file name the file systems take, in bytes.
inline constexpr size_t kMaxFileNameLength = 255;

// Writes the payload's length and Adler-32, then the payload's bytes.
void WriteChecked(cMemoryStream& payload, cStream& out);
// Reads a framed payload from the input's position into the memory stream and checks it; on success the memory
// stream holds exactly the payload, positioned at its start. Fails (with a log line) when the input is shorter than
// the framing, shorter than its stored length, or when the checksum differs. Never reads or allocates more than
// the input holds.
bool ReadChecked(cStream& in, cMemoryStream& payload);

// Writes the framed payload to "temp_file" in the folder of path, syncs it and renames it over path. On any failure
// the file at path stays as it was, the failure is logged and told (SaveFileWhole) and the result is false.
bool WriteCheckedFile(const std::string& path, cMemoryStream& payload);
// Copies a file by the same road: the target is replaced only by a whole, synced copy. False (logged) otherwise.
bool CopyFileSafely(const std::string& from, const std::string& to);
