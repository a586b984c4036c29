// A clock face in a location: the player drags its hour and minute hands; showing the wanted time solves it.
#pragma once

#include "sources/framework/cLocationObject.h"
#include "sources/minigames/cDragRotator.h"

#include <vector>

class cClockScene : public cLocationObject {
public:
    cClockScene(const std::string& name, cGameObject* parent);
    ~cClockScene() override;

    void OnLoaded() override;
    bool OnInput() override;
    const char* GetTypeName() override;
    int Update(float dt) override;
    void OnMouseOver() override;
    bool CanSkip() override;
    void Skip() override;

    void OnHandAcquired(cGameObject* hand);
    void OnHandReleased(cGameObject* hand);

    // 0 the hour hand ("chas/chas"), 1 the minute hand ("minuta/minuta").
    std::vector<cDragRotator> rotators;
    // The hands' angles when a hand was grabbed.
    std::vector<float> grabAngles;
    bool hovered = false;
};
