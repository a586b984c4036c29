// The game's loading screen: its load steps bring in what the main menu shows (meshes, textures, fonts, scenes,
// music) and build the menu, which is shown once loading has completed.
#pragma once

#include "resource_man/cResourceHandle.h"
#include "scene/forms/cLoadingScreen.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

class cKarvelLoadingScreen : public cLoadingScreen {
public:
    // Builds the main menu on the loader thread (queued for attachment, hidden); may give null.
    using MenuBuilder = std::function<cGameForm*()>;

    explicit cKarvelLoadingScreen(MenuBuilder buildMenu);
    ~cKarvelLoadingScreen() override;

    void LoadStep() override;
    void OnLoadComplete() override;

    // The menu built by the last step; null until then, or when there is none.
    cGameForm* GetMenu() const { return menu_.load(); }

private:
    struct Step {
        const char* type;
        const char* name;
    };

    MenuBuilder buildMenu_;
    std::vector<Step> steps_;
    // Held for the whole run, so the menu finds them loaded.
    std::vector<cResourceHandle> preloaded_;
    cResourceHandle menuMusic_;
    size_t nextStep_ = 0;
    std::atomic<cGameForm*> menu_{nullptr};
};
