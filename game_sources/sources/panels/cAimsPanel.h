// The goals list: one pooled row per active goal of the current profile, sliding into place through a slot
// animator, with a sound and a clip when a goal is given or completed, and arrows for rows out of view. The
// goals themselves are the profile's records; the list is only their view.
#pragma once

#include "resource_man/cResourceHandle.h"
#include "sources/panels/cSlotAnimator.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class cGameObject;

class cAimsPanel {
public:
    // The rows become the animator's pool; the list object's local matrix is its home.
    cAimsPanel(cGameObject* owner, cGameObject* list, const std::vector<cGameObject*>& rows, cGameObject* up,
               cGameObject* down, int32_t visibleRows, const std::string& newSound, const std::string& doneSound);
    cAimsPanel(const cAimsPanel&) = delete;
    cAimsPanel& operator=(const cAimsPanel&) = delete;

    // Rebuilds the rows from the profile's active goals, in record order.
    void Setup();
    void Update(float dt);
    void RefreshArrows();

    cGameObject* owner;
    cGameObject* list;
    std::map<std::string, cGameObject*> rows;
    cSlotAnimator animator;
    cGameObject* upArrow;
    cGameObject* downArrow;
    cMatrix homeMatrix;
    cResourceHandle newSound;
    cResourceHandle doneSound;
    int32_t visibleRows;
    int32_t firstShown = 0;
    bool scrolling = false;
};

// The index of the current profile's goal record of that name, appended as {0, name, empty} when missing; -1
// without a current profile.
int32_t FindOrAddGoalRecord(const std::string& name);
// Makes a goal active (once) and shows it in the list, when there is one.
void AddAim(const std::string& name, cAimsPanel* list, const std::u16string& text);
// Sets a goal done (once) and lets its row leave, when there is a list.
void CompleteAim(const std::string& name, cAimsPanel* list);
