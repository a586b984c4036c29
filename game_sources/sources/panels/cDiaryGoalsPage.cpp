// The goals tab.
#include "sources/panels/cDiaryGoalsPage.h"

#include "resource_man/cResourceHandle.h"
#include "resource_man/cTextManager.h"
#include "scene/core/GameObjectUtils.h"
#include "sources/framework/cGameProfile.h"

// Loads the scene of the same name into this page, then finds "text_left"; if the scene lacks that
// object, text stays null and Show never changes any text.
cDiaryGoalsPage::cDiaryGoalsPage(const std::string& name, cGameObject* parent) : cGameWindow(name, parent) {
    cResourceHandle scene;
    scene.AssignScene(name);
    LoadFromSceneRoot(this, scene);
    scene.Release();
    text = node.FindChild("text_left");
}

void cDiaryGoalsPage::Show() {
    if (currentGameProfile) {
        std::u16string lines;
        for (const std::string& id : currentGameProfile->journalTexts) {
            if (cTextManager::Exists())
                lines += cTextManager::Instance()->GetText(id);
            lines += u"\n";
        }
        // An empty list keeps the text there was.
        if (!lines.empty() && text) {
            // Each goal adds a trailing newline, so the last one is cut off: goals "A" and "B"
            // give "A\nB". Without a text manager each id adds only a newline.
            lines.pop_back();
            text->properties.SetPropertyWide("text", lines);
        }
    }
    cGameForm::Show();
}
