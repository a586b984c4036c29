// Scene XML to compiled scene: each node's children contiguous and numbered after all of its siblings, before the
// next sibling's children; attributes become fields or properties; strings, matrices and colours are shared.
#include "scene/data/cSceneCompiler.h"

#include "framework/XmlNode.h"
#include "framework/cFrameworkUtils.h"
#include "framework/cMemoryStream.h"
#include "framework/cStream.h"
#include "platform/CLocaleNumbers.h"

#include <bit>
#include <cstring>

namespace {

// The output buffer is reserved at this size so that ordinary scenes are written without reallocation.
constexpr uint32_t kInitialCapacity = 100000;

// Reads up to count numbers as a "%f %f ..." scan does: blanks skipped, each number in the C locale, stopping at
// the first text that is not a number. Unread entries keep their values.
void ScanFloats(const std::string& text, float* values, int count) {
    // Each pass parses one number from where the last one stopped; when nothing parses,
    // ParseDoubleC leaves end at p and the scan ends. For "1 2 x 4" with count 4, values[0] and
    // values[1] become 1 and 2, and values[2] and values[3] keep what the caller put there.
    const char* p = text.c_str();
    for (int i = 0; i < count; ++i) {
        const char* end = p;
        const double value = plat::ParseDoubleC(p, &end);
        if (end == p)
            return;
        values[i] = float(value);
        p = end;
    }
}

// A missing attribute gives the caller's default; a present one is parsed by StringToDouble,
// whatever its text.
float AttributeNumber(const XmlNode& element, const char* name, float missing) {
    const XmlNode* attribute = element.FindAttribute(name);
    return attribute ? float(StringToDouble(attribute->text.c_str())) : missing;
}

// Only A to Z change, so motion names that differ only in ASCII case share one string; other bytes
// are kept as they are.
std::string ToLowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

} // namespace

// Compiles into a memory stream, then seeks back to its start so that ReadCompiledScene parses
// exactly the bytes just written and runs its checks on them before the tables are handed out.
std::unique_ptr<cSceneData> cSceneCompiler::CompileScene(const XmlNode& element, const std::string& sceneName) {
    cMemoryStream stream;
    stream.Resize(kInitialCapacity);
    cSceneCompiler compiler;
    compiler.Compile(element, sceneName, stream);
    stream.Seek(0, cStream::kSeekBegin);
    return ReadCompiledScene(stream);
}

// The dedupe indexes hold positions in the tables, so they must be cleared together with data_ for
// a compiler object to compile a second scene.
void cSceneCompiler::Reset() {
    data_ = cSceneData();
    strings_.clear();
    stringIndex_.clear();
    matrixIndex_.clear();
    colourIndex_.clear();
}

void cSceneCompiler::Compile(const XmlNode& element, const std::string& sceneName, cStream& target) {
    // The string table is filled in first-use order, so when sceneName is not empty it becomes
    // string 0. The root's white also becomes colour 0, which is the index each child object
    // starts with before its own "color" attribute.
    Reset();
    cSceneNode root;
    root.name = AddSceneString(sceneName);
    root.type = AddSceneString("object");
    root.model = -1;
    root.motion = -1;
    root.matrix = AddSceneMatrix(cMatrix());
    root.colour = AddSceneColour({1.0f, 1.0f, 1.0f, 1.0f});
    root.visible = 1;
    root.enabled = 1;
    data_.nodes.push_back(root);
    CompileSceneChildren(element, 0);

    // Strings are packed only after the whole tree is compiled. Each string records the byte
    // offset where it starts and is followed by a terminator: "a" and "bc" give offsets 0 and 2
    // and the bytes a\0bc\0.
    for (const std::string& text : strings_) {
        const uint32_t offset = uint32_t(data_.strings.size());
        data_.stringOffsets.push_back(g_bigEndian ? __builtin_bswap32(offset) : offset);
        data_.strings.insert(data_.strings.end(), text.begin(), text.end());
        data_.strings.push_back('\0');
    }
    WriteCompiledScene(target, data_);
}

// Empty text is never stored and maps to -1. An equal text returns the index it got first, so each
// distinct string is stored exactly once.
int32_t cSceneCompiler::AddSceneString(const std::string& text) {
    if (text.empty())
        return -1;
    auto [it, added] = stringIndex_.try_emplace(text, int32_t(strings_.size()));
    if (added)
        strings_.push_back(text);
    return it->second;
}

uint32_t cSceneCompiler::AddSceneMatrix(const cMatrix& matrix) {
    // The key is the raw bits of the 16 floats, so 0.0 and -0.0 are kept as separate entries.
    std::array<uint32_t, 16> key;
    std::memcpy(key.data(), matrix.m, sizeof(key));
    auto [it, added] = matrixIndex_.try_emplace(key, uint32_t(data_.matrices.size()));
    if (added)
        data_.matrices.push_back(matrix);
    return it->second;
}

uint32_t cSceneCompiler::AddSceneColour(const cColor& colour) {
    // Colours whose packed values are equal share one entry, even when their floats differ.
    auto [it, added] =
        colourIndex_.try_emplace(PackColorArgb(colour.a, colour.r, colour.g, colour.b), uint32_t(data_.colours.size()));
    if (added)
        data_.colours.push_back(colour);
    return it->second;
}

uint32_t cSceneCompiler::ReserveChildren(const XmlNode& element, uint32_t node) {
    // The children will occupy the slots [firstChild, firstChild + childCount). For an element
    // with add_motion, a, animation and b while the table holds 5 nodes, one clip and one
    // parameter are appended, a and b get nodes 5 and 6, and the table grows to 7.
    const uint32_t firstChild = uint32_t(data_.nodes.size());
    uint32_t childCount = 0;
    {
        cSceneNode& parent = data_.nodes[node];
        parent.firstChild = firstChild;
        parent.firstParameter = uint32_t(data_.parameters.size());
        parent.firstClip = uint32_t(data_.clips.size());
    }
    for (const XmlNode* child = element.firstChild; child; child = child->next) {
        if (child->name == "add_motion") {
            cSceneClip clip;
            ParseSceneClip(*child, clip);
            data_.clips.push_back(clip);
        } else if (child->name == "animation") {
            const int32_t name = AddSceneString(GetXmlAttribute(child, "name", ""));
            data_.parameters.push_back({name, AttributeNumber(*child, "speed", 1.0f)});
        } else {
            ++childCount;
        }
    }
    // The parent's reference is taken again, and endChild is written before the resize, because
    // resize may move the node table.
    cSceneNode& parent = data_.nodes[node];
    parent.endParameter = uint32_t(data_.parameters.size());
    parent.endClip = uint32_t(data_.clips.size());
    parent.endChild = firstChild + childCount;
    data_.nodes.resize(firstChild + childCount);
    return firstChild;
}

void cSceneCompiler::CompileSceneChildren(const XmlNode& element, uint32_t node) {
    // Depth first with a stack of its own rather than recursion, so no nesting of objects runs the compiler off
    // its stack: each level keeps the next child element to compile and the node it fills.
    struct Level {
        const XmlNode* child;
        uint32_t index;
    };
    std::vector<Level> levels;
    // The root's children are reserved before anything is compiled. Each child then reserves its
    // own children as soon as it is built, so all descendants of a node are numbered before the
    // children of its next sibling.
    levels.push_back({element.firstChild, ReserveChildren(element, node)});
    while (!levels.empty()) {
        Level& level = levels.back();
        const XmlNode* child = level.child;
        // These elements were already consumed by ReserveChildren. Skipping the same names here
        // keeps the slot numbers in step with the count it reserved.
        while (child && (child->name == "add_motion" || child->name == "animation"))
            child = child->next;
        if (!child) {
            levels.pop_back();
            continue;
        }
        const uint32_t index = level.index++;
        // The level is advanced while the reference is still valid, since the push_back below may
        // reallocate levels.
        level.child = child->next;
        // Built aside: reserving the children below grows the node table and would move a reference into it.
        cSceneNode built;
        built.type = AddSceneString(child->name);
        // An element whose name is empty becomes a plain "object".
        if (built.type == -1)
            built.type = AddSceneString("object");
        built.matrix = AddSceneMatrix(cMatrix());
        built.colour = 0;
        built.visible = 1;
        built.enabled = 1;
        built.model = -1;
        built.motion = -1;
        // A child without a "name" attribute keeps string 0.
        built.name = 0;
        // The property range is exactly what ApplyAttribute appends between here and the end of
        // the attribute loop.
        built.firstProperty = uint32_t(data_.properties.size());
        for (const XmlNode* attribute = child->firstAttribute; attribute; attribute = attribute->next)
            ApplyAttribute(*attribute, built);
        built.endProperty = uint32_t(data_.properties.size());
        data_.nodes[index] = built;
        // Pushing the new level makes this child's children compile before its remaining siblings.
        levels.push_back({child->firstChild, ReserveChildren(*child, index)});
    }
}

void cSceneCompiler::ApplyAttribute(const XmlNode& attribute, cSceneNode& node) {
    const std::string& name = attribute.name;
    const std::string& value = attribute.text;
    if (name == "name") {
        node.name = AddSceneString(value);
    } else if (name == "shader_req") {
        // Any value other than the two words, including an empty one, gives kVariantAlways.
        node.variant = value == "must_be"       ? cSceneNode::kVariantWithShaders
                       : value == "must_not_be" ? cSceneNode::kVariantWithoutShaders
                                                : cSceneNode::kVariantAlways;
    } else if (name == "local") {
        // A fresh buffer for each attribute: numbers it lacks are 0, not a sibling's leftovers.
        float numbers[12] = {};
        ScanFloats(value, numbers, 12);
        cMatrix matrix;
        // The twelve numbers fill four rows of three, and the fourth column becomes 0, 0, 0, 1.
        // For "1 0 0 0 1 0 0 0 1 5 6 7" that gives an identity rotation with translation row 5, 6,
        // 7.
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 3; ++column)
                matrix.m[row][column] = numbers[row * 3 + column];
            matrix.m[row][3] = row == 3 ? 1.0f : 0.0f;
        }
        node.matrix = AddSceneMatrix(matrix);
    } else if (name == "model") {
        node.model = AddSceneString(value);
    } else if (name == "motion") {
        node.motion = AddSceneString(ToLowerAscii(value));
    } else if (name == "enable") {
        node.enabled = IsTrueString(value) ? 1 : 0;
    } else if (name == "visible") {
        node.visible = IsTrueString(value) ? 1 : 0;
    } else if (name == "color") {
        // The text is read as alpha, red, green, blue, with missing values left at 1: "0.5" gives
        // alpha 0.5 and a white colour. The call moves the leading alpha to the end.
        float argb[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        ScanFloats(value, argb, 4);
        node.colour = AddSceneColour({argb[1], argb[2], argb[3], argb[0]});
    } else {
        // Any other attribute becomes a property holding the string indexes of its name and value;
        // an empty value is stored as -1.
        const uint32_t key = uint32_t(AddSceneString(name));
        data_.properties.push_back({key, AddSceneString(value)});
    }
}

void cSceneCompiler::ParseSceneClip(const XmlNode& element, cSceneClip& clip) {
    const XmlNode* loop = element.FindAttribute("loop");
    // A clip loops only when the attribute is present and true. Missing numbers are 0, and a
    // missing name is -1.
    clip.loop = loop && IsTrueString(loop->text) ? 1 : 0;
    clip.first = AttributeNumber(element, "first", 0.0f);
    clip.last = AttributeNumber(element, "last", 0.0f);
    clip.length = AttributeNumber(element, "length", 0.0f);
    clip.name = AddSceneString(GetXmlAttribute(&element, "name", ""));
}
