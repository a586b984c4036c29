// A document: owns one root element (after a read, the file's top element) and reads and writes it.
#pragma once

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
    // Copies the whole stream into memory first (the reader takes one byte per call), then Read.
    bool Load(cStream& stream);
    // Truncates the stream, writes the declaration line and the root; no final line break.
    bool Save(cStream& stream);

    XmlNode& GetRoot() { return root_; }
    const XmlNode& GetRoot() const { return root_; }

private:
    XmlNode root_;
};
