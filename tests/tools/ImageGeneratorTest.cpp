// The image generator on the test card recipe: every picture renders the same twice and reads back through the
// engine's image readers; atlas looks follow the button and check box conventions; bad recipes name their line.
#include "ImageRecipe.h"
#include "ImageWriters.h"
#include "LabelRenderer.h"
#include "ToolFiles.h"

#include "platform/image/ImageFile.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace imggen;

// The fixture parses the test card image recipe before each test and offers three helpers: a job
// lookup by output path, rendering through one shared LabelRenderer rooted at the DejaVu font
// folder, and pixel sampling by fractional texture coordinates.
class ImageGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string text, error;
        // A fatal failure here ends SetUp, and gtest then skips the test body, so no test runs on
        // a half-parsed recipe.
        ASSERT_TRUE(tools::ReadWholeFile(std::string(KARVEL_RECIPES_DIR) + "/testcard.img", text));
        ASSERT_TRUE(ParseImageRecipe(text, recipe_, error)) << error;
    }

    // Returns the first job whose path matches exactly; on a miss it records a non-fatal failure
    // and falls back to the first job so the caller still holds a reference, which needs the
    // recipe to have at least one job.
    const ImageJob& Job(const std::string& path) {
        for (const ImageJob& job : recipe_.jobs)
            if (job.path == path)
                return job;
        ADD_FAILURE() << "no job " << path;
        return recipe_.jobs.front();
    }

    // A render failure is non-fatal: the test goes on with whatever RenderJob left in the image.
    RenderedImage Render(const ImageJob& job) {
        RenderedImage image;
        std::string error;
        EXPECT_TRUE(RenderJob(recipe_, job, labels_, image, error)) << error;
        return image;
    }

    // Truncates u and v to texel indices, so u and v must stay below 1; for example u = 0.5 on a
    // 256-wide image gives x = 128.
    static uint32_t Pixel(const RenderedImage& image, float u, float v) {
        const int x = int(u * image.width), y = int(v * image.height);
        return image.argb[size_t(y) * image.width + x];
    }

    ImageRecipe recipe_;
    LabelRenderer labels_{"/usr/share/fonts/truetype/dejavu"};
};

// Determinism is checked on the encoded bytes, not only the pixels, so a difference in either the
// renderer or the writer fails the test.
TEST_F(ImageGeneratorTest, EveryPictureIsTheSameTwiceAndReadsBackAsDrawn) {
    ASSERT_EQ(recipe_.jobs.size(), 8u);
    for (const ImageJob& job : recipe_.jobs) {
        SCOPED_TRACE(job.path);
        const RenderedImage first = Render(job), second = Render(job);
        std::vector<uint8_t> a, b;
        std::string error;
        ASSERT_TRUE(EncodeByExtension(job.path, first.argb, first.width, first.height, job.quality, a, error));
        ASSERT_TRUE(EncodeByExtension(job.path, second.argb, second.width, second.height, job.quality, b, error));
        EXPECT_EQ(a, b);

        plat::DecodedImage decoded;
        ASSERT_TRUE(plat::DecodeImage(a, decoded, &error)) << error;
        ASSERT_EQ(decoded.info.width, uint32_t(job.width));
        ASSERT_EQ(decoded.info.height, uint32_t(job.height));
        // Takes the last three characters, which works for the png, bmp and jpg paths the recipe
        // uses.
        const std::string extension = job.path.substr(job.path.size() - 3);
        if (extension != "png")
            continue;
        // PNG is lossless, in whichever form the writer chose.
        const std::vector<uint32_t>& pixels = decoded.levels.at(0).pixels;
        // Only texels with nonzero alpha are compared, so fully transparent pixels may come back
        // with any colour bits; the decoded level must keep the same row-major ARGB order as the
        // rendered one.
        for (size_t i = 0; i < pixels.size(); ++i) {
            if (first.argb[i] >> 24 != 0) {
                ASSERT_EQ(pixels[i], first.argb[i]) << "pixel " << i;
            }
        }
    }
}

TEST_F(ImageGeneratorTest, WallpaperIsAnEightBitPaletteBitmapAndThePhotoAJpeg) {
    const ImageJob& wallpaper = Job("@testcard/testcard_wallpaper.bmp");
    const RenderedImage image = Render(wallpaper);
    std::vector<uint8_t> bmp, jpg;
    ASSERT_TRUE(EncodeBmp8(image.argb, image.width, image.height, bmp));
    // In a BMP, byte 28 is the bit count of the 40-byte info header that follows the 14-byte file
    // header.
    EXPECT_EQ(bmp[28], 8); // bits per pixel
    // 14 header bytes, 40 info bytes, 256 palette entries of 4 bytes each, then one byte per pixel
    // for 64 x 48; 64 is a multiple of 4, so the rows need no padding.
    EXPECT_EQ(bmp.size(), 14u + 40u + 1024u + 64u * 48u);
    plat::ImageInfo info;
    ASSERT_TRUE(plat::ReadImageInfo(bmp, info));
    EXPECT_EQ(info.fileType, plat::ImageFileType::Bmp);
    std::string error;
    const ImageJob& photo = Job("@testcard/testcard_photo.jpg");
    const RenderedImage picture = Render(photo);
    ASSERT_TRUE(EncodeByExtension(photo.path, picture.argb, picture.width, picture.height, photo.quality, jpg, error));
    ASSERT_TRUE(plat::ReadImageInfo(jpg, info));
    EXPECT_EQ(info.fileType, plat::ImageFileType::Jpg);
}

// Multiplying by 7919 spreads the 1000 indices over the 24-bit range without wrapping (999 * 7919
// = 7,911,081 is below 0xFFFFFF), so they are 1000 distinct colours, plus 5000 copies of one more;
// that is far over 256, so exact must come back false.
TEST_F(ImageGeneratorTest, MoreThan256ColoursAreReducedToTheMostUsed) {
    std::vector<uint32_t> argb;
    for (uint32_t i = 0; i < 1000; ++i)
        argb.push_back(0xFF000000u | (i * 7919u & 0xFFFFFF));
    for (int i = 0; i < 5000; ++i)
        argb.push_back(0xFF102030u);
    bool exact = true;
    const PaletteImage palette = ToPalette(argb, exact);
    EXPECT_FALSE(exact);
    EXPECT_EQ(palette.palette.size(), 256u);
    // The most used colour survives (its bucket holds it alone).
    EXPECT_EQ(palette.palette[palette.indices.back()], 0xFF102030u);
}

// The map header gives the atlas as 256 x 128, so the 64-texel star spans 64 / 256 = 0.25 in u.
TEST_F(ImageGeneratorTest, AtlasMapGivesEachCellItsRectangle) {
    const ImageJob& job = Job("data/textures/testcard_atlas.png");
    const RenderedImage image = Render(job);
    ASSERT_EQ(image.cells.size(), 4u);
    std::map<std::string, CellUv> cells;
    for (const CellUv& cell : image.cells)
        cells[cell.name] = cell;
    // The star's middle is its yellow, the disc's its red; the cells do not overlap.
    const CellUv& star = cells["star"];
    EXPECT_EQ(star.width, 64);
    EXPECT_NEAR((star.u1 - star.u0) * 256, 64, 1e-4);
    EXPECT_EQ(Pixel(image, (star.u0 + star.u1) / 2, (star.v0 + star.v1) / 2) & 0xFFFFFF, 0xF4C430u);
    const CellUv& disc = cells["disc"];
    EXPECT_GE(disc.u0, star.u1);
    // The sample is moved off the disc's exact centre by 0.02 in u and 0.05 in v, into plain red.
    EXPECT_EQ(Pixel(image, (disc.u0 + disc.u1) / 2 + 0.02f, (disc.v0 + disc.v1) / 2 + 0.05f), 0xFFC03030u);
    const std::string map = AtlasMapText(job, image);
    EXPECT_EQ(map.substr(0, map.find('\n')), "atlas testcard_atlas 256 128 plain");
    // The panel line traces back to texels: 0.523438 * 256 = 134 and 0.992188 * 256 = 254 give 120
    // wide; 0.015625 * 128 = 2 and 0.390625 * 128 = 50 give 48 tall.
    EXPECT_NE(map.find("cell panel 0.523438 0.015625 0.992188 0.390625 120 48\n"), std::string::npos);
}

// The four looks sit in quadrants half a texture apart: normal, over to its right, pushed below
// it, and disabled diagonal from it, so each sample adds 0.5 to u, to v, or to both.
TEST_F(ImageGeneratorTest, ButtonAndCheckBoxLooksSitWhereTheControlsMoveTheTexture) {
    const RenderedImage buttons = Render(Job("@testcard/testcard_buttons.png"));
    ASSERT_EQ(buttons.cells.size(), 1u);
    const CellUv ok = buttons.cells[0];
    const float u = ok.u0 + 4.0f / 128, v = (ok.v0 + ok.v1) / 2; // the face, clear of the label
    const uint32_t normal = Pixel(buttons, u, v), over = Pixel(buttons, u + 0.5f, v);
    const uint32_t pushed = Pixel(buttons, u, v + 0.5f), disabled = Pixel(buttons, u + 0.5f, v + 0.5f);
    auto brightness = [](uint32_t c) { return (c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF); };
    EXPECT_GT(brightness(over), brightness(normal));
    EXPECT_LT(brightness(pushed), brightness(normal));
    // Red equal to blue is taken as grey, and an alpha below 255 as a translucent disabled look.
    EXPECT_EQ(disabled >> 16 & 0xFF, disabled & 0xFF); // grey
    EXPECT_LT(disabled >> 24, 0xFFu);

    // The check mark shows in the checked looks only: normal checked at (0.75, 0), over checked at (0, 0.5).
    const RenderedImage box = Render(Job("@testcard/testcard_checkbox.png"));
    const CellUv cell = box.cells[0];
    // The check mark is sampled at one point inside the cell and then offset by 0.25 steps in u
    // and 0.5 in v to reach each look; green wins when the green channel beats red by more than
    // 40.
    const float mu = cell.u0 + 5.0f / 128, mv = cell.v0 + 10.0f / 32;
    auto green = [&](float du, float dv) {
        const uint32_t c = Pixel(box, mu + du, mv + dv);
        return (c >> 8 & 0xFF) > (c >> 16 & 0xFF) + 40;
    };
    EXPECT_FALSE(green(0, 0));
    EXPECT_FALSE(green(0.25f, 0));
    EXPECT_TRUE(green(0.75f, 0));
    EXPECT_TRUE(green(0, 0.5f));
    EXPECT_TRUE(green(0.25f, 0.5f));
}

TEST_F(ImageGeneratorTest, BadRecipesNameTheirLine) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"image a.png 0 10\nend\n", "line 1: image <path>"},
        {"image a.png 8 8\nfill red\nend\n", "line 2: a colour"},
        {"image a.png 8 8\nrect 1 2 3 #FFFFFF\nend\n", "line 2: not a number"},
        {"image a.png 8 8\nwobble 1\nend\n", "line 2: unknown step"},
        {"image a.png 8 8\nlabel 0 0 8 8 6 DejaVuSans.ttf #FFFFFF middle \"x\"\nend\n", "line 2: alignment"},
        {"atlas a.png 16 16 plain\ncell big 40 4\nendcell\nend\n", "line 2: the cell \"big\" does not fit"},
        {"image a.png 8 8\nuse nothing\nend\n", "line 2: no macro"},
        {"define loop\nuse loop\nenddefine\nimage a.png 8 8\nuse loop\nend\n", "macros nest too deep"},
        {"image a.png 8 8\nlabel 0 0 8 8 6 missing.ttf #FFFFFF left \"x\"\nend\n", "cannot open the font"},
        {"fill #FFFFFF\n", "line 1: the step \"fill\" stands outside"},
        {"image a.png 8 8\n", "the recipe ends inside a block"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ImageRecipe recipe;
        std::string error;
        // Some cases parse and fail only when rendered, such as a missing font file, so the first
        // job is rendered whenever parsing succeeds, and the error text is checked either way.
        bool ok = ParseImageRecipe(c.text, recipe, error);
        if (ok) {
            RenderedImage image;
            ok = RenderJob(recipe, recipe.jobs.front(), labels_, image, error);
        }
        EXPECT_FALSE(ok);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

} // namespace
