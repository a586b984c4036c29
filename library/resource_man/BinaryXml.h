// Binary XML, the form in which packed resource files store XML documents: per element its name and text, its
// attributes (count, then name and value each) and its children (count, then each child in the same form).
#pragma once

class cStream;
class XmlNode;
namespace plat {
class BinaryReader;
}

// Writes the element and its subtree; counts and lengths are reversed while g_bigEndian is set.
void WriteBinaryXml(cStream& stream, const XmlNode& element);
// Fills an existing element from the stream. False, with the element left partly filled, when the data is
// damaged: counts or lengths beyond the bytes left, or nesting deeper than any document the engine writes.
bool ReadBinaryXml(cStream& stream, XmlNode& element);
bool ReadBinaryXml(plat::BinaryReader& reader, XmlNode& element);
