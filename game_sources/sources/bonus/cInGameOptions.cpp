// The in-game options window.
#include "sources/bonus/cInGameOptions.h"

#include "framework/cMemberDelegate.h"
#include "resource_man/cResourceHandle.h"
#include "scene/controls/cMouseCursor.h"
#include "scene/core/GameObjectUtils.h"
#include "scene/core/cSceneManager.h"
#include "scene/forms/cGameForm.h"
#include "scene/objects/cGameCamera.h"
#include "sources/bonus/cStrategyGuideForm.h"
#include "sources/framework/WindowLaunchers.h"
#include "sources/framework/cScreenFade.h"
#include "sources/panels/cGamePanel.h"
#include "sources/panels/cInventoryPanel.h"

#include <mutex>

namespace {

// The strip takes the mouse as over it, so the click that closed the window does not reach the location.
void MarkStripUnderMouse() {
    // Both the panel and its strip may be absent; then nothing is marked.
    if (gamePanel && gamePanel->inventoryPanel)
        gamePanel->inventoryPanel->underMouse = true;
}

} // namespace

// The window has a fixed name and no parent. The three buttons are cached for the hover test in
// OnInput. The options launcher is aimed at the default camera, and the window's own attach is
// only queued, not done at once.
cInGameOptions::cInGameOptions(const std::string& sceneName) : cModalForm("In Game Options Menu", nullptr) {
    cResourceHandle scene;
    scene.AssignScene(sceneName);
    LoadFromSceneRoot(this, scene);
    scene.Release();
    mainMenuButton = node.FindByPath("window_options/to_main_menu");
    closeButton = node.FindByPath("window_options/close");
    optionsButton = node.FindByPath("window_options/options");
    SetEventHandlerByPath("window_options/to_main_menu", "on_click", MakeDelegate(this, &cInGameOptions::OnMainMenu));
    SetEventHandlerByPath("window_options/close", "on_click", MakeDelegate(this, &cInGameOptions::OnClose));
    SetEventHandlerByPath("window_options/options", "on_click", MakeDelegate(this, &cInGameOptions::OnOptions));
    SetEventHandlerByPath("window_options/strategy", "on_click", MakeDelegate(this, &cInGameOptions::OnStrategy));
    showSound.AssignSound("window");
    hideSound.AssignSound("close_window");
    cSceneManager* sceneManager = cSceneManager::Instance();
    optionsLauncher.windowName = "options";
    optionsLauncher.parent = sceneManager->GetDefaultCamera();
    // The scene lock is held while the attach is queued and is released when the constructor
    // returns.
    std::lock_guard<plat::CriticalSection> lock(sceneManager->sceneLock);
    sceneManager->AttachLater(this, sceneManager->GetDefaultCamera(), cSharedPtr<cDelegate>());
}

// The cursor becomes "hand" when the pick ray hits any of the three cached buttons. The strategy
// button is not in that list, so hovering it keeps the normal cursor. Input then goes on to the
// base form.
bool cInGameOptions::OnInput() {
    bool overButton = false;
    for (cGameObject* button : {mainMenuButton, closeButton, optionsButton})
        if (button && button->HitTestPickRay()) {
            overButton = true;
            break;
        }
    if (cMouseCursor::Exists())
        cMouseCursor::Instance()->SetCursor(overButton ? "hand" : "cursor");
    return cGameForm::OnInput();
}

void cInGameOptions::OnMainMenu(cGameObject*) {
    // The way out silences the game's sounds; the window's own close sound comes after that, so it is heard.
    // During a transition the button only closes the window.
    if (cScreenFade::Exists() && !cScreenFade::Instance()->running)
        cScreenFade::Instance()->StartExit();
    // Hide comes after StartExit, as the ordering note above requires.
    Hide();
    MarkStripUnderMouse();
}

void cInGameOptions::OnClose(cGameObject*) {
    Hide();
    MarkStripUnderMouse();
}

// The window is hidden before the options menu opens, so the two are not shown together.
void cInGameOptions::OnOptions(cGameObject*) {
    Hide();
    optionsLauncher.Show();
    // Show may leave the launcher's window null, so the window is flagged only when one exists.
    if (optionsLauncher.window)
        optionsLauncher.window->removeOnClose = true;
    MarkStripUnderMouse();
}

// Unlike the other buttons, this one does not mark the strip under the mouse. Setting
// openedFromMainMenu to false makes the guide switch the location form and game panel on and off,
// not the main menu.
void cInGameOptions::OnStrategy(cGameObject*) {
    Hide();
    strategyGuideLauncher.Show();
    if (auto* guide = dynamic_cast<cStrategyGuideForm*>(strategyGuideLauncher.window))
        guide->openedFromMainMenu = false;
}
