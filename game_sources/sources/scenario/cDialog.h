// "dialog": shows a dialogue of the location and waits until the player has gone through it.
#pragma once

#include "sources/scenario/cCommand.h"

#include <string>

class cDialog : public cCommand {
public:
    void Start() override;
    // Running while the dialogue manager still shows this dialog. A wait restored without its dialogue shows it again.
    int32_t Update() override;
    // The dialogue goes with the location that showed it.
    void OnDetach() override;
    // "name": the dialog; the last item wins.
    void LoadItem(const XmlNode& element) override;
    const char* GetTag() const override;

    std::string dialogName;
    // Start ran in this binding of the scenario (not saved: a restored wait has not shown its dialogue).
    bool shown = false;
};
