// Effects on the software device: the parsed text's techniques and passes, parameter storage, and the passes
// handed to the device's programmable hook with the parameters they read.
#include "platform/d3dx9/D3DXEffect.h"

#include "platform/d3d9/Programs.h"
#include "platform/d3dx9/EffectText.h"

#include <atomic>
#include <cstring>
#include <memory>

namespace {

using plat::effect::ParameterClass;
using plat::effect::ParameterDecl;

struct Parameter {
    ParameterDecl decl;
    std::vector<float> values;
    uint64_t version = 1;
    IDirect3DTexture9* texture = nullptr;
};

struct PassState {
    plat::effect::PassDesc desc;
    std::shared_ptr<plat::ProgrammablePass> pass;
    std::vector<uint64_t> copied; // parameter versions last copied into the pass, by parameter index
};

struct Technique {
    std::string name;
    std::vector<PassState> passes;
};

class Effect final : public ID3DXEffect {
public:
    // Parameters are built before techniques because each pass sizes its copied list from
    // params_.size(). Every parsed piece is moved out of desc, so desc is not used again after
    // this constructor.
    Effect(IDirect3DDevice9* device, plat::effect::EffectDesc desc) : device_(device) {
        device_->AddRef();
        for (ParameterDecl& decl : desc.parameters) {
            Parameter p;
            // The defaults are read before decl is moved into the Parameter, because the move
            // would leave decl empty.
            p.values = decl.DefaultValues();
            p.decl = std::move(decl);
            params_.push_back(std::move(p));
        }
        for (plat::effect::TechniqueDesc& t : desc.techniques) {
            Technique technique{t.name, {}};
            for (plat::effect::PassDesc& p : t.passes) {
                PassState state;
                // Each pass gets its own ProgrammablePass, holding its own copy of the parameters.
                // The vertex and pixel programs are taken only when the pass names them; otherwise
                // the ProgrammablePass keeps its own defaults.
                state.pass = std::make_shared<plat::ProgrammablePass>();
                if (p.vertex)
                    state.pass->vertex = p.vertex->vertexProgram;
                if (p.pixel)
                    state.pass->pixel = p.pixel->pixelProgram;
                // The moved desc is stored only after its vertex and pixel programs have been
                // read, because the move would leave p empty.
                state.desc = std::move(p);
                // Every entry starts at 0, below any parameter's version, which starts at 1. So
                // the first UpdatePass of a pass copies every numeric parameter.
                state.copied.assign(params_.size(), 0);
                technique.passes.push_back(std::move(state));
            }
            techniques_.push_back(std::move(technique));
        }
        // The effect starts on its first technique, so Begin works without a SetTechnique call.
        current_ = &techniques_[0];
    }

    ULONG AddRef() override { return refs_.fetch_add(1, std::memory_order_relaxed) + 1; }
    // acq_rel makes the last Release see every earlier write before it deletes the object. The
    // destructor is private, so this is the only way an effect is destroyed. The return value is
    // the number of references left.
    ULONG Release() override {
        ULONG left = refs_.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT GetDevice(IDirect3DDevice9** device) override {
        if (!device)
            return D3DERR_INVALIDCALL;
        device_->AddRef();
        *device = device_;
        return D3D_OK;
    }

    // Only top-level names are looked up: any non-null parent gives null. With duplicate names,
    // the first declared parameter wins.
    D3DXHANDLE GetParameterByName(D3DXHANDLE parent, const char* name) override {
        if (parent || !name)
            return nullptr;
        for (Parameter& p : params_)
            if (p.decl.name == name)
                return Handle(&p);
        return nullptr;
    }
    D3DXHANDLE GetTechniqueByName(const char* name) override {
        if (!name)
            return nullptr;
        for (Technique& t : techniques_)
            if (t.name == name)
                return Handle(&t);
        return nullptr;
    }
    D3DXHANDLE GetTechnique(UINT index) override {
        // A handle is the element's address in techniques_. It stays valid because that vector is
        // never resized after construction.
        return index < techniques_.size() ? Handle(&techniques_[index]) : nullptr;
    }
    D3DXHANDLE GetCurrentTechnique() override { return Handle(current_); }
    // The technique is refused between Begin and End, so the passes applied always belong to the
    // technique whose state Begin saved.
    HRESULT SetTechnique(D3DXHANDLE handle) override {
        Technique* t = TechniqueOf(handle);
        if (!t || begun_)
            return D3DERR_INVALIDCALL;
        current_ = t;
        Notify("SetTechnique", t->name, {});
        return D3D_OK;
    }

    HRESULT SetFloat(D3DXHANDLE h, float value) override { return Write("SetFloat", h, &value, 1); }
    HRESULT SetFloatArray(D3DXHANDLE h, const float* values, UINT count) override {
        return Write("SetFloatArray", h, values, count);
    }
    HRESULT SetVector(D3DXHANDLE h, const D3DXVECTOR4* vector) override {
        // A null vector becomes a write of zero floats. Write accepts that, and it only bumps the
        // version and notifies.
        return Write("SetVector", h, reinterpret_cast<const float*>(vector), vector ? 4 : 0);
    }
    HRESULT SetVectorArray(D3DXHANDLE h, const D3DXVECTOR4* vectors, UINT count) override {
        // The float count is computed in size_t, so a large count of vectors cannot wrap in UINT.
        // For example, 3 vectors are 12 floats.
        return Write("SetVectorArray", h, reinterpret_cast<const float*>(vectors), vectors ? size_t(count) * 4 : 0);
    }
    HRESULT SetMatrix(D3DXHANDLE h, const D3DXMATRIX* matrix) override {
        return Write("SetMatrix", h, matrix ? &matrix->m[0][0] : nullptr, matrix ? 16 : 0);
    }
    HRESULT SetMatrixArray(D3DXHANDLE h, const D3DXMATRIX* matrices, UINT count) override {
        // Matrices of an array are contiguous, so their floats are read as one run of count × 16.
        return Write("SetMatrixArray", h, matrices ? &matrices[0].m[0][0] : nullptr, matrices ? size_t(count) * 16 : 0);
    }
    HRESULT SetTexture(D3DXHANDLE h, IDirect3DTexture9* texture) override {
        Parameter* p = ParameterOf(h);
        if (!p || p->decl.kind != ParameterClass::Texture)
            return D3DERR_INVALIDCALL;
        // The new texture is referenced before the old one is released. Setting the texture a
        // parameter already holds therefore never drops its count to zero in between.
        if (texture)
            texture->AddRef();
        if (p->texture)
            p->texture->Release();
        p->texture = texture;
        // UpdatePass does not compare versions for texture parameters; it rebinds them on every
        // call.
        ++p->version;
        Notify("SetTexture", p->decl.name, {});
        return D3D_OK;
    }
    HRESULT GetFloat(D3DXHANDLE h, float* value) override { return Read(h, value, 1); }
    HRESULT GetFloatArray(D3DXHANDLE h, float* values, UINT count) override { return Read(h, values, count); }
    HRESULT GetMatrix(D3DXHANDLE h, D3DXMATRIX* matrix) override {
        // Sixteen floats are asked for. A shorter parameter fills only its own length and leaves
        // the rest of the matrix as it was.
        return Read(h, matrix ? &matrix->m[0][0] : nullptr, 16);
    }

    // Of the flags, only D3DXFX_DONOTSAVESTATE is tested. Without it, the state saved here is put
    // back by End.
    HRESULT Begin(UINT* passes, DWORD flags) override {
        if (begun_ || !current_)
            return D3DERR_INVALIDCALL;
        begun_ = true;
        activePass_ = nullptr;
        if (passes)
            *passes = static_cast<UINT>(current_->passes.size());
        if (!(flags & D3DXFX_DONOTSAVESTATE))
            SaveState();
        Notify("Begin", current_->name, {});
        return D3D_OK;
    }
    // A second BeginPass needs an EndPass first. Pass has no such check and can replace the active
    // pass directly.
    HRESULT BeginPass(UINT index) override {
        if (activePass_)
            return D3DERR_INVALIDCALL;
        return Apply("BeginPass", index);
    }
    HRESULT Pass(UINT index) override { return Apply("Pass", index); }
    // Only the parameter copy and the viewport are refreshed. Render states and the installed pass
    // stay as Apply set them.
    HRESULT CommitChanges() override {
        if (!activePass_)
            return D3DERR_INVALIDCALL;
        UpdatePass(*activePass_);
        Notify("CommitChanges", current_->name, {});
        return D3D_OK;
    }
    HRESULT EndPass() override {
        if (!activePass_)
            return D3DERR_INVALIDCALL;
        activePass_ = nullptr;
        Notify("EndPass", current_->name, {});
        return D3D_OK;
    }
    // The device's programmable pass is cleared before the saved render states and textures are
    // put back.
    HRESULT End() override {
        if (!begun_)
            return D3DERR_INVALIDCALL;
        plat::SetProgrammablePass(device_, nullptr);
        RestoreState();
        begun_ = false;
        activePass_ = nullptr;
        Notify("End", current_->name, {});
        return D3D_OK;
    }

    // Nothing of an effect lives in the default pool here; the calls are kept for their callers and observers.
    HRESULT OnLostDevice() override {
        Notify("OnLostDevice", {}, {});
        return D3D_OK;
    }
    HRESULT OnResetDevice() override {
        Notify("OnResetDevice", {}, {});
        return D3D_OK;
    }

    void SetObserver(std::function<void(const plat::EffectCall&)> observer) { observer_ = std::move(observer); }

private:
    // Ending a begun effect here clears the device hook and restores the saved state. The device
    // is released last because End still calls it.
    ~Effect() {
        if (begun_)
            End();
        for (Parameter& p : params_)
            if (p.texture)
                p.texture->Release();
        ReleaseSaved();
        device_->Release();
    }

    // A handle is the object's address cast to const char*; it never points at a name string.
    static D3DXHANDLE Handle(const void* object) { return static_cast<D3DXHANDLE>(object); }

    // Addresses are compared without being dereferenced. A handle from another effect, or a
    // technique handle, gives null, and the caller refuses it.
    Parameter* ParameterOf(D3DXHANDLE h) {
        for (Parameter& p : params_)
            if (Handle(&p) == h)
                return &p;
        return nullptr;
    }
    Technique* TechniqueOf(D3DXHANDLE h) {
        for (Technique& t : techniques_)
            if (Handle(&t) == h)
                return &t;
        return nullptr;
    }

    // At most the parameter's length is written, starting from its first float. For example,
    // SetVector on a 3-float parameter stores x, y and z and drops w. The version bumps even when
    // nothing is copied. The observer still receives all count values passed in.
    HRESULT Write(const char* call, D3DXHANDLE h, const float* values, size_t count) {
        Parameter* p = ParameterOf(h);
        if (!p || p->decl.kind != ParameterClass::Numeric || (count > 0 && !values))
            return D3DERR_INVALIDCALL;
        size_t n = std::min(count, p->values.size());
        std::copy(values, values + n, p->values.begin());
        ++p->version;
        if (observer_)
            Notify(call, p->decl.name, std::vector<float>(values, values + count));
        return D3D_OK;
    }

    // The copy is limited to the parameter's length. For example, GetFloat on a 16-float parameter
    // returns only its first float.
    HRESULT Read(D3DXHANDLE h, float* out, size_t count) {
        Parameter* p = ParameterOf(h);
        if (!p || p->decl.kind != ParameterClass::Numeric || !out)
            return D3DERR_INVALIDCALL;
        size_t n = std::min(count, p->values.size());
        std::copy(p->values.begin(), p->values.begin() + n, out);
        return D3D_OK;
    }

    // The pass's render states are set in declaration order, then parameters are copied and the
    // pass is installed. The index is reported to the observer as a single float.
    HRESULT Apply(const char* call, UINT index) {
        if (!begun_ || index >= current_->passes.size())
            return D3DERR_INVALIDCALL;
        PassState& state = current_->passes[index];
        for (const plat::effect::StateAssignment& s : state.desc.states)
            device_->SetRenderState(s.state, s.value);
        UpdatePass(state);
        plat::SetProgrammablePass(device_, state.pass);
        activePass_ = &state;
        Notify(call, current_->name, {static_cast<float>(index)});
        return D3D_OK;
    }

    // Copies the parameters changed since this pass last saw them, the viewport, and binds texture parameters.
    void UpdatePass(PassState& state) {
        // Texture parameters are bound on every call; a negative stage means they are never bound.
        // A numeric parameter is copied only when its version differs from the one this pass
        // recorded. For example, version 3 against a copied 2 copies the values and records 3.
        for (size_t i = 0; i < params_.size(); ++i) {
            Parameter& p = params_[i];
            if (p.decl.kind == ParameterClass::Texture) {
                if (p.texture && p.decl.stage >= 0)
                    device_->SetTexture(static_cast<DWORD>(p.decl.stage), p.texture);
                continue;
            }
            if (state.copied[i] == p.version)
                continue;
            state.pass->parameters.Set(p.decl.name, p.values.data(), p.values.size());
            state.copied[i] = p.version;
        }
        // The viewport is pushed on every call, because viewport changes do not bump any parameter
        // version. If GetViewport fails, the pass keeps the viewport it had before.
        D3DVIEWPORT9 vp{};
        if (SUCCEEDED(device_->GetViewport(&vp))) {
            float v[4] = {float(vp.X), float(vp.Y), float(vp.Width), float(vp.Height)};
            state.pass->parameters.Set(plat::effect::kViewportParameter, v, 4);
        }
    }

    // The render states every pass of the current technique sets, and the stages its texture parameters bind,
    // are put back by End as they were at Begin.
    void SaveState() {
        // Any earlier save is dropped first. Each render state is saved once, with its value at
        // Begin, even when several passes set it. For example, two passes that both set the same
        // state give one entry. A state whose GetRenderState fails is not saved, so End leaves it
        // alone.
        ReleaseSaved();
        for (const PassState& pass : current_->passes)
            for (const plat::effect::StateAssignment& s : pass.desc.states) {
                bool known = false;
                for (const SavedState& saved : savedStates_)
                    known = known || saved.state == s.state;
                DWORD value = 0;
                if (!known && SUCCEEDED(device_->GetRenderState(s.state, &value)))
                    savedStates_.push_back({s.state, value});
            }
        for (const Parameter& p : params_) {
            if (p.decl.kind != ParameterClass::Texture || p.decl.stage < 0)
                continue;
            IDirect3DTexture9* bound = nullptr;
            device_->GetTexture(static_cast<DWORD>(p.decl.stage), &bound);
            savedTextures_.push_back({static_cast<DWORD>(p.decl.stage), bound});
        }
        saved_ = true;
    }

    // Without a save (Begin with D3DXFX_DONOTSAVESTATE), nothing is put back. Saved states are
    // restored before saved textures, and the save is then dropped.
    void RestoreState() {
        if (!saved_)
            return;
        for (const SavedState& s : savedStates_)
            device_->SetRenderState(s.state, s.value);
        for (const SavedTexture& t : savedTextures_)
            device_->SetTexture(t.stage, t.texture);
        ReleaseSaved();
    }

    // Each non-null texture saved by SaveState is released here.
    void ReleaseSaved() {
        for (SavedTexture& t : savedTextures_)
            if (t.texture)
                t.texture->Release();
        savedTextures_.clear();
        savedStates_.clear();
        saved_ = false;
    }

    // With no observer, the call does nothing. Write checks observer_ itself to avoid building the
    // value vector at all.
    void Notify(const char* call, const std::string& target, std::vector<float> values) {
        if (observer_)
            observer_({call, target, std::move(values)});
    }

    struct SavedState {
        D3DRENDERSTATETYPE state;
        DWORD value;
    };
    struct SavedTexture {
        DWORD stage;
        IDirect3DTexture9* texture;
    };

    // The count starts at 1: that reference belongs to the caller of D3DXCreateEffect.
    std::atomic<ULONG> refs_{1};
    IDirect3DDevice9* device_;
    std::vector<Parameter> params_;     // never resized after construction: handles point into it
    std::vector<Technique> techniques_; // likewise
    Technique* current_ = nullptr;
    bool begun_ = false;
    PassState* activePass_ = nullptr;
    bool saved_ = false;
    std::vector<SavedState> savedStates_;
    std::vector<SavedTexture> savedTextures_;
    std::function<void(const plat::EffectCall&)> observer_;
};

// The buffer holds the text plus its terminating NUL, so callers can read it as a C string.
void SetErrors(ID3DXBuffer** errors, const std::string& text) {
    if (!errors)
        return;
    if (FAILED(D3DXCreateBuffer(static_cast<DWORD>(text.size() + 1), errors)))
        return;
    std::memcpy((*errors)->GetBufferPointer(), text.c_str(), text.size() + 1);
}

} // namespace

HRESULT D3DXCreateEffect(IDirect3DDevice9* device, const void* data, UINT length, const D3DXMACRO* /*defines*/,
                         ID3DXInclude* include, DWORD /*flags*/, ID3DXEffectPool* /*pool*/, ID3DXEffect** effect,
                         ID3DXBuffer** errors) {
    // The outputs are cleared first, so every failing path below leaves *effect null and leaves
    // *errors null unless SetErrors fills it.
    if (errors)
        *errors = nullptr;
    if (!effect)
        return D3DERR_INVALIDCALL;
    *effect = nullptr;
    if (!device || !data || length == 0) {
        SetErrors(errors, "effect(0): error: no effect data");
        return D3DERR_INVALIDCALL;
    }
    // The input bytes are viewed in place, not copied, and are read only during this call.
    std::string_view text(static_cast<const char*>(data), length);
    // Compiled effects of the Direct3D effect compiler start with this version word; they cannot run here.
    static constexpr char kCompiledMagic[4] = {0x01, 0x09, static_cast<char>(0xff), static_cast<char>(0xfe)};
    // Only the first four bytes are compared with the marker above.
    if (text.size() >= 4 && std::memcmp(text.data(), kCompiledMagic, 4) == 0) {
        SetErrors(errors, "effect(0): error: compiled effect binaries are not supported; use the effect text");
        return E_FAIL;
    }
    // For example, "abc" followed by two NULs is cut to "abc", while "ab", a NUL, then "c" is
    // refused.
    if (size_t nul = text.find('\0'); nul != std::string_view::npos) {
        // Trailing NULs are how text often ends in memory; anything after one is not text.
        if (text.find_first_not_of('\0', nul) != std::string_view::npos) {
            SetErrors(errors, "effect(0): error: the effect is not text");
            return E_FAIL;
        }
        text = text.substr(0, nul);
    }
    plat::effect::IncludeReader reader;
    if (include)
        reader = [include](const std::string& name, std::string& out) {
            const void* bytes = nullptr;
            UINT size = 0;
            if (FAILED(include->Open(D3DXINC_LOCAL, name.c_str(), nullptr, &bytes, &size)) || (!bytes && size))
                return false;
            out.assign(static_cast<const char*>(bytes), size);
            include->Close(bytes);
            if (size_t nul = out.find('\0'); nul != std::string::npos)
                out.resize(nul);
            return true;
        };
    plat::effect::EffectDesc desc;
    std::string error;
    if (!plat::effect::ParseEffect(text, "effect", reader, desc, error)) {
        SetErrors(errors, error);
        return E_FAIL;
    }
    *effect = new Effect(device, std::move(desc));
    return D3D_OK;
}

namespace plat {

void ObserveEffect(ID3DXEffect* effect, std::function<void(const EffectCall&)> observer) {
    // Effects not created by D3DXCreateEffect fail the cast and are left unobserved.
    if (auto* e = dynamic_cast<Effect*>(effect))
        e->SetObserver(std::move(observer));
}

} // namespace plat
