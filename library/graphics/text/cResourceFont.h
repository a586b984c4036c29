// The "font" resource: glyph records (where each character lies in which texture, and the space around it), the
// texture names with their references, and the metrics the text layout reads; read from its declaration element
// or from the binary form a pack stores.
#pragma once

#include "graphics/text/FontFile.h"
#include "resource_man/cResource.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class cStream;

class cResourceFont : public cResource {
public:
    using Glyph = cFontGlyph;
    using GlyphMap = std::unordered_map<int32_t, Glyph>;

    cResourceFont(const std::string& name, const cResourceSource& source);
    // Releases the texture references that are still alive (see the source).
    ~cResourceFont() override;
    static std::unique_ptr<cResource> Create(const std::string& name, const cResourceSource& source);

    // Reads the binary form over the fields (all or nothing: a damaged form leaves them as they were), then
    // resolves the textures in either case. False when the bytes cannot be had or are damaged.
    bool Load() override;
    // Releases the texture references; names, glyphs and metrics stay.
    bool Unload() override;
    void AddToTable() override;
    void RemoveFromTable() override;
    // The binary form; every 4-byte value follows g_bigEndian, the upper byte and the name bytes do not.
    void WriteToStream(cStream& target) override;
    // Reads the declaration element, then resolves the textures.
    void LoadFromXml(const XmlNode& element) override;
    std::string GetTypeName() override;

    // The glyph of the code, or null.
    const Glyph* FindGlyph(int32_t code) const;
    // Releases the texture references, then takes one for each name in order through the texture table; a name
    // without a texture leaves an empty entry, so indices stay aligned with the names.
    void ResolveTextures();

    // Reads the binary form from the stream's position. Damaged data (a count or length larger than what is left,
    // a glyph naming a texture the font does not list) returns false with a log line and leaves the font as it was.
    bool ReadBinary(cStream& stream);

    // The texture of an index while the font is loaded; null for a missing texture or an index out of range.
    cResource* GetTexture(size_t index) const;
    size_t GetTextureCount() const { return textures_.size(); }
    const std::vector<std::string>& GetTextureNames() const { return textureNames_; }
    const GlyphMap& GetGlyphs() const { return glyphs_; }
    int32_t GetLineHeight() const { return lineHeight_; }
    int32_t GetSpace() const { return space_; }
    float GetScale() const { return scale_; }
    bool IsUpper() const { return upper_; }
    bool GetFilter() const { return filter_; }
    void SetFilter(bool filter) { filter_ = filter; }

private:
    // False (with a log line naming the font) when a glyph names a texture index outside the name list.
    bool CheckTextureIndices(const GlyphMap& glyphs, size_t textureCount) const;
    void OnTexture(XmlNode* element);
    void OnSymbol(XmlNode* element);

    // Counted references, taken and released by hand: while the resource manager deletes its sources, the
    // textures may be gone before the font, and then they must not be released.
    std::vector<cResource*> textures_;
    std::vector<std::string> textureNames_;
    GlyphMap glyphs_;
    int32_t lineHeight_ = 0;
    int32_t space_ = 3;
    float scale_ = 1.0f;
    bool upper_ = false;
    bool filter_ = true;
};

// Registers the type "font" (declared only, so no file extension).
void RegisterFontResources();
