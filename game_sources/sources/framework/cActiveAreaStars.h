// A location's sparkles: star effects that blink from time to time over the areas the game logic points out,
// and short one-off effect objects run until their animation ends.
#pragma once

#include "resource_man/cResourceHandle.h"
#include "scene/core/cDeleteObserver.h"

#include <cstdint>
#include <list>
#include <map>
#include <string>

class cGameObject;

struct AreaStar {
    // The value of the list's time at which the sparkle plays next.
    float nextTime = 0.0f;
    // A child of the area; null until built.
    cGameObject* star = nullptr;
};

struct TimedEffect {
    enum : int32_t { kRemovedOnStateChange = 1 };

    // Deleted with the record.
    cGameObject* object = nullptr;
    int32_t kind = 0;
    // Seconds before the animation starts; negative once started.
    float delay = 0.0f;
    std::string animation;
};

class cActiveAreaStars : public cDeleteObserver {
public:
    cActiveAreaStars();
    ~cActiveAreaStars() override;

    // Called every frame for each area that should sparkle.
    void ShowStar(cGameObject* area);
    void Update(float dt);
    // Erases the records of kind 1, deleting their objects.
    void RemoveTimedEffects();

    void OnObjectDeleted(cGameObject* object) override;

    cResourceHandle starScene;
    std::map<std::string, AreaStar> stars;
    float time = 0.0f;
    std::list<TimedEffect> timedEffects;
};
