// The "button_text" object type.
#include "scene/controls/cGameButtonText.h"

#include "framework/cColor.h"
#include "framework/cInputManager.h"
#include "sound/cSoundPlayer.h"

// The "on_click" slot is looked up once here and fired from OnInput on a release over the text.
cGameButtonText::cGameButtonText(const std::string& name, cGameObject* parent)
    : cGameObject(name, parent), onClick(GetEventSlot("on_click")) {
    model = &textModel;
    textModel.AttachToOwner(this);
    textModel.BindTextProperties(true);
    // Default click sound; the "click_snd" property replaces it through SetClickSound.
    clickSound.AssignSound("button_click");
    cPropertyMap& map = properties.map;
    map.AddCallback("click_snd", this, &cGameButtonText::SetClickSound);
    map.BindInt("fontid_s", &fontidS);
    map.BindInt("fontid_n", &fontidN);
    map.BindColor("color_s", &colorS);
    map.BindColor("color_n", &colorN);
}

cGameButtonText::~cGameButtonText() {
    clickSound.Release();
    model = nullptr;
    transform.collision.Clear();
}

const char* cGameButtonText::GetTypeName() {
    return "button_text";
}

void cGameButtonText::SetClickSound(const std::string& name) {
    clickSound.AssignSound(name);
}

void cGameButtonText::UpdateLook() {
    if (!properties.enabled)
        return;
    // Each look field has a "leave it" value, -1 for the font and 0 for the colour, so a button
    // can change only its colour or only its font under the mouse.
    const int font = mouseOver ? fontidS : fontidN;
    const uint32_t colour = mouseOver ? colorS : colorN;
    if (font != -1)
        textModel.SetFontId(font);
    if (colour != 0) {
        cColor& local = transform.localColour;
        // Unpacks into the local colour and sets the changed flag so the new colour is taken up.
        UnpackColorArgb(colour, local.a, local.r, local.g, local.b);
        transform.localColourChanged = true;
    }
}

void cGameButtonText::OnEnabledChanged() {
    UpdateLook();
}

bool cGameButtonText::OnInput() {
    const bool hit = transform.localBox.IntersectsSegment(GetLocalPickRay());
    // The look is redone only when the hover state changes, not every frame.
    if (hit != mouseOver) {
        mouseOver = hit;
        UpdateLook();
    }
    const cButtonStates& mouse = cInputManager::Instance()->GetRecord(cInputManager::kMouse);
    if (mouseOver && mouse.WentDown(0)) {
        UpdateLook();
        cSoundPlayer::Instance()->PlaySound(clickSound, false, 0.0f);
        FireEvent("on_mouse_down");
        return false;
    }
    // The click is decided by the pointer position at the release alone: no press state is kept
    // between frames.
    if (mouse.WentUp(0)) {
        if (mouseOver)
            FireSlot(onClick);
        UpdateLook();
    }
    return false;
}
