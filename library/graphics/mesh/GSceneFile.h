// The byte layout of a "gscene" file: its header, string blob, sections and trailing tables read as raw bytes with
// every offset and count checked, and the converter that rewrites a file with its multi-byte fields reversed.
#pragma once

#include "framework/SceneSections.h"
#include "graphics/mesh/GSceneRecords.h"

#include <cstdint>
#include <vector>

class cStream;

// A file as read, before its records are interpreted.
struct cGSceneFileLayout {
    uint32_t reserved[3] = {0, 0, 0};
    uint32_t blobOffset = 0;
    uint32_t blobSize = 0;
    cSectionEntry sections[kGSceneSectionCount];
    cSectionEntry tables[3];

    std::vector<uint8_t> blob;
    std::vector<uint8_t> sectionBytes[kGSceneSectionCount];
    std::vector<uint8_t> tableBytes[3];
    // Where the vertex data begins: behind the last trailing table that has records.
    uint32_t dataPosition = 0;
};

// Reads the header, the blob, the sections (at the position behind the header plus their offsets) and the trailing
// tables (at the position where the last of those ended plus their offsets). False, with a log line, when the file
// is too short for its header or a part lies outside the file.
bool ReadGSceneLayout(cStream& stream, cGSceneFileLayout& layout);

// One piece of a vertex as the converter sees it: its size and whether it holds 4-byte floats to reverse.
struct cGSceneVertexChunk {
    uint32_t size = 0;
    bool floats = false;
};
// The vertex layout of a vertex-buffer record: from its declaration when the range holds an element besides the
// closing one, else from its FVF code. Sizes match the vertex buffer's stride for every layout the engine reads.
std::vector<cGSceneVertexChunk> GSceneVertexLayout(const cGSceneVertexBufferRecord& record,
                                                   const std::vector<uint8_t>& elementTable);
uint32_t GSceneVertexSize(const std::vector<cGSceneVertexChunk>& layout);

// Reads a "gscene" file from input and writes it to output for a big-endian reader: every 32-bit and 16-bit value
// reversed, except the owner placeholders and the vertex elements' four byte fields; bone matrices in 4x3 form.
// False, with a log line and nothing written, when the input is damaged.
bool ConvertGScene(cStream& input, cStream& output);
