// The "text_resource" resource: a table of localised texts, declared in XML resource lists and stored in packed
// files in binary form.
#pragma once

#include "resource_man/TextTables.h"
#include "resource_man/cResource.h"

#include <memory>

class cTextResource : public cResource {
public:
    cTextResource(const std::string& name, const cResourceSource& source);

    // Reads the binary form from the source unless the table already holds texts. True in every case: a
    // source that cannot be read (or is damaged, which is logged) leaves the table empty.
    bool Load() override;
    // Empties the table.
    bool Unload() override;
    void AddToTable() override;
    void RemoveFromTable() override;
    // The binary form.
    void WriteToStream(cStream& target) override;
    // Reads the "chapter", "section" and "phrase" children of the resource's element into the table.
    void LoadFromXml(const XmlNode& element) override;
    std::string GetTypeName() override;

    const cChapterTable& GetTable() const { return table_; }

private:
    cChapterTable table_;
};

// The creator of the type.
std::unique_ptr<cResource> CreateTextResource(const std::string& name, const cResourceSource& source);
// Name table of the text resources.
cResourceTable& GetTextResourceTable();
