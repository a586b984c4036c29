// The process-wide service of localised texts: one table filled from the game configuration's "texts" groups,
// looked up by ids of up to three levels (chapter\section\phrase).
#pragma once

#include "framework/cSingletonInstance.h"
#include "resource_man/TextTables.h"

#include <string>

class cResourceHandle;

class cTextManager : public cSingletonInstance<cTextManager> {
public:
    // Registers the resource type "text_resource".
    cTextManager();
    ~cTextManager() override;

    // Registers "text_resource" with the resource manager; it has no file extension.
    static void RegisterResourceType();

    // The text of an id, or the shared empty text. The reference stays valid while the table is not changed.
    const std::u16string& GetText(const std::string& id) const;
    const std::u16string& FindText(const std::string& chapter, const std::string& section,
                                   const std::string& phrase) const;
    // Adds the texts of an "xml" resource's "texts" groups (under its root's first "group" element); a text
    // loaded later replaces an earlier one of the same id. An empty handle does nothing.
    void LoadTexts(const cResourceHandle& config);

    const cChapterTable& GetTable() const { return table_; }

private:
    cChapterTable table_;
};
