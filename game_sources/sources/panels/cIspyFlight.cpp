// The found item's flight to the list.
#include "sources/panels/cIspyFlight.h"

#include "framework/cMemberDelegate.h"
#include "scene/core/cGameObject.h"
#include "sources/panels/cIspyListPanel.h"

// The track starts out driving matrices only, in opaque white; FlyToList switches colour keys on
// once it builds the path.
cIspyFlight::cIspyFlight() {
    track.matrixMode = 1;
    track.colorMode = 0;
    track.currentColor = {1.0f, 1.0f, 1.0f, 1.0f};
}

// The on_delete handler is cleared before the emitter is queued for deletion, so that deletion
// cannot call OnEmitterDeleted on a flight that is already gone.
cIspyFlight::~cIspyFlight() {
    if (emitter) {
        emitter->SetEventHandler("on_delete", cSharedPtr<cDelegate>());
        emitter->DeleteLater();
    }
}

void cIspyFlight::SetEmitter(cGameObject* object) {
    emitter = object;
    // The emitter may go first, with the location it hangs in.
    if (emitter)
        emitter->SetEventHandler("on_delete", MakeDelegate(this, &cIspyFlight::OnEmitterDeleted));
}

void cIspyFlight::OnEmitterDeleted(cGameObject*) {
    emitter = nullptr;
}

// The local matrices are saved here so that Finish can put the picture and the object back after
// the track has moved them.
void cIspyFlight::SetItem(const cIspyItem& newItem) {
    item = newItem;
    if (item.inventoryPicture)
        pictureMatrix = item.inventoryPicture->transform.localMatrix;
    if (item.object)
        objectMatrix = item.object->transform.localMatrix;
}

void cIspyFlight::Update(float dt) {
    // The arrival is checked before the track advances, so it is reported on the frame after the
    // track passed it. The time is pushed far out as well as flagged, so it cannot fire twice.
    if (!arrived && arrivalTime < track.time) {
        arrived = true;
        arrivalTime = 1e20f;
        if (list)
            list->OnFlightEnded(item.text);
    }
    track.Update(dt);
    if (emitter) {
        cMatrix place = track.currentMatrix;
        // The trail sits 0.1 off the flying object's depth.
        place.m[3][2] += 0.1f;
        emitter->transform.SetWorldMatrix(place);
    }
}

// The trail clip stops looping so the emitter can wind down. Until every clip has stopped, the
// flight is kept.
bool cIspyFlight::IsFinished() {
    if (emitter) {
        if (emitter->modelAnimation.IsPlaying("i_spy_trail"))
            emitter->modelAnimation.SetClipLoop("i_spy_trail", false);
        if (emitter->modelAnimation.IsAnyPlaying())
            return false;
    }
    Finish();
    return true;
}

// FinishFlights calls this without removing the flight, so it may run again later from IsFinished.
void cIspyFlight::Finish() {
    if (cGameObject* flying = FlyingObject()) {
        flying->properties.active = false;
        flying->transform.SetLocalColour({1.0f, 1.0f, 1.0f, 0.0f});
    }
    if (item.inventoryPicture)
        item.inventoryPicture->transform.SetLocalMatrix(pictureMatrix);
    if (item.object)
        item.object->transform.SetLocalMatrix(objectMatrix);
}
