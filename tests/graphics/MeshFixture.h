// The mesh tests' fixture: a graphics device, the shared test scene as the
// "gscene" resource "test_scene", small texture resources made from pixel
// functions, effect resources from the demo data, and golden frame comparison.
#pragma once

#include "GSceneFixtures.h"
#include "GoldenFrame.h"
#include "GraphicsFixture.h"

#include "framework/cMemoryStream.h"
#include "graphics/cCamera.h"
#include "graphics/directx/DirectXGlobals.h"
#include "graphics/resource/cResourceFx.h"
#include "graphics/resource/cResourceGScene.h"
#include "graphics/resource/cResourceTexture.h"
#include "platform/d3d9/DeviceSeams.h"
#include "resource_man/cResourceManager.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gscenetest {

class MeshTest : public gfxtest::GraphicsTest {
protected:
    static constexpr int kFrameSize = 96;

    void SetUp() override {
        GraphicsTest::SetUp();
        g_shadersEnabled = false;
        graphics_ = Create(Windowed(kFrameSize, kFrameSize));
        cResourceManager::Instance();
        AddScene("test_scene", BuildTestScene());
        // A checker of two colours, a white layer whose alpha falls from left to
        // right, and a 2 x 2 grid of cells.
        AddTexture("tex_a", 8, 8, [](int x, int y) { return ((x + y) & 1) ? 0xFFE0C020u : 0xFF2040A0u; });
        AddTexture("tex_b", 8, 8, [](int x, int) { return uint32_t(255 - 24 * x) << 24 | 0xFFFFFFu; });
        AddTexture("tex_flip", 4, 4, [](int x, int y) {
            static const uint32_t cells[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u};
            return cells[(y / 2) * 2 + x / 2];
        });
    }

    void TearDown() override {
        // Everything that holds resources is gone by now; the resources leave their
        // tables before they go.
        for (auto& resource : resources_) {
            while (resource->GetRefCount() > 0)
                resource->Release();
            resource->RemoveFromTable();
        }
        resources_.clear();
        g_shadersEnabled = false;
        GraphicsTest::TearDown();
    }

    cResource* AddScene(const std::string& name, const GSceneContent& content) {
        const std::vector<uint8_t> bytes = WriteGScene(content);
        return Add(std::make_unique<cResourceGScene>(name, SourceOf(bytes)));
    }

    // An uncompressed 32-bit TGA image, rows from the top.
    cResource* AddTexture(const std::string& name, int width, int height,
                          const std::function<uint32_t(int, int)>& argb) {
        std::vector<uint8_t> bytes = {0,
                                      0,
                                      2,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      uint8_t(width),
                                      uint8_t(width >> 8),
                                      uint8_t(height),
                                      uint8_t(height >> 8),
                                      32,
                                      0x28};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const uint32_t c = argb(x, y);
                bytes.insert(bytes.end(), {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16), uint8_t(c >> 24)});
            }
        return Add(std::make_unique<cResourceTexture>(name, SourceOf(bytes)));
    }

    // The demo data's effect of that name, with shaders switched on.
    cResource* AddEffect(const std::string& name) {
        EXPECT_TRUE(graphics_->CheckShaderSupport(0x200, 0x200));
        const std::string path = std::string(KARVEL_TEST_DIR) + "/../../content/data/fx/" + name + ".fx";
        return Add(std::make_unique<cResourceFx>(name, cResourceSource(cSharedPtr<cStream>(), path, "", false)));
    }

    // An orthographic camera over x and y from -1.25 to 1.25, looking along +z
    // from z = -10; the frame cleared to dark grey.
    void BeginFrame() {
        camera_.SetOrtho(-1.25f, -1.25f, 2.5f, 2.5f, 1.0f, 100.0f);
        cMatrix eye;
        eye.InitTranslation({0.0f, 0.0f, -10.0f});
        camera_.SetViewMatrix(eye);
        graphics_->BeginFrame();
        camera_.Apply();
        graphics_->ClearTarget(0xFF303030u);
        graphics_->EnableDepthTest(false);
        graphics_->SetWorldTransform(cMatrix());
    }

    plat::Image Frame() {
        plat::Image image;
        EXPECT_TRUE(plat::ReadBackBuffer(g_device, image));
        return image;
    }

    // Compares with the golden PNG of that name; a missing golden is written (and
    // the test fails, so that someone looks at it); with KARVEL_UPDATE_GOLDEN set
    // every golden is rewritten.
    static void ExpectGolden(const std::string& name, const plat::Image& image) {
        testsupport::ExpectGoldenFrame(std::string(KARVEL_TEST_DIR) + "/golden", "mesh_" + name, image);
    }

    cDirectXGraphics* graphics_ = nullptr;
    cCamera camera_;

private:
    static cResourceSource SourceOf(const std::vector<uint8_t>& bytes) {
        auto* stream = new cMemoryStream();
        stream->Write(bytes.data(), uint32_t(bytes.size()));
        stream->Seek(0, cStream::kSeekBegin);
        return cResourceSource(cSharedPtr<cStream>(stream), "", "", false);
    }

    cResource* Add(std::unique_ptr<cResource> resource) {
        resource->AddToTable();
        resources_.push_back(std::move(resource));
        return resources_.back().get();
    }

    std::vector<std::unique_ptr<cResource>> resources_;
};

} // namespace gscenetest
