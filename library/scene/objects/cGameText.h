// The "text" object: a game object that shows a localised or literal text through its text model.
#pragma once

#include "scene/core/cGameObject.h"
#include "scene/models/cTextModel.h"

class cGameText : public cGameObject {
public:
    cGameText(const std::string& name, cGameObject* parent);
    ~cGameText() override;
    const char* GetTypeName() override;

    // Property setters.
    void SetAlignment(const std::string& value);
    void SetTextId(const std::string& id);
    void SetFontId(int value);
    // UTF-8 text in, as the wide text the model shows.
    void SetTextUtf8(const std::string& value);

    cTextModel textModel;
};
