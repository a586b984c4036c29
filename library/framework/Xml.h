// The reader of the engine's XML subset: elements, double-quoted attributes, element text, comments and the
// declaration, read from a stream into a fresh tree.
#pragma once

#include "framework/XmlNode.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

class XmlArena;
class cStream;

class Xml {
public:
    // Which bytes of the stream are read.
    enum Range {
        kFromPosition, // from the stream's position up to where it ends
        kWholeStream,  // the whole stream from its start, as a copy of it in memory would be read
    };

    // Takes the bytes into memory at once: the tree's names and texts stay in that copy, in the nodes' arena.
    explicit Xml(cStream& stream, Range range = kFromPosition);
    Xml(const Xml&) = delete;
    Xml& operator=(const Xml&) = delete;
    ~Xml();

    // The tree read from the stream (elements still open at the end are kept as read so far), or null on a
    // malformed document; the reason is then in GetMessage. Parses once: the tree takes its strings from the input.
    std::unique_ptr<XmlNode> Parse();
    // The message of the last failure, empty when there was none.
    const std::string& GetMessage() const { return message_; }

private:
    // The reading position and the tokens over the input.
    struct Tokenizer;
    // Records a failure message (printf-style, one text argument).
    void Trace(const char* format, std::string_view argument);

    XmlArena* arena_;
    // The input, followed by spare bytes: a NUL after a string ending at the input's last byte, and room for
    // reading a vector's width past it.
    char* bytes_ = nullptr;
    size_t size_ = 0;
    // Reading the byte at limit_ ends the stream: the last byte when the input ended with the stream's end, one
    // past it when reading stopped early (a failing stream).
    size_t limit_ = 0;
    bool parsed_ = false;
    std::string message_;
};
