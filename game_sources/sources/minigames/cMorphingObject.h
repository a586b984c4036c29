// A collectable that keeps changing its shape: one child shown at a time, a 1 s cross-fade to the next every
// 3.5 s from a random phase. A click takes it for good: it fades out, the profile counts it, and the counter
// window "morph_window" shows the count.
#pragma once

#include "framework/cKeyframeTrack.h"
#include "sources/framework/cLocationObject.h"
#include "sources/minigames/cObjectKeyframeTarget.h"

class cMorphingObject : public cLocationObject {
public:
    cMorphingObject(const std::string& name, cGameObject* parent);
    ~cMorphingObject() override;

    void OnLoaded() override;
    const char* GetTypeName() override;
    int Update(float dt) override;
    void OnMouseOver() override;
    void GetCursor(std::string& cursor) override;
    // The current child, or the one still fading out.
    bool HitTestMouse() override;

    cKeyframeTrack fadeIn;
    cKeyframeTrack fadeOut;
    cObjectKeyframeTarget fadeInTarget;
    cObjectKeyframeTarget fadeOutTarget;
    int32_t currentChild = 0;
    float period = 3.5f;
    float fadeTime = 1.0f;
    float timer = 0.0f;
};
