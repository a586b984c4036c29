// The diary's journal tab: the pages the player has collected, turned two at a time.
#pragma once

#include "sources/framework/cGameWindow.h"

#include <cstdint>
#include <vector>

class cDiary;

class cDiaryPage : public cGameWindow {
public:
    struct Spread {
        int32_t pageCount = 2;
        cDiaryPage* owner = nullptr;
        cGameWindow* pages[2] = {nullptr, nullptr};
    };

    cDiaryPage(const std::string& name, cGameObject* parent);

    bool OnInput() override;
    void Show() override;
    void Hide() override;

    // Spread k shows journal pages 2k and 2k + 1; an odd last page stands alone.
    static int32_t SpreadCount();
    void ShowSpread(int32_t index, bool animated);

    int32_t currentSpread = 0;
    std::vector<Spread> spreads;
    cGameObject* next = nullptr;
    cGameObject* prev = nullptr;
    cGameObject* pageNumber = nullptr;
    cGameObject* pageLeft = nullptr;
    cGameObject* pageRight = nullptr;
    cDiary* diary = nullptr;
};
