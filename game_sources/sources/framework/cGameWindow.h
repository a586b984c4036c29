// The base of the game's windows: a form that fades the whole window in while it appears and out while it
// disappears, optionally drawing its subtree into a texture first so that the fade applies to one picture.
#pragma once

#include "scene/core/cDrawItem.h"
#include "scene/forms/cGameForm.h"
#include "scene/models/cRenderTargetModel.h"

#include <cstdint>
#include <string>

class cGameWindow : public cGameForm {
public:
    cGameWindow(const std::string& name, cGameObject* parent);
    ~cGameWindow() override;

    void Draw() override;
    void CollectDrawItems(cDrawQueue& queue, cCamera** camera) override;
    void Show() override;
    void SelectState(int32_t newState) override;
    bool TickAppear(float dt) override;
    bool TickDisappear(float dt) override;

    // The window's model: the quad that shows the subtree's picture.
    cRenderTargetModel renderTarget;
    // The subtree's own queue while it is drawn into the texture.
    cDrawQueue drawList;
    // Set once by a derived window's constructor.
    bool renderToTexture = false;
    bool drawingOwnTexture = false;
    float fadeLeft = 0.0f;
    float fadeDuration = 0.5f;

private:
    // The fade's alpha on the quad (render-to-texture, window itself opaque) or on the window.
    void ApplyFadeAlpha(float alpha);
};
