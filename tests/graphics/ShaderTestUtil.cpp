// The shader test fixture, effect call recording, test textures and golden frames.
#include "ShaderTestUtil.h"
#include "GoldenFrame.h"

#include "graphics/directx/cDirectXTexture.h"
#include "graphics/resource/cResourceFx.h"
#include "resource_man/cResourceManager.h"

#include <cstdlib>
#include <fstream>

namespace shadertest {

void ShaderTest::SetUp() {
    GraphicsTest::SetUp();
    // The flag outlives devices; each test starts as a process does, without shaders.
    g_shadersEnabled = false;
    // Tables outlive the manager, and a manager being destroyed leaves its entries behind: start clean.
    cResourceManager::GetEffectTable().clear();
}

void ShaderTest::TearDown() {
    // Unmounts and destroys the services before the base fixture tears down.
    Restart();
    GraphicsTest::TearDown();
}

cDirectXGraphics* ShaderTest::Start(bool shaders) {
    // The caps decide the shader test's outcome: 2.0 versions when shaders is true, otherwise
    // vertex 1.1 and pixel 1.4.
    config_.caps.VertexShaderVersion = shaders ? D3DVS_VERSION(2, 0) : D3DVS_VERSION(1, 1);
    config_.caps.PixelShaderVersion = shaders ? D3DPS_VERSION(2, 0) : D3DPS_VERSION(1, 4);
    // The device registers the placeholder types; a passed shader test makes "fx" the real effect type.
    cDirectXGraphics* graphics = Create();
    // Runs the shader test against the caps just set; in these tests g_shadersEnabled ends up true
    // only with the 2.0 caps.
    graphics->CheckShaderSupport(0x200, 0x200);
    return graphics;
}

void ShaderTest::Restart() {
    // The manager is used only when it still exists, for instance not after an earlier Restart;
    // mounted_ is cleared either way.
    if (cResourceManager::Exists())
        for (const std::string& path : mounted_)
            cResourceManager::Instance()->RemoveSource(path);
    mounted_.clear();
    cSingleton::DestroyAll();
    g_shadersEnabled = false;
}

void ShaderTest::WriteFile(const std::string& path, const std::string& bytes) {
    const std::filesystem::path full = scratch_ / path;
    std::filesystem::create_directories(full.parent_path());
    // Binary mode with the string inserter writes every byte of bytes, zeros included, with no
    // newline translation.
    std::ofstream(full, std::ios::binary) << bytes;
}

void ShaderTest::MountScratch() {
    // The path is recorded before mounting, so Restart unmounts it and tests can use
    // mounted_.back() as the source name.
    mounted_.push_back(scratch_.string());
    cResourceManager::Instance()->AddSource(mounted_.back());
}

void ShaderTest::MountDemoEffects() {
    mounted_.push_back(std::string(KARVEL_TEST_DIR) + "/../../content/data/fx");
    cResourceManager::Instance()->AddSource(mounted_.back());
}

EffectCalls::EffectCalls(ID3DXEffect* effect) : effect_(effect) {
    // The observer captures this, which is why copying is deleted; the destructor unregisters it
    // so no call lands in a destroyed object.
    plat::ObserveEffect(effect_, [this](const plat::EffectCall& call) { calls_.push_back(call); });
}

EffectCalls::~EffectCalls() {
    plat::ObserveEffect(effect_, nullptr);
}

std::vector<plat::EffectCall> EffectCalls::Find(const std::string& name, const std::string& target) const {
    std::vector<plat::EffectCall> found;
    for (const plat::EffectCall& call : calls_)
        if (call.name == name && (target.empty() || call.target == target))
            found.push_back(call);
    return found;
}

std::vector<std::string> EffectCalls::Names() const {
    std::vector<std::string> names;
    for (const plat::EffectCall& call : calls_)
        names.push_back(call.target.empty() ? call.name : call.name + " " + call.target);
    return names;
}

std::vector<std::string> EffectCalls::Flow() const {
    std::vector<std::string> names;
    for (const plat::EffectCall& call : calls_)
        if (call.name.rfind("Set", 0) != 0 || call.name == "SetTechnique")
            names.push_back(call.target.empty() ? call.name : call.name + " " + call.target);
    return names;
}

std::unique_ptr<cDirectXTexture> MakeTexture(int width, int height, uint32_t (*fill)(int x, int y)) {
    auto texture = std::make_unique<cDirectXTexture>();
    EXPECT_TRUE(texture->Create(width, height, cDirectXTexture::kFormatA8R8G8B8, D3DPOOL_MANAGED, false));
    cDirectXTexture::LockResult locked = texture->Lock();
    EXPECT_NE(locked.bits, nullptr);
    // On a failed lock the texture is returned unfilled; the expectation above has already marked
    // the test as failed.
    if (!locked.bits)
        return texture;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            reinterpret_cast<uint32_t*>(locked.bits + static_cast<size_t>(y) * locked.pitch)[x] = fill(x, y);
    texture->Unlock();
    return texture;
}

std::unique_ptr<cDirectXTexture> MakeTarget(int width, int height, uint32_t argb) {
    auto texture = std::make_unique<cDirectXTexture>();
    // A default-pool render target, unlike MakeTexture's managed texture, filled with one colour
    // at creation.
    EXPECT_TRUE(texture->Create(width, height, cDirectXTexture::kFormatA8R8G8B8, D3DPOOL_DEFAULT, true));
    texture->Fill(argb);
    return texture;
}

plat::Image ReadImage(const cDirectXTexture& texture) {
    plat::Image image;
    // Reads mip level 0 only.
    EXPECT_TRUE(plat::ReadTexture(texture.GetTexture(), 0, image));
    return image;
}

void ExpectGolden(const std::string& name, const plat::Image& image) {
    testsupport::ExpectGoldenFrame(std::string(KARVEL_TEST_DIR) + "/golden", name, image);
}

} // namespace shadertest
