// The two dialogue readers. Element names below the root and below the "dialogs" group are not tested; absent
// attributes read as empty texts.
#include "sources/framework/DialogReaders.h"

#include "framework/XmlNode.h"
#include "framework/cFrameworkUtils.h"
#include "resource_man/cTextManager.h"

namespace {

// Only the first "group" child of the root is searched. A "dialogs" group inside a later top-level
// group is not found.
const XmlNode* FindDialogsGroup(const XmlNode& root) {
    const XmlNode* outer = nullptr;
    for (const XmlNode* child = root.firstChild; child && !outer; child = child->next)
        if (child->name == "group")
            outer = child;
    if (!outer)
        return nullptr;
    for (const XmlNode* child = outer->firstChild; child; child = child->next)
        if (child->name == "group" && GetXmlAttribute(child, "name", "") == "dialogs")
            return child;
    return nullptr;
}

std::string Speaker(const XmlNode* line) {
    std::string speaker = GetXmlAttribute(line, "name", "");
    TrimString(speaker);
    return speaker;
}

} // namespace

bool ReadStringsDialogs(const XmlNode& root, DialogTable& dialogs) {
    const XmlNode* group = FindDialogsGroup(root);
    if (!group)
        return false;
    for (const XmlNode* g = group->firstChild; g; g = g->next) {
        // operator[] creates any missing group or dialogue, so an element without a "name" is
        // filed under the empty key.
        std::map<std::string, DialogList>& byName = dialogs[GetXmlAttribute(g, "name", "")];
        for (const XmlNode* d = g->firstChild; d; d = d->next) {
            DialogList& lines = byName[GetXmlAttribute(d, "name", "")];
            for (const XmlNode* l = d->firstChild; l; l = l->next)
                lines.push_back({Speaker(l), Utf8ToWideString(GetXmlAttribute(l, "text", "")), std::string()});
        }
    }
    return true;
}

void ReadDialogsFile(const XmlNode& root, DialogTable& dialogs) {
    cTextManager* texts = cTextManager::Instance();
    // This function has no required root group. Every child of the root counts as a group,
    // whatever its element name.
    for (const XmlNode* g = root.firstChild; g; g = g->next) {
        std::map<std::string, DialogList>& byName = dialogs[GetXmlAttribute(g, "name", "")];
        for (const XmlNode* d = g->firstChild; d; d = d->next) {
            DialogList& lines = byName[GetXmlAttribute(d, "name", "")];
            // Clearing the list makes this file win. For example, a dialogue with 3 lines read
            // earlier from the strings file and 2 lines here ends up with just the 2.
            lines.clear();
            for (const XmlNode* l = d->firstChild; l; l = l->next)
                lines.push_back(
                    {Speaker(l), texts->GetText(GetXmlAttribute(l, "text_id", "")), GetXmlAttribute(l, "anim", "")});
        }
    }
}
