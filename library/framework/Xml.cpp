// The XML reader: a tokenizer over the input in memory and a four-state machine over its tokens.
#include "framework/Xml.h"

#include "framework/XmlArena.h"
#include "framework/cFrameworkUtils.h"
#include "framework/cLog.h"
#include "framework/cStream.h"

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// The same bound as binary XML: far deeper than any scene or script, and the tree's users may walk it recursively.
constexpr int kMaxDepth = 512;
// Spare bytes after the input: a terminating NUL and a vector's width of reading room.
constexpr size_t kSpare = 1 + 16;

enum : unsigned char { kSpace = 1, kDelimiter = 2 };

// White space is NUL, tab, line feed, carriage return and space; line feed and carriage return are no delimiters,
// so a line break right after a name becomes part of it.
struct ByteClasses {
    unsigned char of[256] = {};
    char self[256] = {}; // each byte value at its own index: one-byte tokens point here
    ByteClasses() {
        for (unsigned char c : {0, 9, 10, 13, 32})
            of[c] |= kSpace;
        for (unsigned char c : {'\t', ' ', '"', '/', '<', '=', '>'})
            of[c] |= kDelimiter;
        for (int c = 0; c < 256; ++c)
            self[c] = static_cast<char>(c);
    }
};
const ByteClasses kClasses;

bool IsSpace(unsigned char c) {
    return kClasses.of[c] & kSpace;
}

bool IsDelimiter(unsigned char c) {
    return kClasses.of[c] & kDelimiter;
}

// The first index in [from, to) holding stop, or to; sets ampersand when an '&' comes before it. Reads up to 15
// bytes past to, which the spare bytes cover.
size_t FindStop(const char* bytes, size_t from, size_t to, char stop, bool& ampersand) {
#ifdef __SSE2__
    const __m128i stops = _mm_set1_epi8(stop);
    const __m128i ands = _mm_set1_epi8('&');
    for (size_t at = from; at < to; at += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
        const unsigned found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, stops)));
        const unsigned amps = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, ands)));
        if (found) {
            const unsigned offset = static_cast<unsigned>(__builtin_ctz(found));
            const size_t index = std::min(at + offset, to);
            if (amps & ((1u << offset) - 1) && at + static_cast<unsigned>(__builtin_ctz(amps)) < index)
                ampersand = true;
            return index;
        }
        if (amps && at + static_cast<unsigned>(__builtin_ctz(amps)) < to)
            ampersand = true;
    }
    return to;
#else
    size_t index = from;
    while (index < to && bytes[index] != stop)
        ampersand |= bytes[index++] == '&';
    return index;
#endif
}

// Moves count bytes down to an earlier place; gaps between references are short, too short for a library call.
void MoveDown(char* to, const char* from, size_t count) {
    if (to == from)
        return;
    if (count > 32) {
        std::memmove(to, from, count);
        return;
    }
    for (size_t i = 0; i < count; ++i)
        to[i] = from[i];
}

bool StartsAt(const char* text, size_t left, std::string_view prefix) {
    return left >= prefix.size() && std::memcmp(text, prefix.data(), prefix.size()) == 0;
}

// The first index in [from, to) holding byte, or to. Reads up to 15 bytes past to, which the spare bytes cover.
size_t FindByte(const char* bytes, size_t from, size_t to, char byte) {
#ifdef __SSE2__
    const __m128i bytes16 = _mm_set1_epi8(byte);
    for (size_t at = from; at < to; at += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
        const unsigned found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, bytes16)));
        if (found)
            return std::min(at + static_cast<unsigned>(__builtin_ctz(found)), to);
    }
    return to;
#else
    const void* found = from < to ? std::memchr(bytes + from, byte, to - from) : nullptr;
    return found ? static_cast<size_t>(static_cast<const char*>(found) - bytes) : to;
#endif
}

struct Replacement {
    std::string_view from; // starts with '&'
    std::string_view to;   // no longer than from
};

// One left-to-right pass over the text in place, returning its new size: at each '&' the first replacement whose
// from starts there is made and the pass goes on after it; an '&' that starts none is kept. With one replacement
// this replaces every occurrence, the search resuming after the inserted text.
template <size_t N> size_t ReplaceInPlace(char* text, size_t size, const Replacement (&replacements)[N]) {
    size_t read = 0;
    size_t write = 0;
    for (;;) {
        const size_t at = FindByte(text, read, size, '&');
        MoveDown(text + write, text + read, at - read);
        write += at - read;
        if (at == size)
            return write;
        const Replacement* made = nullptr;
        for (const Replacement& replacement : replacements) {
            if (StartsAt(text + at, size - at, replacement.from)) {
                made = &replacement;
                break;
            }
        }
        if (made) {
            std::memcpy(text + write, made->to.data(), made->to.size());
            write += made->to.size();
            read = at + made->from.size();
        } else {
            text[write++] = '&';
            read = at + 1;
        }
    }
}

// Element text: every "&amp;" becomes "&", then every "&quot;" a double quote, in one pass. The second replacement
// can only find "&quot;" where the input holds "&quot;" or "&amp;quot;" at an '&' the first one looked at (every
// '&' of the input): its other bytes are no '&' and so come through the first pass unchanged.
size_t DecodeText(char* text, size_t size) {
    static constexpr Replacement kText[] = {{"&amp;quot;", "\""}, {"&amp;", "&"}, {"&quot;", "\""}};
    return ReplaceInPlace(text, size, kText);
}

// Attribute values: each replacement over the whole value in turn.
size_t DecodeValue(char* text, size_t size) {
    static constexpr Replacement kValue[][1] = {
        {{"&amp;", "&"}}, {{"&quot;", "\""}}, {{"&#xD;&#xA;", "&#xA;"}}, {{"&#xA;", "\n"}}};
    for (const auto& replacement : kValue)
        size = ReplaceInPlace(text, size, replacement);
    return size;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

} // namespace

// Reading the input as a stream would be read one byte at a time ("reading a byte" below), but a run at once
// where the byte loops would append byte after byte. Lives on the parser's stack, so its fields stay in
// registers.
struct Xml::Tokenizer {
    char* bytes;
    size_t size;
    size_t limit;
    size_t position = 0;
    unsigned char current = 0;
    bool end = false;
    // The token: a part of the input, or (for a delimiter, or the last byte at the end) one byte of its own.
    size_t tokenStart = 0;
    size_t tokenSize = 0;
    int tokenByte = -1;
    // An '&' was seen in the last quoted value or text.
    bool ampersand = false;

    std::string_view Token() const {
        if (tokenByte >= 0)
            return {&kClasses.self[tokenByte], 1};
        return {bytes + tokenStart, tokenSize};
    }
    bool TokenIs(char byte) const { return tokenByte == static_cast<unsigned char>(byte); }

    // The byte at index ends a run of reads from position on: it becomes current, or, at the limit, the reads
    // reached the end. Then the last byte was read, unless the position was already past it (then nothing was
    // read and the current byte stays); bytes from the position on are still as they came.
    void StopAt(size_t index) {
        if (index < limit) {
            current = static_cast<unsigned char>(bytes[index]);
            position = index + 1;
            end = false;
            return;
        }
        if (position < size)
            current = static_cast<unsigned char>(bytes[size - 1]);
        position = size;
        end = true;
    }

    // A one-byte read: end is set when it leaves the stream at its end (or nothing more could be read).
    void ReadByte() {
        if (position < limit) {
            current = static_cast<unsigned char>(bytes[position++]);
            end = false;
        } else {
            StopAt(limit);
        }
    }

    void SkipSpaces() {
        if (!IsSpace(current) || end)
            return;
        size_t index = position;
        while (index < limit && IsSpace(static_cast<unsigned char>(bytes[index])))
            ++index;
        StopAt(index);
    }

    bool ReadToken() {
        SkipSpaces();
        if (IsDelimiter(current) || end) {
            tokenByte = current;
            ReadByte();
            return !end;
        }
        // The current byte was just read from the input at position - 1: the token runs on from there, and ends
        // before the delimiter, or before the byte whose read ends the stream.
        tokenByte = -1;
        tokenStart = position - 1;
        size_t index = position;
        while (index < limit && !IsDelimiter(static_cast<unsigned char>(bytes[index])))
            ++index;
        tokenSize = index - tokenStart;
        StopAt(index);
        return !end;
    }

    // Skips to the next double quote, then takes the bytes up to the one after it; the closing quote is consumed.
    void ReadQuoted() {
        SkipSpaces();
        ampersand = false;
        if (current != '"' && !end) {
            StopAt(FindByte(bytes, position, size, '"'));
        }
        tokenByte = -1;
        tokenStart = position;
        const size_t stop = position < limit ? FindStop(bytes, position, limit, '"', ampersand) : position;
        tokenSize = stop - tokenStart;
        StopAt(stop);
        current = 0;
    }

    // The bytes up to the next '<' (which stays current), trimmed at both ends.
    void ReadText() {
        SkipSpaces();
        ampersand = false;
        size_t start = position;
        size_t stop = position;
        if (current != '<' && !end) {
            start = position - 1;
            stop = FindStop(bytes, position, limit, '<', ampersand);
            ampersand |= bytes[start] == '&';
            StopAt(stop);
        }
        while (start < stop && static_cast<unsigned char>(bytes[start]) <= 32)
            ++start;
        while (stop > start && static_cast<unsigned char>(bytes[stop - 1]) <= 32)
            --stop;
        tokenByte = -1;
        tokenStart = start;
        tokenSize = stop - start;
    }

    // Reads tokens up to and including ">" (or the end of the stream).
    void SkipToClose() {
        for (;;) {
            const bool more = ReadToken();
            if (TokenIs('>') || !more)
                return;
        }
    }

    void SkipComment() {
        // Dashes inside the opening token do not count: the closing "--" is looked for after it.
        int dashes = current == '-' ? 1 : 0;
        while (dashes < 2) {
            ReadByte();
            if (end)
                break;
            dashes = current == '-' ? dashes + 1 : 0;
        }
        SkipToClose();
    }

    // Gives the token (a part of the input) to a node's string. The byte after it, already read or a spare one,
    // becomes its terminating NUL; an empty token may sit at a byte not read yet and is left alone.
    void Lend(XmlString& string) const {
        if (tokenSize == 0) {
            string.Borrow(nullptr, 0);
            return;
        }
        bytes[tokenStart + tokenSize] = 0;
        string.Borrow(bytes + tokenStart, static_cast<uint32_t>(tokenSize));
    }
};

Xml::Xml(cStream& stream, Range range) : arena_(XmlArena::Create()) {
    if (range == kWholeStream) {
        const uint32_t size = stream.GetSize();
        bytes_ = arena_->AllocateBytes(size + kSpare);
        stream.Seek(0, cStream::kSeekBegin);
        // A stream that delivers less than it claims is read as the shorter copy it gives.
        size_ = stream.Read(bytes_, size);
        limit_ = size_ > 0 ? size_ - 1 : 0;
    } else {
        // The size tells how much is likely left; a stream that has more is read on in larger steps.
        const uint32_t position = stream.Seek(0, cStream::kSeekCurrent);
        const uint32_t total = stream.GetSize();
        size_t capacity = (total > position ? total - position : 0) + size_t{4096};
        bytes_ = arena_->AllocateBytes(capacity + kSpare);
        bool ended = false;
        for (;;) {
            if (size_ == capacity) {
                char* grown = arena_->AllocateBytes(capacity * 2 + kSpare);
                std::memcpy(grown, bytes_, size_);
                bytes_ = grown;
                capacity *= 2;
            }
            const size_t room = std::min<size_t>(capacity - size_, UINT32_MAX);
            const uint32_t got = stream.Read(bytes_ + size_, static_cast<uint32_t>(room));
            size_ += got;
            if (stream.IsEof()) {
                ended = true;
                break;
            }
            if (got == 0)
                break;
        }
        // A stream that fails before its end ends one read later: its last byte is still taken.
        limit_ = ended && size_ > 0 ? size_ - 1 : size_;
    }
    std::memset(bytes_ + size_, 0, kSpare);
}

Xml::~Xml() {
    arena_->Release();
}

void Xml::Trace(const char* format, std::string_view argument) {
    char buffer[1000];
    FormatString(buffer, format, std::string(argument).c_str());
    message_ = buffer;
}

std::unique_ptr<XmlNode> Xml::Parse() {
    message_.clear();
    if (parsed_) {
        // Names and texts were cut out of the input in place: it cannot be read a second time.
        message_ = "Xml::The input was parsed already\n";
        return nullptr;
    }
    parsed_ = true;
    Tokenizer in{bytes_, size_, limit_};
    // The result and the nodes read come from the arena that holds the input, so their strings can stay there.
    std::unique_ptr<XmlNode> result(XmlNode::MakeIn(*arena_));
    XmlNode* open = nullptr;
    // The open element's last attribute, where the next one is appended.
    XmlNode* lastAttribute = nullptr;
    int depth = 0;
    int state = 0;
    if (!in.ReadToken())
        return result;
    for (;;) {
        switch (state) {
        case 0:
            if (in.TokenIs('<')) {
                state = 1;
            } else if (!StartsWith(in.Token(), "\xEF\xBB\xBF")) {
                Trace("XmlError::Open tag waiting, but found :%s\n", in.Token());
                return nullptr;
            }
            break;
        case 1:
            if (in.TokenIs('/')) {
                state = 2;
            } else if (StartsWith(in.Token(), "!--")) {
                in.SkipComment();
                state = 0;
            } else if (in.Token() == "?xml") {
                in.SkipToClose();
                state = 0;
            } else {
                if (++depth > kMaxDepth) {
                    Trace("Xml::Nested deeper than 512 elements at %s\n", in.Token());
                    KLOG(kLogError, "XML nested deeper than %d elements", kMaxDepth);
                    return nullptr;
                }
                lastAttribute = nullptr;
                if (open) {
                    open = open->AppendChild(XmlNode::MakeIn(*arena_));
                } else {
                    // A second top-level element renames the result and adds to it.
                    open = result.get();
                    for (lastAttribute = open->firstAttribute; lastAttribute && lastAttribute->next;)
                        lastAttribute = lastAttribute->next;
                }
                in.Lend(open->name);
                state = 3;
            }
            break;
        case 2:
            // A closing tag with no element open is refused like a mismatched one.
            if (!open || in.Token() != open->name.view()) {
                Trace("Xml::Looking for name %s but found\n", open ? open->name.view() : std::string_view());
                return nullptr;
            }
            open = open->parent;
            --depth;
            in.SkipToClose();
            state = 0;
            break;
        case 3:
            if (in.TokenIs('/')) {
                in.ReadToken();
                if (!in.TokenIs('>')) {
                    Trace("Xml::Missed close branch in node %s\n", open->name.view());
                    return nullptr;
                }
                open = open->parent;
                --depth;
                state = 0;
            } else if (in.TokenIs('>')) {
                in.ReadText();
                // Every pattern replaced starts with "&": texts without one are left as they are.
                if (in.ampersand)
                    in.tokenSize = DecodeText(in.bytes + in.tokenStart, in.tokenSize);
                in.Lend(open->text);
                state = 0;
            } else {
                XmlNode* attribute = open->AdoptAttribute(XmlNode::MakeIn(*arena_), lastAttribute);
                lastAttribute = attribute;
                in.Lend(attribute->name);
                in.ReadToken();
                if (!in.TokenIs('=')) {
                    Trace("Xml::Expected '=' but found %s\n", in.Token());
                    return nullptr;
                }
                in.ReadQuoted();
                if (in.ampersand)
                    in.tokenSize = DecodeValue(in.bytes + in.tokenStart, in.tokenSize);
                in.Lend(attribute->text);
            }
            break;
        }
        if (!in.ReadToken())
            return result;
    }
}
