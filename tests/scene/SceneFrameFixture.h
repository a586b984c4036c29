// Frames drawn through the scene manager: the models' fixture on a 512 x 384 back buffer, the default camera
// showing the 1024 x 768 logical screen (y up, seen from z -1800, no depth test), meshes for whole scenes as
// "frame_scene", and golden frames of the scene tests.
#pragma once

#include "ModelFixture.h"

#include "GoldenFrame.h"
#include "scene/objects/cGameCamera.h"

#include <string>

namespace scenetest {

class SceneFrameTest : public ModelTest {
protected:
    static constexpr int kWidth = 512;
    static constexpr int kHeight = 384;

    void SetUp() override {
        ModelTest::SetUp();
        ASSERT_TRUE(graphics_->ResetDevice(Windowed(kWidth, kHeight)));
        AddScene("frame_scene", BuildFrameScene());
        cCamera& camera = scene->defaultCamera->camera;
        camera.SetOrtho(0.5f, -0.5f, 1024, 768, 1, 2000);
        cMatrix view;
        view.InitTranslation({0, 0, -1800});
        camera.SetViewMatrix(view);
        camera.state.depthTest = false;
        camera.state.appliesDepthTest = true;
    }

    // One update of dt, then the scene drawn over opaque black; the frame read back before it is presented.
    plat::Image RenderFrame(float dt = 0.0f) {
        scene->Update(dt);
        graphics_->BeginFrame();
        graphics_->EnableLighting(false);
        scene->Render();
        plat::Image image = Frame();
        graphics_->EndFrame();
        return image;
    }

    // The test scene plus "tile" (the unit quad with the one layer "tex_a"), "tile_flip" (the unit quad showing
    // the four cells of "tex_flip"), "frame" (a quad whose box is 600 x 200 units) and "pool" (the unit quad with
    // "tex_a" and "tex_flip" on two layers).
    static gscenetest::GSceneContent BuildFrameScene() {
        gscenetest::GSceneContent c = gscenetest::BuildTestScene();
        cGSceneSections& s = c.sections;
        const cGSceneMesh quad = s.meshes.front();
        const uint32_t flipName = uint32_t(s.textureNames.size());
        s.textureNames.push_back(c.Name("tex_flip"));
        s.parts.push_back({0, 2, {}, {flipName, flipName + 1}});
        auto add = [&](const char* name, cGSceneRange parts, cGSceneRange vertices, cGSceneRange indices) {
            cGSceneMesh mesh = quad;
            mesh.name = c.Name(name);
            mesh.parts = parts;
            mesh.vertices = vertices;
            mesh.indices = indices;
            s.meshes.push_back(mesh);
            return &s.meshes.back();
        };
        // Mesh part 1 belongs to the morph quad: its one layer over the second full quad of the vertex buffer.
        add("tile", {1, 2}, {4, 8}, {6, 12});
        const uint32_t flipPart = uint32_t(s.parts.size() - 1);
        add("tile_flip", {flipPart, flipPart + 1}, {0, 4}, {0, 6});
        cGSceneMesh* frame = add("frame", {1, 2}, {4, 8}, {6, 12});
        frame->box.min = {-300, -100, 0};
        frame->box.max = {300, 100, 0};
        // "pool": "tex_a" on stage 0 with "tex_flip" as the bump frames on stage 1.
        const uint32_t poolNames = uint32_t(s.textureNames.size());
        s.textureNames.push_back(c.Name("tex_a"));
        s.textureNames.push_back(c.Name("tex_flip"));
        s.parts.push_back({0, 2, {}, {poolNames, poolNames + 2}});
        const uint32_t poolPart = uint32_t(s.parts.size() - 1);
        add("pool", {poolPart, poolPart + 1}, {0, 4}, {0, 6});
        return c;
    }

    static void ExpectSceneGolden(const std::string& name, const plat::Image& image) {
        testsupport::ExpectGoldenFrame(std::string(KARVEL_TEST_DIR) + "/golden", name, image);
    }
};

} // namespace scenetest
