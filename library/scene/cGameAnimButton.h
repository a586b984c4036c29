// The "anim_button" object: a push button whose looks are the animations named after its states.
#pragma once

#include "resource_man/cResourceHandle.h"
#include "scene/cGameObject.h"
#include "scene/cMeshModel.h"

class cGameAnimButton : public cGameObject {
public:
    cGameAnimButton(const std::string& name, cGameObject* parent);
    ~cGameAnimButton() override;

    // True only in the frame that fires "on_click".
    bool OnInput() override;
    void OnEnabledChanged() override;
    const char* GetTypeName() override;

    // Plays "disabled", "pushed", "mouse_over" or "normal" unless it is already the current one.
    void UpdateLook();

    void SetClickSound(const std::string& name);
    void SetSelectSound(const std::string& name);

    cSharedPtr<cDelegate>* onClick;
    cSharedPtr<cDelegate>* onMouseDown;
    cSharedPtr<cDelegate>* onMouseUp;
    cResourceHandle clickSound;
    cResourceHandle selectSound;
    cMeshModel meshModel;
    bool mouseOver = false;
    bool pushed = false;
    bool armed = false;
};
