// Fonts for the text tests and reading their layouts back.
#include "TextTestUtil.h"
#include "GoldenFrame.h"

#include "framework/XmlDocument.h"
#include "framework/cMemoryStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>

// Writes the XML into a memory stream and rewinds it before parsing, because Read takes its input
// from the current position. A parse failure is reported as a test failure that shows the XML, but
// the font is still created and loaded from the document's root.
std::unique_ptr<cResourceFont> FontFromXml(const std::string& xml) {
    cMemoryStream stream;
    stream.Write(xml.data(), static_cast<uint32_t>(xml.size()));
    stream.Seek(0, cStream::kSeekBegin);
    XmlDocument document;
    EXPECT_TRUE(document.Read(stream)) << xml;
    auto font = std::make_unique<cResourceFont>("test_font", cResourceSource());
    font->LoadFromXml(document.GetRoot());
    return font;
}

// Indexed by texture id: id 0 is 512 x 256 and id 1 is 256 x 256. ReadLines multiplies u by these
// same widths to get texel positions back.
const std::vector<cTextTextureSize> kLayoutFontSizes = {{512, 256}, {256, 256}};

std::unique_ptr<cResourceFont> MakeLayoutFont() {
    std::string xml = "<resource name=\"test_font\" type=\"font\" space=\"5\">"
                      "<texture name=\"small\"/><texture name=\"capitals\"/>";
    for (char c = 'a'; c <= 'z'; ++c) {
        // Slots step by 10 texels, so dividing x1 by 10 gives the letter back. For example, 'c'
        // lies at x 20..28.
        const int x = (c - 'a') * 10;
        xml += "<symbol char=\"" + std::to_string(int(c)) + "\" rect=\"" + std::to_string(x) + " 0 " +
               std::to_string(x + 8) + " 20\" left=\"1\" right=\"1\"/>";
        // Capitals use the same x slots as the small letters, but tex_id puts them in texture 1.
        xml += "<symbol char=\"" + std::to_string(int(c - 'a' + 'A')) + "\" rect=\"" + std::to_string(x) + " 0 " +
               std::to_string(x + 8) + " 20\" left=\"1\" right=\"1\" tex_id=\"1\"/>";
    }
    // x1 = 300 lies past the last letter slot ('z' at 250..258), so ReadLines can tell the dot
    // apart from any letter.
    xml += "<symbol char=\"46\" rect=\"300 0 302 20\" left=\"1\" right=\"1\"/></resource>";
    return FontFromXml(xml);
}

std::vector<LaidOutLine> ReadLines(const cTextGeometry& geometry) {
    struct Quad {
        float x;
        char c;
    };
    // Rows are keyed by quad y. std::greater puts the largest y, which is the top line, first.
    std::map<float, std::vector<Quad>, std::greater<float>> rows;
    for (const cTextBatch& batch : geometry.batches) {
        // Each quad uses six indices and two primitives, so both counts are divided to get quads.
        const int firstQuad = batch.firstIndex / 6;
        for (int q = 0; q < batch.primitiveCount / 2; ++q) {
            const cTextVertex* v = &geometry.vertices[size_t(firstQuad + q) * 4];
            // Texture 1 regions start after texture 0's; capitals are recognised by their region.
            const bool capital = firstQuad > 0;
            const float width = capital ? 256.0f : 512.0f;
            // Turns the bottom-left u back into texels. For example, "b" has u = 10 / 512, which
            // gives x1 = 10 and letter index 1. lround absorbs float error.
            const int x1 = int(std::lround(v[0].u * width));
            char c = x1 == 300 ? '.' : char((capital ? 'A' : 'a') + x1 / 10);
            // Vertex 0 is the bottom-left corner, so its y selects the row and its x is the quad's
            // left edge.
            rows[v[0].y].push_back({v[0].x, c});
        }
    }
    std::vector<LaidOutLine> lines;
    for (auto& [y, quads] : rows) {
        // Sorting by x gives the characters left to right, whatever the batch order.
        std::sort(quads.begin(), quads.end(), [](const Quad& a, const Quad& b) { return a.x < b.x; });
        LaidOutLine line;
        line.y = y;
        // A row exists only after a push_back, so front() always has a quad.
        line.firstX = quads.front().x;
        for (const Quad& q : quads)
            line.text += q.c;
        lines.push_back(line);
    }
    return lines;
}

// Copies a width x height window that starts at (x, y), row by row, through At.
plat::Image Crop(const plat::Image& image, int x, int y, int width, int height) {
    plat::Image part;
    part.width = width;
    part.height = height;
    part.pixels.resize(size_t(width) * height);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            part.pixels[size_t(row) * width + column] = image.At(x + column, y + row);
    return part;
}

void ExpectTextGolden(const std::string& name, const plat::Image& image) {
    // Golden images are looked up in the golden folder of the test directory.
    testsupport::ExpectGoldenFrame(std::string(KARVEL_TEST_DIR) + "/golden", name, image);
}
