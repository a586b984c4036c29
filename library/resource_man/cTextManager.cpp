// Localised text lookups and the reading of the game configuration's text groups.
#include "resource_man/cTextManager.h"

#include "framework/XmlNode.h"
#include "framework/cFrameworkUtils.h"
#include "resource_man/cResourceHandle.h"
#include "resource_man/cResourceManager.h"
#include "resource_man/cTextResource.h"
#include "resource_man/cXmlResource.h"

#include <vector>

namespace {

// Nested groups add no level: their phrases go into the same table, in document order. The nesting is walked
// with a list of places to resume at instead of recursion, so no depth of groups runs it off its stack.
void ReadPhrases(const XmlNode& group, cPhraseTable& phrases) {
    // Entering a group pushes that group's next sibling. When a level runs out, the loop resumes
    // from the last pushed node. For [p1, group B [p2], p3] the order is p1, p2, p3. A null pushed
    // for a group that is the last child is popped again at once.
    std::vector<const XmlNode*> resume;
    const XmlNode* child = group.firstChild;
    for (;;) {
        if (!child) {
            if (resume.empty())
                return;
            child = resume.back();
            resume.pop_back();
            continue;
        }
        if (child->name == "group") {
            resume.push_back(child->next);
            child = child->firstChild;
            continue;
        }
        if (child->name == "phrase") {
            std::string text = GetXmlAttribute(child, "text", "def");
            // The order matters: the CR-LF entity pair is reduced to the LF entity before that
            // entity becomes a newline, so "&#xD;&#xA;" gives one newline and no stray "&#xD;".
            ReplaceAll(text, "\\n", "\n");
            ReplaceAll(text, "&#xD;&#xA;", "&#xA;");
            ReplaceAll(text, "&#xA;", "\n");
            // A later phrase of the same name, even in a nested group, replaces the earlier one.
            phrases[GetXmlAttribute(child, "name", "def")] = Utf8ToWideString(text);
        }
        child = child->next;
    }
}

void ReadSections(const XmlNode& chapter, cSectionTable& sections) {
    for (const XmlNode* child = chapter.firstChild; child; child = child->next) {
        // Groups without a name go to "default", and groups of the same name merge into one
        // section.
        if (child->name == "group")
            ReadPhrases(*child, sections[GetXmlAttribute(child, "name", "default")]);
    }
}

void ReadChapters(const XmlNode& texts, cChapterTable& table) {
    for (const XmlNode* child = texts.firstChild; child; child = child->next) {
        if (child->name == "group")
            ReadSections(*child, table[GetXmlAttribute(child, "name", "default")]);
    }
}

} // namespace

cTextManager::cTextManager() {
    RegisterResourceType();
}

cTextManager::~cTextManager() {
    table_.clear();
}

void cTextManager::RegisterResourceType() {
    cResourceManager::Instance()->RegisterType("text_resource", &CreateTextResource);
}

const std::u16string& cTextManager::GetText(const std::string& id) const {
    std::string chapter, section, phrase;
    // The id is split into its three levels before the lookup.
    SplitTextId(id, chapter, section, phrase);
    return FindTextIn(table_, chapter, section, phrase);
}

const std::u16string& cTextManager::FindText(const std::string& chapter, const std::string& section,
                                             const std::string& phrase) const {
    return FindTextIn(table_, chapter, section, phrase);
}

void cTextManager::LoadTexts(const cResourceHandle& config) {
    // The cast gives null for an empty handle or for a resource that is not an "xml" resource, and
    // nothing is loaded then.
    cXmlResource* resource = dynamic_cast<cXmlResource*>(config.Get());
    if (!resource)
        return;
    const XmlNode* group = resource->GetDocument().GetRoot().FindChildByPath("group");
    if (!group)
        return;
    for (const XmlNode* child = group->firstChild; child; child = child->next) {
        // Every "texts" child is read, so several of them add to the same table.
        if (GetXmlAttribute(child, "name", "") == "texts")
            ReadChapters(*child, table_);
    }
}
