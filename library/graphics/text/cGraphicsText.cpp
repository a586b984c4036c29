// The font table, layout into text meshes and formatted printing of the text service.
#include "graphics/text/cGraphicsText.h"

#include "framework/cFrameworkUtils.h"
#include "framework/cLog.h"
#include "graphics/directx/cDirectXGraphics.h"
#include "graphics/mesh/cMaterial.h"
#include "graphics/resource/cResourceITexture.h"
#include "graphics/text/cResourceFont.h"
#include "resource_man/cResourceManager.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

// The memcpy in BuildGeometry copies the vertices byte for byte into a buffer of format XYZ |
// TEX1, which is five floats or 20 bytes per vertex. Any padding or extra field here would shift
// every vertex after the first.
static_assert(sizeof(cTextVertex) == 20, "text vertices are XYZ | TEX1");

cGraphicsText::cGraphicsText() : material_(new cMaterial()) {
    // Draw reaches this layer through GetLayers().front(), so it must stay the first layer.
    material_->GetLayers().emplace_back();
    material_->GetStageStates().push_back(cTextureStageState::Modulate(D3DTA_TFACTOR));
    material_->SetBlendMode(1);
}

cGraphicsText::~cGraphicsText() = default;

int32_t cGraphicsText::AddFont(int32_t id, const std::string& name) {
    cResource* font = FindInTable(cResourceManager::GetFontTable(), name);
    if (!font)
        return 0;
    // The table keeps a raw pointer and takes no reference. An id that is already present has its
    // entry replaced.
    fonts_[id] = static_cast<cResourceFont*>(font);
    return id;
}

void cGraphicsText::SetFontFilter(int32_t id, bool noFilter) {
    auto found = fonts_.find(id);
    if (found != fonts_.end() && found->second)
        found->second->SetFilter(!noFilter);
}

cResourceFont* cGraphicsText::GetFont(int32_t id) {
    auto found = fonts_.find(id);
    if (found != fonts_.end())
        return found->second;
    KLOG(kLogInfo, "Font : %i , wasn't found\n", static_cast<int>(id));
    // std::map begins at its lowest key. For example, with fonts under ids 2 and 5, GetFont(9)
    // logs and returns font 2.
    return fonts_.empty() ? nullptr : fonts_.begin()->second;
}

bool cGraphicsText::HasGlyph(int32_t id, char16_t character) {
    auto found = fonts_.find(id);
    if (found == fonts_.end() || !found->second)
        return false;
    return found->second->FindGlyph(static_cast<int32_t>(character)) != nullptr;
}

void cGraphicsText::SetFont(int32_t id) {
    // An unknown id asks for -1 instead. So with fonts under -1 and 3, SetFont(7) picks font -1
    // without a log line. Without a -1 entry, GetFont logs and falls back to the lowest id.
    mesh_.SetFont(GetFont(fonts_.count(id) ? id : -1));
}

void cGraphicsText::BuildGeometry(const cTextBox& box, cTextMesh& mesh, const std::u16string& text, int32_t flags) {
    cResourceFont* font = mesh.GetFont();
    std::vector<cTextTextureSize> sizes;
    if (font) {
        // The sizes follow the font's texture order, so entry i matches the glyphs' textureIndex
        // i. A texture that is absent or not yet created gives width and height 0.
        for (size_t i = 0; i < font->GetTextureCount(); ++i) {
            // Font textures come from the texture table, so every one is a texture resource.
            cResource* resource = font->GetTexture(i);
            const cDirectXTexture* texture =
                resource ? static_cast<cResourceITexture*>(resource)->GetTexture() : nullptr;
            sizes.push_back(texture ? cTextTextureSize{texture->GetImageWidth(), texture->GetImageHeight()}
                                    : cTextTextureSize{});
        }
    }
    cTextLayoutOptions options;
    options.meshFlags = mesh.flags;
    options.flags = flags;
    options.mirror = mirror_;
    options.noWrap = noWrap_;
    // Every quad of a mesh is addressed through the shared 16-bit quad indices.
    options.maxQuads = cDirectXGraphics::kQuadsPerDraw;
    cTextGeometry geometry;
    // The line height is seeded from the mesh because LayoutText keeps it as it was whenever it
    // does not compute a new one.
    geometry.lineHeight = mesh.lineHeight;
    const bool laidOut = LayoutText(font, sizes, box, text, options, geometry);
    // LayoutText always resets batches and bounds, so they are copied even when there is no font.
    // The vertices are copied only after a successful layout.
    mesh.batches = std::move(geometry.batches);
    mesh.bounds = geometry.bounds;
    mesh.lineHeight = geometry.lineHeight;
    if (!laidOut)
        return;
    const uint32_t count = static_cast<uint32_t>(geometry.vertices.size());
    mesh.vertices.SetCount(count);
    if (count == 0)
        return;
    // If the lock fails, the buffer keeps whatever it held before, so the batches are dropped to
    // keep Draw from reading stale quads.
    if (uint8_t* bits = mesh.vertices.Lock(0, 0)) {
        std::memcpy(bits, geometry.vertices.data(), count * sizeof(cTextVertex));
        mesh.vertices.Unlock();
    } else {
        // Nothing to draw from a buffer that could not be filled.
        mesh.batches.clear();
    }
}

void cGraphicsText::Printf(int32_t flags, const cColor& colour, const char16_t* format, ...) {
    // Four bytes of UTF-8 per character at most, so the cut below happens in UTF-16 units.
    char buffer[kPrintfBufferSize * 4];
    std::string utf8Format = WideToUtf8String(format ? std::u16string(format) : std::u16string());
    va_list arguments;
    va_start(arguments, format);
    const int written = std::vsnprintf(buffer, sizeof buffer, utf8Format.c_str(), arguments);
    va_end(arguments);
    // A formatting error gives an empty text rather than reading an unterminated buffer.
    if (written < 0)
        buffer[0] = 0;
    std::u16string text = Utf8ToWideString(buffer);
    // For example, 1200 converted units keep 999. If unit 998 is a high surrogate, only 998 are
    // kept, so the pair at 998 and 999 is dropped as a whole.
    if (text.size() > kPrintfBufferSize - 1) {
        size_t keep = kPrintfBufferSize - 1;
        // Never keep half of a surrogate pair.
        if (text[keep - 1] >= 0xD800 && text[keep - 1] <= 0xDBFF)
            --keep;
        text.resize(keep);
    }
    // The same flags serve as the mesh's alignment bits for Draw and as the layout flags.
    mesh_.flags = flags;
    BuildGeometry(box_, mesh_, text, flags);
    Draw(mesh_, colour);
}
