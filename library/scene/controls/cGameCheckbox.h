// The "checkbox" object: a toggle on a mesh whose looks are eight cells of a texture atlas.
#pragma once

#include "scene/core/cGameObject.h"
#include "scene/models/cMeshModel.h"

class cGameCheckbox : public cGameObject {
public:
    cGameCheckbox(const std::string& name, cGameObject* parent);
    ~cGameCheckbox() override;

    // The toggle rule; always false.
    bool OnInput() override;
    void OnEnabledChanged() override;
    // A scene disables its objects before their mesh is loaded: the disabled look is shown again once it is.
    void OnLoaded() override;
    const char* GetTypeName() override;

    // The atlas cell of the state (shared with the radio button).
    void UpdateLook();
    // Fires "on_click" when the value changes.
    void SetChecked(bool value);
    bool IsChecked() const { return checked; }

    cSharedPtr<cDelegate>* onClick;
    cMeshModel meshModel;
    bool mouseOver = false;
    bool pushed = false;
    bool checked = false;

protected:
    // Hover and leave (leaving cancels the press); the press, taken when allowed. True when the frame's
    // input is done with.
    bool TrackPointer(bool pressAllowed);
};
