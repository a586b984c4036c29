// Chapter of the playthrough: DEMO steps 21-26, the doll house, the Study, the Cabinet and the Workshop's lock room.
//
// Starts from (what steps 1-20 leave): the Entrance Hall "location_1_1" working under its panel, no sub-location
// open, no dialogue busy, no tip shown; the intro, the need-help question (yes), the arrival, the cellar and the desk
// done: the cellar's list ended (the panel shows its inventory page; the house button is clickable). Inventory:
// "(2)boy" x1 and "lantern" x1, nothing held at the mouse. None of "figurehouse.*", "global.room1",
// "location_3_01.*", "location_3_2.*" or "location_6_1.*" is set yet.
//
// Leaves: the Workshop "location_6_1" working (its scenario in "done") under its panel after the lock room; no
// sub-location open, no minigame current, no dialogue busy, nothing held at the mouse. Inventory: "lantern",
// "(3)slimeman", "crank", "clock_key", "(4)woman_doll", one each ("(2)boy" went into room1, "study_key" into the
// Study's door). Variables: "global.location"="location_1_1", "global.room1"="good",
// "figurehouse.room1_open"="true", "figurehouse.playing_scene"="nothing", "location_3_01.door_open"="true",
// "location_3_01.code"="3", "location_3_01.code_text"="4213", "location_3_2.code"="4213",
// "location_3_2.code_valid"="true", "location_6_1.machine_done"="true". On screen: the Workshop with its machine.
//
// Where the table cannot be met as written, the nearest honest assertion:
// - 22: the room turns the click's "start" into "begin" within the frame that takes it, so the steps seen are
//   begin, play, loop.
// - 23: the house's exit leads back to the Hall (no "top" sound from the house, by the transition's rule); the Hall's
//   way to the Study is open, and the study key opens the Study's own "door" after the transition. The transition
//   (mode 2), its "top" sound and the save are asserted on the way from the Hall to the Study.
// - 25: the digits entered are the ones the Study's note shows.
// - 26: the lock room's tiles draw their start turns from the game's generator when the Workshop is built; the
//   chapter seeds it just before, so that the golden frame of the won room is the same in every run reaching it.
//
// Calls its caller back in the doll house (21), in the Study (23), with the clowns open (24) and with the cabinet
// open before its items are taken (25), points a reload may follow; a run that reloaded draws the won room under a
// panel of its own, so it names its own golden frame.
#pragma once

#include "GoldenFrame.h"
#include "MinigameMoves.h"

#include "platform/Random.h"
#include "sources/framework/cDialogManager.h"
#include "sources/framework/cLocationForm.h"
#include "sources/framework/cScreenFade.h"
#include "sources/framework/cSublocationList.h"
#include "sources/minigames/cCodeLock.h"
#include "sources/minigames/cRoom.h"
#include "sources/panels/cInventorySlot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace e2e {
namespace house_study_workshop {

// The location works (its fade in done) and nothing covers it.
inline bool Arrived(const std::string& location) {
    return PlayHarness::CurrentLocation() == location && currentLocationForm->GetState() == cGameForm::kWorking &&
           !cScreenFade::Instance()->running && (!dialogManager || !dialogManager->IsBusy());
}

// Each line of the dialogue now showing clicked away (after the short wait in which a click is ignored).
inline void ClickThroughDialog(PlayHarness& h, const std::string& step) {
    for (int line = 0; line < 20 && dialogManager && dialogManager->IsBusy(); ++line) {
        h.Run(0.3f);
        if (dialogManager->currentWindow) {
            ASSERT_TRUE(h.ClickOn(dialogManager->currentWindow)) << step;
        }
    }
    ASSERT_TRUE(h.RunUntil(
        step + ": the dialogue ends", [] { return !dialogManager || !dialogManager->IsBusy(); }, 5 * 60));
}

// The text a text object shows.
inline std::string ShownText(cGameObject* object) {
    auto* text = dynamic_cast<cGameText*>(object);
    return text ? WideToUtf8String(text->textModel.text) : std::string();
}

// What the cabinet's display shows, its four digit slots read left to right.
inline std::string Display(const cCodeLock& lock) {
    std::string shown;
    for (cGameObject* slot : lock.digitSlots)
        shown += ShownText(slot);
    return shown;
}

// One digit entered on the dial: dragged round its pivot (clockwise turns it forward) the short way to the digit's
// angle, a tenth of a turn each; a digit the dial stands on already is entered by a small turn within it.
inline void EnterDigit(PlayHarness& h, cCodeLock& lock, int digit) {
    constexpr float kTurn = 6.2831855f;
    const size_t entry = size_t(lock.entryPosition);
    const std::string before = Display(lock);
    float delta = float(digit) * kTurn / 10.0f - lock.dial.currentAngle;
    delta -= kTurn * std::round(delta / kTurn);
    if (std::fabs(delta) < 0.05f)
        delta += 0.15f;
    ASSERT_TRUE(h.DragToAngle(lock.name + "/arrow", delta));
    ASSERT_NE(Display(lock), before) << "the dial entered nothing for " << digit;
    ASSERT_EQ(cCodeLock::DigitOfAngle(lock.dial.currentAngle), digit);
    ASSERT_EQ(lock.codeText[entry], char('0' + digit));
}

} // namespace house_study_workshop

inline void PlayHouseStudyWorkshop(PlayHarness& h, const AtPoint& at = nullptr,
                                   const std::string& wonGolden = "lock_room_won") {
    using namespace house_study_workshop;
    ASSERT_TRUE(Arrived("location_1_1"));

    // 21. The boy figure taken to the house button: the doll house, remembering the way back.
    ASSERT_TRUE(h.HoldItem("(2)boy"));
    ASSERT_TRUE(h.ClickObject("house"));
    EXPECT_EQ(PlayHarness::Var("global.location"), "location_1_1");
    ASSERT_TRUE(h.RunUntil(
        "21: the doll house", [] { return Arrived("figurehouse"); }, 10 * 60));
    EXPECT_EQ(PlayHarness::Var("global.location"), "location_1_1");
    if (at) {
        ASSERT_NO_FATAL_FAILURE(at("21: the doll house"));
    }

    // 22. The boy used on room1: the room turns good and plays its scene begin, play, loop; its lock goes and the
    // study key comes; a second later the house asks for the room's scene and the scenario plays it.
    auto* room1 = dynamic_cast<cRoom*>(PlayHarness::Find("room1"));
    ASSERT_NE(room1, nullptr);
    if (gamePanel->inventoryPanel->selectedItem != "(2)boy") {
        ASSERT_TRUE(h.HoldItem("(2)boy"));
    }
    ASSERT_TRUE(h.ClickObject("room1"));
    std::vector<std::string> steps;
    std::vector<std::string> requests;
    auto watch = [&] {
        if (!room1->animation.empty() && (steps.empty() || steps.back() != room1->animation))
            steps.push_back(room1->animation);
        const std::string request = PlayHarness::Var("figurehouse.playing_scene");
        if (requests.empty() || requests.back() != request)
            requests.push_back(request);
    };
    watch();
    ASSERT_TRUE(h.RunUntil(
        "22: the room's scene loops",
        [&] {
            watch();
            return room1->animation == "loop";
        },
        10 * 60));
    EXPECT_EQ(room1->state, "good");
    EXPECT_EQ(PlayHarness::Var("global.room1"), "good");
    // The click's "start" becomes "begin" within the frame that takes it.
    EXPECT_EQ(steps, (std::vector<std::string>{"begin", "play", "loop"}));
    ASSERT_TRUE(h.RunUntil(
        "22: lock1 goes", [] { return !PlayHarness::Find("lock1"); }, 3 * 60));
    ASSERT_TRUE(h.RunUntil(
        "22: the study key", [] { return PlayHarness::HasItem("study_key"); }, 3 * 60));
    EXPECT_FALSE(PlayHarness::HasItem("(2)boy"));
    ASSERT_TRUE(h.RunUntil(
        "22: the house replays room1's scene and is done with it",
        [&] {
            watch();
            return std::find(requests.begin(), requests.end(), "room1_scene1") != requests.end() &&
                   requests.back() == "nothing";
        },
        10 * 60));
    EXPECT_EQ(requests.back(), "nothing");
    EXPECT_NE(std::find(requests.begin(), requests.end(), "room1_scene1"), requests.end());

    // 23. Out of the house to the Hall, then to the Study: a location-to-location transition with a "top" sound,
    // the profile saved on the way; the study key opens the Study's door.
    ASSERT_TRUE(h.ClickObject("exit"));
    ASSERT_TRUE(h.RunUntil(
        "23: back in the Hall", [] { return Arrived("location_1_1"); }, 10 * 60));
    const std::filesystem::path profiles = h.home_.Path();
    auto newestProfile = [&] {
        std::filesystem::file_time_type newest = std::filesystem::file_time_type::min();
        for (const auto& entry : std::filesystem::recursive_directory_iterator(profiles))
            if (const std::string file = entry.path().filename().string();
                file.size() >= 8 && file.compare(file.size() - 8, 8, ".profile") == 0)
                newest = std::max(newest, entry.last_write_time());
        return newest;
    };
    const std::filesystem::file_time_type savedBefore = newestProfile();
    const size_t soundsBefore = h.SoundLog().size();
    // The click by hand, so that the fade's mode is seen in every frame from the press on.
    bool locationToLocation = false;
    auto sampled = [&] {
        const bool going = h.Frame();
        locationToLocation = locationToLocation || cScreenFade::Instance()->mode == cScreenFade::kLocationToLocation;
        return going;
    };
    ASSERT_TRUE(h.HoverObject("exit_study"));
    h.input.Button(0, true);
    ASSERT_TRUE(sampled());
    h.input.Button(0, false);
    ASSERT_TRUE(h.RunUntil(
        "23: the Study",
        [&] {
            sampled();
            return Arrived("location_3_01");
        },
        10 * 60));
    EXPECT_TRUE(locationToLocation);
    const std::vector<std::string> sounds(h.SoundLog().begin() + ptrdiff_t(soundsBefore), h.SoundLog().end());
    EXPECT_TRUE(std::any_of(sounds.begin(), sounds.end(), [](const std::string& s) { return s.rfind("top", 0) == 0; }))
        << "no \"top\" sound on the way to the Study";
    EXPECT_GT(newestProfile(), savedBefore);
    if (at) {
        ASSERT_NO_FATAL_FAILURE(at("23: the Study"));
    }
    ASSERT_TRUE(h.HoldItem("study_key"));
    ASSERT_TRUE(h.ClickObject("door"));
    ASSERT_TRUE(h.RunUntil(
        "23: the door opens", [] { return PlayHarness::Var("location_3_01.door_open") == "true"; }, 3 * 60));
    EXPECT_FALSE(PlayHarness::HasItem("study_key"));

    // 24. The clown board on the desk, won by a search over the cells and the clowns' turns; the note shows the
    // cabinet's code.
    ASSERT_TRUE(h.RunUntil(
        "24: the door is gone", [] { return !PlayHarness::Find("door"); }, 3 * 60));
    ASSERT_TRUE(h.ClickObject("desk"));
    ASSERT_TRUE(h.RunUntil(
        "24: the clowns", [] { return cMinigame::GetCurrent() != nullptr; }, 5 * 60));
    if (at) {
        ASSERT_NO_FATAL_FAILURE(at("24: the clowns open"));
        ASSERT_TRUE(h.RunUntil(
            "24: the clowns after the point", [] { return cMinigame::GetCurrent() != nullptr; }, 5 * 60));
    }
    ASSERT_NO_FATAL_FAILURE(ClickThroughDialog(h, "24: the clowns' introduction"));
    auto* clown = OpenedMinigame<cClownMinigame>(h, "minigame_l3_clown");
    ASSERT_NE(clown, nullptr);
    ASSERT_TRUE(WinClown(h, clown));
    EXPECT_EQ(clown->result, "win");
    ASSERT_TRUE(MinigameCloses(h, clown));
    ASSERT_TRUE(h.RunUntil(
        "24: the code", [] { return PlayHarness::Var("location_3_01.code") == "3"; }, 3 * 60));
    ASSERT_TRUE(h.RunUntil(
        "24: the note", [] { return PlayHarness::ShownText("note_text") == "4213"; }, 3 * 60));
    const std::string code = PlayHarness::ShownText("note_text");

    // 25. The cabinet: the note's digits entered on the dial, the display stepping from "xxxx" to the code; the lock
    // opens and the slime man and the crank are taken.
    ASSERT_NO_FATAL_FAILURE(ClickThroughDialog(h, "25: after the clowns"));
    ASSERT_TRUE(h.ClickObject("cabinet"));
    ASSERT_TRUE(h.RunUntil(
        "25: the cabinet opens",
        [] {
            cLocationForm* open = currentLocationForm->sublocations->openSublocation;
            return open && open->name == "location_3_2" && open->GetState() == cGameForm::kWorking;
        },
        5 * 60));
    auto* lock = dynamic_cast<cCodeLock*>(PlayHarness::Find("cabinet_lock"));
    ASSERT_NE(lock, nullptr);
    std::vector<std::string> shown{Display(*lock)};
    for (char digit : code) {
        ASSERT_NO_FATAL_FAILURE(EnterDigit(h, *lock, digit - '0'));
        shown.push_back(Display(*lock));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"xxxx", code.substr(0, 1) + "xxx", code.substr(0, 2) + "xx",
                                               code.substr(0, 3) + "x", code}));
    EXPECT_EQ(PlayHarness::Var("location_3_2.code_valid"), "true");
    auto shows = [](const char* item) {
        cGameObject* object = PlayHarness::Find(item);
        return object && object->IsEnabled();
    };
    ASSERT_TRUE(h.RunUntil(
        "25: the items show", [&] { return shows("slimeman") && shows("crank"); }, 3 * 60));
    if (at) {
        ASSERT_NO_FATAL_FAILURE(at("25: the cabinet open"));
    }
    for (const char* item : {"slimeman", "crank"}) {
        ASSERT_TRUE(shows(item)) << item;
        ASSERT_TRUE(h.ClickObject(item));
    }
    ASSERT_TRUE(h.RunUntil(
        "25: two items", [] { return PlayHarness::HasItem("(3)slimeman") && PlayHarness::HasItem("crank"); }, 3 * 60));
    ASSERT_TRUE(h.ClickObject("location_3_2/frame/close"));
    ASSERT_TRUE(h.RunUntil(
        "25: the cabinet closes",
        [] { return !currentLocationForm->sublocations->openSublocation && Arrived("location_3_01"); }, 5 * 60));

    // 26. The Workshop's lock room, its whole sequence: gears, weight, coin and lighter; the batteries into the code
    // machine, its wheels set to 4-2-3; the tiles turned upright by search; the hose, the seed and three pictures.
    // The flower eats the seed and the room gives its items.
    plat::SeedRand(26);
    ASSERT_TRUE(h.ClickObject("exit_workshop"));
    ASSERT_TRUE(h.RunUntil(
        "26: the Workshop", [] { return Arrived("location_6_1"); }, 10 * 60));
    ASSERT_TRUE(h.ClickObject("machine"));
    auto* room = OpenedMinigame<cLockRoomMinigame>(h, "minigame_l6_lock");
    ASSERT_NE(room, nullptr);
    ASSERT_NO_FATAL_FAILURE(ClickThroughDialog(h, "26: the lock room's introduction"));
    auto use = [&](const std::string& item, const std::string& target) {
        ASSERT_TRUE(h.ClickObject(room->name + "/" + item));
        ASSERT_NE(room->heldItem, nullptr) << item;
        ASSERT_EQ(room->heldItem->name, item);
        ASSERT_TRUE(h.ClickObject(room->name + "/" + (target.empty() ? item + "_apply" : target)));
        ASSERT_EQ(room->heldItem, nullptr) << item;
        ASSERT_EQ(room->usedItems.count(item), 1u) << item;
    };
    for (const char* item : {"gear_1", "gear_2", "gear_3", "weight", "coin", "lighter"})
        ASSERT_NO_FATAL_FAILURE(use(item, ""));
    EXPECT_TRUE(room->fireLit);
    for (int i = 1; i <= 3; ++i)
        ASSERT_NO_FATAL_FAILURE(use("battery_part_" + std::to_string(i), "code_machine/slot_0" + std::to_string(i)));
    ASSERT_TRUE(SetCodeWheels(h, room->codeMachine, {4, 2, 3}));
    EXPECT_TRUE(room->codeMachine.solved);
    ASSERT_TRUE(TurnTilesUpright(h, room->tilePuzzle));
    for (const cTilePuzzle::cTile& tile : room->tilePuzzle.tiles)
        EXPECT_EQ(tile.turns, 0);
    ASSERT_TRUE(h.RunUntil(
        "26: the water shows", [&] { return room->waterShown; }, 3 * 60));
    ASSERT_TRUE(h.RunUntil(
        "26: the seed shows",
        [&] {
            cGameObject* seed = PlayHarness::Find(room->name + "/seed");
            return seed && seed->transform.worldColour.a > 0.99f;
        },
        3 * 60));
    for (const char* item : {"hose", "seed", "picture_1", "picture_2", "picture_3"})
        ASSERT_NO_FATAL_FAILURE(use(item, ""));
    ASSERT_TRUE(h.RunUntil(
        "26: the flower eats the seed", [&] { return room->animation.IsPlaying("flower_eat"); }, 2 * 60));
    EXPECT_EQ(room->result, "win");
    ASSERT_TRUE(h.RunUntil(
        "26: the room's end", [&] { return room->GetState() != cGameForm::kWorking; }, 5 * 60));
    testsupport::ExpectGoldenFrame(std::string(KARVEL_TEST_DIR) + "/golden", wonGolden, h.Screenshot());
    ASSERT_TRUE(MinigameCloses(h, room));
    ASSERT_TRUE(h.RunUntil(
        "26: the items",
        [] {
            return PlayHarness::HasItem("clock_key") && PlayHarness::HasItem("(4)woman_doll") &&
                   PlayHarness::Var("location_6_1.machine_done") == "true";
        },
        5 * 60));
    ASSERT_TRUE(h.RunUntil(
        "26: the items land", [] { return !gamePanel->inventoryPanel->IsAnimating() && Arrived("location_6_1"); },
        10 * 60));
    EXPECT_EQ(cMinigame::GetCurrent(), nullptr);
}

} // namespace e2e
