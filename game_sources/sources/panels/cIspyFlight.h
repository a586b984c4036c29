// A found item flying to its text on the list: a key-frame track over its inventory picture (or itself) with a
// particle trail behind it; the list counts it off just before it lands.
#pragma once

#include "framework/cKeyframeTrack.h"
#include "framework/cMatrix.h"
#include "sources/minigames/cObjectKeyframeTarget.h"
#include "sources/panels/cIspyItem.h"

class cGameObject;
class cIspyListPanel;

class cIspyFlight {
public:
    cIspyFlight();
    cIspyFlight(const cIspyFlight&) = delete;
    cIspyFlight& operator=(const cIspyFlight&) = delete;
    // The emitter goes with its flight.
    ~cIspyFlight();

    void SetItem(const cIspyItem& newItem);
    // Takes the trail's emitter; it is deleted with the flight, and forgotten when it goes first.
    void SetEmitter(cGameObject* object);
    void OnEmitterDeleted(cGameObject* object);
    // Counts the item off once it passed its arrival time, then advances the track and the trail.
    void Update(float dt);
    // Done once the trail has died out; then the flight is finished.
    bool IsFinished();
    // The flying object hidden and clear; the picture and object back where they were.
    void Finish();
    // The object the track moves.
    cGameObject* FlyingObject() const { return item.inventoryPicture ? item.inventoryPicture : item.object; }

    cKeyframeTrack track;
    // The flying object: the track's matrix is its world matrix, its colour the object's own.
    cObjectKeyframeTarget target;
    cIspyListPanel* list = nullptr;
    cIspyItem item;
    cMatrix pictureMatrix;
    cMatrix objectMatrix;
    float arrivalTime = 0.0f;
    cGameObject* emitter = nullptr;
    bool arrived = false;
};
