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
    // The next byte into current_; end_ when its read leaves the stream at its end.
    void ReadByte() {
        // Within the block and not its last byte: the end cannot be reached here.
        if (blockPosition_ + 1 < blockLength_) {
            current_ = block_[blockPosition_++];
            end_ = false;
            return;
        }
        ReadByteAtBlockEnd();
    }
    void ReadByteAtBlockEnd();
    void SkipSpaces();
    bool ReadToken();
    void ReadQuoted();
    void ReadText();
    // Appends the bytes from the block's position up to the first stop byte, leaving out the block's last byte (the
    // one whose read may end the stream); the next ReadByte goes on from there. The byte-wise loops would append
    // each of these bytes just the same.
    void TakeRun(const bool (&stop)[256]);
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
