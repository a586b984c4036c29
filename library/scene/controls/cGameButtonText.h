// The "button_text" object: a push button made of text whose font and colour change under the mouse.
#pragma once

#include "resource_man/cResourceHandle.h"
#include "scene/core/cGameObject.h"
#include "scene/models/cTextModel.h"

#include <cstdint>

class cGameButtonText : public cGameObject {
public:
    cGameButtonText(const std::string& name, cGameObject* parent);
    ~cGameButtonText() override;

    // Hover, press and release; always false.
    bool OnInput() override;
    void OnEnabledChanged() override;
    const char* GetTypeName() override;

    // The selected (under the mouse) or normal font and colour; nothing while disabled.
    void UpdateLook();
    void SetClickSound(const std::string& name);

    cSharedPtr<cDelegate>* onClick;
    cTextModel textModel;
    cResourceHandle clickSound;
    bool mouseOver = false;
    // -1: none.
    int fontidS = -1;
    int fontidN = -1;
    // Packed ARGB; 0 leaves the colour as it is.
    uint32_t colorS = 0x2000FF00u;
    uint32_t colorN = 0xFFFFFFFFu;
};
