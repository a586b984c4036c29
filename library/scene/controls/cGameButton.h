// The "button" object: a push button on a mesh whose four looks are the quarters of one texture, with enter and
// click sounds, mouse events and the press-and-release rule.
#pragma once

#include "resource_man/cResourceHandle.h"
#include "scene/core/cGameObject.h"
#include "scene/models/cMeshModel.h"

class cGameButton : public cGameObject {
public:
    cGameButton(const std::string& name, cGameObject* parent);
    ~cGameButton() override;

    // True only in the frame that fires "on_click".
    bool OnInput() override;
    void OnEnabledChanged() override;
    // A scene disables its objects before their mesh is loaded: the disabled look is shown again once it is.
    void OnLoaded() override;
    const char* GetTypeName() override;

    // The texture quarter of the state: disabled, pushed, mouse over, normal.
    virtual void UpdateLook();
    // The pointer is over the button: its collision shape against the pick ray.
    virtual bool HitTest();

    // Property setters: a sound name, or empty for silence.
    void SetClickSound(const std::string& name);
    void SetSelectSound(const std::string& name);

    cSharedPtr<cDelegate>* onClick;
    cSharedPtr<cDelegate>* onMouseDown;
    cSharedPtr<cDelegate>* onMouseUp;
    cSharedPtr<cDelegate>* onMouseOver;
    cSharedPtr<cDelegate>* onMouseOut;
    cResourceHandle clickSound;
    cResourceHandle selectSound;
    cMeshModel meshModel;
    bool mouseOver = false;
    bool pushed = false;
    // A press began on the button and has not been released.
    bool armed = false;

protected:
    // The "anim_button" rule: no hover events, and a click needs the pointer over the button at the release.
    bool strictRelease = false;
};
