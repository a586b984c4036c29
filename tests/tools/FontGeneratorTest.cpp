// The font generator's dark edge: an outlined glyph is its plain glyph with white ink over a black rim, laid out as
// wide as the plain one; the recipe names the edge's width and refuses one it cannot make.
#include "FontBuilder.h"
#include "FontRecipe.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace fontgen;

// The TrueType folder the demo's fonts come from (scripts/deps installs it).
const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

BuiltFont Build(const std::string& recipeText) {
    std::vector<FontRecipe> recipes;
    std::string error;
    EXPECT_TRUE(ParseRecipe(recipeText, recipes, error)) << error;
    BuiltFont font;
    if (recipes.size() == 1) {
        EXPECT_TRUE(BuildFont(recipes.front(), kDejaVu, font, error)) << error;
    }
    return font;
}

const GlyphRecord* Glyph(const BuiltFont& font, uint32_t code) {
    for (const GlyphRecord& glyph : font.glyphs)
        if (glyph.code == code)
            return &glyph;
    return nullptr;
}

TEST(FontGeneratorTest, AnOutlinedGlyphIsWhiteInkOverABlackRimAndKeepsItsAdvance) {
    const BuiltFont plain = Build("plain DejaVuSans.ttf 14 ascii 256");
    const BuiltFont outlined = Build("edged DejaVuSans.ttf 14 ascii 256 outline=2");
    ASSERT_FALSE(outlined.pages.empty());
    EXPECT_EQ(outlined.lineHeight, plain.lineHeight + 4);
    EXPECT_EQ(outlined.space, plain.space);
    for (uint32_t code : {uint32_t('A'), uint32_t('i'), uint32_t('j'), uint32_t('W')}) {
        const GlyphRecord* a = Glyph(plain, code);
        const GlyphRecord* b = Glyph(outlined, code);
        ASSERT_TRUE(a && b) << code;
        EXPECT_EQ(b->x2 - b->x1, a->x2 - a->x1 + 4) << code;
        EXPECT_EQ(b->left + (b->x2 - b->x1) + b->right, a->left + (a->x2 - a->x1) + a->right) << code;
    }
    // Across the middle of "I": black rim, light stem (a thin stroke covers its pixels in part), black rim.
    const GlyphRecord* stem = Glyph(outlined, 'I');
    ASSERT_NE(stem, nullptr);
    const AtlasPage& page = outlined.pages[size_t(stem->page)];
    const int y = stem->y1 + outlined.lineHeight / 2;
    std::string row;
    for (int x = stem->x1; x < stem->x2; ++x) {
        const uint32_t texel = page.argb[size_t(y) * page.width + size_t(x)];
        const uint32_t alpha = texel >> 24, grey = texel & 0xFF;
        row += alpha < 64 ? '.' : grey < 64 ? 'k' : grey > 100 ? 'w' : '~';
    }
    EXPECT_NE(row.find("kw"), std::string::npos) << row;
    EXPECT_NE(row.find("wk"), std::string::npos) << row;
    EXPECT_EQ(row.find('w'), row.find_first_not_of(".k~")) << row;
}

TEST(FontGeneratorTest, TheRecipeRefusesAnOutlineItCannotMake) {
    for (const char* field : {"outline=0", "outline=5", "outline=x", "edge=2"}) {
        std::vector<FontRecipe> recipes;
        std::string error;
        EXPECT_FALSE(ParseRecipe(std::string("f DejaVuSans.ttf 14 ascii 256 ") + field, recipes, error)) << field;
        EXPECT_NE(error.find("recipe line 1"), std::string::npos) << error;
    }
}

} // namespace
