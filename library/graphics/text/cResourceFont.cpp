// Font resources: the declaration element, the binary form, glyph lookup and the texture references.
#include "graphics/text/cResourceFont.h"

#include "framework/BinaryArchive.h"
#include "framework/XmlNode.h"
#include "framework/cEventMap.h"
#include "framework/cFrameworkUtils.h"
#include "framework/cLog.h"
#include "framework/cMemberDelegate.h"
#include "framework/cMemoryStream.h"
#include "platform/BinaryReader.h"
#include "resource_man/XmlAttributeUtils.h"
#include "resource_man/cResourceManager.h"

#include <algorithm>
#include <climits>
#include <cstdio>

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
    // Everything is read into a copy first, so a damaged form changes nothing.
    cFontFile file;
    if (!ReadThroughReader(stream, [&](plat::BinaryReader& reader) { return ReadFontFile(reader, file); })) {
        KLOG(kLogError, "font %s: damaged binary form", GetName().c_str());
        return false;
    }
    if (!CheckTextureIndices(file.glyphs, file.textureNames.size()))
        return false;
    textureNames_ = std::move(file.textureNames);
    lineHeight_ = file.lineHeight;
    glyphs_ = std::move(file.glyphs);
    space_ = file.space;
    scale_ = file.scale;
    upper_ = file.upper;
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
    cFontFile file;
    file.textureNames = textureNames_;
    file.lineHeight = lineHeight_;
    file.glyphs = glyphs_;
    file.space = space_;
    file.scale = scale_;
    file.upper = upper_;
    WriteFontFile(target, file);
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
