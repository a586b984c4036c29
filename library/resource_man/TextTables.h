// The three-level tables of localised texts (chapter, section, phrase → UTF-16 text), their binary form, and
// the splitting and lookup of text ids.
#pragma once

#include <map>
#include <string>

class cStream;
namespace plat {
class BinaryReader;
}

// Ordered by exact byte comparison of the names, so the binary form runs in name order.
using cPhraseTable = std::map<std::string, std::u16string>;
using cSectionTable = std::map<std::string, cPhraseTable>;
using cChapterTable = std::map<std::string, cSectionTable>;

// The shared empty text that every miss returns.
const std::u16string& GetEmptyText();

// Splits an id at its last two "\": chapter\section\phrase; a level the id leaves out is "default". With three
// or more "\" the chapter keeps everything before the second-to-last one.
void SplitTextId(const std::string& id, std::string& chapter, std::string& section, std::string& phrase);
// The text of an id already split, or the empty text when any level is missing (no fallback to "default").
const std::u16string& FindTextIn(const cChapterTable& table, const std::string& chapter, const std::string& section,
                                 const std::string& phrase);

// Counts and lengths are reversed while g_bigEndian is set; name bytes and text units never are.
void WriteChapterTable(cStream& stream, const cChapterTable& table);
// Empties the table, then reads it. False when the data is damaged (counts or lengths beyond the bytes left);
// the table then holds what was read before the damage.
bool ReadChapterTable(cStream& stream, cChapterTable& table);
bool ReadChapterTable(plat::BinaryReader& reader, cChapterTable& table);
