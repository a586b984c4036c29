// PVRTC decompression: per texel, the colours A and B of the 2 x 2 neighbourhood of blocks are interpolated
// bilinearly at 5554 precision and mixed by the texel's modulation value.
#include "graphics/image/PvrtcDecompress.h"

#include "platform/ByteOrder.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kBlockHeight = 4;

bool IsPowerOfTwo(uint32_t v) {
    return v != 0 && (v & (v - 1)) == 0;
}

uint32_t BlockWidth(bool twoBitMode) {
    return twoBitMode ? 8 : 4;
}

// Morton index of a block: bits of y and x interleaved (y in the lower bit of each pair) over the smaller
// dimension, the rest of the larger coordinate above them.
uint32_t TwiddleIndex(uint32_t blocksY, uint32_t blocksX, uint32_t y, uint32_t x) {
    uint32_t minimum = blocksX;
    uint32_t rest = y;
    if (blocksY < blocksX) {
        minimum = blocksY;
        rest = x;
    }
    uint32_t twiddled = 0;
    uint32_t source = 1;
    uint32_t target = 1;
    int shift = 0;
    while (source < minimum) {
        if (y & source)
            twiddled |= target;
        if (x & source)
            twiddled |= target << 1;
        source <<= 1;
        target <<= 2;
        ++shift;
    }
    return twiddled | ((rest >> shift) << (2 * shift));
}

int LimitCoordinate(int value, int size, bool wrap) {
    if (wrap)
        return value & (size - 1);
    return std::clamp(value, 0, size - 1);
}

// Colours A (index 0) and B (index 1) of a block as 5-bit red, green, blue and 4-bit alpha.
void UnpackColours(uint32_t colourWord, int colours[2][4]) {
    const uint32_t raw[2] = {colourWord & 0xFFFEu, colourWord >> 16};
    for (int i = 0; i < 2; ++i) {
        int* c = colours[i];
        if (raw[i] & 0x8000u) {
            // Opaque: RGB 555, colour A's blue has 4 bits.
            c[0] = int((raw[i] >> 10) & 0x1F);
            c[1] = int((raw[i] >> 5) & 0x1F);
            c[2] = int(raw[i] & 0x1F);
            if (i == 0)
                c[2] |= c[2] >> 4;
            c[3] = 0xF;
        } else {
            // Translucent: ARGB 3444, colour A's blue has 3 bits.
            c[0] = int((raw[i] >> 7) & 0x1E);
            c[0] |= c[0] >> 4;
            c[1] = int((raw[i] >> 3) & 0x1E);
            c[1] |= c[1] >> 4;
            c[2] = int((raw[i] & 0xF) << 1);
            c[2] |= c[2] >> (i == 0 ? 3 : 4);
            c[3] = int((raw[i] >> 11) & 0xE);
        }
    }
}

// Modulation values (2 bits each) and modes of one block, placed at (startX, startY) of the neighbourhood.
struct Modulation {
    int values[8][16] = {};
    int modes[8][16] = {};
};

void UnpackModulation(uint32_t modulationWord, uint32_t colourWord, bool twoBitMode, Modulation& out, int startX,
                      int startY) {
    int mode = int(colourWord & 1);
    uint32_t bits = modulationWord;
    if (twoBitMode && mode) {
        // Interpolated: only every other texel is stored. Bit 0 picks H-and-V against H-only or V-only; the
        // centre texel's low bit then tells the two apart and its high bit stands for both.
        if (bits & 1) {
            mode = (bits & (1u << 20)) ? 3 : 2;
            if (bits & (1u << 21))
                bits |= 1u << 20;
            else
                bits &= ~(1u << 20);
        }
        if (bits & 2)
            bits |= 1;
        else
            bits &= ~1u;
        for (int y = 0; y < kBlockHeight; ++y)
            for (int x = 0; x < 8; ++x) {
                out.modes[y + startY][x + startX] = mode;
                if (((x ^ y) & 1) == 0) {
                    out.values[y + startY][x + startX] = int(bits & 3);
                    bits >>= 2;
                }
            }
    } else if (twoBitMode) {
        // One bit per texel: 0 or full.
        for (int y = 0; y < kBlockHeight; ++y)
            for (int x = 0; x < 8; ++x) {
                out.modes[y + startY][x + startX] = mode;
                out.values[y + startY][x + startX] = (bits & 1) ? 3 : 0;
                bits >>= 1;
            }
    } else {
        for (int y = 0; y < kBlockHeight; ++y)
            for (int x = 0; x < 4; ++x) {
                out.modes[y + startY][x + startX] = mode;
                out.values[y + startY][x + startX] = int(bits & 3);
                bits >>= 2;
            }
    }
}

// The texel's place inside the neighbourhood: the right half of the left blocks or the left half of the right ones.
int LocalX(int x, bool twoBitMode) {
    return twoBitMode ? (x & 7) | ((~x & 4) << 1) : (x & 3) | ((~x & 2) << 1);
}

int LocalY(int y) {
    return (y & 3) | ((~y & 2) << 1);
}

// Modulation weight of B out of 8; punchThrough set when the texel is fully transparent.
int ModulationAt(int x, int y, bool twoBitMode, const Modulation& m, bool& punchThrough) {
    static constexpr int kStandard[4] = {0, 3, 5, 8};
    static constexpr int kPunchThrough[4] = {0, 4, 4, 8};
    const int lx = LocalX(x, twoBitMode);
    const int ly = LocalY(y);
    punchThrough = false;
    const int mode = m.modes[ly][lx];
    if (mode == 0)
        return kStandard[m.values[ly][lx]];
    if (twoBitMode) {
        if (((lx ^ ly) & 1) == 0)
            return kStandard[m.values[ly][lx]];
        if (mode == 1)
            return (kStandard[m.values[ly - 1][lx]] + kStandard[m.values[ly + 1][lx]] +
                    kStandard[m.values[ly][lx - 1]] + kStandard[m.values[ly][lx + 1]] + 2) /
                   4;
        if (mode == 2)
            return (kStandard[m.values[ly][lx - 1]] + kStandard[m.values[ly][lx + 1]] + 1) / 2;
        return (kStandard[m.values[ly - 1][lx]] + kStandard[m.values[ly + 1][lx]] + 1) / 2;
    }
    punchThrough = m.values[ly][lx] == 2;
    return kPunchThrough[m.values[ly][lx]];
}

// Bilinear blend of the four blocks' colours at the texel, widened to 8 bits per channel.
void Interpolate(const int p[4], const int q[4], const int r[4], const int s[4], bool twoBitMode, int x, int y,
                 int result[4]) {
    const int v = LocalY(y) - kBlockHeight / 2;
    const int blockWidth = int(BlockWidth(twoBitMode));
    const int u = LocalX(x, twoBitMode) - blockWidth / 2;
    for (int k = 0; k < 4; ++k) {
        const int top = p[k] * blockWidth + u * (q[k] - p[k]);
        const int bottom = r[k] * blockWidth + u * (s[k] - r[k]);
        result[k] = top * 4 + v * (bottom - top);
    }
    if (twoBitMode) {
        for (int k = 0; k < 3; ++k)
            result[k] >>= 2;
        result[3] >>= 1;
    } else {
        for (int k = 0; k < 3; ++k)
            result[k] >>= 1;
    }
    // 5.3 fixed point to 8 bits, 4.4 to 8 bits.
    for (int k = 0; k < 3; ++k)
        result[k] += result[k] >> 5;
    result[3] += result[3] >> 4;
}

} // namespace

size_t PvrtcDataSize(bool twoBitMode, uint32_t width, uint32_t height) {
    if (!IsPowerOfTwo(width) || !IsPowerOfTwo(height))
        return 0;
    const size_t blocksX = std::max<uint32_t>(2, width / BlockWidth(twoBitMode));
    const size_t blocksY = std::max<uint32_t>(2, height / kBlockHeight);
    return blocksX * blocksY * 8;
}

bool DecompressPvrtc(std::span<const uint8_t> data, bool twoBitMode, uint32_t width, uint32_t height, bool wrap,
                     uint8_t* output) {
    const size_t needed = PvrtcDataSize(twoBitMode, width, height);
    if (needed == 0 || data.size() < needed || !output)
        return false;
    const int blockWidth = int(BlockWidth(twoBitMode));
    const int blocksX = std::max(2, int(width) / blockWidth);
    const int blocksY = std::max(2, int(height) / kBlockHeight);

    // The neighbourhood changes only every few texels; it is unpacked again only then.
    uint32_t previous[2][2] = {{~0u, ~0u}, {~0u, ~0u}};
    int colours[2][2][2][4] = {};
    Modulation modulation;
    for (int y = 0; y < int(height); ++y) {
        for (int x = 0; x < int(width); ++x) {
            const int blockX = LimitCoordinate(x - blockWidth / 2, int(width), wrap) / blockWidth;
            const int blockY = LimitCoordinate(y - kBlockHeight / 2, int(height), wrap) / kBlockHeight;
            const int nextX = LimitCoordinate(blockX + 1, blocksX, wrap);
            const int nextY = LimitCoordinate(blockY + 1, blocksY, wrap);
            const uint32_t blocks[2][2] = {
                {TwiddleIndex(uint32_t(blocksY), uint32_t(blocksX), uint32_t(blockY), uint32_t(blockX)),
                 TwiddleIndex(uint32_t(blocksY), uint32_t(blocksX), uint32_t(blockY), uint32_t(nextX))},
                {TwiddleIndex(uint32_t(blocksY), uint32_t(blocksX), uint32_t(nextY), uint32_t(blockX)),
                 TwiddleIndex(uint32_t(blocksY), uint32_t(blocksX), uint32_t(nextY), uint32_t(nextX))}};
            if (std::memcmp(previous, blocks, sizeof(blocks)) != 0) {
                for (int i = 0; i < 2; ++i)
                    for (int j = 0; j < 2; ++j) {
                        const uint8_t* block = data.data() + size_t(blocks[i][j]) * 8;
                        const uint32_t modulationWord = plat::LoadLe32(block);
                        const uint32_t colourWord = plat::LoadLe32(block + 4);
                        UnpackColours(colourWord, colours[i][j]);
                        UnpackModulation(modulationWord, colourWord, twoBitMode, modulation, j * blockWidth,
                                         i * kBlockHeight);
                    }
                std::memcpy(previous, blocks, sizeof(blocks));
            }
            int a[4];
            int b[4];
            Interpolate(colours[0][0][0], colours[0][1][0], colours[1][0][0], colours[1][1][0], twoBitMode, x, y, a);
            Interpolate(colours[0][0][1], colours[0][1][1], colours[1][0][1], colours[1][1][1], twoBitMode, x, y, b);
            bool punchThrough = false;
            const int mod = ModulationAt(x, y, twoBitMode, modulation, punchThrough);
            uint8_t* texel = output + (size_t(y) * width + size_t(x)) * 4;
            for (int k = 0; k < 4; ++k)
                texel[k] = uint8_t((a[k] * 8 + mod * (b[k] - a[k])) >> 3);
            if (punchThrough)
                texel[3] = 0;
        }
    }
    return true;
}
