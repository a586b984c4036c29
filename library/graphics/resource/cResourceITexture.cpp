// The common part of the texture resources.
#include "graphics/resource/cResourceITexture.h"

#include "framework/cMemoryStream.h"
#include "resource_man/cResourceManager.h"

cResourceITexture::cResourceITexture(const std::string& name, const cResourceSource& source) : cResource(name, source) {
}

cResourceITexture::~cResourceITexture() = default;

// The texture table is what ReloadTextures walks to reload every referenced texture.
void cResourceITexture::AddToTable() {
    EnterTable(cResourceManager::GetTextureTable());
}

void cResourceITexture::RemoveFromTable() {
    LeaveTable(cResourceManager::GetTextureTable());
}

// The size is 0 both before a load and after Unload, because texture_ is null then.
void cResourceITexture::GetInfo(cResourceInfo& info) {
    info.name = GetName();
    info.size = texture_ ? static_cast<uint32_t>(texture_->GetMemorySize()) : 0;
}

std::string cResourceITexture::GetTypeName() {
    return "itexture";
}

bool cResourceITexture::Unload() {
    texture_.reset();
    return true;
}

cDirectXTexture* cResourceITexture::GetTexture() {
    return texture_.get();
}

bool cResourceITexture::FetchBytes(cMemoryStream& bytes) {
    return GetSource().Fetch(bytes);
}

// If a decoder returns null, an empty texture takes its place. After a load texture_ is never
// null, but its Direct3D texture may be; the false return tells the caller to log that case.
bool cResourceITexture::TakeTexture(std::unique_ptr<cDirectXTexture> texture) {
    // A failed decoder may give nothing at all: users still find an (empty) texture.
    texture_ = texture ? std::move(texture) : std::make_unique<cDirectXTexture>();
    return texture_->GetTexture() != nullptr;
}
