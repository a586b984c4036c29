// Writing and reading binary XML.
#include "resource_man/BinaryXml.h"

#include "framework/BinaryArchive.h"
#include "framework/XmlNode.h"
#include "framework/XmlNodeMaker.h"
#include "framework/cLog.h"
#include "framework/cStream.h"
#include "platform/BinaryReader.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace {

// Far deeper than any scene or script; a damaged count chain cannot run the reader off its stack.
constexpr int kMaxDepth = 512;
// The least an attribute (two lengths) and a child element (two lengths and two counts) take.
constexpr uint32_t kMinAttributeSize = 8;
constexpr uint32_t kMinElementSize = 16;

// A string read in place: the bytes stay in the reader's buffer until they are copied.
bool ReadText(plat::BinaryReader& reader, std::string_view& text) {
    uint32_t length;
    if (!ReadCount(reader, 1, length))
        return false;
    const std::span<const uint8_t> bytes = reader.Bytes(length);
    text = std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return true;
}

// The attributes and children of an element whose name and text are read.
bool ReadContents(plat::BinaryReader& reader, XmlNodeMaker& maker, XmlNode& element, int depth) {
    if (depth > kMaxDepth) {
        KLOG(kLogError, "binary XML nested deeper than %d elements", kMaxDepth);
        return false;
    }
    std::string_view name;
    std::string_view text;
    uint32_t count;
    if (!ReadCount(reader, kMinAttributeSize, count))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        if (!ReadText(reader, name) || !ReadText(reader, text))
            return false;
        maker.AddAttribute(element, name, text);
    }
    if (!ReadCount(reader, kMinElementSize, count))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        if (!ReadText(reader, name) || !ReadText(reader, text))
            return false;
        if (!ReadContents(reader, maker, *maker.AddChild(element, name, text), depth + 1))
            return false;
    }
    return true;
}

} // namespace

void WriteBinaryXml(cStream& stream, const XmlNode& element) {
    WriteString(stream, element.name);
    WriteString(stream, element.text);
    WriteInt32(stream, element.GetAttributeCount());
    for (const XmlNode* attribute = element.firstAttribute; attribute; attribute = attribute->next) {
        WriteString(stream, attribute->name);
        WriteString(stream, attribute->text);
    }
    WriteInt32(stream, element.GetChildCount());
    for (const XmlNode* child = element.firstChild; child; child = child->next)
        WriteBinaryXml(stream, *child);
}

bool ReadBinaryXml(plat::BinaryReader& reader, XmlNode& element) {
    // The element is the caller's and owns its strings; the nodes below it share one arena.
    std::string_view name;
    std::string_view text;
    if (!ReadText(reader, name) || !ReadText(reader, text))
        return false;
    element.name = name;
    element.text = text;
    XmlNodeMaker maker;
    return ReadContents(reader, maker, element, 0);
}

bool ReadBinaryXml(cStream& stream, XmlNode& element) {
    return ReadThroughReader(stream, [&](plat::BinaryReader& reader) { return ReadBinaryXml(reader, element); });
}
