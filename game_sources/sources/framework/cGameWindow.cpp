// The game window's fade through its states and its drawing through its own texture.
#include "sources/framework/cGameWindow.h"

#include "graphics/cCamera.h"
#include "graphics/directx/cDirectXGraphics.h"
#include "scene/core/cSceneManager.h"

#include <algorithm>

namespace {

// Reserved once in the constructor, so the window's own draw queue starts with room for this many
// items while its subtree is drawn into the texture.
constexpr size_t kDrawListCapacity = 30000;

} // namespace

cGameWindow::cGameWindow(const std::string& name, cGameObject* parent) : cGameForm(name, parent) {
    // The window's model is its own embedded quad, not a loaded one; the destructor sets the
    // pointer back to null before the base destructor runs.
    model = &renderTarget;
    renderTarget.AttachToOwner(this);
    renderTarget.SetModelName(std::string());
    drawList.reserve(kDrawListCapacity);
}

cGameWindow::~cGameWindow() {
    drawList = cDrawQueue();
    // The children and "on_delete" run in the base destructor: they must not find the embedded model.
    model = nullptr;
}

void cGameWindow::Show() {
    cGameForm::Show();
}

void cGameWindow::ApplyFadeAlpha(float alpha) {
    if (renderToTexture) {
        renderTarget.SetColour(cColor{1.0f, 1.0f, 1.0f, alpha});
        transform.SetLocalColour(cColor{1.0f, 1.0f, 1.0f, 1.0f});
    } else {
        transform.SetLocalColour(cColor{1.0f, 1.0f, 1.0f, alpha});
    }
}

void cGameWindow::SelectState(int32_t newState) {
    // Asking again for the current state returns here, so a repeated request does not restart a
    // running fade.
    if (newState == state)
        return;
    cGameForm::SelectState(newState);
    switch (newState) {
    case kIdle:
    case kClosed:
        // A plain window is made fully transparent while idle or closed. A render-to-texture
        // window keeps its colour, because its fade alpha lives on the quad.
        if (!renderToTexture)
            transform.SetLocalColour(cColor{1.0f, 1.0f, 1.0f, 0.0f});
        break;
    case kAppear: {
        // With "skip_fade" set to "true", fadeLeft is 0 and the next line starts the window
        // opaque; otherwise it starts at alpha 0 and fades in over fadeDuration.
        fadeLeft = properties.GetProperty("skip_fade") == "true" ? 0.0f : fadeDuration;
        ApplyFadeAlpha(fadeLeft != 0.0f ? 0.0f : 1.0f);
        break;
    }
    case kWorking:
        ApplyFadeAlpha(1.0f);
        animation.Play("main");
        modelAnimation.Play("main");
        phaseAnimated = false;
        break;
    case kDisappear:
        fadeLeft = fadeDuration;
        ApplyFadeAlpha(1.0f);
        break;
    default:
        break;
    }
}

bool cGameWindow::TickAppear(float dt) {
    fadeLeft -= dt;
    // A zero duration would divide 0 by 0: such a fade is simply over.
    const float f = fadeDuration > 0.0f ? std::clamp(fadeLeft / fadeDuration, 0.0f, 1.0f) : 0.0f;
    // Once the time is used up, a textured window hands over to the base without another alpha
    // write; entering kWorking then sets alpha 1.
    if (renderToTexture && fadeLeft <= 0.0f)
        return cGameForm::TickAppear(dt);
    ApplyFadeAlpha(1.0f - f);
    if (fadeLeft >= 0.0f)
        return false;
    return cGameForm::TickAppear(dt);
}

bool cGameWindow::TickDisappear(float dt) {
    fadeLeft -= dt;
    // This mirrors the appear fade, with alpha equal to f. With 0.5 s, after 0.1 s the alpha is
    // 0.8, and it reaches 0 as fadeLeft runs out.
    const float f = fadeDuration > 0.0f ? std::clamp(fadeLeft / fadeDuration, 0.0f, 1.0f) : 0.0f;
    ApplyFadeAlpha(f);
    if (fadeLeft >= 0.0f)
        return false;
    return cGameForm::TickDisappear(dt);
}

void cGameWindow::CollectDrawItems(cDrawQueue& queue, cCamera** camera) {
    if (!renderToTexture) {
        cGameObject::CollectDrawItems(queue, camera);
        return;
    }
    // While this window's own Draw is filling its texture, active children collect into drawList
    // instead of the outer queue. Otherwise the whole window enters the outer queue as one item.
    if (drawingOwnTexture) {
        for (cGameObject* child : node.children)
            if (child->properties.active)
                child->CollectDrawItems(drawList, camera);
        return;
    }
    queue.push_back({this, *camera});
}

void cGameWindow::Draw() {
    if (!renderToTexture) {
        cGameObject::Draw();
        return;
    }
    cDirectXGraphics* graphics = cDirectXGraphics::Instance();
    graphics->EnableScissorTest(false);
    renderTarget.BeginRenderPushed(0);
    cCamera* camera = graphics->GetCurrentCamera();
    drawList.clear();
    // The flag routes the children's collection, called from DrawTree, into drawList. It is
    // cleared right after, so the next frame's outer collection adds the window as a single item
    // again.
    drawingOwnTexture = true;
    cSceneManager::Instance()->DrawTree(this, drawList, camera);
    drawingOwnTexture = false;
    cGameObject::Draw();
    // DrawTree may leave another camera current; the one that was active before is applied again.
    if (camera && graphics->GetCurrentCamera() != camera)
        camera->Apply();
    // Depth testing is switched off only around closing the render target, then put back as it
    // was.
    const bool depth = graphics->IsDepthTestEnabled();
    graphics->EnableDepthTest(false);
    renderTarget.EndRenderPopped();
    graphics->EnableDepthTest(depth);
}
