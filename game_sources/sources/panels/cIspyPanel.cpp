// The hidden-object panel's scenes in the profile.
#include "sources/panels/cIspyPanel.h"

#include "sources/framework/cGameProfile.h"

void cIspyPanel::BeginScene(const std::string& listType, const std::string& sceneName) {
    list.items.clear();
    if (!currentGameProfile)
        return;
    for (cIspyScene& scene : currentGameProfile->ispyScenes) {
        if (scene.sceneName == sceneName) {
            scene.listType = listType;
            scene.open = true;
            return;
        }
    }
    cIspyScene& scene = currentGameProfile->ispyScenes.emplace_back();
    scene.sceneName = sceneName;
    scene.listType = listType;
    scene.open = true;
}

void cIspyPanel::EndScene(const std::string& sceneName) {
    if (!currentGameProfile)
        return;
    for (cIspyScene& scene : currentGameProfile->ispyScenes)
        if (scene.sceneName == sceneName)
            scene.open = false;
}
