// Saves anywhere: at a point of play the game is saved and quit as the player quits it, a new run continues it with
// "-load", and what the player had must be back: the location, the open close-up (down the chain), the inventory
// with counts, every scenario variable, and the hidden-object lists (the stored scenes and the lists on screen).
// Each difference is one failure line naming the point and the thing; play then goes on from the loaded game.
#pragma once

#include "PlayHarness.h"

#include "sources/bonus/cMainMenuForm.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cLocationForm.h"
#include "sources/framework/cScreenFade.h"
#include "sources/framework/cSublocationList.h"
#include "sources/panels/cInventoryPanel.h"
#include "sources/panels/cInventorySlot.h"
#include "sources/panels/cIspyListPanel.h"
#include "sources/panels/cIspyPanel.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace e2e {

// What a saved game has to give back, each part as lines that name what they hold.
struct SavedPlay {
    std::string location;
    std::vector<std::string> openSublocations;
    std::vector<std::string> inventory;
    // "scope.name" to its value; an empty value stands for a missing one (reading a variable creates it empty).
    std::map<std::string, std::string> variables;
    std::vector<std::string> ispyScenes;
    std::vector<std::string> ispyLists;
    std::vector<std::string> strip;
    bool panelShown = false;

    // What the profile holds now: the inventory, the variables, the stored hidden-object scenes.
    void CaptureStored() {
        inventory.clear();
        variables.clear();
        ispyScenes.clear();
        cGameProfile* profile = currentGameProfile;
        if (!profile)
            return;
        for (const cGameProfile::Item& item : profile->items)
            inventory.push_back(item.name + " x " + std::to_string(item.count));
        for (const auto& [scope, record] : profile->records)
            for (const auto& [name, value] : record.variables)
                if (!value.empty())
                    variables[scope + "." + name] = value;
        for (const cIspyScene& scene : profile->ispyScenes) {
            std::string line = scene.listType + " " + scene.sceneName + (scene.open ? " open:" : " closed:");
            for (const auto& [item, found] : scene.items)
                line += " " + item + (found ? " found" : "");
            ispyScenes.push_back(line);
        }
    }
    // What the player sees: the location, the open close-ups, the strip's items, the hidden-object lists.
    void CaptureShown() {
        location = PlayHarness::CurrentLocation();
        openSublocations.clear();
        for (cLocationForm* at = currentLocationForm; at && at->sublocations && at->sublocations->openSublocation;) {
            at = at->sublocations->openSublocation;
            openSublocations.push_back(at->name);
        }
        panelShown =
            gamePanel && (gamePanel->GetState() == cGameForm::kAppear || gamePanel->GetState() == cGameForm::kWorking);
        strip.clear();
        // The strip as shown, in its order: each slot's place in the row, its item and count. Which pooled slot
        // object holds an item is the pool's business, not the player's.
        if (cInventoryPanel* panel = gamePanel ? gamePanel->inventoryPanel.get() : nullptr)
            for (cInventorySlot* slot : panel->shownSlots) {
                const cSlotEntry* entry = panel->animator.FindEntry(slot);
                strip.push_back(std::to_string(entry ? entry->slot : -1) + ": " + slot->item + " x " +
                                std::to_string(slot->count));
            }
        ispyLists.clear();
        if (gamePanel && gamePanel->ispyPanel)
            for (cIspyControl* list : gamePanel->ispyPanel->lists) {
                std::string line = list->name + (list->closed ? " closed:" : " open:");
                // A text counted off as it landed and one restored found are both crossed out.
                if (auto* texts = dynamic_cast<cIspyListPanel*>(list))
                    for (const auto& [text, count] : texts->textCounts)
                        line += " \"" + WideToUtf8String(text) + "\"" +
                                (count > 0 ? " x " + std::to_string(count) : " crossed");
                line += "; to find:";
                for (const cIspyItem& item : list->pendingItems)
                    line += " " + (item.object ? item.object->name : std::string("?"));
                ispyLists.push_back(line);
            }
    }
    static SavedPlay Capture() {
        SavedPlay play;
        play.CaptureStored();
        play.CaptureShown();
        return play;
    }

    // One line per difference from the saved play.
    std::vector<std::string> Differences(const SavedPlay& loaded) const {
        std::vector<std::string> lines;
        auto join = [](const std::vector<std::string>& parts) {
            std::string text;
            for (const std::string& part : parts)
                text += (text.empty() ? "" : ", ") + part;
            return "[" + text + "]";
        };
        auto list = [&](const char* what, const std::vector<std::string>& saved, const std::vector<std::string>& back) {
            if (saved != back)
                lines.push_back(std::string(what) + ": saved " + join(saved) + ", loaded " + join(back));
        };
        if (location != loaded.location)
            lines.push_back("location: saved \"" + location + "\", loaded \"" + loaded.location + "\"");
        list("open close-ups", openSublocations, loaded.openSublocations);
        list("inventory", inventory, loaded.inventory);
        list("inventory strip", strip, loaded.strip);
        if (panelShown != loaded.panelShown)
            lines.push_back(std::string("panel: saved ") + (panelShown ? "shown" : "hidden") + ", loaded " +
                            (loaded.panelShown ? "shown" : "hidden"));
        for (const auto& [name, value] : variables) {
            const auto found = loaded.variables.find(name);
            const std::string back = found == loaded.variables.end() ? std::string() : found->second;
            if (back != value)
                lines.push_back("variable " + name + ": saved \"" + value + "\", loaded \"" + back + "\"");
        }
        for (const auto& [name, value] : loaded.variables)
            if (!variables.count(name))
                lines.push_back("variable " + name + ": saved \"\", loaded \"" + value + "\"");
        list("hidden-object scenes", ispyScenes, loaded.ispyScenes);
        list("hidden-object lists", ispyLists, loaded.ispyLists);
        return lines;
    }
};

// The loaded game is in the saved location, working, no transition running, the saved close-ups open and working;
// saved at the main menu (no location), the main menu works.
inline bool LoadedAsSaved(const SavedPlay& saved) {
    if (saved.location.empty())
        return !currentLocationForm && cMainMenuForm::instance &&
               cMainMenuForm::instance->GetState() == cGameForm::kWorking && !cScreenFade::Instance()->running;
    if (PlayHarness::CurrentLocation() != saved.location || currentLocationForm->GetState() != cGameForm::kWorking ||
        cScreenFade::Instance()->running)
        return false;
    cLocationForm* at = currentLocationForm;
    for (const std::string& name : saved.openSublocations) {
        at = at->sublocations ? at->sublocations->openSublocation : nullptr;
        if (!at || at->name != name || at->GetState() != cGameForm::kWorking)
            return false;
    }
    return true;
}

// Where the playthrough keeps the game it saved at each of its points, for the runs that start there (the
// explorer's): a folder per point, named by its number, holding what the save left in the home folder.
inline std::filesystem::path StoryPointFolder(const std::string& point) {
    return std::filesystem::path(KARVEL_STORY_POINTS_DIR) / point.substr(0, point.find(':'));
}

// The saved game of one home folder (its folders: the profile folder; its loose files are the test's own) put in
// another, over what that one held.
inline void CopyGame(const std::filesystem::path& from, const std::filesystem::path& to) {
    namespace fs = std::filesystem;
    for (const fs::directory_entry& entry : fs::directory_iterator(to))
        if (entry.is_directory())
            fs::remove_all(entry.path());
    for (const fs::directory_entry& entry : fs::directory_iterator(from))
        if (entry.is_directory())
            fs::copy(entry.path(), to / entry.path().filename(), fs::copy_options::recursive);
}

// The saved game copied to the point's folder.
inline void KeepStoryPoint(PlayHarness& h, const std::string& point) {
    const std::filesystem::path folder = StoryPointFolder(point);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    CopyGame(h.home_.Path(), folder);
}

// The game kept at the point put back in the home folder, for a new run to continue; a failure naming the point when
// the playthrough kept none there.
inline void RestoreStoryPoint(PlayHarness& h, const std::string& point) {
    const std::filesystem::path kept = StoryPointFolder(point);
    ASSERT_TRUE(std::filesystem::is_directory(kept))
        << "no game kept at \"" << point << "\" (the playthrough keeps them: " << kept << ")";
    CopyGame(kept, h.home_.Path());
}

// At this point of play: the game saved and quit, a new run with "-load", and what the player had back: the
// profile as the new run read it (before any of its frames), then what the loaded game shows. Failures name the
// point. The stored parts are taken before the new run's first frame: once frames run, the panel slides away from
// the mouse and changes its variable, which is play, not the save. The panel is back as it was: shown or not. Saved at
// the main menu, the new run starts as a player's does and ends at the menu.
inline void SaveAnywhere(PlayHarness& h, const std::string& point, bool keep = false) {
    const SavedPlay saved = SavedPlay::Capture();
    h.Shutdown();
    if (keep)
        KeepStoryPoint(h, point);
    ASSERT_TRUE(h.StartUp("-load")) << point << ": the loaded run did not start";
    ASSERT_NE(currentGameProfile, nullptr) << point << ": no player after the load";
    SavedPlay loaded;
    loaded.CaptureStored();
    ASSERT_TRUE(h.RunUntil(
        point + ": loaded", [&] { return LoadedAsSaved(saved); }, 90 * 60))
        << point << ": now in \"" << PlayHarness::CurrentLocation() << "\"";
    loaded.CaptureShown();
    for (const std::string& line : saved.Differences(loaded))
        ADD_FAILURE() << point << ": " << line;
    if (saved.location.empty())
        return;
    if (saved.panelShown) {
        ASSERT_TRUE(h.RunUntil(
            point + ": the panel works", [] { return gamePanel && gamePanel->GetState() == cGameForm::kWorking; },
            120));
    }
}

} // namespace e2e
