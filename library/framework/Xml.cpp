// The byte-by-byte XML reader: a tokenizer and a four-state machine over its tokens.
#include "framework/Xml.h"

#include "framework/XmlArena.h"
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

// Stop bytes of the runs TakeRun takes at once.
struct StopTable {
    bool stop[256] = {};
    explicit StopTable(const char* bytes) {
        for (; *bytes; ++bytes)
            stop[static_cast<unsigned char>(*bytes)] = true;
    }
};
const StopTable kDelimiters("\t \"/<=>");
const StopTable kQuote("\"");
const StopTable kOpen("<");

bool StartsWith(const std::string& text, const char* prefix, size_t length) {
    return text.size() >= length && text.compare(0, length, prefix, length) == 0;
}

} // namespace

Xml::Xml(cStream& stream) : stream_(stream) {
    token_.reserve(1000);
}

void Xml::ReadByteAtBlockEnd() {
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

void Xml::TakeRun(const bool (&stop)[256]) {
    if (blockLength_ == 0)
        return;
    const uint32_t last = blockLength_ - 1;
    uint32_t i = blockPosition_;
    while (i < last && !stop[block_[i]])
        ++i;
    if (i > blockPosition_) {
        token_.append(reinterpret_cast<const char*>(block_) + blockPosition_, i - blockPosition_);
        blockPosition_ = i;
    }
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
        TakeRun(kDelimiters.stop);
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
        TakeRun(kQuote.stop);
        ReadByte();
    }
    current_ = 0;
}

void Xml::ReadText() {
    SkipSpaces();
    token_.clear();
    while (current_ != '<' && !end_) {
        token_ += static_cast<char>(current_);
        TakeRun(kOpen.stop);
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
    // The nodes read come from one arena; it goes when the parse is over and the last of its nodes is destroyed.
    XmlArena* arena = XmlArena::Create();
    struct Done {
        XmlArena* arena;
        ~Done() { arena->Release(); }
    } done{arena};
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
                    open = open->AddChild(new (*arena) XmlNode(token_));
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
                // Every pattern replaced starts with "&": texts without one are left as they are.
                if (token_.find('&') != std::string::npos) {
                    ReplaceAll(token_, "&amp;", "&");
                    ReplaceAll(token_, "&quot;", "\"");
                }
                open->text = token_;
                state = 0;
            } else {
                XmlNode* attribute = open->AdoptAttribute(new (*arena) XmlNode(token_));
                ReadToken();
                if (token_ != "=") {
                    Trace("Xml::Expected '=' but found %s\n", token_);
                    return nullptr;
                }
                ReadQuoted();
                if (token_.find('&') != std::string::npos) {
                    ReplaceAll(token_, "&amp;", "&");
                    ReplaceAll(token_, "&quot;", "\"");
                    ReplaceAll(token_, "&#xD;&#xA;", "&#xA;");
                    ReplaceAll(token_, "&#xA;", "\n");
                }
                attribute->text = token_;
            }
            break;
        }
        if (!ReadToken())
            return result;
    }
}
