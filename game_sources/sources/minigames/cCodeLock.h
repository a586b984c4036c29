// A combination lock in a location: each turn of its dial enters one digit into a four-character display; the code
// the scenario stored for the location opens it. The dial stays still until the scenario's gate opens.
#pragma once

#include "sources/framework/cLocationObject.h"
#include "sources/minigames/cDragRotator.h"

#include <string>
#include <vector>

class cCodeLock : public cLocationObject {
public:
    cCodeLock(const std::string& name, cGameObject* parent);
    ~cCodeLock() override;

    void OnLoaded() override;
    bool OnInput() override;
    const char* GetTypeName() override;
    int Update(float dt) override;
    void OnMouseOver() override;
    // The dial alone is hit.
    bool HitTestMouse() override;
    // Ready once the gate is open and a code is stored.
    bool CanSkip() override;
    void Skip() override;

    void OnDialAcquired(cGameObject* dial);
    void OnDialReleased(cGameObject* dial);
    void OnClearClicked(cGameObject* clear);
    // Shows the text on the digit slots, one character each; slots past a short text show "x".
    void SetDisplay(const std::string& text);

    // The dial's digit: one per tenth of a turn from the top, rounded to the nearest.
    static int DigitOfAngle(float angle);

    cDragRotator dial;
    std::vector<cGameObject*> digitSlots;
    std::string codeText;
    int entryPosition = 0;
    bool hovered = false;
    float grabAngle = 0.0f;
};
