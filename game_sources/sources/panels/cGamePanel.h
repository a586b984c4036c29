// The in-game panel (the HUD) while a location is open: menu and exit buttons, diary and house buttons, and a strip
// of three pages (inventory, minigame title, hidden-object list) that slides in and out. It owns the cursor
// manager, the hint, inventory and hidden-object parts, the effect list and the effect descriptions.
#pragma once

#include "framework/cDelegate.h"
#include "framework/cKeyframeTrack.h"
#include "framework/cSharedPtr.h"
#include "scene/forms/cGameForm.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class cAimsPanel;
class cEffectList;
class cEffectsDesc;
class cEmitterList;
class cGameCursorManager;
class cHintPanel;
class cInventoryPanel;
class cIspyPanel;
class cParticleEmitter;

class cGamePanel : public cGameForm {
public:
    enum : int32_t { kInventoryPage = 0, kMinigamePage = 1, kIspyPage = 2, kPageCount = 3 };
    // Seconds the panel stays in after the mouse left it.
    static constexpr float kAutoHideDelay = 2.0f;

    // Builds itself from "gamepanel" and queues itself below the parent's "rt/target", else the default camera;
    // publishes itself as gamePanel.
    explicit cGamePanel(cGameObject* parent);
    ~cGamePanel() override;

    bool OnInput() override;
    void Draw() override;
    int Update(float dt) override;
    void Show() override;
    void Hide() override;
    void OnStateChanged(int32_t newState) override;

    // Slides the panel in or out (always in over "location_1_1").
    void ShowPanel(bool show);
    bool IsPanelVisible();
    // The player holds a doll figure, which belongs in the doll house.
    static bool CarriesFigure();
    void StorePanelVisible(bool show);
    void SwitchPage(int32_t index, float fade, float delay);
    void SelectPage(int32_t index);
    void SetMinigameTitle(const std::string& textId);
    void ShowDiaryButtons(bool show);
    void PlayEndEffect();
    bool IsEndEffectPlaying();
    float GetEndEffectProgress();
    void StartEffect(const std::string& sceneName);
    bool IsWindowOpen();
    bool IsMouseOverPanelParts();
    // The panel's first-time tips, each shown once the player is free to read it.
    void ShowFirstTimeTips(float dt);
    bool MayShowTip();
    void SaveState();
    bool RestoreState();
    // The panel at once as a minigame leaves it: the inventory page, the hint doll, the diary and house buttons.
    void SettleOutOfMinigame();
    void OpenInGameOptions(cGameObject* = nullptr);
    void OnExitClick(cGameObject* = nullptr);
    void UpdateCursor();
    // An item was tried where nothing takes it and stays on the cursor: the first time, a tip says what puts it
    // back.
    void NoteItemKeptAfterWrongUse();
    // Takes a spawned "fly_effect": stepped, drawn and freed by the panel.
    void AddFlyEffect(std::unique_ptr<cParticleEmitter> emitter);

    // Null: the panel builds no goals list.
    std::unique_ptr<cAimsPanel> goals;
    cGameCursorManager* cursorManager = nullptr;
    std::unique_ptr<cEffectList> effectList;
    std::unique_ptr<cHintPanel> hintPanel;
    std::unique_ptr<cInventoryPanel> inventoryPanel;
    std::unique_ptr<cIspyPanel> ispyPanel;
    std::unique_ptr<cEffectsDesc> effectsDesc;
    std::unique_ptr<cEmitterList> emitterList;
    // The in-game options window; not deleted by the panel.
    cGameForm* optionsWindow = nullptr;
    cGameObject* inventoryPage = nullptr;
    cGameObject* mouseOverZone = nullptr;
    cGameObject* houseButton = nullptr;
    cGameObject* diaryButton = nullptr;
    cGameObject* diaryButton2 = nullptr;
    cGameObject* menuButton = nullptr;
    cGameObject* pages[kPageCount] = {};
    cGameObject* endEffect = nullptr;
    float autoHideTimer = 0.0f;
    // An item tried on nothing stayed on the cursor; its tip shows once the player is free to read it.
    bool heldItemTipPending = false;
    // Seconds the strip has been out while the player was free to read a tip.
    float stripOutTime = 0.0f;
    // Set by the location when this frame's input hovered one of its objects and gave the cursor its tooltip; the
    // panel's update keeps the tooltip then, and clears the flag.
    bool locationTooltip = false;
    int32_t currentPage = 0;
    // The pages' cross-fade: each track's colour goes to its page.
    struct PageTrack {
        cKeyframeTrack track;
        cGameObject* page = nullptr;
    };
    std::vector<PageTrack> pageTracks;
    std::vector<cGameObject*> runningEffects;
    // Tracks stepped each frame with a listener called after each step; nothing adds one, and the busy tests of
    // the location and the hidden-object lists find the list empty.
    struct TimedTrack {
        cKeyframeTrack track;
        cSharedPtr<cDelegate> listener;
    };
    std::vector<TimedTrack> timedTracks;
    std::vector<std::unique_ptr<cParticleEmitter>> flyEffects;
};

// The in-game panel, null before the first location; the flag stays set while it lives.
extern cGamePanel* gamePanel;
extern bool gamePanelAlive;

// The pick ray hits the object, or the tree of a visible, enabled child with a world alpha above 0.0001.
bool IsMouseOverTree(cGameObject* object);
