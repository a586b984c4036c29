// The hidden-object list of type "text": the item names in the numbered text slots of the panel's list view, a
// count for texts several items share, a crossed-out text once its last item arrived, and the found items' flights.
#pragma once

#include "resource_man/cResourceHandle.h"
#include "sources/panels/cIspyControl.h"
#include "sources/panels/cIspyFlight.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class cIspyListPanel : public cIspyControl {
public:
    cIspyListPanel(const std::string& name, cIspyPanel* panel);
    ~cIspyListPanel() override;

    const char* GetTypeName() override;
    bool IsComplete() override;
    void Update(float dt) override;
    bool AddItem(const cIspyItem& item) override;
    void SetFound(const cIspyItem& item) override;
    void Refresh(const std::map<std::string, cIspyItem>& items) override;
    void Open() override;
    void Close() override;
    void FinishFlights() override;
    virtual bool OnTextCompleted(cGameObject*) { return true; }

    // Writes the counts into the slots, in text order.
    void UpdateTexts();
    // An item of the text has reached the list.
    void OnFlightEnded(const std::u16string& text);
    // The slot of the item's text, or null.
    cGameObject* FindFlightSlot(const cIspyItem& item);
    cIspyFlight* AddFlight();
    void UpdateFlights(float dt);

    std::vector<cGameObject*> textSlots;
    // Per text: items pending and unfound; 0 all found; -1 crossed out. Ordered by UTF-16 code units.
    std::map<std::u16string, int> textCounts;
    cResourceHandle panelChangeSound;
    cResourceHandle crossingSound;
    std::vector<std::unique_ptr<cIspyFlight>> flights;
};
