// Reading and saving whole XML documents.
#include "framework/XmlDocument.h"

#include "framework/Xml.h"
#include "framework/cMemoryStream.h"

XmlDocument::XmlDocument() : root_("default") {
}

XmlDocument::XmlDocument(const std::string& rootName) : root_(rootName) {
}

XmlDocument::XmlDocument(cStream& stream) : root_("") {
    Load(stream);
}

XmlDocument::~XmlDocument() = default;

bool XmlDocument::Read(cStream& stream) {
    root_.DeleteChildren();
    Xml parser(stream);
    std::unique_ptr<XmlNode> parsed = parser.Parse();
    if (!parsed)
        return false;
    root_.Swap(*parsed);
    return true;
}

bool XmlDocument::Load(cStream& stream) {
    cMemoryStream copy(stream);
    return Read(copy);
}

bool XmlDocument::Save(cStream& stream) {
    stream.SetSize(0);
    static const char declaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    stream.Write(declaration, sizeof declaration - 1);
    root_.Write(stream, "");
    return true;
}
