// The shared render-target steps.
#include "scene/models/RenderTargetPasses.h"

#include "graphics/directx/cDirectXGraphics.h"
#include "graphics/directx/cDirectXTexture.h"
#include "scene/core/cGameObject.h"
#include "scene/core/cSceneManager.h"
#include "scene/models/cRenderTargetModel.h"

void HandColourToQuad(cGameObject& object, cRenderTargetModel& quad) {
    cSceneManager* scene = cSceneManager::Instance();
    // The object is refreshed first so the world colour handed to the quad is current, and
    // refreshed again after its local colour changes so the subtree takes the parent's colour.
    // Without a parent, the local colour is left alone.
    scene->RefreshObject(&object);
    quad.SetColour(object.transform.worldColour);
    if (cGameObject* parent = object.GetParent()) {
        object.transform.localColour = parent->transform.worldColour;
        object.transform.localColourChanged = true;
    }
    scene->RefreshObject(&object);
}

int32_t PopTargetsPushedSince(int32_t depthBefore) {
    cDirectXGraphics* graphics = cDirectXGraphics::Instance();
    // If the depth was 2 and is now 5, three targets are popped and 3 is returned. A depth below
    // the old one gives a negative count, pops nothing and returns that negative number.
    const int32_t pushed = graphics->GetRenderTargetDepth() - depthBefore;
    for (int32_t i = 0; i < pushed; ++i)
        graphics->PopRenderTarget();
    return pushed;
}

void PushFilledTargets(int32_t count, uint32_t argb) {
    cDirectXGraphics* graphics = cDirectXGraphics::Instance();
    // A count of zero or less pushes nothing; the fill is skipped when no current target exists.
    for (int32_t i = 0; i < count; ++i) {
        graphics->PushRenderTarget();
        if (cDirectXTexture* top = graphics->GetCurrentRenderTarget())
            top->Fill(argb);
    }
}
