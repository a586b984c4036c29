// The text service on the software device: the font table, fonts declared in a data folder with their atlas
// textures, layout into vertex buffers, drawing with the texture factor, alignment moves, and a golden frame of
// a paragraph in the demo's main font (text_fonts/ holds fontgen's "font_main" of tools/recipes/fonts.txt).
#include "GraphicsFixture.h"
#include "TextTestUtil.h"

#include "framework/cFrameworkUtils.h"
#include "graphics/cCamera.h"
#include "graphics/cFpsCounter.h"
#include "graphics/directx/DirectXGlobals.h"
#include "graphics/mesh/cMaterial.h"
#include "graphics/resource/cResourceITexture.h"
#include "graphics/resource/cResourceTexture.h"
#include "graphics/text/cGraphicsTextBase.h"
#include "resource_man/cResourceManager.h"

#include <cstring>

namespace {

const std::string kSource = std::string(KARVEL_TEST_DIR) + "/text_fonts";

class TextDrawTest : public gfxtest::GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        graphics_ = Create();
        cResourceManager* manager = cResourceManager::Instance();
        RegisterTextureResources();
        RegisterFontResources();
        manager->AddSource(kSource);
        text_ = cGraphicsTextBase::Instance();
        ASSERT_EQ(text_->AddFont(3, "font_main"), 3);
    }

    void ApplyScreenCamera() { GraphicsTest::ApplyScreenCamera(camera_, graphics_); }
    void PlaceAt(float x, float y) { GraphicsTest::PlaceAt(graphics_, x, y); }

    cResourceFont* Font() { return text_->GetFont(3); }

    cDirectXGraphics* graphics_ = nullptr;
    cGraphicsTextBase* text_ = nullptr;
    cCamera camera_;
};

TEST_F(TextDrawTest, FontsLeaveTheFontTableWithTheManager) {
    ASSERT_NE(FindInTable(cResourceManager::GetFontTable(), "font_main"), nullptr);
    cSingleton::DestroyAll();
    EXPECT_EQ(FindInTable(cResourceManager::GetFontTable(), "font_main"), nullptr);
}

TEST_F(TextDrawTest, FontTableByIdWithFallbackFilterAndGlyphs) {
    EXPECT_EQ(text_->AddFont(9, "no_such_font"), 0);
    EXPECT_EQ(text_->GetFontTable().size(), 1u);
    ASSERT_EQ(text_->AddFont(1, "font_main"), 1);
    cResourceFont* font = text_->GetFont(3);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetName(), "font_main");
    // No reference is taken: the font is not loaded until a text takes it.
    EXPECT_EQ(font->GetRefCount(), 0);

    log_.clear();
    EXPECT_EQ(text_->GetFont(42), font); // the lowest id's font
    EXPECT_TRUE(Logged("Font : 42 , wasn't found"));

    // Glyphs are there once a text holds the font.
    cTextMesh mesh;
    mesh.SetFont(font);

    EXPECT_TRUE(text_->HasGlyph(3, u'_'));
    EXPECT_TRUE(text_->HasGlyph(3, u'\x2026'));
    EXPECT_TRUE(text_->HasGlyph(3, u'\x0436'));
    EXPECT_FALSE(text_->HasGlyph(3, u'\x4E00'));
    EXPECT_FALSE(text_->HasGlyph(42, u'a'));

    EXPECT_TRUE(font->GetFilter());
    text_->SetFontFilter(3, true);
    EXPECT_FALSE(font->GetFilter());
    text_->SetFontFilter(42, false); // ignored
    text_->SetFontFilter(3, false);
    EXPECT_TRUE(font->GetFilter());
}

TEST_F(TextDrawTest, MeshReferenceLoadsTheDeclaredFontAndItsTextures) {
    cResourceFont* font = Font();
    {
        cTextMesh mesh;
        mesh.SetFont(font);
        EXPECT_EQ(font->GetRefCount(), 1);
        EXPECT_EQ(font->GetGlyphs().size(), 288u);
        ASSERT_EQ(font->GetTextureCount(), 2u);
        const int heights[] = {256, 64}; // the last page is cut to what it holds
        for (size_t i = 0; i < 2; ++i) {
            auto* texture = static_cast<cResourceITexture*>(font->GetTexture(i));
            ASSERT_NE(texture, nullptr);
            ASSERT_NE(texture->GetTexture(), nullptr);
            EXPECT_EQ(texture->GetTexture()->GetImageWidth(), 256);
            EXPECT_EQ(texture->GetTexture()->GetImageHeight(), heights[i]);
        }
        mesh.SetFont(font); // taking the same font again keeps it loaded
        EXPECT_EQ(font->GetRefCount(), 1);
    }
    EXPECT_EQ(font->GetRefCount(), 0);
    EXPECT_EQ(font->GetTextureCount(), 0u); // textures released with the last reference
    EXPECT_EQ(font->GetGlyphs().size(), 288u);
}

TEST_F(TextDrawTest, BuildGeometryFillsTheVertexBuffer) {
    cTextMesh mesh;
    mesh.SetFont(Font());
    // "A" lies in texture 0, "я" in texture 1: two regions of three quads (the text's length) each.
    const std::u16string text = u"A \x044F";
    text_->BuildGeometry({0, 0, 500, 100}, mesh, text, 0);
    EXPECT_EQ(mesh.vertices.GetCount(), 2u * 3 * 4);
    EXPECT_EQ(mesh.vertices.GetFvf(), D3DFVF_XYZ | D3DFVF_TEX1);
    ASSERT_EQ(mesh.batches.size(), 2u);
    EXPECT_EQ(mesh.batches[0].firstIndex, 0);
    EXPECT_EQ(mesh.batches[1].firstIndex, 3 * 6);
    EXPECT_EQ(mesh.batches[0].texture, Font()->GetTexture(0));
    EXPECT_EQ(mesh.batches[1].texture, Font()->GetTexture(1));
    EXPECT_FLOAT_EQ(mesh.lineHeight, float(Font()->GetLineHeight()));

    // The buffer holds what the layout made, with the textures' image sizes.
    std::vector<cTextTextureSize> sizes = {{256, 256}, {256, 64}};
    cTextGeometry expected;
    ASSERT_TRUE(LayoutText(Font(), sizes, {0, 0, 500, 100}, text, {}, expected));
    const uint8_t* bits = mesh.vertices.Lock(0, 0);
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(std::memcmp(bits, expected.vertices.data(), expected.vertices.size() * sizeof(cTextVertex)), 0);
    mesh.vertices.Unlock();

    // An empty text empties the buffer; a mesh without a font keeps it.
    text_->BuildGeometry({0, 0, 500, 100}, mesh, u"", 0);
    EXPECT_EQ(mesh.vertices.GetCount(), 0u);
    EXPECT_TRUE(mesh.batches.empty());
    cTextMesh fontless;
    text_->BuildGeometry({0, 0, 500, 100}, fontless, u"abc", 0);
    EXPECT_EQ(fontless.vertices.GetCount(), 0u);
    EXPECT_TRUE(fontless.batches.empty());
}

TEST_F(TextDrawTest, DrawUsesTheTextureFactorAndOneCallPerBatch) {
    ApplyScreenCamera();
    cTextMesh mesh;
    mesh.SetFont(Font());
    text_->BuildGeometry({0, 0, 500, 100}, mesh, u"Ab \x044F", 0);
    cColor colour{1.0f, 0.5f, 0.0f, 0.75f};
    graphics_->BeginFrame();
    auto calls = Record([&] { text_->Draw(mesh, colour); });
    graphics_->EndFrame();
    std::vector<const plat::RecordedCall*> draws;
    bool factor = false;
    for (const auto& call : calls) {
        if (call.name == "DrawIndexedPrimitive")
            draws.push_back(&call);
        if (call.name == "SetRenderState" && call.args.size() == 2 && call.args[0] == double(D3DRS_TEXTUREFACTOR))
            factor = call.args[1] == double(PackColorArgb(0.75f, 1.0f, 0.5f, 0.0f));
    }
    EXPECT_TRUE(factor);
    ASSERT_EQ(draws.size(), 2u);
    // Type, base vertex, minimum index, vertex count, start index, primitive count.
    EXPECT_EQ(draws[0]->args, (std::vector<double>{D3DPT_TRIANGLELIST, 0, 0, 2 * 4 * 4, 0, 4}));
    EXPECT_EQ(draws[1]->args, (std::vector<double>{D3DPT_TRIANGLELIST, 0, 0, 2 * 4 * 4, 4 * 6, 2}));
    EXPECT_FALSE(text_->IsUnfiltered());
}

TEST_F(TextDrawTest, AlignmentMovesTheWorldTransform) {
    ApplyScreenCamera();
    cTextMesh mesh;
    mesh.SetFont(Font());
    mesh.flags = kTextAlignTop;
    text_->BuildGeometry({0, 0, 500, 100}, mesh, u"line", 0);
    text_->SetBox({0, 0, 1024, 700});
    PlaceAt(10, 20);
    text_->Draw(mesh, cColor{1, 1, 1, 1});
    // Moved first, then the caller's world transform.
    EXPECT_FLOAT_EQ(g_worldMatrix.m[3][0], 10.0f);
    EXPECT_FLOAT_EQ(g_worldMatrix.m[3][1], 20.0f + 700.0f - mesh.bounds.max.y);

    // Without alignment bits the world transform is left alone.
    mesh.flags = 0;
    PlaceAt(10, 20);
    text_->Draw(mesh, cColor{1, 1, 1, 1});
    EXPECT_FLOAT_EQ(g_worldMatrix.m[3][1], 20.0f);
}

TEST_F(TextDrawTest, PrintfLaysOutInTheServiceBoxWithTheServiceFont) {
    ApplyScreenCamera();
    text_->SetFont(3);
    text_->SetBox({0, 0, 1024, 768});
    PlaceAt(0, 0);
    text_->Printf(kTextAlignTop, cColor{1, 1, 1, 1}, u"FPS=%3.2f, tri: %i", 59.5, 12);
    cTextMesh& mesh = text_->GetMesh();
    EXPECT_EQ(mesh.flags, kTextAlignTop);
    EXPECT_EQ(mesh.GetFont(), Font());
    ASSERT_FALSE(mesh.batches.empty());
    // "FPS=59.50, tri: 12": 18 characters in each of the two regions.
    EXPECT_EQ(mesh.vertices.GetCount(), 2u * 18 * 4);
    // The block's upper edge lands at the box's bottom value.
    EXPECT_FLOAT_EQ(g_worldMatrix.m[3][1] + mesh.bounds.max.y, 768.0f);

    // An unknown id gives the lowest-id font; text past the buffer is cut.
    log_.clear();
    text_->SetFont(77);
    EXPECT_TRUE(Logged("Font : -1 , wasn't found"));
    const std::u16string longText(1500, u'x');
    text_->Printf(kTextNoLayout, cColor{1, 1, 1, 1}, u"%s", WideToUtf8String(longText).c_str());
    EXPECT_EQ(mesh.vertices.GetCount(), 2u * (cGraphicsText::kPrintfBufferSize - 1) * 4);
}

TEST_F(TextDrawTest, GoldenParagraph) {
    ApplyScreenCamera();
    graphics_->BeginFrame();
    cTextMesh paragraph;
    paragraph.SetFont(Font());
    paragraph.flags = kTextAlignCentre;
    const std::u16string text = u"Mira comes to Vesperhall Lodge because her aunt Ada has disappeared\x2026 "
                                u"\x00C0 la recherche: caf\x00E9, na\x00EFve, \x00DF, \x00F8.\r\n"
                                u"\x0422\x0451\x0442\x044F \x0410\x0434\x0430 \x0436\x0434\x0451\x0442_";
    const cTextBox box{0, 0, 360, 200};
    text_->BuildGeometry(box, paragraph, text, 0);
    text_->SetBox(box);
    PlaceAt(20, 600);
    text_->Draw(paragraph, cColor{1.0f, 0.95f, 0.8f, 1.0f});

    // One line only, right-aligned in a narrow box: cut with three dots, unfiltered, in a translucent colour.
    cTextMesh shortLine;
    shortLine.SetFont(Font());
    shortLine.flags = kTextAlignRight;
    text_->BuildGeometry({0, 0, 200, 40}, shortLine, u"Goals: find the lantern and the key", kTextOneLine);
    text_->SetBox({0, 0, 360, 40});
    text_->SetFontFilter(3, true);
    PlaceAt(20, 520);
    text_->Draw(shortLine, cColor{0.4f, 0.8f, 1.0f, 0.7f});
    EXPECT_TRUE(text_->IsUnfiltered());

    plat::Image frame;
    ASSERT_TRUE(plat::ReadBackBuffer(g_device, frame));
    graphics_->EndFrame();
    ExpectTextGolden("text_paragraph", Crop(frame, 0, 40, 400, 220));
}

TEST_F(TextDrawTest, FpsOverlayPrintsItsLineInFontZeroAndRestoresTheBox) {
    ASSERT_EQ(text_->AddFont(0, "font_main"), 0);
    text_->SetBox({5, 6, 7, 8});
    cFpsCounter counter(1024.0f, 768.0f, 1.0f, 2000.0f, cVector3{});
    graphics_->BeginFrame();
    const int drawsBefore = g_drawCallCount;
    counter.DrawOverlay();
    EXPECT_GT(g_drawCallCount, drawsBefore) << "the statistics line is drawn";
    EXPECT_EQ(text_->GetBox(), (cTextBox{5, 6, 7, 8}));
    graphics_->EndFrame();
}

} // namespace
