// Effects from our effect text: techniques and passes, parameters by name, includes, the pass's render states
// and their restoration, observation of the calls, and messages naming the line of a fault.
#include "D3DXDeviceFixture.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using d3dxtest::D3DXDeviceTest;

// Answers includes from a map of names to texts and counts the closes.
class MapInclude final : public ID3DXInclude {
public:
    // The include texts, keyed by the exact name the effect text asks for.
    std::map<std::string, std::string> files;
    // Every requested name, in order, including names that were refused.
    std::vector<std::string> opened;
    int closed = 0;
    // The name is recorded before the lookup, so refused names appear in opened too. The returned
    // pointer refers into the map's string, which must outlive the effect's creation. Unknown
    // names give E_FAIL.
    HRESULT Open(D3DXINCLUDE_TYPE, const char* name, const void*, const void** data, UINT* bytes) override {
        opened.push_back(name);
        auto it = files.find(name);
        if (it == files.end())
            return E_FAIL;
        *data = it->second.data();
        *bytes = static_cast<UINT>(it->second.size());
        return S_OK;
    }
    HRESULT Close(const void*) override {
        ++closed;
        return S_OK;
    }
};

// Each Create overwrites hr_ and error_, so they always describe the most recent creation.
class D3DXEffectTest : public D3DXDeviceTest {
protected:
    // Creates an effect from text; on failure returns null and keeps the error text.
    ID3DXEffect* Create(const std::string& text, ID3DXInclude* include = nullptr) {
        ID3DXEffect* effect = nullptr;
        ID3DXBuffer* errors = nullptr;
        hr_ = D3DXCreateEffect(device_, text.data(), static_cast<UINT>(text.size()), nullptr, include, 0, nullptr,
                               &effect, &errors);
        // The error text is copied into error_ before the buffer is released.
        error_ = errors ? static_cast<const char*>(errors->GetBufferPointer()) : "";
        if (errors)
            errors->Release();
        if (effect)
            owned_.push_back(effect);
        return effect;
    }
    HRESULT hr_ = D3D_OK;
    std::string error_;
};

// Covers several parts of the text format in one effect. It has comments, a float4 with four
// defaults, and a three-float array given only two defaults. It also has a texture bound to stage
// 1, one pass with settings inline, and a pass whose settings sit on indented lines.
const char* kTwoTechniques = R"(// comment line
parameter float4 g_cColor = 1 0.5 0.25 1   // trailing comment
parameter float g_Extra[3] = 1 2
parameter texture g_Texture1 = 1

technique First
    pass p0 vs=object ps=texture_color
technique Second
    pass a
        vs = object
        ps = layers_color
        ZEnable = false
        AlphaBlendEnable = true
        SrcBlend = One
    pass b vs=vertex_color ps=texture_color CullMode=None
)";

TEST_F(D3DXEffectTest, TechniquesAndParametersByName) {
    ID3DXEffect* effect = Create(kTwoTechniques);
    ASSERT_NE(effect, nullptr) << error_;
    D3DXHANDLE first = effect->GetTechniqueByName("First");
    D3DXHANDLE second = effect->GetTechniqueByName("Second");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Right after creation the first technique is the current one.
    EXPECT_EQ(effect->GetCurrentTechnique(), first);
    EXPECT_EQ(effect->GetTechnique(1), second);
    EXPECT_EQ(effect->GetTechniqueByName("RenderLight1"), nullptr);

    // Declared parameters keep their defaults; the programs' own parameters join them.
    D3DXHANDLE colour = effect->GetParameterByName(nullptr, "g_cColor");
    float values[4] = {};
    ASSERT_EQ(D3D_OK, effect->GetFloatArray(colour, values, 4));
    EXPECT_EQ(values[1], 0.5f);
    D3DXHANDLE extra = effect->GetParameterByName(nullptr, "g_Extra");
    // g_Extra holds three floats but was given two defaults, so the third reads 0.
    ASSERT_EQ(D3D_OK, effect->GetFloatArray(extra, values, 3));
    EXPECT_EQ(values[0], 1.0f);
    EXPECT_EQ(values[2], 0.0f);
    // Parameters read by a pass's programs exist even though the text never declares them.
    D3DXHANDLE offset3 = effect->GetParameterByName(nullptr, "g_TextureOffset3"); // read by "object"
    ASSERT_NE(offset3, nullptr);
    D3DXMATRIX m;
    ASSERT_EQ(D3D_OK, effect->GetMatrix(offset3, &m));
    EXPECT_EQ(m._11, 1.0f); // identity by default
    // g_Bones is neither declared nor read by the programs used here. Reserved "$" names and a
    // null name also find nothing.
    EXPECT_EQ(effect->GetParameterByName(nullptr, "g_Bones"), nullptr);
    EXPECT_EQ(effect->GetParameterByName(nullptr, "$viewport"), nullptr);
    EXPECT_EQ(effect->GetParameterByName(nullptr, nullptr), nullptr);

    // Setters write from the start and at most the parameter's length.
    const D3DXVECTOR4 vectors[2] = {{9, 8, 7, 6}, {5, 4, 3, 2}};
    // Two vectors offer eight floats, but only the parameter's three are written: 9, 8, 7.
    EXPECT_EQ(D3D_OK, effect->SetVectorArray(extra, vectors, 2));
    float back[4] = {-1, -1, -1, -1};
    ASSERT_EQ(D3D_OK, effect->GetFloatArray(extra, back, 4));
    EXPECT_EQ(back[0], 9.0f);
    EXPECT_EQ(back[2], 7.0f);
    EXPECT_EQ(back[3], -1.0f); // the parameter holds three floats: the fourth is not written
    // SetFloat on a float4 writes only its first component, which GetFloat reads back.
    EXPECT_EQ(D3D_OK, effect->SetFloat(colour, 0.75f));
    float got = 0;
    effect->GetFloat(colour, &got);
    EXPECT_EQ(got, 0.75f);
    // Wrong kinds and foreign handles are refused.
    EXPECT_EQ(D3DERR_INVALIDCALL, effect->SetFloat(effect->GetParameterByName(nullptr, "g_Texture1"), 1.0f));
    EXPECT_EQ(D3DERR_INVALIDCALL, effect->SetTexture(colour, nullptr));
    // A name string passed where a handle is expected is refused, not looked up.
    EXPECT_EQ(D3DERR_INVALIDCALL, effect->SetFloat("g_cColor", 1.0f));
    EXPECT_EQ(D3DERR_INVALIDCALL, effect->SetTechnique(colour));

    UINT passes = 0;
    ASSERT_EQ(D3D_OK, effect->SetTechnique(second));
    // Technique Second has passes a and b, so Begin reports 2, and pass index 2 is out of range.
    ASSERT_EQ(D3D_OK, effect->Begin(&passes, 0));
    EXPECT_EQ(passes, 2u);
    EXPECT_EQ(D3DERR_INVALIDCALL, effect->SetTechnique(first)); // not while begun
    EXPECT_EQ(D3DERR_INVALIDCALL, effect->BeginPass(2));
    EXPECT_EQ(D3D_OK, effect->End());
    // The second End is refused because nothing is begun any more.
    EXPECT_EQ(D3DERR_INVALIDCALL, effect->End());
}

TEST_F(D3DXEffectTest, PassStatesAndTexturesAreRestoredByEnd) {
    ID3DXEffect* effect = Create(kTwoTechniques);
    ASSERT_NE(effect, nullptr) << error_;
    IDirect3DTexture9* mine = MakeTexture(2, 2, [](UINT, UINT) { return 0xffffffffu; });
    IDirect3DTexture9* theirs = MakeTexture(2, 2, [](UINT, UINT) { return 0xff000000u; });
    ASSERT_EQ(D3D_OK, effect->SetTexture(effect->GetParameterByName(nullptr, "g_Texture1"), mine));
    // These device states differ from those of Second's first pass, so the test can tell whether
    // End restores them.
    device_->SetTexture(1, theirs);
    device_->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    effect->SetTechnique(effect->GetTechniqueByName("Second"));

    auto state = [&](D3DRENDERSTATETYPE s) {
        DWORD v = 0;
        device_->GetRenderState(s, &v);
        return v;
    };
    // GetTexture adds a reference, which is dropped at once; the pointer is only compared.
    auto stage1 = [&] {
        IDirect3DTexture9* t = nullptr;
        device_->GetTexture(1, &t);
        if (t)
            t->Release();
        return t;
    };
    UINT passes = 0;
    ASSERT_EQ(D3D_OK, effect->Begin(&passes, 0));
    ASSERT_EQ(D3D_OK, effect->BeginPass(0));
    EXPECT_EQ(state(D3DRS_ZENABLE), 0u);
    EXPECT_EQ(state(D3DRS_ALPHABLENDENABLE), 1u);
    EXPECT_EQ(state(D3DRS_SRCBLEND), DWORD(D3DBLEND_ONE));
    // g_Texture1 was declared with stage 1, so the pass binds its texture there.
    EXPECT_EQ(stage1(), mine);
    EXPECT_EQ(D3DERR_INVALIDCALL, effect->BeginPass(1)); // the first is still open
    ASSERT_EQ(D3D_OK, effect->EndPass());
    ASSERT_EQ(D3D_OK, effect->BeginPass(1));
    EXPECT_EQ(state(D3DRS_CULLMODE), DWORD(D3DCULL_NONE));
    ASSERT_EQ(D3D_OK, effect->EndPass());
    ASSERT_EQ(D3D_OK, effect->End());
    // End brings back the states that were set before Begin, including the stage-1 texture and the
    // device's default of blending off.
    EXPECT_EQ(state(D3DRS_ZENABLE), DWORD(D3DZB_TRUE));
    EXPECT_EQ(state(D3DRS_ALPHABLENDENABLE), 0u);
    EXPECT_EQ(state(D3DRS_CULLMODE), DWORD(D3DCULL_CCW));
    EXPECT_EQ(stage1(), theirs);

    // Without saving, the pass's states stay.
    ASSERT_EQ(D3D_OK, effect->Begin(&passes, D3DXFX_DONOTSAVESTATE));
    ASSERT_EQ(D3D_OK, effect->Pass(0));
    ASSERT_EQ(D3D_OK, effect->End());
    EXPECT_EQ(state(D3DRS_ZENABLE), 0u);
}

TEST_F(D3DXEffectTest, IncludesResolveThroughTheHandler) {
    MapInclude include;
    include.files["common"] = "parameter float g_Shared = 3\n#include \"inner.fx\"\n";
    include.files["inner.fx"] = "parameter float g_Inner = 4\n";
    // common includes inner.fx through the same handler, so both are opened outer first and both
    // are closed.
    ID3DXEffect* effect = Create("#include \"common\"\ntechnique T\n pass p vs=object ps=texture_color\n", &include);
    ASSERT_NE(effect, nullptr) << error_;
    EXPECT_NE(effect->GetParameterByName(nullptr, "g_Shared"), nullptr);
    EXPECT_NE(effect->GetParameterByName(nullptr, "g_Inner"), nullptr);
    EXPECT_EQ(include.opened, (std::vector<std::string>{"common", "inner.fx"}));
    EXPECT_EQ(include.closed, 2);

    // A fault inside an include names that file and its line; an include the handler refuses names the includer.
    include.files["broken"] = "\n\nparameter float4x3 g_Bad\n";
    EXPECT_EQ(Create("#include \"broken\"\ntechnique T\n pass p\n", &include), nullptr);
    EXPECT_EQ(error_, "broken(3): error: unknown parameter type 'float4x3'");
    EXPECT_EQ(Create("\n#include \"missing\"\n", &include), nullptr);
    EXPECT_EQ(error_, "effect(2): error: cannot open include file 'missing'");
    // An include that includes itself stops at a fixed depth.
    include.files["loop"] = "#include \"loop\"\n";
    EXPECT_EQ(Create("#include \"loop\"\n", &include), nullptr);
    EXPECT_NE(error_.find("nested too deeply"), std::string::npos) << error_;
}

TEST_F(D3DXEffectTest, MalformedTextGivesAMessageNamingTheLine) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"// nothing", "effect(1): error: the effect has no technique"},
        {"technique T\n", "effect(1): error: technique 'T' has no pass"},
        {"pass p\n", "effect(1): error: a pass must follow a technique line"},
        {"technique T\n  pass p vs=nothing\n", "effect(2): error: unknown program 'nothing'"},
        {"technique T\n  pass p vs=texture_color\n", "effect(2): error: 'texture_color' is a pixel program"},
        {"technique T\n pass p\n  Shininess = 3\n", "effect(3): error: unknown setting 'Shininess'"},
        {"technique T\n pass p\n  ZEnable = maybe\n", "effect(3): error: bad value 'maybe' for ZEnable"},
        {"technique T\n pass p\n  SrcBlend = Add\n", "effect(3): error: bad value 'Add' for SrcBlend"},
        {"technique T\n pass p ZEnable\n", "effect(2): error: expected '<setting> = <value>' at 'ZEnable'"},
        {"parameter float g_A = 1 x\n", "effect(1): error: bad number 'x'"},
        {"parameter float2 g_A = 1 2 3\n", "effect(1): error: too many values for float2 'g_A'"},
        {"parameter float g_A[0]\n", "effect(1): error: bad array size in 'g_A[0]'"},
        {"parameter texture g_T\n", "effect(1): error: texture parameter 'g_T' needs '= <stage>'"},
        {"parameter texture g_T = 8\n", "effect(1): error: a texture parameter takes one stage number from 0 to 7"},
        {"parameter float g_A\nparameter float g_A\n", "effect(2): error: parameter 'g_A' is declared twice"},
        {"technique T\n pass p\ntechnique T\n", "effect(3): error: technique 'T' is defined twice"},
        {"sampler s\n", "effect(1): error: unknown statement 'sampler'"},
        {"#include\n", "effect(1): error: expected '#include \"<file>\"'"},
        {"technique T\n pass p vs=vertex_color ps=layers_color\n",
         "effect(2): error: pixel program 'layers_color' reads outputs that vertex program 'vertex_color' does not "
         "write"},
        {"parameter float g_cColor\ntechnique T\n pass p vs=object ps=texture_color\n",
         "effect(3): error: parameter 'g_cColor' is float but program 'object' reads it as float4"},
    };
    // Each case must fail with E_FAIL and give exactly the expected message. Lines are counted
    // from 1.
    for (const Case& c : cases) {
        EXPECT_EQ(Create(c.text), nullptr) << c.text;
        EXPECT_EQ(hr_, E_FAIL);
        EXPECT_EQ(error_, c.message);
    }
    // Binary data is not mistaken for text.
    const char compiled[] = {0x01, 0x09, char(0xff), char(0xfe), 0, 0, 0, 0};
    ID3DXEffect* effect = nullptr;
    ID3DXBuffer* errors = nullptr;
    EXPECT_EQ(E_FAIL,
              D3DXCreateEffect(device_, compiled, sizeof(compiled), nullptr, nullptr, 0, nullptr, &effect, &errors));
    EXPECT_EQ(effect, nullptr);
    ASSERT_NE(errors, nullptr);
    EXPECT_NE(std::string(static_cast<const char*>(errors->GetBufferPointer())).find("compiled"), std::string::npos);
    errors->Release();
}

TEST_F(D3DXEffectTest, EveryDemoEffectLoadsWithTheNamesTheEngineLooksUp) {
    struct Case {
        const char* effect;
        std::vector<const char*> parameters;
        std::vector<const char*> techniques;
    } cases[] = {
        {"default",
         {"g_cColor", "g_mWorldViewProj", "g_TextureOffset0", "g_TextureOffset3", "g_vLightPos", "g_vLightColor"},
         {"RenderNoLight", "RenderLight1", "RenderLight2", "RenderLight3", "RenderLight4"}},
        {"skin", {"g_Bones", "g_cColor", "g_vLightPos"}, {"RenderNoLight", "RenderLight4"}},
        {"default_color", {"g_mWorldViewProj", "g_TextureOffset0"}, {}},
        {"default_color_attr", {"g_cColor", "g_mWorldViewProj"}, {"RenderNoLight"}},
        {"gaussblur", {"g_VerticesOffset", "g_SampleOffsets", "g_SampleWeights"}, {}},
        {"downsample4", {"g_TextureOffsets"}, {}},
        {"pe_motionblur", {"g_velocity"}, {}},
        {"textureblender", {"g_BlendFactor1", "g_BlendFactor2"}, {}},
        {"movie_shader", {"g_cColor", "g_mWorldViewProj"}, {}},
        {"water", {"g_BumpMatrix", "g_cColor"}, {"RenderNoLight"}},
    };
    // SCOPED_TRACE tags each failure with the effect's name. A null effect ends the whole test
    // through ASSERT_NE.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        ID3DXEffect* effect = LoadEffect(c.effect);
        ASSERT_NE(effect, nullptr);
        for (const char* p : c.parameters)
            EXPECT_NE(effect->GetParameterByName(nullptr, p), nullptr) << p;
        for (const char* t : c.techniques)
            EXPECT_NE(effect->GetTechniqueByName(t), nullptr) << t;
    }
    // Only the skinning effect hands skinning to the device; the others leave it to the CPU.
    EXPECT_EQ(LoadEffect("default")->GetParameterByName(nullptr, "g_Bones"), nullptr);
    // Effects without light techniques keep their one technique whatever the lights.
    EXPECT_EQ(LoadEffect("movie_shader")->GetTechniqueByName("RenderLight1"), nullptr);
}

TEST_F(D3DXEffectTest, CallsCanBeObserved) {
    ID3DXEffect* effect = LoadEffect("textureblender");
    ASSERT_NE(effect, nullptr);
    std::vector<plat::EffectCall> calls;
    // From this point each effect call is passed to the callback. Passing nullptr at 529 stops it,
    // so the later Begin and End are not recorded, which leaves six calls.
    plat::ObserveEffect(effect, [&](const plat::EffectCall& call) { calls.push_back(call); });
    effect->SetFloat(effect->GetParameterByName(nullptr, "g_BlendFactor1"), 0.25f);
    UINT passes = 0;
    effect->Begin(&passes, 0);
    effect->Pass(0);
    effect->End();
    effect->OnLostDevice();
    effect->OnResetDevice();
    plat::ObserveEffect(effect, nullptr);
    effect->Begin(&passes, 0);
    effect->End();
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0].name, "SetFloat");
    EXPECT_EQ(calls[0].target, "g_BlendFactor1");
    EXPECT_EQ(calls[0].values, std::vector<float>{0.25f});
    EXPECT_EQ(calls[1].name, "Begin");
    // Begin's target is the name of the technique in use. Pass records the pass index as its one
    // value.
    EXPECT_EQ(calls[1].target, "Blend");
    EXPECT_EQ(calls[2].name, "Pass");
    EXPECT_EQ(calls[2].values, std::vector<float>{0.0f});
    EXPECT_EQ(calls[3].name, "End");
    EXPECT_EQ(calls[4].name, "OnLostDevice");
    EXPECT_EQ(calls[5].name, "OnResetDevice");
}

} // namespace
