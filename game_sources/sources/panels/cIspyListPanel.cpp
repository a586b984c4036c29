// The text list of a hidden-object scene.
#include "sources/panels/cIspyListPanel.h"

#include "framework/cFrameworkUtils.h"
#include "scene/core/GameObjectUtils.h"
#include "scene/core/cGameObject.h"
#include "sound/cSoundPlayer.h"
#include "sources/framework/GameObjects.h"
#include "sources/framework/cLocationForm.h"
#include "sources/framework/cSublocationList.h"
#include "sources/panels/cGamePanel.h"
#include "sources/panels/cIspyPanel.h"
#include "sources/panels/cIspyScene.h"

namespace {

// Nothing plays for an empty handle or when no sound player exists.
void PlayHandle(cResourceHandle& sound) {
    if (sound && cSoundPlayer::Exists())
        cSoundPlayer::Instance()->PlaySound(sound, false, 0.0f);
}

} // namespace

cIspyListPanel::cIspyListPanel(const std::string& name, cIspyPanel* panel) : cIspyControl(name, panel) {
    // The slots are "ispy_text_1", "ispy_text_2" and so on, up to the first missing one. A null
    // view gives no slots.
    view = panel ? panel->views["text"] : nullptr;
    for (int i = 1; view; ++i) {
        cGameObject* slot = view->node.FindChild("ispy_text_" + std::to_string(i));
        if (!slot)
            break;
        textSlots.push_back(slot);
    }
    panelChangeSound.AssignSound("panel_change");
    crossingSound.AssignSound("i_spy_crossing");
}

cIspyListPanel::~cIspyListPanel() {
    // The flights go first, so that each deletes its trail emitter before the sounds are released.
    flights.clear();
    panelChangeSound.Release();
    crossingSound.Release();
}

const char* cIspyListPanel::GetTypeName() {
    return "text";
}

bool cIspyListPanel::IsComplete() {
    // The list is only complete once no flight is in the air and no slot animation is still
    // playing.
    if (!flights.empty())
        return false;
    for (cGameObject* slot : textSlots)
        if (slot->animation.IsAnyPlaying())
            return false;
    return cIspyControl::IsComplete();
}

void cIspyListPanel::Update(float dt) {
    size_t index = 0;
    // The font property is set on as many slots as there are texts.
    for (auto it = textCounts.begin(); it != textCounts.end() && index < textSlots.size(); ++it, ++index)
        textSlots[index]->properties.SetProperty("font_id", "62");
    UpdateFlights(dt);
}

// A name new to the record is entered unfound and its visuals reset, without a count. A recorded
// unfound name adds one to its text. A found name nets zero, but its text still gets an entry and
// so a slot. With no record, the item is pending but uncounted.
bool cIspyListPanel::AddItem(const cIspyItem& item) {
    if (!item.object || IsPending(item.object))
        return false;
    pendingItems.push_back(item);
    cIspyScene* scene = FindScene();
    if (scene) {
        auto found = scene->items.find(item.object->name);
        if (found == scene->items.end()) {
            scene->items[item.object->name] = false;
            item.ResetVisuals();
        } else {
            int& count = textCounts[item.text];
            ++count;
            if (found->second)
                --count;
        }
    }
    UpdateTexts();
    return true;
}

// Texts past the last slot are not shown. A count above 1 is appended, so 3 gives "<text> x 3".
// Counts of 0 and -1 show the bare text.
void cIspyListPanel::UpdateTexts() {
    size_t index = 0;
    for (auto it = textCounts.begin(); it != textCounts.end() && index < textSlots.size(); ++it, ++index) {
        std::string text = WideToUtf8String(it->first);
        if (it->second > 1)
            text += " x " + std::to_string(it->second);
        textSlots[index]->properties.SetProperty("text", text);
    }
}

// The item flies only when its object belongs to a form of the current location's sublocations.
void cIspyListPanel::SetFound(const cIspyItem& item) {
    cIspyControl::SetFound(item);
    if (currentLocationForm && currentLocationForm->sublocations &&
        currentLocationForm->sublocations->FindOwnerForm(item.object)) {
        PlaySoundOnce("ispy_item_fly2");
        item.FlyToList(this);
    }
}

void cIspyListPanel::Refresh(const std::map<std::string, cIspyItem>& items) {
    pendingItems.clear();
    cIspyScene* scene = FindScene();
    // With no record or a closed one, only the pending list is emptied. The slots keep their old
    // texts.
    if (!scene || !scene->open)
        return;
    textCounts.clear();
    for (cGameObject* slot : textSlots)
        slot->properties.SetProperty("text", "");
    // A copy: AddItem may enter names into the record.
    const std::map<std::string, bool> entries = scene->items;
    for (const auto& entry : entries) {
        auto found = items.find(entry.first);
        if (found != items.end() && found->second.object && !found->second.text.empty())
            AddItem(found->second);
    }
    size_t index = 0;
    // Each used slot is snapped to the end of "show", or of "complete" for a zero count, and
    // stopped, so the restored list appears in its final state without animating.
    for (auto it = textCounts.begin(); it != textCounts.end() && index < textSlots.size(); ++it, ++index) {
        cGameObject* slot = textSlots[index];
        const char* clip = it->second != 0 ? "show" : "complete";
        PlayBoth(slot, clip);
        slot->animation.Seek(clip, slot->animation.GetClipLength(clip));
        slot->modelAnimation.SetTime(clip, slot->modelAnimation.GetLength(clip));
        slot->animation.Stop(clip);
        slot->modelAnimation.Stop(clip);
    }
    scene = FindScene();
    // Found items were counted by AddItem but must not stay pending.
    std::erase_if(pendingItems, [&](const cIspyItem& item) {
        auto found = scene->items.find(item.object->name);
        return found != scene->items.end() && found->second;
    });
}

void cIspyListPanel::Open() {
    cIspyControl::Open();
    textCounts.clear();
    if (view)
        PlayBoth(view, "show");
    if (panel && panel->owner)
        panel->owner->SwitchPage(cGamePanel::kIspyPage, 0.8f, pageSwitchDelay);
    PlayHandle(panelChangeSound);
}

void cIspyListPanel::Close() {
    cIspyControl::Close();
    PlayHandle(panelChangeSound);
    if (panel && panel->owner)
        panel->owner->SwitchPage(cGamePanel::kInventoryPage, 0.5f, 0.0f);
}

// Example: "Key x 2" becomes "Key" after one arrival. After the second, the count reaches 0, the
// slot plays "complete" and the count becomes -1 so the text is not crossed out again. A text with
// no slot is erased instead.
void cIspyListPanel::OnFlightEnded(const std::u16string& text) {
    auto counted = textCounts.find(text);
    if (counted != textCounts.end())
        --counted->second;
    size_t index = 0;
    for (auto it = textCounts.begin(); it != textCounts.end(); ++it, ++index) {
        if (it->first != text)
            continue;
        if (it->second == 0) {
            if (index < textSlots.size()) {
                PlayBoth(textSlots[index], "complete");
                PlayHandle(crossingSound);
                it->second = -1;
                OnTextCompleted(textSlots[index]);
            } else {
                textCounts.erase(it);
            }
        }
        break;
    }
    UpdateTexts();
}

// The index walks the map in the same order as UpdateTexts, so it finds the slot that shows this
// text.
cGameObject* cIspyListPanel::FindFlightSlot(const cIspyItem& item) {
    size_t index = 0;
    for (auto it = textCounts.begin(); it != textCounts.end(); ++it, ++index)
        if (it->first == item.text)
            return index < textSlots.size() ? textSlots[index] : nullptr;
    return nullptr;
}

// The list owns the flight. The pointer lasts until UpdateFlights erases it or the flights are
// cleared.
cIspyFlight* cIspyListPanel::AddFlight() {
    flights.push_back(std::make_unique<cIspyFlight>());
    return flights.back().get();
}

// An erased flight leaves i where it is, so the next flight is not skipped. IsFinished is only
// asked once the track has stopped.
void cIspyListPanel::UpdateFlights(float dt) {
    for (size_t i = 0; i < flights.size();) {
        cIspyFlight& flight = *flights[i];
        flight.Update(dt);
        if (!flight.track.playing && flight.IsFinished()) {
            // No arrival is lost, whatever the track's timing.
            if (!flight.arrived) {
                flight.arrived = true;
                OnFlightEnded(flight.item.text);
            }
            flights.erase(flights.begin() + i);
        } else {
            ++i;
        }
    }
}

void cIspyListPanel::FinishFlights() {
    for (auto& flight : flights)
        flight->Finish();
}
