// The layout of packed resource files ("RDFZ"): the magic, the name of the method that stored the header block,
// the block (the method, type and name tables), a directory of 20-byte entries, then the entries' stored bytes.
// Reading it needs the archiver only, never the resource manager; cResourcePack builds resources on top of it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class cStream;

constexpr char kPackMagic[4] = {'R', 'D', 'F', 'Z'};

// One directory entry of a packed file: five u32 values.
struct cPackEntry {
    uint32_t offset = 0; // of the stored bytes, from the start of the file
    uint32_t size = 0;   // of the stored bytes
    uint32_t typeIndex = 0;
    uint32_t nameIndex = 0;
    uint32_t methodIndex = 0;
};

// A packed file's tables and directory; every entry's indices lie inside the tables and its bytes inside the file.
struct cPackContents {
    std::vector<std::string> methods;
    std::vector<std::string> types;
    std::vector<std::string> names;
    std::vector<cPackEntry> entries;
};

// Reads the header and directory of a packed file from its start. A file that does not start with the magic is no
// pack: true, with empty contents. A damaged one gives false with a log line naming the path.
bool ReadPackContents(cStream& file, const std::string& path, cPackContents& contents);

// Writes the count and the five values of each entry (reversed while g_bigEndian is set).
void WritePackDirectory(cStream& stream, const std::vector<cPackEntry>& entries);
// Reads the count and the entries; false when the count does not fit in what is left of the stream.
bool ReadPackDirectory(cStream& stream, std::vector<cPackEntry>& entries);
// Index of the first element equal to text, or -1.
int FindStringIndex(const std::vector<std::string>& list, const std::string& text);
