// Reading and saving whole XML documents.
#include "framework/XmlDocument.h"

#include "framework/Xml.h"
#include "framework/cStream.h"

XmlDocument::XmlDocument() : root_("default") {
}

XmlDocument::XmlDocument(const std::string& rootName) : root_(rootName) {
}

XmlDocument::XmlDocument(cStream& stream) : root_("") {
    Load(stream);
}

XmlDocument::~XmlDocument() = default;

bool XmlDocument::Read(cStream& stream) {
    return ReadFrom(stream, Xml::kFromPosition);
}

bool XmlDocument::Load(cStream& stream) {
    // The parser takes its input into memory itself: the whole stream from its start is the copy Load makes.
    return ReadFrom(stream, Xml::kWholeStream);
}

bool XmlDocument::ReadFrom(cStream& stream, Xml::Range range) {
    root_.DeleteChildren();
    Xml parser(stream, range);
    std::unique_ptr<XmlNode> parsed = parser.Parse();
    if (!parsed)
        return false;
    root_.Swap(*parsed);
    return true;
}

bool XmlDocument::Save(cStream& stream) {
    stream.SetSize(0);
    static const char declaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    stream.Write(declaration, sizeof declaration - 1);
    root_.Write(stream, "");
    return true;
}
