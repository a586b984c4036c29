// Mesh instances and materials: binding meshes by name, materials built from scene parts, copies, and drawing
// through the device's state caches.
#include "MeshFixture.h"

#include "graphics/directx/cDirectXTexture.h"
#include "graphics/directx/cDirectXVertexBuffer.h"
#include "graphics/mesh/cDeviceMeshInstance.h"
#include "graphics/mesh/cMeshAnimator.h"
#include "graphics/mesh/cMorphAnimator.h"
#include "graphics/mesh/cSkinAnimator.h"
#include "graphics/resource/cResourceITexture.h"
#include "resource_man/cResourceHandle.h"

#include <map>
#include <tuple>

namespace gscenetest {
namespace {

using MeshInstanceTest = MeshTest;

// Looks the scene up by name in the resource manager's gscene table and returns its data. The cast
// and the call assume the scene is already in the table, so callers first construct an instance
// that loads it.
const cGSceneData* SceneData(const char* name) {
    return static_cast<cResourceGScene*>(FindInTable(cResourceManager::GetGSceneTable(), name))->GetData();
}

// A name splits at its first dot into the scene file and the mesh inside it. With no dot, the
// whole name is the file and the mesh is "dummy". An empty name, an unknown file or an unknown
// mesh leaves nothing bound.
TEST_F(MeshInstanceTest, NamesSelectAFileAndAMesh) {
    // Each case pairs a name with the mesh name expected back from the scene's string table, or
    // null when the bind must fail.
    const struct {
        const char* name;
        const char* mesh; // null: no mesh
    } cases[] = {
        {"test_scene.quad", "quad"},
        {"test_scene", "dummy"},               // no dot: the mesh "dummy"
        {"test_scene.flat.part", "flat.part"}, // everything after the first dot
        {"", nullptr},
        {"missing.quad", nullptr},
        {"test_scene.missing", nullptr},
    };
    // A fresh morph instance per case means every failed SetMesh starts from an instance that had
    // an animator, its own vertices and parts, so the checks below show they were dropped.
    for (const auto& test : cases) {
        // Start from an animated mesh: a failed rebind must not keep its parts and animator.
        cDeviceMeshInstance instance("test_scene.morph");
        instance.SetMesh(test.name);
        if (!test.mesh) {
            EXPECT_EQ(nullptr, instance.GetMesh()) << test.name;
            EXPECT_EQ(nullptr, instance.GetVertexBuffer()) << test.name;
            EXPECT_TRUE(instance.GetParts().empty()) << test.name;
            EXPECT_EQ(nullptr, instance.GetAnimator()) << test.name;
            // The lock calls return null rather than a pointer into an old buffer, so code that
            // writes vertices must check the result.
            EXPECT_EQ(nullptr, instance.LockVertices()) << test.name;
            EXPECT_EQ(nullptr, instance.LockIndices()) << test.name;
            // Nothing is drawn.
            auto calls = Record([&] { instance.Draw(cColor{1, 1, 1, 1}); });
            // Draw on an unbound instance must reach no draw call at all; Count matches recorded
            // device calls by name.
            EXPECT_EQ(0, Count(calls, "DrawIndexedPrimitive")) << test.name;
            continue;
        }
        // ASSERT ends the whole test, not just this case, so the next line never reads a null
        // mesh.
        ASSERT_TRUE(instance.GetMesh()) << test.name;
        // The mesh stores its name as a key into the scene's strings and GetString resolves it, so
        // the comparison is on text: "flat.part" keeps its second dot.
        EXPECT_STREQ(test.mesh, instance.GetSceneData()->GetString(instance.GetMesh()->name));
    }
}

// Static meshes draw straight from the scene's shared vertex buffer; the morph and skin meshes
// here get an animator and a private copy of their vertices.
TEST_F(MeshInstanceTest, StaticMeshesDrawFromTheSharedBufferAndAnimatedOnesFromTheirOwn) {
    // Only this instance loads the scene, so it must outlive the SceneData lookup on the next
    // line.
    cDeviceMeshInstance holder("test_scene.quad"); // loads the scene
    const cGSceneData* data = SceneData("test_scene");
    // Both names resolve to one-part meshes on shared buffer 0, with the vertex range starting at
    // 0 and ending at 4, that is four vertices.
    for (const char* name : {"test_scene.quad", "test_scene"}) { // types 0 and 4
        cDeviceMeshInstance instance(name);
        EXPECT_EQ(nullptr, instance.GetAnimator());
        EXPECT_EQ(nullptr, instance.GetOwnVertices());
        EXPECT_EQ(data->GetVertexBuffer(0), instance.GetVertexBuffer());
        EXPECT_EQ(0u, instance.GetFirstVertex());
        EXPECT_EQ(4u, instance.GetVertexEnd());
        ASSERT_EQ(1u, instance.GetParts().size());
    }

    // The morph instance copies its four vertices into its own buffer with the shared buffer's
    // stride, so the animator can write them without touching the scene.
    cDeviceMeshInstance instance("test_scene.morph");
    ASSERT_TRUE(dynamic_cast<cMorphAnimator*>(instance.GetAnimator()));
    cDirectXVertexBuffer* morphCopy = instance.GetOwnVertices();
    ASSERT_TRUE(morphCopy);
    EXPECT_EQ(4u, morphCopy->GetCount());
    EXPECT_EQ(data->GetVertexBuffer(0)->GetStride(), morphCopy->GetStride());
    // Rebinding a skinned mesh replaces the animator and makes a new copy of the new mesh's vertices.
    instance.SetMesh("test_scene.skin");
    ASSERT_TRUE(dynamic_cast<cSkinAnimator*>(instance.GetAnimator()));
    ASSERT_TRUE(instance.GetOwnVertices());
    // Seven vertices of stride 48 show the copy was made from the skin mesh, not left over from
    // the morph's four.
    EXPECT_EQ(7u, instance.GetOwnVertices()->GetCount());
    EXPECT_EQ(48, instance.GetOwnVertices()->GetStride());
    // UseSharedVertices points drawing back at the scene. For the skin mesh that is buffer 1, so
    // its vertices live in a different shared buffer from the quad's.
    instance.UseSharedVertices();
    EXPECT_EQ(data->GetVertexBuffer(1), instance.GetVertexBuffer());
}

// The part's material is built from the scene part: two textured layers, each with its own stage
// state. Asking for layer 2 of a two-layer material gives an empty name and a null texture rather
// than failing.
TEST_F(MeshInstanceTest, MaterialsComeFromTheScenePart) {
    cDeviceMeshInstance quad("test_scene.quad");
    cSharedPtr<cMaterial> material = quad.GetParts()[0].GetMaterial();
    ASSERT_EQ(2u, material->GetLayers().size());
    ASSERT_EQ(2u, material->GetStageStates().size());
    EXPECT_EQ("tex_a", quad.GetParts()[0].GetLayerTextureName(0));
    EXPECT_EQ("tex_b", quad.GetParts()[0].GetLayerTextureName(1));
    EXPECT_EQ("", quad.GetParts()[0].GetLayerTextureName(2));
    ASSERT_TRUE(quad.GetParts()[0].GetLayerTexture(0));
    EXPECT_EQ(nullptr, quad.GetParts()[0].GetLayerTexture(2));

    // The samplers are shared state objects reached through pointers from the layers.
    const cSamplerState* clamp = material->GetLayers()[0].GetSampler();
    const cSamplerState* wrap = material->GetLayers()[1].GetSampler();
    EXPECT_EQ(D3DTADDRESS_CLAMP, clamp->addressU);
    EXPECT_EQ(D3DTADDRESS_CLAMP, clamp->addressV);
    EXPECT_EQ(D3DTADDRESS_WRAP, wrap->addressU);
    EXPECT_EQ(cSamplerState::kFilterPoint, wrap->filter);

    // Stage 0 modulates texture and factor; stage 1 passes the colour on and multiplies the alpha.
    const cTextureStageState& first = material->GetStageStates()[0];
    // Tuples compare six fields at once, so a failure prints the whole stage.
    EXPECT_EQ(
        std::make_tuple(D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_TFACTOR, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_TFACTOR),
        std::make_tuple(first.colorOp, first.colorArg1, first.colorArg2, first.alphaOp, first.alphaArg1,
                        first.alphaArg2));
    // Both stages use texture coordinate set 0.
    const cTextureStageState& second = material->GetStageStates()[1];
    EXPECT_EQ(std::make_tuple(D3DTOP_SELECTARG1, D3DTA_CURRENT, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT, 0),
              std::make_tuple(second.colorOp, second.colorArg1, second.alphaOp, second.alphaArg1, second.alphaArg2,
                              second.texCoordIndex));
    // The part's blend mode is on, with inverse source alpha as the destination factor.
    const cBlendMode* blend = material->GetBlendMode();
    EXPECT_TRUE(blend->enable);
    EXPECT_EQ(D3DBLEND_INVSRCALPHA, blend->destBlend);

    // Filters change every layer and keep the address modes; offsets go to every layer's fourth row.
    material->SetFilter(cSamplerState::kFilterLinear);
    EXPECT_EQ(cSamplerState::kFilterLinear, material->GetLayers()[0].GetSampler()->filter);
    EXPECT_EQ(D3DTADDRESS_CLAMP, material->GetLayers()[0].GetSampler()->addressU);
    EXPECT_EQ(cSamplerState::kFilterLinear, material->GetLayers()[1].GetSampler()->filter);
    // With u 0.25 and v 0.5, the part stores the pair and layer 1's matrix gets u in m[3][0], the
    // translation row.
    quad.SetTextureOffset(0.25f, 0.5f);
    EXPECT_EQ(0.5f, quad.GetParts()[0].GetTextureOffset().y);
    EXPECT_EQ(0.25f, material->GetLayers()[1].GetMatrix().m[3][0]);
}

// Neither texture name resolves: one is empty and one is not in the texture table. So the part
// gets no layers and no stage states, and Apply must still switch off stages 1 to 7.
TEST_F(MeshInstanceTest, PartsWithoutTexturesGetNoLayersAndDisableEveryStage) {
    GSceneContent content = BuildTestScene();
    content.sections.textureNames[0] = content.Name("");
    content.sections.textureNames[1] = content.Name("not_there");
    AddScene("bare", content);
    cDeviceMeshInstance quad("bare.quad");
    cSharedPtr<cMaterial> material = quad.GetParts()[0].GetMaterial();
    EXPECT_TRUE(material->GetLayers().empty());
    EXPECT_TRUE(material->GetStageStates().empty());
    // Give stage 3 something to switch off first.
    cMaterial other(FindInTable(cResourceManager::GetTextureTable(), "tex_a"));
    cTextureStageState on = other.GetStageStates()[0];
    graphics_->SetTextureStage(3, on);
    material->Apply();
    // Stage 0 is not checked here; stages 1 through 7 must read D3DTOP_DISABLE after Apply.
    for (int stage = 1; stage < 8; ++stage)
        EXPECT_EQ(D3DTOP_DISABLE, graphics_->GetTextureStage(stage).colorOp) << stage;
}

// Blend types map to modes: 0 is off, 1 and 5 blend with inverse source alpha, and 2 uses a
// destination factor of one.
TEST_F(MeshInstanceTest, BlendModeTypes) {
    cMaterial material;
    const struct {
        int type;
        bool enable;
        int32_t destination;
    } cases[] = {{0, false, D3DBLEND_INVSRCALPHA},
                 {1, true, D3DBLEND_INVSRCALPHA},
                 {2, true, D3DBLEND_ONE},
                 {5, true, D3DBLEND_INVSRCALPHA}};
    for (const auto& test : cases) {
        material.SetBlendMode(test.type);
        EXPECT_EQ(test.enable, material.GetBlendMode()->enable) << test.type;
        // The destination is only checked when blending is on; the off mode's factors are not part
        // of the rule.
        if (test.enable) {
            EXPECT_EQ(test.destination, material.GetBlendMode()->destBlend) << test.type;
        }
    }
    // Equal modes are one object.
    material.SetBlendMode(5);
    // Types 5 and 1 give equal settings and return the same pointer, so later code can compare
    // modes by address instead of by field.
    const cBlendMode* five = material.GetBlendMode();
    material.SetBlendMode(1);
    EXPECT_EQ(five, material.GetBlendMode());
}

TEST_F(MeshInstanceTest, LayerTexturesCanBeReplaced) {
    cDeviceMeshInstance quad("test_scene.quad");
    cMeshPart& part = quad.GetParts()[0];
    cResource* flip = FindInTable(cResourceManager::GetTextureTable(), "tex_flip");
    cResource* a = FindInTable(cResourceManager::GetTextureTable(), "tex_a");
    // The count is read while the part holds tex_a. A drop of exactly one after the swap shows the
    // part released its own reference and no more.
    const int before = a->GetRefCount();
    // Swapping by resource renames the layer and takes the resource's texture.
    part.SetLayerTextureResource(0, flip);
    EXPECT_EQ("tex_flip", part.GetLayerTextureName(0));
    EXPECT_EQ(before - 1, a->GetRefCount());
    EXPECT_EQ(static_cast<cResourceITexture*>(flip)->GetTexture(), part.GetLayerTexture(0));
    // Index 5 is past the two layers, so the call is ignored instead of writing out of range.
    part.SetLayerTextureResource(5, flip); // no such layer: nothing
    cDirectXTexture target;
    // Setting a bare texture changes what layer 1 draws but not its name, which still reports
    // tex_b.
    part.SetLayerTexture(1, &target);
    EXPECT_EQ(&target, part.GetLayerTexture(1));
    EXPECT_EQ("tex_b", part.GetLayerTextureName(1));
}

// A copy of a static instance shares the mesh, the shared buffer and the very same material
// object, compared by the raw pointer from Get.
TEST_F(MeshInstanceTest, CopiesShareMaterialsAndBuffers) {
    cDeviceMeshInstance quad("test_scene.quad");
    cDeviceMeshInstance copy(quad);
    EXPECT_EQ(quad.GetMesh(), copy.GetMesh());
    EXPECT_EQ(quad.GetVertexBuffer(), copy.GetVertexBuffer());
    EXPECT_EQ(quad.GetParts()[0].GetMaterial().Get(), copy.GetParts()[0].GetMaterial().Get());

    // A copy of a morph gets its own vertices; assigning over an instance with own vertices gives a fresh copy.
    cDeviceMeshInstance morph("test_scene.morph");
    // The morph copy gets a buffer of its own, distinct from the source's, and draws from it;
    // otherwise one animator would write the other's vertices.
    cDeviceMeshInstance morphCopy(morph);
    ASSERT_TRUE(morphCopy.GetOwnVertices());
    EXPECT_NE(morph.GetOwnVertices(), morphCopy.GetOwnVertices());
    EXPECT_EQ(morphCopy.GetOwnVertices(), morphCopy.GetVertexBuffer());
    cDeviceMeshInstance target("test_scene.skin");
    cDirectXVertexBuffer* old = target.GetOwnVertices();
    // Assigning the static quad over the skin instance drops the skin's buffer and animator.
    // Because the target had own vertices it keeps having them, now as a new four-vertex copy of
    // the quad's.
    target = quad;
    EXPECT_EQ(quad.GetMesh(), target.GetMesh());
    ASSERT_TRUE(target.GetOwnVertices());
    EXPECT_NE(old, target.GetOwnVertices());
    EXPECT_EQ(4u, target.GetOwnVertices()->GetCount());
    EXPECT_EQ(nullptr, target.GetAnimator());

    // The copy of an instance that outlives it keeps drawing from buffers that live.
    auto source = std::make_unique<cDeviceMeshInstance>("test_scene.quad");
    source->CreateOwnVertices();
    cDeviceMeshInstance survivor(*source);
    source.reset();
    ASSERT_TRUE(survivor.GetOwnVertices());
    EXPECT_EQ(4u, survivor.GetVertexBuffer()->GetCount());
}

// Without lighting the colour goes to the texture factor render state; with lighting it goes to
// the device material instead.
TEST_F(MeshInstanceTest, DrawSetsTheColourAndDrawsEveryPart) {
    cDeviceMeshInstance morph("test_scene.morph");
    const cColor colour{1.0f, 0.5f, 0.25f, 0.5f};
    // Clearing the global counters first makes the expected one call and two triangles count this
    // draw only.
    g_drawCallCount = g_triangleCount = 0;
    auto calls = Record([&] { morph.Draw(colour); });
    EXPECT_EQ(1, g_drawCallCount);
    EXPECT_EQ(2, g_triangleCount);
    EXPECT_EQ(1, Count(calls, "SetRenderState", D3DRS_TEXTUREFACTOR));
    EXPECT_EQ(0, Count(calls, "SetMaterial"));
    // The loop keeps the last draw call found; here there is exactly one, as the counter above
    // shows.
    const plat::RecordedCall* draw = nullptr;
    for (const auto& call : calls)
        if (call.name == "DrawIndexedPrimitive")
            draw = &call;
    ASSERT_TRUE(draw);
    // Own vertices from 0, four of them; the part's first index; two triangles.
    EXPECT_EQ((std::vector<double>{D3DPT_TRIANGLELIST, 0, 0, 4, 6, 2}), draw->args);

    // With lighting on, the colour {1, 0.5, 0.25, 0.5} is written through SetMaterial: its green
    // 0.5 shows in the diffuse and its alpha 0.5 in the ambient.
    graphics_->EnableLighting(true);
    calls = Record([&] { morph.Draw(colour); });
    EXPECT_EQ(1, Count(calls, "SetMaterial"));
    EXPECT_EQ(0, Count(calls, "SetRenderState", D3DRS_TEXTUREFACTOR));
    EXPECT_EQ(1, Count(calls, "SetRenderState", D3DRS_COLORVERTEX));
    D3DMATERIAL9 material{};
    // The device's stored material is read back so the values are checked as the device holds
    // them.
    g_device->GetMaterial(&material);
    EXPECT_EQ(0.5f, material.Diffuse.g);
    EXPECT_EQ(0.5f, material.Ambient.a);
}

// Drawing alternating materials writes only states that change: the caches skip the rest. Two writes are left to
// the device's own caches and not counted here: sampler filters, which follow every change of the interned
// sampler, and the texture transform flags, which follow every texture transform.
TEST_F(MeshInstanceTest, MaterialStatesGoThroughTheCaches) {
    // Three meshes with different materials are drawn in turn, so each draw must change some
    // states and leave the shared ones alone.
    cDeviceMeshInstance quad("test_scene.quad"), flip("test_scene.flip"), skin("test_scene.skin");
    // One draw before recording puts the device in the quad's state. The first recorded quad draw
    // would then expose any write that repeats what is already set.
    quad.Draw(cColor{1, 1, 1, 1});
    auto calls = Record([&] {
        for (int i = 0; i < 3; ++i) {
            quad.Draw(cColor{1, 1, 1, 1});
            flip.Draw(cColor{1, 1, 1, 1});
            skin.Draw(cColor{1, 1, 1, 1});
        }
    });
    // Each key is the call kind (0 render, 1 sampler, 2 stage) followed by every argument but the
    // last, and it maps to the last argument, the value. For SetSamplerState(0, ADDRESSU, CLAMP)
    // the key is {1, 0, ADDRESSU} and the value is CLAMP; writing CLAMP there again counts as
    // redundant.
    std::map<std::vector<double>, double> last;
    int writes = 0, redundant = 0;
    for (const auto& call : calls) {
        if (call.name != "SetRenderState" && call.name != "SetSamplerState" && call.name != "SetTextureStageState")
            continue;
        // For sampler and stage calls, args[1] is the state type, after the index.
        const int type = int(call.args[1]);
        // The three sampler filter states MAGFILTER, MINFILTER and MIPFILTER sit next to each
        // other in the enum, so one range check skips all three.
        if ((call.name == "SetSamplerState" && type >= D3DSAMP_MAGFILTER && type <= D3DSAMP_MIPFILTER) ||
            (call.name == "SetTextureStageState" && type == D3DTSS_TEXTURETRANSFORMFLAGS))
            continue;
        std::vector<double> key(call.args.begin(), call.args.end() - 1);
        key.insert(key.begin(), call.name == "SetRenderState" ? 0 : call.name == "SetSamplerState" ? 1 : 2);
        auto found = last.find(key);
        if (found != last.end() && found->second == call.args.back()) {
            ++redundant;
            // Each redundant write fails on its own with the call printed, so the state that
            // slipped past the caches is named.
            ADD_FAILURE() << call.ToString();
        }
        last[key] = call.args.back();
        ++writes;
    }
    // At least one write must be seen; otherwise an empty recording would pass.
    EXPECT_GT(writes, 0);
    EXPECT_EQ(0, redundant);
}

// With an effect bound and shaders on, drawing skips the fixed-function texture factor.
// GetShaderEffect returns null whenever shaders are off, even with the handle still set.
TEST_F(MeshInstanceTest, ShadersDrawOnlyWhileShadersAreInUse) {
    AddEffect("default");
    cDeviceMeshInstance quad("test_scene.quad");
    cResourceHandle handle;
    handle.AssignEffect("default");
    // SetShader resolves the handle to the effect registered as "default".
    quad.SetShader(handle);
    ASSERT_TRUE(quad.GetShaderEffect());
    auto calls = Record([&] { quad.Draw(cColor{0.5f, 0.5f, 0.5f, 1}); });
    EXPECT_EQ(0, Count(calls, "SetRenderState", D3DRS_TEXTUREFACTOR));
    EXPECT_EQ(1, Count(calls, "DrawIndexedPrimitive"));

    // With shaders off the same material draws through the fixed stages.
    g_shadersEnabled = false;
    EXPECT_EQ(nullptr, quad.GetShaderEffect());
    calls = Record([&] { quad.Draw(cColor{0.5f, 0.5f, 0.5f, 1}); });
    EXPECT_EQ(1, Count(calls, "SetRenderState", D3DRS_TEXTUREFACTOR));

    // Under the effect the stages past the material's layer lose what an earlier draw left on them: a program
    // that reads every stage must not sample a stranger's texture.
    g_shadersEnabled = true;
    // A one-texture material supplies a real texture to leave behind on the stages past the quad's
    // layers.
    cMaterial other(FindInTable(cResourceManager::GetTextureTable(), "tex_a"));
    cDirectXTexture* left = other.GetLayers()[0].GetTexture();
    ASSERT_TRUE(left);
    const int layers = static_cast<int>(quad.GetParts()[0].GetMaterial()->GetLayers().size());
    // The quad must have fewer than four layers so that at least one stage is checked.
    ASSERT_LT(layers, 4);
    for (int stage = layers; stage < 4; ++stage)
        left->Select(stage);
    quad.Draw(cColor{1, 1, 1, 1});
    for (int stage = layers; stage < 4; ++stage) {
        // Both the engine's per-stage flag and the device's binding must be empty.
        EXPECT_FALSE(g_stageHasTexture[stage]) << stage;
        // GetTexture adds a reference to what it returns, so a bound texture is released after the
        // check.
        IDirect3DTexture9* bound = nullptr;
        ASSERT_EQ(D3D_OK, g_device->GetTexture(static_cast<DWORD>(stage), &bound));
        EXPECT_EQ(nullptr, bound) << stage;
        if (bound)
            bound->Release();
    }

    // An empty handle takes the shader away.
    quad.SetShader(cResourceHandle());
    EXPECT_EQ(nullptr, quad.GetShaderEffect());
}

// With blend matrices and indices available, the skin animator leaves the vertices alone and the
// instance needs no copy; the bone palette goes into world matrices instead.
TEST_F(MeshInstanceTest, DevicesThatBlendVerticesGetThePaletteAsWorldMatrices) {
    // Start again on a device that offers indexed vertex blending.
    cSingleton::DestroyAll();
    config_.caps.MaxVertexBlendMatrices = 4;
    config_.caps.MaxVertexBlendMatrixIndex = 255;
    graphics_ = Create(Windowed(kFrameSize, kFrameSize));
    cResourceManager::Instance();
    cDeviceMeshInstance skin("test_scene.skin");
    EXPECT_FALSE(skin.GetAnimator()->WritesVertices());
    EXPECT_EQ(nullptr, skin.GetOwnVertices());
    cAnimationRequest request;
    request.clipName = "bend";
    // Play must succeed and Update must advance the clip by 0.5, so the palette holds a pose to
    // upload.
    ASSERT_TRUE(skin.GetAnimator()->Play(0, request));
    skin.GetAnimator()->Update(0.5f);
    auto calls = Record([&] { skin.Draw(cColor{1, 1, 1, 1}); });
    EXPECT_EQ(2, Count(calls, "SetRenderState", D3DRS_INDEXEDVERTEXBLENDENABLE)); // on for the draw, then off
    // One write of world matrix 1 shows the palette reached the device as transforms.
    EXPECT_EQ(1, Count(calls, "SetTransform", D3DTS_WORLDMATRIX(1)));
    // IsCpuSkinning being false confirms the device path, matching WritesVertices above.
    EXPECT_FALSE(static_cast<cSkinAnimator*>(skin.GetAnimator())->IsCpuSkinning());
}

} // namespace
} // namespace gscenetest
