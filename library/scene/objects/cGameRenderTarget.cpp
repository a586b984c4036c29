// The render-target object: activity, its own collection and drawing pass, and the capture states.
#include "scene/objects/cGameRenderTarget.h"

#include "graphics/cCamera.h"
#include "graphics/directx/cDirectXDepthSurface.h"
#include "graphics/directx/cDirectXGraphics.h"
#include "graphics/directx/cDirectXTexture.h"
#include "scene/core/cSceneManager.h"
#include "scene/models/RenderTargetPasses.h"

namespace {

constexpr size_t kOwnQueueCapacity = 30000;

} // namespace

cGameRenderTarget::cGameRenderTarget(const std::string& name, cGameObject* parent) : cGameObject(name, parent) {
    // With sort 5, "fill_color" and the "force", "clear_z" and "auto_size" flags bound to fields,
    // this object draws its children through the quad's target.
    model = &quadModel;
    quadModel.AttachToOwner(this);
    // Without a model name in its scene node the object shows the built-in quad.
    quadModel.SetModelName(std::string());
    ownQueue.reserve(kOwnQueueCapacity);
    sort = 5;
    cPropertyMap& map = properties.map;
    map.BindColor("fill_color", &fillColor);
    map.AddBool("force", &force);
    map.AddBool("clear_z", &clearZ);
    map.AddBool("auto_size", &autoSize);
}

cGameRenderTarget::~cGameRenderTarget() {
    // The held texture and the queue's storage are released first.
    heldTexture.Reset(nullptr);
    ownQueue = cDrawQueue();
    // The children and the "on_delete" handler run in the base destructor: they must not find the quad model.
    model = nullptr;
}

const char* cGameRenderTarget::GetTypeName() {
    return "render_target";
}

bool cGameRenderTarget::IsActiveTarget() {
    // "force" keeps the target active even while the quad is not playing; "enabled" is required
    // either way.
    return (quadModel.IsPlaying() || force) && enabled;
}

void cGameRenderTarget::RequestRender(const cSharedPtr<cDirectXTexture>& texture) {
    // A request resets captured so the next Draw renders once into the held texture; an already
    // held texture is kept and the argument ignored, and with none given a new render-target
    // texture is made.
    requestPending = true;
    captured = false;
    if (heldTexture)
        return;
    if (texture)
        heldTexture = texture;
    else
        heldTexture.Reset(cDirectXTexture::CreateRenderTargetTexture().release());
}

int cGameRenderTarget::Update(float dt) {
    const int before = cDirectXGraphics::Instance()->GetRenderTargetDepth();
    pushedCount = before;
    cGameObject::Update(dt);
    // While inactive, pushedCount stays at the depth before the update and the colour is not
    // handed to the quad.
    if (!IsActiveTarget())
        return 0;
    HandColourToQuad(*this, quadModel);
    pushedCount = PopTargetsPushedSince(before);
    return 0;
}

void cGameRenderTarget::CollectDrawItems(cDrawQueue& queue, cCamera** camera) {
    // An inactive target acts as an ordinary object, its children collecting into the caller's
    // queue.
    if (!IsActiveTarget()) {
        cGameObject::CollectDrawItems(queue, camera);
        return;
    }
    if (inOwnPass) {
        for (cGameObject* child : node.children)
            if (child->properties.active)
                child->CollectDrawItems(ownQueue, camera);
        return;
    }
    queue.push_back({this, *camera});
}

void cGameRenderTarget::Draw() {
    if (!IsActiveTarget())
        return;
    // With no request the children are rendered every frame; a request renders them once into the
    // held texture, and later frames show that frozen texture on the quad with depth testing off.
    if (!requestPending) {
        RenderToTexture(nullptr);
        return;
    }
    if (!captured) {
        RenderToTexture(heldTexture.Get());
        captured = true;
        return;
    }
    cDirectXGraphics* graphics = cDirectXGraphics::Instance();
    const bool depth = graphics->IsDepthTestEnabled();
    graphics->EnableDepthTest(false);
    quadModel.DrawQuad(heldTexture.Get());
    graphics->EnableDepthTest(depth);
}

void cGameRenderTarget::RenderToTexture(cDirectXTexture* texture) {
    cDirectXGraphics* graphics = cDirectXGraphics::Instance();
    PushFilledTargets(pushedCount, fillColor);
    graphics->EnableScissorTest(false);
    cCamera* camera = graphics->GetCurrentCamera();
    quadModel.BeginRender(fillColor, texture);
    // Depth is cleared around the subtree only with "clear_z".
    if (clearZ)
        ClearDepth();
    ownQueue.clear();
    // The flag makes CollectDrawItems send the children to ownQueue during DrawTree.
    inOwnPass = true;
    cSceneManager::Instance()->DrawTree(this, ownQueue, camera);
    inOwnPass = false;
    if (clearZ)
        ClearDepth();
    cGameObject::Draw();
    // The camera is re-applied if the pass switched it, and the target is finished with depth
    // testing off.
    if (camera && graphics->GetCurrentCamera() != camera)
        camera->Apply();
    const bool depth = graphics->IsDepthTestEnabled();
    graphics->EnableDepthTest(false);
    quadModel.EndRender(texture);
    graphics->EnableDepthTest(depth);
}
