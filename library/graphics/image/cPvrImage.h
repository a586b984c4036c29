// The PVR reader: PowerVR texture files with the legacy 44- or 52-byte header, uncompressed or PVRTC (decompressed
// here), handed back as pixels in one of the engine's pixel formats.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

struct cPvrImage {
    // Set by the caller: the file, to the end of the bytes the caller holds.
    std::span<const uint8_t> data;
    // The pixels are bytes R, G, B, A (decompressed PVRTC); otherwise they keep the file's own layout.
    bool redFirst = false;
    uint32_t compressedSize = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    int32_t engineFormat = 0;
    // True when the pixels live in ownedPixels; false when they point into data.
    bool owned = false;
    const uint8_t* pixels = nullptr;
    std::vector<uint8_t> ownedPixels;
};

// The engine format of a PVR pixel type (0 when not accepted); decompress is set for the PVRTC types, keep
// compressed never (the device gets plain pixels).
int32_t PvrTypeToEngineFormat(uint32_t pixelType, bool& keepCompressed, bool& decompress);

// Recognises and reads the PVR file in data: the top level of the first surface. False for anything
// else (another header size, cube maps, twiddled plain pixels, an unknown pixel type) and for a file whose pixel
// data is shorter than its size says.
bool ReadPvrImage(cPvrImage& image);

// Writes the image's pixels into a locked texture level of its engine format (rows pitch bytes apart), each pixel
// converted from the file's channel order to the Direct3D one.
bool CopyPvrPixels(const cPvrImage& image, uint8_t* destination, size_t pitch);
