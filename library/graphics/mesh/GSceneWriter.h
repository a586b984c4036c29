// Writes "gscene" files from records in memory: the strings, the records of every section, the trailing tables and
// the vertex and index data. The demo's scene compiler and the tests' fixtures both write through it.
#pragma once

#include "graphics/mesh/GSceneRecords.h"
#include "platform/d3d9/d3d9.h"

#include <cstdint>
#include <string>
#include <vector>

class cGSceneData;

namespace gscene {

// Everything a file holds. Section 0 (the string offsets) is made from the
// strings.
struct GSceneContent {
    uint32_t reserved[3] = {0, 0, 0};
    // Written where meshes, object clips and collision parts hold their owner.
    uint32_t ownerPlaceholder = 0;
    std::vector<std::string> strings;
    cGSceneSections sections;
    std::vector<cGSceneVertexBufferRecord> vertexBuffers;
    std::vector<uint32_t> indexCounts;
    std::vector<D3DVERTEXELEMENT9> elements;
    std::vector<std::vector<uint8_t>> vertexData; // one block per vertex buffer
    std::vector<std::vector<uint16_t>> indexData; // one block per index buffer

    // The index of the string, appended when new.
    uint32_t Name(const std::string& text);
};

// The file: 220-byte header, blob, sections 0 to 21, the three tables, vertex
// data, index data, without gaps.
std::vector<uint8_t> WriteGScene(const GSceneContent& content);

// What a loaded scene holds, read back from its records and buffers, for
// writing it again.
GSceneContent ContentOf(const cGSceneData& data);

} // namespace gscene
