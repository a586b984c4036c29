// The "xml" resource: an XML document read from a loose text file or, inside packed files, from binary XML.
#pragma once

#include "framework/XmlDocument.h"
#include "resource_man/cResource.h"

#include <memory>

class cXmlResource : public cResource {
public:
    cXmlResource(const std::string& name, const cResourceSource& source);
    static std::unique_ptr<cResource> Create(const std::string& name, const cResourceSource& source);

    // A loose file is parsed as XML text, a pack entry read as binary XML. False when the bytes cannot be had
    // or the binary form is damaged (the document then stays empty).
    bool Load() override;
    // Deletes the root's children and attributes.
    bool Unload() override;
    void AddToTable() override;
    void RemoveFromTable() override;
    // The document's root as binary XML.
    void WriteToStream(cStream& target) override;
    // False: packs always hold the binary form, so the builder loads the document to write it.
    bool IsRawCopy() override;
    std::string GetTypeName() override;

    XmlDocument& GetDocument() { return document_; }

private:
    XmlDocument document_;
};
