// The byte-by-byte XML reader: a tokenizer and a four-state machine over its tokens.
#include "framework/Xml.h"

#include "framework/cFrameworkUtils.h"
#include "framework/cLog.h"
#include "framework/cStream.h"

namespace {

// The same bound as binary XML: far deeper than any scene or script, and the tree's users may walk it recursively.
constexpr int kMaxDepth = 512;

bool IsSpace(unsigned char c) {
    return c == 0 || c == 9 || c == 10 || c == 13 || c == 32;
}

// Line feed and carriage return are no delimiters: a line break right after a name becomes part of it.
bool IsDelimiter(unsigned char c) {
    return c == 9 || c == 32 || c == '"' || c == '/' || c == '<' || c == '=' || c == '>';
}

bool StartsWith(const std::string& text, const char* prefix, size_t length) {
    return text.size() >= length && text.compare(0, length, prefix, length) == 0;
}

} // namespace

Xml::Xml(cStream& stream) : stream_(stream) {
    token_.reserve(1000);
}

void Xml::ReadByte() {
    if (blockPosition_ == blockLength_) {
        blockLength_ = stream_.Read(block_, sizeof block_);
        blockPosition_ = 0;
        if (blockLength_ == 0) {
            // Nothing more can be read (the end, or a stream that fails): the last byte stays current.
            end_ = true;
            return;
        }
    }
    current_ = block_[blockPosition_++];
    end_ = blockPosition_ == blockLength_ && stream_.IsEof();
}

void Xml::SkipSpaces() {
    while (IsSpace(current_) && !end_)
        ReadByte();
}

bool Xml::ReadToken() {
    token_.clear();
    SkipSpaces();
    token_ += static_cast<char>(current_);
    if (IsDelimiter(current_)) {
        ReadByte();
        return !end_;
    }
    ReadByte();
    while (!end_ && !IsDelimiter(current_)) {
        token_ += static_cast<char>(current_);
        ReadByte();
    }
    return !end_;
}

void Xml::ReadQuoted() {
    SkipSpaces();
    while (current_ != '"' && !end_)
        ReadByte();
    token_.clear();
    ReadByte();
    while (!end_ && current_ != '"') {
        token_ += static_cast<char>(current_);
        ReadByte();
    }
    current_ = 0;
}

void Xml::ReadText() {
    SkipSpaces();
    token_.clear();
    while (current_ != '<' && !end_) {
        token_ += static_cast<char>(current_);
        ReadByte();
    }
    TrimString(token_);
}

void Xml::SkipToClose() {
    for (;;) {
        const bool more = ReadToken();
        if (token_ == ">" || !more)
            return;
    }
}

void Xml::SkipComment() {
    // Dashes inside the opening token do not count: the closing "--" is looked for after it.
    int dashes = current_ == '-' ? 1 : 0;
    while (dashes < 2) {
        ReadByte();
        if (end_)
            break;
        dashes = current_ == '-' ? dashes + 1 : 0;
    }
    SkipToClose();
}

void Xml::Trace(const char* format, const std::string& argument) {
    char buffer[1000];
    FormatString(buffer, format, argument.c_str());
    message_ = buffer;
}

std::unique_ptr<XmlNode> Xml::Parse() {
    message_.clear();
    auto result = std::make_unique<XmlNode>("");
    XmlNode* open = nullptr;
    int depth = 0;
    int state = 0;
    if (!ReadToken())
        return result;
    for (;;) {
        switch (state) {
        case 0:
            if (token_ == "<") {
                state = 1;
            } else if (!StartsWith(token_, "\xEF\xBB\xBF", 3)) {
                Trace("XmlError::Open tag waiting, but found :%s\n", token_);
                return nullptr;
            }
            break;
        case 1:
            if (StartsWith(token_, "!--", 3)) {
                SkipComment();
                state = 0;
            } else if (token_ == "/") {
                state = 2;
            } else if (token_ == "?xml") {
                SkipToClose();
                state = 0;
            } else {
                if (++depth > kMaxDepth) {
                    Trace("Xml::Nested deeper than 512 elements at %s\n", token_);
                    KLOG(kLogError, "XML nested deeper than %d elements", kMaxDepth);
                    return nullptr;
                }
                if (open) {
                    open = open->AddChild(std::make_unique<XmlNode>(token_));
                } else {
                    // A second top-level element renames the result and adds to it.
                    result->name = token_;
                    open = result.get();
                }
                state = 3;
            }
            break;
        case 2:
            // A closing tag with no element open is refused like a mismatched one.
            if (!open || token_ != open->name) {
                Trace("Xml::Looking for name %s but found\n", open ? open->name : std::string());
                return nullptr;
            }
            open = open->parent;
            --depth;
            SkipToClose();
            state = 0;
            break;
        case 3:
            if (token_ == "/") {
                ReadToken();
                if (token_ != ">") {
                    Trace("Xml::Missed close branch in node %s\n", open->name);
                    return nullptr;
                }
                open = open->parent;
                --depth;
                state = 0;
            } else if (token_ == ">") {
                ReadText();
                ReplaceAll(token_, "&amp;", "&");
                ReplaceAll(token_, "&quot;", "\"");
                open->text = token_;
                state = 0;
            } else {
                XmlNode* attribute = open->AddAttribute(token_);
                ReadToken();
                if (token_ != "=") {
                    Trace("Xml::Expected '=' but found %s\n", token_);
                    return nullptr;
                }
                ReadQuoted();
                ReplaceAll(token_, "&amp;", "&");
                ReplaceAll(token_, "&quot;", "\"");
                ReplaceAll(token_, "&#xD;&#xA;", "&#xA;");
                ReplaceAll(token_, "&#xA;", "\n");
                attribute->text = token_;
            }
            break;
        }
        if (!ReadToken())
            return result;
    }
}
