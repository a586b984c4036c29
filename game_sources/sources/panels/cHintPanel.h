// The hint part of the in-game panel: the hint button with its recharge display, the hint doll beside it, and the
// signs that show where to act (an effect over a hidden object or a scene object, an arrow over an inventory slot).
// The button skips a running minigame, points at an item of the open hidden-object list, or shows the hint
// solver's next action; using a hint empties the charge, which refills before the button works again.
#pragma once

#include "framework/cVector3.h"
#include "resource_man/cResourceHandle.h"
#include "scene/core/cDeleteObserver.h"
#include "sources/scenario/cHintAction.h"

#include <cstdint>
#include <string>
#include <vector>

class cGameObject;
class cGamePanel;
class cLocationForm;
class cLocationObject;

class cHintPanel {
public:
    enum : int32_t { kNoDisplay = 0, kIspyTarget = 2, kItemArrow = 4 };
    static constexpr float kIdleDelay = 20.0f;
    static constexpr float kBreatheDelay = 2.0f;

    explicit cHintPanel(cGamePanel* owner);
    ~cHintPanel();

    void Update(float dt);
    void OnHintClick(cGameObject* clicked = nullptr);
    // The hint effect over a point, shown a moment later.
    void ShowHintAt(int32_t mode, const cVector3& position);
    void ShowHintAction(const cHintAction& action);
    void ClearHint();
    // Full charge at once.
    void ResetHint();
    // The hinted item was taken from the strip: its arrow goes.
    void HideArrowForItem(const std::string& itemName);
    // The item now on the cursor.
    void SetSelectedItem(const std::string& itemName) { HideArrowForItem(itemName); }

    void SpawnHintEffect(const std::string& target, const std::string& effectName);
    // A puzzle of the innermost location shown and ready to be played (the clock, a lock), with no hidden-object
    // list open: the button skips it as it skips a minigame. Null when none.
    static cLocationObject* PuzzleToSkip();
    void PlayDollAnimation(const std::string& childName);
    std::string GetDollAnimation() const;
    void ShowHintButton(bool show);
    void SetRechargeParameter();
    float Charge() const;
    void SetCharge(float charge);

    // The effects spawned over objects: each goes once its clip has played, so none stays on screen for good.
    struct SpawnedEffects : cDeleteObserver {
        std::vector<cGameObject*> effects;
        void OnObjectDeleted(cGameObject* object) override { std::erase(effects, object); }
    };

    cGamePanel* owner;
    SpawnedEffects spawnedEffects;
    cGameObject* hintEffect = nullptr;
    float effectDelay = 0.0f;
    bool effectPending = false;
    std::vector<cGameObject*> exitObjects;
    cResourceHandle hintSound;
    cResourceHandle fullSound;
    bool buttonEnableValue = true;
    cGameObject* arrow = nullptr;
    cGameObject* doll = nullptr;
    cGameObject* dollHintAnimation = nullptr;
    cGameObject* buttonParent = nullptr;
    cGameObject* hintButton = nullptr;
    cGameObject* rechargeDisplay = nullptr;
    float idleTimer = 0.0f;
    int32_t displayMode = kNoDisplay;
    cHintAction shownAction;
    // The charge when there is no profile to keep it.
    float spareCharge = 1.0f;

    // The doll's breathing pace, one for the process.
    static inline float breatheTimer = 0.0f;
};
