// The launcher: opening its window once, showing it, and following its deletion.
#include "scene/menus/cOptionsLauncher.h"

#include "framework/cMemberDelegate.h"
#include "scene/core/cSceneManager.h"
#include "scene/forms/cGameForm.h"
#include "scene/menus/cOptionsMenu.h"

cOptionsLauncher::cOptionsLauncher()
    : deleteHandler(MakeDelegate(this, &cOptionsLauncher::OnWindowDeleted)),
      createWindow(&cOptionsLauncher::Create<cOptionsMenu>) {
}

cOptionsLauncher::~cOptionsLauncher() {
    Destroy();
    windowName.clear();
    onClosed.Release();
    onCreated.Release();
    onShown.Release();
    deleteHandler.Release();
}

void cOptionsLauncher::OpenOptions(bool show) {
    if (window || opening)
        return;
    opening = true;
    TrackWindow(createWindow(windowName, nullptr));
    if (parent)
        cSceneManager::Instance()->AttachLater(window, parent, cSharedPtr<cDelegate>());
    if (show) {
        window->removeOnClose = removeOnClose;
        window->Show();
        if (onShown)
            onShown->Invoke(window);
    }
}

void cOptionsLauncher::Show() {
    if (!window) {
        OpenOptions(true);
        return;
    }
    window->removeOnClose = removeOnClose;
    window->Show();
    if (onShown)
        onShown->Invoke(window);
}

void cOptionsLauncher::TrackWindow(cGameForm* newWindow) {
    opening = false;
    window = newWindow;
    window->SetEventHandler("on_delete", deleteHandler);
    if (onCreated)
        onCreated->Invoke(window);
}

void cOptionsLauncher::OnWindowDeleted(cGameObject*) {
    window = nullptr;
    // Not from inside the window's destructor: the owner hears of it at the next update, with no object. A window
    // going with the scene manager's own teardown tells nobody.
    if (cSceneManager::Exists())
        cSceneManager::Instance()->AttachLater(nullptr, nullptr, onClosed);
}

void cOptionsLauncher::Destroy() {
    if (!window)
        return;
    window->SetEventHandler("on_delete", cSharedPtr<cDelegate>());
    // While the scene manager is being torn down the tree deletes the window itself.
    if (cSceneManager::Exists())
        window->DeleteLater();
    window = nullptr;
}
