// The "menu_item" object: a text entry of a menu; selecting it deselects its siblings and shows its child
// "selection".
#pragma once

#include "scene/core/cGameObject.h"
#include "scene/models/cTextModel.h"

class cGameMenuItem : public cGameObject {
public:
    cGameMenuItem(const std::string& name, cGameObject* parent);
    ~cGameMenuItem() override;

    // Finds "selection" and shows the state with it.
    void OnLoaded() override;
    // Hover, press and release; a release over the item selects it. Always false.
    bool OnInput() override;
    const char* GetTypeName() override;

    // Selecting sets "menu_select" to "false" on every sibling; fires nothing.
    void SetSelected(bool value);
    bool IsSelected() const { return checked; }

    cSharedPtr<cDelegate>* onClick;
    cTextModel textModel;
    // The child named "selection", not owned; none when the item has none.
    cGameObject* selection = nullptr;
    bool mouseOver = false;
    bool pushed = false;
    bool checked = false;
};
