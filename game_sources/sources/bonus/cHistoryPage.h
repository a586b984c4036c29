// The history tab's page: text pages turned with "next" and "prev", each page's two texts taken from the text
// tables by page number; the pages end where a number has neither text.
#pragma once

#include "sources/framework/cGameWindow.h"

#include <cstdint>
#include <string>

class cHistoryPage : public cGameWindow {
public:
    cHistoryPage(const std::string& name, cGameObject* parent);

    bool OnInput() override;
    int Update(float dt) override;
    // Plays the hide sound and starts disappearing; the modal stack is left alone.
    void Hide() override;

    void SetPage(int32_t page, bool animated);
    void OnNext(cGameObject* control);
    void OnPrev(cGameObject* control);

    int32_t page = 0;
    // Two children named "form" that swap roles at every turn.
    cGameWindow* spareForm = nullptr;
    cGameWindow* shownForm = nullptr;
};
