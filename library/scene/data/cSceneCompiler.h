// The scene XML compiler: turns a "resource" element of a declaration file into the compiled scene form, with
// strings, matrices and colours shared among the nodes that use equal ones.
#pragma once

#include "scene/data/cSceneData.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class XmlNode;
class cStream;

class cSceneCompiler {
public:
    // Compiles the element into compiled scene bytes in memory and reads them back; null only when that read
    // fails. The root node is named sceneName.
    static std::unique_ptr<cSceneData> CompileScene(const XmlNode& element, const std::string& sceneName);

    // Compiles the element and writes the compiled scene file at the target's position. String offsets are
    // written byte-reversed while g_bigEndian is set (the form "-reorder" packs carry).
    void Compile(const XmlNode& element, const std::string& sceneName, cStream& target);

    // -1 for an empty text; otherwise the index of the equal string, appended when new.
    int32_t AddSceneString(const std::string& text);
    // The first matrix with the same 64 bytes, appended when there is none.
    uint32_t AddSceneMatrix(const cMatrix& matrix);
    // The first colour with the same packed ARGB value (so the first one keeps its exact floats).
    uint32_t AddSceneColour(const cColor& colour);
    // Compiles the element's children into the node's ranges: "add_motion" gives clips, "animation" model
    // parameters, every other element a child object; then each child object's own children, depth first.
    void CompileSceneChildren(const XmlNode& element, uint32_t node);
    // Fills a clip from an "add_motion" element.
    void ParseSceneClip(const XmlNode& element, cSceneClip& clip);

    const cSceneData& GetData() const { return data_; }

private:
    void Reset();
    // Gives the node its clips and parameters from the element and reserves the contiguous range of its child
    // objects; returns the first of them.
    uint32_t ReserveChildren(const XmlNode& element, uint32_t node);
    // Applies one attribute of a child object's element to its node (an unknown one becomes a property).
    void ApplyAttribute(const XmlNode& attribute, cSceneNode& node);

    cSceneData data_;
    std::vector<std::string> strings_;
    std::unordered_map<std::string, int32_t> stringIndex_;
    std::map<std::array<uint32_t, 16>, uint32_t> matrixIndex_;
    std::unordered_map<uint32_t, uint32_t> colourIndex_;
};
