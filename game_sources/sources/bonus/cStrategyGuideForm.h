// The strategy guide: a book that opens on a home spread of chapter buttons; every other spread shows two pages,
// each a text and up to four pictures that open in the picture viewer. Its pages come from the XML resource
// "strategy_guide". While it works, the main menu (or the location and the panel) behind it is switched off.
#pragma once

#include "sources/framework/cGameWindow.h"

#include <cstdint>
#include <string>
#include <vector>

class XmlNode;

// One page record: the names of its pictures, in document order.
struct cStrategyGuidePage {
    std::vector<std::string> pictures;
};

// The page records of a "strategy_guide" document: each child element of the root is a record numbered by its
// "id" (0 when absent); a record's children with a non-empty "id" name its pictures. A number outside 0..9,999 is
// skipped with a log line; a higher number than any before grows the list with empty records.
void ReadStrategyGuide(const XmlNode& root, std::vector<cStrategyGuidePage>& pages);

class cStrategyGuideForm : public cGameWindow {
public:
    // The record numbers a guide accepts.
    static constexpr int32_t kMaxRecord = 9999;

    cStrategyGuideForm(const std::string& name, cGameObject* parent);
    ~cStrategyGuideForm() override;

    void Show() override;
    // Leaves the modal stack: the launcher keeps the closed guide for the next opening.
    void Hide() override;
    void SelectState(int32_t newState) override;

    // Turns to spread a (1: the home spread; a > 1 shows records 2a - 3 and 2a - 2); nothing for a spread whose
    // left record does not exist.
    void SetPage(int32_t spread, bool animated);
    void OnNext(cGameObject* control);
    void OnPrev(cGameObject* control);
    void OnHome(cGameObject* control);
    void OnClose(cGameObject* control);
    // A chapter button: turns to the spread its "page" property names.
    void OnChapter(cGameObject* control);
    // One page of a spread at a position: its text layout and its pictures; empty past the last record.
    cGameObject* BuildPage(const cVector3& position, int32_t record, cGameWindow* spread);

    std::vector<cStrategyGuidePage> pages;
    int32_t spread = 0;
    // Both are children of the guide: the spread shown now and the one that disappeared at the last turn.
    cGameWindow* shownSpread = nullptr;
    cGameWindow* leavingSpread = nullptr;
    // Set by the main menu's button; the in-game options clear it.
    bool openedFromMainMenu = false;

private:
    void SwitchBehind(bool visible);
};
