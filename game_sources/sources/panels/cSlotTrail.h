// One flight of an item image into its inventory slot: a key-frame track read for the image's placement and
// colour, and the particle trail that follows it.
#pragma once

#include "framework/cKeyframeTrack.h"

#include <memory>
#include <string>

class cDeviceMeshInstance;
class cGameEmitter;
class cSlotFlyLayer;

// The emitter clip of the particle trail behind a flying item (into an inventory slot or onto the i-spy list).
inline constexpr const char* kTrailClip = "i_spy_trail";

class cSlotTrail {
public:
    // Steps the track and keeps the trail on the image.
    void Step(float dt);
    // Once the track has stopped: shows the slot and lets the trail run out; true when the trail is over.
    bool CheckEnd();
    void Draw();
    // Whether the flight has not yet passed the screen centre ("center" style only).
    bool IsBeforeCentre() const { return style == "center"; }

    cKeyframeTrack track;
    std::shared_ptr<cDeviceMeshInstance> image;
    std::shared_ptr<cGameEmitter> emitter;
    cSlotFlyLayer* owner = nullptr;
    // Track time at which the item reaches the screen centre.
    float centreTime = 1e20f;
    std::string style;
    // The slot was shown when the track stopped.
    bool landed = false;
};
