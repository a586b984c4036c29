// The "slider" object: an integer value between a minimum and a maximum, chosen by dragging the thumb child along
// the tracker child; the "fill" animation follows the value.
#pragma once

#include "framework/cBoundingBox.h"
#include "framework/cVector3.h"
#include "scene/core/cGameObject.h"
#include "scene/models/cMeshModel.h"

class cGameSlider : public cGameObject {
public:
    cGameSlider(const std::string& name, cGameObject* parent);
    ~cGameSlider() override;

    // Finds the tracker and the thumb and measures the travel.
    void OnLoaded() override;
    // The drag rule; always false.
    bool OnInput() override;
    const char* GetTypeName() override;

    // Clamps to min..max, moves the thumb, fires "on_change" (not from within its own handler) and positions the
    // fill animation.
    void SetValue(int value);
    int GetValue() const { return cur; }
    void SetMin(int value);
    void SetMax(int value);

    cSharedPtr<cDelegate>* onChange;
    cMeshModel meshModel;
    // Children, not owned; none until OnLoaded found them.
    cGameObject* tracker = nullptr;
    cGameObject* button = nullptr;
    // Thumb centre at the minimum, in the slider's space, and the travel from minimum to maximum.
    cVector3 start{0.0f, 0.0f, 0.0f};
    cVector3 range{0.0f, 0.0f, 0.0f};
    cVector3 lastOffset{0.0f, 0.0f, 0.0f};
    bool inSet = false;
    int cur = 0;
    int min = 0;
    int max = 100;
    cBoundingBox trackerBox;
    bool vertical = false;
    // The pointer is over the thumb (or drags it); the slider is then modal.
    bool grabbed = false;

private:
    // (cur - min) / (max - min); 0 for an empty range.
    float Fraction() const;
};
