// A document: owns one root element (after a read, the file's top element) and reads and writes it.
#pragma once

#include "framework/Xml.h"
#include "framework/XmlNode.h"

#include <string>

class cStream;

class XmlDocument {
public:
    // The root is named "default".
    XmlDocument();
    explicit XmlDocument(const std::string& rootName);
    // Loads the stream; a failed load leaves an empty root.
    explicit XmlDocument(cStream& stream);
    virtual ~XmlDocument();

    // Parses the stream into the root; on failure the root keeps its name but has no children or attributes.
    bool Read(cStream& stream);
    // Reads the whole stream from its start, as Read would read a copy of it in memory.
    bool Load(cStream& stream);
    // Truncates the stream, writes the declaration line and the root; no final line break.
    bool Save(cStream& stream);

    XmlNode& GetRoot() { return root_; }
    const XmlNode& GetRoot() const { return root_; }

private:
    // Parses the given range of the stream into the root.
    bool ReadFrom(cStream& stream, Xml::Range range);

    XmlNode root_;
};
