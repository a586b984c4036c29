// The "aimg" and "jimg" containers with our own writers, and the JPEG texture reader.
#include "graphics/image/ImageContainers.h"
#include "graphics/image/cJpegImageReader.h"
#include "platform/DebugOutput.h"
#include "platform/image/Jpeg.h"

#include "TextureTestUtil.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using textest::Bytes;

// Copies the viewed bytes into a Bytes value, so that a split part can be compared with EXPECT_EQ
// against the input it came from.
Bytes Span(std::span<const uint8_t> s) {
    return Bytes(s.begin(), s.end());
}

// Writes v little-endian: byte k gets bits 8k to 8k+7, so Set32(b, 0, 8) makes the first four
// bytes 08 00 00 00. The caller keeps at + 4 within b.
void Set32(Bytes& b, size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k)
        b[at + k] = uint8_t(v >> (8 * k));
}

} // namespace

TEST(ImageContainerTest, AimgSplitsIntoColourAndAlpha) {
    const Bytes colour = {1, 2, 3, 4, 5};
    const Bytes alpha = {9, 8, 7};
    Bytes file;
    WriteAimg(colour, alpha, file);
    // The size shows the "aimg" layout: a four-byte colour length, the colour bytes, a four-byte
    // field, then the alpha bytes. Here that is 4 + 5 + 4 + 3 = 16 bytes.
    ASSERT_EQ(4u + 5 + 4 + 3, file.size());
    cImageContainerParts parts;
    ASSERT_TRUE(SplitAimg(file, parts));
    EXPECT_EQ(colour, Span(parts.colour));
    EXPECT_EQ(alpha, Span(parts.alpha));

    // The field between the parts is not read; without an alpha part the colour still splits off.
    Set32(file, 9, 0xFFFFFFFF);
    // Offset 9 is 4 + 5, the four bytes right after the colour. Even with them set to all ones,
    // the alpha still comes out as the last three bytes.
    ASSERT_TRUE(SplitAimg(file, parts));
    EXPECT_EQ(alpha, Span(parts.alpha));
    // Eleven bytes leave only two after the colour, fewer than the four-byte field needs.
    file.resize(4 + 5 + 2);
    ASSERT_TRUE(SplitAimg(file, parts));
    EXPECT_EQ(colour, Span(parts.colour));
    EXPECT_TRUE(parts.alpha.empty());

    // A colour length past the end, or no length at all, fails.
    Set32(file, 0, 8);
    // A colour length of 8 needs 4 + 8 = 12 bytes, but the file now has 11.
    EXPECT_FALSE(SplitAimg(file, parts));
    // Three bytes cannot hold the four-byte colour length.
    EXPECT_FALSE(SplitAimg(Bytes{1, 0, 0}, parts));
}

// "jimg" is laid out as a four-byte colour length, the colour, a four-byte alpha length, then the
// alpha. Here the alpha length sits at offset 4 + 3 = 7, and the file is 15 bytes.
TEST(ImageContainerTest, JimgSplitsIntoTwoJpegs) {
    const Bytes colour = {1, 2, 3};
    const Bytes alpha = {4, 5, 6, 7};
    Bytes file;
    WriteJimg(colour, alpha, file);
    cImageContainerParts parts;
    ASSERT_TRUE(SplitJimg(file, parts));
    EXPECT_EQ(colour, Span(parts.colour));
    EXPECT_EQ(alpha, Span(parts.alpha));

    struct Case {
        const char* name;
        size_t at;
        uint32_t value;
    };
    // Traced on the 15-byte file: 4 + 100 runs past the end. 4 + 10 = 14 leaves one byte, too few
    // for the alpha length. 11 + 5 = 16 runs past the end. The last value is near the top of the
    // 32-bit range.
    const Case damaged[] = {
        {"colour length past the end", 0, 100},
        {"no room for the alpha length", 0, 10},
        {"alpha length past the end", 7, 5},
        {"alpha length near 4 GB", 7, 0xFFFFFFF0},
    };
    for (const Case& c : damaged) {
        // Each case damages a fresh copy, so only one field is wrong at a time.
        Bytes bad = file;
        Set32(bad, c.at, c.value);
        EXPECT_FALSE(SplitJimg(bad, parts)) << c.name;
    }
}

namespace {

constexpr uint32_t kWidth = 16;
constexpr uint32_t kHeight = 8;

// A uniform ARGB image at kWidth by kHeight. EXPECT_TRUE is used rather than ASSERT_TRUE because
// gtest's fatal assertions only work in functions returning void.
Bytes ColourJpeg(uint32_t argb) {
    std::vector<uint32_t> pixels(kWidth * kHeight, argb);
    Bytes jpeg;
    EXPECT_TRUE(plat::EncodeJpeg(pixels.data(), kWidth, kHeight, 95, jpeg));
    return jpeg;
}

// The single-channel counterpart, used both as a plain grey JPEG and as the alpha part of a
// "jimg".
Bytes GreyJpeg(uint8_t grey) {
    std::vector<uint8_t> pixels(kWidth * kHeight, grey);
    Bytes jpeg;
    EXPECT_TRUE(plat::EncodeJpegGrey(pixels.data(), kWidth, kHeight, 95, jpeg));
    return jpeg;
}

// Decodes into 32-bit pixels with a padded pitch, prefilled so untouched bytes show.
struct Target {
    // 16 × 4 + 8 = 72 bytes per row: 64 bytes of pixels and 8 bytes of padding.
    static constexpr size_t kPitch = kWidth * 4 + 8;
    Bytes bytes = Bytes(kPitch * kHeight, 0x11);
    // Byte offset y × 72 + x × 4. For example, (15, 7) starts at 504 + 60 = 564.
    const uint8_t* Pixel(uint32_t x, uint32_t y) const { return bytes.data() + y * kPitch + x * 4; }
};

// Three steps of tolerance, since JPEG is lossy. Exact checks are kept for alpha and for untouched
// padding.
void ExpectNear(int expected, int actual, const char* what) {
    EXPECT_NEAR(expected, actual, 3) << what;
}

// Collects every debug output line while alive. The destructor clears the hook, so the lambda
// capturing this is not called after the object is gone.
class LogLines {
public:
    LogLines() {
        plat::SetDebugOutputHook([this](const char* text) { lines_.emplace_back(text); });
    }
    ~LogLines() { plat::SetDebugOutputHook(nullptr); }
    // Matches a substring, so extra text around the message does not matter.
    bool Contains(const std::string& text) const {
        for (const std::string& line : lines_)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

private:
    std::vector<std::string> lines_;
};

} // namespace

TEST(JpegImageReaderTest, PlainJpegGetsColourAndOpaqueAlpha) {
    for (bool grey : {false, true}) {
        // 0xFFC86432 has red 0xC8, green 0x64 and blue 0x32. The checks below show the output byte
        // order as blue, green, red, alpha.
        const Bytes jpeg = grey ? GreyJpeg(90) : ColourJpeg(0xFFC86432);
        cJpegImageReader reader(cJpegImageReader::Kind::Jpeg, jpeg);
        ASSERT_TRUE(reader.ReadHeader());
        EXPECT_EQ(kWidth, reader.GetHeader().width);
        EXPECT_EQ(kHeight, reader.GetHeader().height);
        Target target;
        ASSERT_TRUE(reader.Decode(target.bytes.data(), Target::kPitch));
        // Opposite corners of the 16 × 8 image.
        for (auto [x, y] : {std::pair{0u, 0u}, std::pair{15u, 7u}}) {
            const uint8_t* p = target.Pixel(x, y);
            ExpectNear(grey ? 90 : 0x32, p[0], "blue");
            ExpectNear(grey ? 90 : 0x64, p[1], "green");
            ExpectNear(grey ? 90 : 0xC8, p[2], "red");
            EXPECT_EQ(255, p[3]);
        }
        // Index 64 is the first padding byte of row 0.
        EXPECT_EQ(0x11, target.bytes[kWidth * 4]) << "the row padding is left alone";
    }
}

TEST(JpegImageReaderTest, JimgTakesAlphaFromItsSecondJpeg) {
    Bytes file;
    // 0xFF3080C0 has red 0x30 and blue 0xC0. Alpha 77 comes from the grey image.
    WriteJimg(ColourJpeg(0xFF3080C0), GreyJpeg(77), file);
    cJpegImageReader reader(cJpegImageReader::Kind::JpegWithAlpha, file);
    ASSERT_TRUE(reader.ReadHeader());
    Target target;
    ASSERT_TRUE(reader.Decode(target.bytes.data(), Target::kPitch));
    const uint8_t* p = target.Pixel(7, 3);
    ExpectNear(0xC0, p[0], "blue");
    ExpectNear(0x30, p[2], "red");
    ExpectNear(77, p[3], "alpha");
}

TEST(JpegImageReaderTest, JimgWithBrokenAlphaStaysOpaqueWithAWarning) {
    Bytes broken = GreyJpeg(77);
    // Twenty bytes keep the alpha part present but make it undecodable. The colour part is intact,
    // so the header and decode still succeed.
    broken.resize(20);
    Bytes file;
    WriteJimg(ColourJpeg(0xFF3080C0), broken, file);
    // Declared before the reader, so the hook is in place before any decoding and is removed only
    // after the reader is destroyed.
    LogLines log;
    cJpegImageReader reader(cJpegImageReader::Kind::JpegWithAlpha, file);
    ASSERT_TRUE(reader.ReadHeader());
    Target target;
    ASSERT_TRUE(reader.Decode(target.bytes.data(), Target::kPitch));
    ExpectNear(0xC0, target.Pixel(0, 0)[0], "blue");
    EXPECT_EQ(255, target.Pixel(0, 0)[3]);
    EXPECT_EQ(255, target.Pixel(15, 7)[3]);
    EXPECT_TRUE(log.Contains("alpha image could not be decoded"));
}

TEST(JpegImageReaderTest, DamagedDataFails) {
    // Not a JPEG at all: the header fails.
    const Bytes noise(64, 0x5A);
    EXPECT_FALSE(cJpegImageReader(cJpegImageReader::Kind::Jpeg, noise).ReadHeader());
    // A "jimg" whose container lengths do not fit.
    Bytes file;
    WriteJimg(ColourJpeg(0xFF000000), GreyJpeg(1), file);
    // A colour length equal to the whole file size leaves its 4 + size bytes past the end, so the
    // failure shows already at ReadHeader.
    Set32(file, 0, uint32_t(file.size()));
    EXPECT_FALSE(cJpegImageReader(cJpegImageReader::Kind::JpegWithAlpha, file).ReadHeader());
    // A JPEG cut off inside its header.
    Bytes cut = ColourJpeg(0xFF102030);
    cut.resize(100);
    EXPECT_FALSE(cJpegImageReader(cJpegImageReader::Kind::Jpeg, cut).ReadHeader());
}
