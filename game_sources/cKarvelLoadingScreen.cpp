// The game's load steps: one resource per step, then the main menu; the progress is the share of steps done.
#include "cKarvelLoadingScreen.h"

#include "framework/cLog.h"
#include "scene/core/cSceneManager.h"
#include "sound/cSoundPlayer.h"

cKarvelLoadingScreen::cKarvelLoadingScreen(MenuBuilder buildMenu)
    : cLoadingScreen(true, true), buildMenu_(std::move(buildMenu)) {
    // The menus' art, in the order the main menu needs it; a missing one is logged and loading goes on.
    steps_ = {{"gscene", "ui"},           {"gscene", "anim"},         {"texture", "ui"},     {"texture", "ui_buttons"},
              {"texture", "ui_checkbox"}, {"texture", "bg_mainmenu"}, {"scene", "mainmenu"}, {"scene", "options"},
              {"scene", "profile_menu"},  {"sound", "music_menu_1"}};
}

cKarvelLoadingScreen::~cKarvelLoadingScreen() {
    // The load steps are this class's own: the thread stops before they go.
    loader.Stop();
    for (cResourceHandle& handle : preloaded_)
        handle.Release();
    menuMusic_.Release();
}

void cKarvelLoadingScreen::LoadStep() {
    const size_t total = steps_.size() + 1;
    if (nextStep_ < steps_.size()) {
        const Step& step = steps_[nextStep_];
        cResourceHandle handle;
        const std::string type = step.type;
        if (type == "gscene")
            handle.Assign(step.name);
        else if (type == "texture")
            handle.AssignTexture(step.name);
        else if (type == "scene")
            handle.AssignScene(step.name);
        else
            handle.AssignSound(step.name);
        if (type == "sound")
            menuMusic_ = handle;
        if (!handle)
            KLOG(kLogInfo, "Loading: no %s \"%s\"\n", step.type, step.name);
        preloaded_.push_back(std::move(handle));
    } else if (buildMenu_) {
        menu_.store(buildMenu_());
    }
    ++nextStep_;
    loadProgress.store(float(nextStep_) / float(total));
    if (nextStep_ >= total)
        loadDone.store(true);
}

void cKarvelLoadingScreen::OnLoadComplete() {
    // The menu music starts with the menu (or alone, when there is no menu to show).
    cGameForm* menu = menu_.load();
    if (menu) {
        if (!menu->music)
            menu->music = menuMusic_;
        menu->Show();
    } else if (cSoundPlayer::Exists()) {
        cSoundPlayer::Instance()->PlayMusic(menuMusic_, cSoundPlayer::Instance()->musicFadeTime);
    }
}
