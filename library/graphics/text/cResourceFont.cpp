// Font resources: the declaration element, the binary form, glyph lookup and the texture references.
#include "graphics/text/cResourceFont.h"

#include "framework/BinaryArchive.h"
#include "framework/XmlNode.h"
#include "framework/cEventMap.h"
#include "framework/cFrameworkUtils.h"
#include "framework/cLog.h"
#include "framework/cMemberDelegate.h"
#include "framework/cMemoryStream.h"
#include "resource_man/XmlAttributeUtils.h"
#include "resource_man/cResourceManager.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdio>

namespace {

// Code and the glyph record: eight 4-byte values.
constexpr uint32_t kGlyphRecordSize = 32;

bool ReadInt32(cStream& stream, int32_t& value) {
    uint32_t bits = 0;
    if (!ReadUInt32(stream, bits))
        return false;
    value = static_cast<int32_t>(bits);
    return true;
}

bool ReadFloat(cStream& stream, float& value) {
    uint32_t bits = 0;
    if (!ReadUInt32(stream, bits))
        return false;
    value = std::bit_cast<float>(bits);
    return true;
}

} // namespace

cResourceFont::cResourceFont(const std::string& name, const cResourceSource& source) : cResource(name, source) {
}

cResourceFont::~cResourceFont() {
    // A source deletes its resources whatever their counts, so a texture may be gone already: only one that is
    // still in the texture table under its name is released. While the manager deletes everything, none is.
    if (cResourceManager::IsShuttingDown())
        return;
    for (size_t i = 0; i < textures_.size() && i < textureNames_.size(); ++i)
        if (textures_[i] && FindInTable(cResourceManager::GetTextureTable(), textureNames_[i]) == textures_[i])
            ReleaseResource(textures_[i]);
}

std::unique_ptr<cResource> cResourceFont::Create(const std::string& name, const cResourceSource& source) {
    return std::make_unique<cResourceFont>(name, source);
}

void RegisterFontResources() {
    cResourceManager::Instance()->RegisterType("font", &cResourceFont::Create);
}

bool cResourceFont::Load() {
    cMemoryStream bytes;
    bool loaded = GetSource().Fetch(bytes);
    if (loaded)
        loaded = ReadBinary(bytes);
    ResolveTextures();
    return loaded;
}

bool cResourceFont::ReadBinary(cStream& stream) {
    // Everything is read into locals first, so a damaged form changes nothing.
    std::vector<std::string> names;
    int32_t lineHeight = 0, space = 0;
    uint32_t count = 0;
    GlyphMap glyphs;
    bool ok =
        ReadStringVector(stream, names) && ReadInt32(stream, lineHeight) && ReadCount(stream, kGlyphRecordSize, count);
    for (uint32_t i = 0; ok && i < count; ++i) {
        int32_t code = 0;
        Glyph glyph;
        ok = ReadInt32(stream, code) && ReadInt32(stream, glyph.x1) && ReadInt32(stream, glyph.y1) &&
             ReadInt32(stream, glyph.x2) && ReadInt32(stream, glyph.y2) && ReadInt32(stream, glyph.textureIndex) &&
             ReadFloat(stream, glyph.left) && ReadFloat(stream, glyph.right);
        if (ok)
            glyphs[code] = glyph;
    }
    float scale = 1.0f;
    uint8_t upper = 0;
    ok = ok && ReadInt32(stream, space) && ReadFloat(stream, scale) && stream.Read(&upper, 1) == 1;
    if (!ok) {
        KLOG(kLogError, "font %s: damaged binary form", GetName().c_str());
        return false;
    }
    if (!CheckTextureIndices(glyphs, names.size()))
        return false;
    textureNames_ = std::move(names);
    lineHeight_ = lineHeight;
    glyphs_ = std::move(glyphs);
    space_ = space;
    scale_ = scale;
    upper_ = upper != 0;
    return true;
}

bool cResourceFont::CheckTextureIndices(const GlyphMap& glyphs, size_t textureCount) const {
    // The layout keeps one vertex region per texture and indexes it by the glyph's texture.
    for (const auto& [code, glyph] : glyphs) {
        if (glyph.textureIndex < 0 || static_cast<size_t>(glyph.textureIndex) >= textureCount) {
            KLOG(kLogError, "font %s: glyph %d names texture %d, but the font has %u", GetName().c_str(),
                 static_cast<int>(code), static_cast<int>(glyph.textureIndex), static_cast<unsigned>(textureCount));
            return false;
        }
    }
    return true;
}

bool cResourceFont::Unload() {
    for (cResource* texture : textures_)
        if (texture)
            ReleaseResource(texture);
    textures_.clear();
    return true;
}

void cResourceFont::AddToTable() {
    EnterTable(cResourceManager::GetFontTable());
}

void cResourceFont::RemoveFromTable() {
    // The font table outlives the manager and the text service looks fonts up in it, so an entry leaves with its
    // resource even while the manager is being destroyed.
    cResourceTable& table = cResourceManager::GetFontTable();
    auto found = table.find(GetName());
    if (found != table.end() && found->second == this)
        table.erase(found);
}

void cResourceFont::WriteToStream(cStream& target) {
    WriteStringVector(target, textureNames_);
    WriteInt32(target, lineHeight_);
    WriteInt32(target, static_cast<int32_t>(glyphs_.size()));
    // In code order, so the same font always gives the same bytes.
    std::vector<int32_t> codes;
    codes.reserve(glyphs_.size());
    for (const auto& entry : glyphs_)
        codes.push_back(entry.first);
    std::sort(codes.begin(), codes.end());
    for (int32_t code : codes) {
        const Glyph& glyph = glyphs_.at(code);
        WriteInt32(target, code);
        WriteInt32(target, glyph.x1);
        WriteInt32(target, glyph.y1);
        WriteInt32(target, glyph.x2);
        WriteInt32(target, glyph.y2);
        WriteInt32(target, glyph.textureIndex);
        WriteFloat(target, glyph.left);
        WriteFloat(target, glyph.right);
    }
    WriteInt32(target, space_);
    WriteFloat(target, scale_);
    const uint8_t upper = upper_ ? 1 : 0;
    target.Write(&upper, 1);
}

void cResourceFont::LoadFromXml(const XmlNode& element) {
    space_ = StringToInt(GetXmlAttribute(&element, "space", "3"));
    scale_ = static_cast<float>(StringToDouble(GetXmlAttribute(&element, "scale", "1.0").c_str()));
    upper_ = NodeValueToBool(element.FindAttribute("upper"));
    lineHeight_ = 0;
    // A new declaration replaces whatever an earlier one left.
    textureNames_.clear();
    glyphs_.clear();

    cEventMap children;
    children.SetHandler("texture", MakeDelegate(this, &cResourceFont::OnTexture));
    children.SetHandler("symbol", MakeDelegate(this, &cResourceFont::OnSymbol));
    children.DispatchNodes(element.firstChild);

    if (!CheckTextureIndices(glyphs_, textureNames_.size())) {
        glyphs_.clear();
        lineHeight_ = 0;
    }
    ResolveTextures();
}

void cResourceFont::OnTexture(XmlNode* element) {
    textureNames_.push_back(GetXmlAttribute(element, "name", ""));
}

void cResourceFont::OnSymbol(XmlNode* element) {
    const XmlNode* code = element->FindAttribute("char");
    const XmlNode* rect = element->FindAttribute("rect");
    const XmlNode* left = element->FindAttribute("left");
    const XmlNode* right = element->FindAttribute("right");
    Glyph glyph;
    if (!code || !rect || !left || !right ||
        std::sscanf(rect->text.c_str(), "%i %i %i %i", &glyph.x1, &glyph.y1, &glyph.x2, &glyph.y2) != 4) {
        KLOG(kLogWarning, "font %s: symbol without char, rect (four numbers), left or right skipped",
             GetName().c_str());
        return;
    }
    glyph.left = static_cast<float>(StringToDouble(left->text.c_str()));
    glyph.right = static_cast<float>(StringToDouble(right->text.c_str()));
    glyph.textureIndex = StringToInt(GetXmlAttribute(element, "tex_id", "0"));
    glyphs_[StringToInt(code->text)] = glyph;
    // Wide so that absurd rectangles cannot overflow; the height is kept within int32.
    const int64_t height = int64_t(glyph.y2) - int64_t(glyph.y1);
    lineHeight_ =
        static_cast<int32_t>(std::clamp<int64_t>(std::max<int64_t>(lineHeight_, height), INT32_MIN, INT32_MAX));
}

std::string cResourceFont::GetTypeName() {
    return "font";
}

const cResourceFont::Glyph* cResourceFont::FindGlyph(int32_t code) const {
    auto found = glyphs_.find(code);
    return found == glyphs_.end() ? nullptr : &found->second;
}

void cResourceFont::ResolveTextures() {
    Unload();
    textures_.reserve(textureNames_.size());
    for (const std::string& name : textureNames_) {
        cResource* texture = name.empty() ? nullptr : FindInTable(cResourceManager::GetTextureTable(), name);
        if (texture)
            texture->AddRef();
        textures_.push_back(texture);
    }
}

cResource* cResourceFont::GetTexture(size_t index) const {
    return index < textures_.size() ? textures_[index] : nullptr;
}
