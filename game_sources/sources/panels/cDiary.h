// The diary: the heroine's notebook opened from the in-game panel, a window with three tabs (the journal, the
// locations map and the goals), closed by any of its five border controls. One diary exists while the program
// runs.
#pragma once

#include "sources/framework/cGameWindow.h"

#include <cstdint>

class cDiaryGoalsPage;
class cDiaryPage;
class cLocationsMap;
class cTabControl;

class cDiary : public cGameWindow {
public:
    // Builds itself from "diary" and joins the parent through the scene's deferred attach.
    cDiary(const std::string& name, cGameObject* parent);
    ~cDiary() override;

    bool OnInput() override;
    void Show() override;
    void Hide() override;

    // Appearing, working or disappearing.
    bool IsOpen() const;
    // "bug_action" stopped at its end.
    void ResetBugAction(cGameObject* = nullptr);
    void OnTabChanged(int32_t index);

    // Makes the diary under the effect layer, deleting an earlier one.
    static cDiary* CreateInstance();

    cGameObject* left = nullptr;
    cGameObject* up = nullptr;
    cGameObject* right = nullptr;
    cGameObject* down = nullptr;
    cGameObject* close = nullptr;
    cTabControl* tabControl = nullptr;
    cDiaryPage* journal = nullptr;
    cLocationsMap* locationsMap = nullptr;
    cDiaryGoalsPage* goals = nullptr;
    cGameObject* mapButton = nullptr;

    // The one diary, or null.
    static inline cDiary* instance = nullptr;
    // Openings since the program started; every third shows "bug_action".
    static inline int32_t openings = 0;
};
