// A lock of two keys in a location: each click turns a key one position and moves its linked picture one step
// through eight pictures; the red key's picture at the eighth and the blue key's at the seventh open it. The
// positions are the objects' current clips; the lock counts nothing itself.
#pragma once

#include "sources/framework/cLocationObject.h"

#include <string>

class cKeyLock : public cLocationObject {
public:
    cKeyLock(const std::string& name, cGameObject* parent);
    ~cKeyLock() override;

    void OnLoaded() override;
    bool OnInput() override;
    const char* GetTypeName() override;
    int Update(float dt) override;
    void OnMouseOver() override;
    // Either key is hit.
    bool HitTestMouse() override;
    bool CanSkip() override;
    // The pictures shown at their solution.
    void Skip() override;

    // The number after the prefix in the object's current clip (the object animation's, else the model
    // animation's; prefix + "1" when neither has one); non-digits read as 0.
    static int GetClipNumber(cGameObject* object, const std::string& prefix);
    // Plays the next clip of the numbered cycle 1..highest on both components; a clip outside the cycle goes to 1.
    static void StepClip(const std::string& prefix, cGameObject* object, int highest);

    cGameObject* redKey = nullptr;
    cGameObject* blueKey = nullptr;
    cGameObject* upperPicture = nullptr;
    cGameObject* lowerPicture = nullptr;
};
