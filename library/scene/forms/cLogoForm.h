// A logo shown before the loading screen: it shows its next form when it starts disappearing, tells it
// "logo_end" when it has closed, and a click skips it.
#pragma once

#include "scene/forms/cGameForm.h"

#include <atomic>

class cLogoForm : public cGameForm {
public:
    // Built from the scene of the same name and queued for attachment under the default camera.
    cLogoForm(const std::string& name, cGameForm* nextForm);

    bool OnInput() override;
    int Update(float dt) override;
    void SelectState(int32_t newState) override;

    // The active flag as the loader thread reads it.
    bool IsShownForLoader() const { return shownForLoader.load(); }

    // Not owned; cleared by a loading screen that goes before its logos.
    cGameForm* nextForm;
    // A click skips the logo only once this has fallen below 0.
    float skipDelay = 0.3f;
    std::atomic<bool> shownForLoader{false};
};
