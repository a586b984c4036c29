// The reader of the engine's XML subset: elements, double-quoted attributes, element text, comments and the
// declaration, read one byte at a time from a stream into a fresh tree.
#pragma once

#include "framework/XmlNode.h"

#include <cstdint>
#include <memory>
#include <string>

class cStream;

class Xml {
public:
    explicit Xml(cStream& stream);

    // The tree read from the stream (elements still open at the end are kept as read so far), or null on a
    // malformed document; the reason is then in GetMessage.
    std::unique_ptr<XmlNode> Parse();
    // The message of the last failure, empty when there was none.
    const std::string& GetMessage() const { return message_; }

private:
    void ReadByte();
    void SkipSpaces();
    bool ReadToken();
    void ReadQuoted();
    void ReadText();
    // Reads tokens up to and including ">" (or the end of the stream).
    void SkipToClose();
    void SkipComment();
    // Records a failure message (printf-style, one text argument).
    void Trace(const char* format, const std::string& argument);

    cStream& stream_;
    // Bytes are taken from the stream a block at a time; one virtual read per byte dominated parsing.
    unsigned char block_[4096];
    uint32_t blockLength_ = 0;
    uint32_t blockPosition_ = 0;
    std::string token_;
    unsigned char current_ = 0;
    bool end_ = false;
    std::string message_;
};
