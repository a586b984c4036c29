// A flight's step, end and drawing.
#include "sources/panels/cSlotTrail.h"

#include "graphics/directx/cDirectXGraphics.h"
#include "graphics/mesh/cDeviceMeshInstance.h"
#include "scene/objects/cGameEmitter.h"
#include "sources/panels/cInventorySlot.h"
#include "sources/panels/cSlotFlyLayer.h"

void cSlotTrail::Step(float dt) {
    track.Update(dt);
    // Once the track time passes centreTime, the style is cleared for good, so IsBeforeCentre
    // turns false and stays false; with the default centreTime of 1e20 that never happens.
    if (style == "center" && centreTime < track.time)
        style.clear();
    if (emitter) {
        cMatrix placement = track.currentMatrix;
        // The emitter follows the image's placement with only its z translation lowered by 0.1.
        placement.m[3][2] -= 0.1f;
        emitter->transform.SetWorldMatrix(placement);
        emitter->Update(dt);
    }
}

bool cSlotTrail::CheckEnd() {
    // The slot shows its item once the flight has landed, however the trail is doing.
    if (!landed) {
        // Only the first call shows the slot and refreshes its count; later calls go straight to
        // the trail check.
        landed = true;
        if (owner && owner->slot) {
            owner->slot->shown = true;
            owner->slot->UpdateCountText();
        }
    }
    if (!emitter)
        return true;
    // A looping trail is told to stop looping so it ends after its current pass; the flight is
    // over once no clip of the emitter plays.
    if (emitter->modelAnimation.IsPlaying(kTrailClip))
        emitter->modelAnimation.SetClipLoop(kTrailClip, false);
    return !emitter->modelAnimation.IsAnyPlaying();
}

void cSlotTrail::Draw() {
    // The emitter is drawn first, so the image lands on top of its own trail.
    if (emitter)
        emitter->Draw();
    if (!image || !image->GetMesh())
        return;
    std::vector<cMeshPart>& parts = image->GetParts();
    if (parts.empty())
        return;
    if (cSharedPtr<cMaterial> material = parts.front().GetMaterial())
        material->SetFilter(1);
    cDirectXGraphics::Instance()->SetWorldTransform(track.currentMatrix);
    image->Draw(track.currentColor);
}
