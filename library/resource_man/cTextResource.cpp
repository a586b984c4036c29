// Text-table resources in their XML and binary forms.
#include "resource_man/cTextResource.h"

#include "framework/XmlNode.h"
#include "framework/cFrameworkUtils.h"
#include "framework/cLog.h"
#include "framework/cMemoryStream.h"

namespace {

// Children of element named like tag, each given with its "name" attribute (default "default").
template <class Visit> void ForEachNamedChild(const XmlNode& element, const char* tag, Visit visit) {
    for (const XmlNode* child = element.firstChild; child; child = child->next) {
        // Only exact tag matches are visited; other children and text are skipped.
        if (child->name == tag)
            visit(*child, GetXmlAttribute(child, "name", "default"));
    }
}

} // namespace

std::unique_ptr<cResource> CreateTextResource(const std::string& name, const cResourceSource& source) {
    return std::make_unique<cTextResource>(name, source);
}

cResourceTable& GetTextResourceTable() {
    // The table is allocated on first use and never freed, so it stays valid for any
    // RemoveFromTable that runs during shutdown.
    static cResourceTable* table = new cResourceTable;
    return *table;
}

cTextResource::cTextResource(const std::string& name, const cResourceSource& source) : cResource(name, source) {
}

bool cTextResource::Load() {
    // A table already filled, for instance by LoadFromXml from a declaration, is kept and not
    // re-read from the source.
    if (!table_.empty())
        return true;
    cMemoryStream bytes;
    // Bytes that cannot be fetched leave the table empty without a log line; only damaged bytes
    // are logged, and anything they filled in part is cleared.
    if (GetSource().Fetch(bytes) && !ReadChapterTable(bytes, table_)) {
        KLOG(kLogError, "damaged text table in resource %s", GetName().c_str());
        table_.clear();
    }
    return true;
}

bool cTextResource::Unload() {
    table_.clear();
    return true;
}

void cTextResource::AddToTable() {
    EnterTable(GetTextResourceTable());
}

void cTextResource::RemoveFromTable() {
    LeaveTable(GetTextResourceTable());
}

void cTextResource::WriteToStream(cStream& target) {
    // Writes the table as it stands, which is empty when nothing has been loaded.
    WriteChapterTable(target, table_);
}

// Merges into the existing table; a chapter or section without a name goes to "default", and a
// phrase without one goes to "def".
void cTextResource::LoadFromXml(const XmlNode& element) {
    ForEachNamedChild(element, "chapter", [&](const XmlNode& chapter, const std::string& chapterName) {
        cSectionTable& sections = table_[chapterName];
        ForEachNamedChild(chapter, "section", [&](const XmlNode& section, const std::string& sectionName) {
            cPhraseTable& phrases = sections[sectionName];
            for (const XmlNode* phrase = section.firstChild; phrase; phrase = phrase->next) {
                if (phrase->name != "phrase")
                    continue;
                std::string text = GetXmlAttribute(phrase, "text", "def");
                // Only the two-character "\n" sequence becomes a newline here; the XML entity
                // forms that the configuration reader also converts are left as they are.
                ReplaceAll(text, "\\n", "\n");
                phrases[GetXmlAttribute(phrase, "name", "def")] = Utf8ToWideString(text);
            }
        });
    });
}

std::string cTextResource::GetTypeName() {
    return "text_resource";
}
