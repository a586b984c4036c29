// "dialog": shows a dialogue of the location and waits until the player has gone through it.
#pragma once

#include "sources/scenario/cCommand.h"

#include <string>

class cDialog : public cCommand {
public:
    void Start() override;
    // Running while the dialogue manager still shows this dialog.
    int32_t Update() override;
    // "name": the dialog; the last item wins.
    void LoadItem(const XmlNode& element) override;
    const char* GetTag() const override;

    std::string dialogName;
};
