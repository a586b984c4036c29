// Helpers of the shader-effect and post-effect tests: a graphics device with the shader resource types registered
// as the game registers them (real effects only when the device passes the shader test), a scratch data folder,
// the calls an effect receives, and golden frames.
#pragma once

#include "GraphicsFixture.h"
#include "cTempFolder.h"

#include "platform/d3dx9/D3DXEffect.h"

#include <filesystem>
#include <string>
#include <vector>

class cDirectXTexture;

namespace shadertest {

class ShaderTest : public gfxtest::GraphicsTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The device (shader model 2.0 or, with shaders false, 1.1) with its placeholder types, then the shader test;
    // when it passes "fx" becomes the real effect type.
    cDirectXGraphics* Start(bool shaders = true);
    // Writes a file of the scratch data folder ("/" between folders).
    void WriteFile(const std::string& path, const std::string& bytes);
    // Mounts the scratch data folder, or the demo data's effect folder.
    void MountScratch();
    void MountDemoEffects();
    // Unmounts what the test mounted and destroys every service, so that Start can run again.
    void Restart();

    cTempFolder scratchFolder_{"karvel_fx_"};
    const std::filesystem::path scratch_ = scratchFolder_.Path();
    std::vector<std::string> mounted_;
};

// Records what an effect is asked to do while it lives.
class EffectCalls {
public:
    explicit EffectCalls(ID3DXEffect* effect);
    ~EffectCalls();
    EffectCalls(const EffectCalls&) = delete;
    EffectCalls& operator=(const EffectCalls&) = delete;

    // Calls of that name (and target, when given).
    std::vector<plat::EffectCall> Find(const std::string& name, const std::string& target = "") const;
    // Every call as "name target".
    std::vector<std::string> Names() const;
    // The same without the parameter setters: the technique, begin, pass and end calls.
    std::vector<std::string> Flow() const;
    void Clear() { calls_.clear(); }

private:
    ID3DXEffect* effect_;
    std::vector<plat::EffectCall> calls_;
};

// A managed A8R8G8B8 texture whose texel (x, y) is fill(x, y).
std::unique_ptr<cDirectXTexture> MakeTexture(int width, int height, uint32_t (*fill)(int x, int y));
// A render-target texture filled with one colour.
std::unique_ptr<cDirectXTexture> MakeTarget(int width, int height, uint32_t argb);
plat::Image ReadImage(const cDirectXTexture& texture);

// Compares with golden/<name>.png next to the tests. A missing golden is written and the test fails, so that
// someone looks at it; with KARVEL_UPDATE_GOLDEN set every golden is rewritten.
void ExpectGolden(const std::string& name, const plat::Image& image);

} // namespace shadertest
