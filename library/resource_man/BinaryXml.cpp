// Writing and reading binary XML.
#include "resource_man/BinaryXml.h"

#include "framework/BinaryArchive.h"
#include "framework/XmlNode.h"
#include "framework/cLog.h"
#include "framework/cStream.h"
#include "platform/BinaryReader.h"

#include <cstdint>
#include <memory>

namespace {

// Far deeper than any scene or script; a damaged count chain cannot run the reader off its stack.
constexpr int kMaxDepth = 512;
// The least an attribute (two lengths) and a child element (two lengths and two counts) take.
constexpr uint32_t kMinAttributeSize = 8;
constexpr uint32_t kMinElementSize = 16;

bool ReadElement(plat::BinaryReader& reader, XmlNode& element, int depth) {
    if (depth > kMaxDepth) {
        KLOG(kLogError, "binary XML nested deeper than %d elements", kMaxDepth);
        return false;
    }
    std::string name;
    std::string text;
    if (!ReadString(reader, name) || !ReadString(reader, text))
        return false;
    element.name = name;
    element.text = text;
    uint32_t count;
    if (!ReadCount(reader, kMinAttributeSize, count))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        if (!ReadString(reader, name))
            return false;
        XmlNode* attribute = element.AddAttribute(name);
        if (!ReadString(reader, text))
            return false;
        attribute->text = text;
    }
    if (!ReadCount(reader, kMinElementSize, count))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        XmlNode* child = element.AddChild(std::make_unique<XmlNode>(std::string()));
        if (!ReadElement(reader, *child, depth + 1))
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
    return ReadElement(reader, element, 0);
}

bool ReadBinaryXml(cStream& stream, XmlNode& element) {
    return ReadThroughReader(stream, [&](plat::BinaryReader& reader) { return ReadBinaryXml(reader, element); });
}
