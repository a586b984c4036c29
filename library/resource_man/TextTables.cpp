// Text ids, lookups and the binary form of text tables.
#include "resource_man/TextTables.h"

#include "framework/BinaryArchive.h"
#include "framework/cStream.h"
#include "platform/BinaryReader.h"

namespace {

// The least a chapter or section (name length and a count) and a phrase (two lengths) take.
constexpr uint32_t kMinEntrySize = 8;

// Reads a count, then that many name and value pairs. table[name] makes the entry on first sight,
// so a repeated name reads into the same entry again. The count is checked at 8 bytes per entry.
template <class Table, class ReadValue>
bool ReadNamedEntries(plat::BinaryReader& reader, Table& table, ReadValue read) {
    uint32_t count;
    if (!ReadCount(reader, kMinEntrySize, count))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        std::string name;
        if (!ReadString(reader, name) || !read(table[name]))
            return false;
    }
    return true;
}

} // namespace

// A static object, so a failed lookup returns a reference that outlives any table.
const std::u16string& GetEmptyText() {
    static const std::u16string empty;
    return empty;
}

// Splits on the last two backslashes. "p" gives default, default, p; "s\p" gives default, s, p;
// "c\x\s\p" gives chapter "c\x", section s, phrase p. An empty id gives an empty phrase.
void SplitTextId(const std::string& id, std::string& chapter, std::string& section, std::string& phrase) {
    chapter = "default";
    section = "default";
    const size_t last = id.rfind('\\');
    if (last == std::string::npos) {
        phrase = id;
        return;
    }
    phrase = id.substr(last + 1);
    const std::string before = id.substr(0, last);
    const size_t previous = before.rfind('\\');
    if (previous == std::string::npos) {
        section = before;
        return;
    }
    section = before.substr(previous + 1);
    chapter = before.substr(0, previous);
}

// Returns a reference into the table, or the shared empty text when any of the three levels is
// missing. The reference is valid only while the table is left unchanged.
const std::u16string& FindTextIn(const cChapterTable& table, const std::string& chapter, const std::string& section,
                                 const std::string& phrase) {
    auto chapterEntry = table.find(chapter);
    if (chapterEntry == table.end())
        return GetEmptyText();
    auto sectionEntry = chapterEntry->second.find(section);
    if (sectionEntry == chapterEntry->second.end())
        return GetEmptyText();
    auto phraseEntry = sectionEntry->second.find(phrase);
    if (phraseEntry == sectionEntry->second.end())
        return GetEmptyText();
    return phraseEntry->second;
}

// Nested as chapters, their sections, then their phrases, each level a count followed by names;
// the phrase texts are written as wide strings.
void WriteChapterTable(cStream& stream, const cChapterTable& table) {
    WriteInt32(stream, static_cast<int32_t>(table.size()));
    for (const auto& [chapter, sections] : table) {
        WriteString(stream, chapter);
        WriteInt32(stream, static_cast<int32_t>(sections.size()));
        for (const auto& [section, phrases] : sections) {
            WriteString(stream, section);
            WriteInt32(stream, static_cast<int32_t>(phrases.size()));
            for (const auto& [phrase, text] : phrases) {
                WriteString(stream, phrase);
                WriteWideString(stream, text);
            }
        }
    }
}

// Cleared first. On damaged data the table is left holding what was read before the failure.
bool ReadChapterTable(plat::BinaryReader& reader, cChapterTable& table) {
    table.clear();
    return ReadNamedEntries(reader, table, [&](cSectionTable& sections) {
        return ReadNamedEntries(reader, sections, [&](cPhraseTable& phrases) {
            return ReadNamedEntries(reader, phrases,
                                    [&](std::u16string& text) { return ReadWideString(reader, text); });
        });
    });
}

// The stream is read through a BinaryReader and handed to the reader overload.
bool ReadChapterTable(cStream& stream, cChapterTable& table) {
    return ReadThroughReader(stream, [&](plat::BinaryReader& reader) { return ReadChapterTable(reader, table); });
}
