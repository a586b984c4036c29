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
// study's door in the Hall). Variables: "global.location"="location_1_1", "global.room1"="good",
// "figurehouse.room1_open"="true", "figurehouse.playing_scene"="nothing", "location_3_01.door_open"="true",
// "location_3_01.code"="3", "location_3_01.code_text"="4213", "location_3_2.code"="4213",
// "location_3_2.code_valid"="true", "location_6_1.machine_done"="true". On screen: the Workshop with its machine.
//
// Where the table cannot be met as written, the nearest honest assertion:
// - 22: the room turns the click's "start" into "begin" within the frame that takes it, so the steps seen are
//   begin, play, loop.
// - 23: the house's exit leads back to the Hall (no "top" sound from the house, by the transition's rule); the study
//   key opens the Hall's way to the Study, and leads in. The transition (mode 2), its "top" sound and the save are
//   asserted on the way from the Hall to the Study.
// - 25: the digits entered are the ones the Study's note shows.
// - 26: the lock room's tiles draw their start turns from the game's generator when the Workshop is built; the
//   chapter seeds it just before, so that the golden frame of the won room is the same in every run reaching it.
//
// Calls its caller back in the doll house (21), in the Study (23), with the clowns open (24) and with the cabinet
// open before its items are taken (25), points a reload may follow; a run that reloaded draws the won room under a
// panel of its own, so it names its own golden frame (none: no golden frame). Every move aims at what the frame just
// drawn shows, every wait is on drawn frames; the puzzles are solved from what is drawn (the note's digits, the
// dial's and the tiles' drawn turns, the digits the wheels show). Between its steps the player is at rest (AtRest).
#pragma once

#include "AtRest.h"
#include "GoldenFrame.h"
#include "MinigameMoves.h"
#include "Walk.h"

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

// The location works (its fade in done) and nothing covers it: checked after a step.
inline bool Arrived(const std::string& location) {
    return PlayHarness::CurrentLocation() == location && currentLocationForm->GetState() == cGameForm::kWorking &&
           !cScreenFade::Instance()->running && (!dialogManager || !dialogManager->IsBusy());
}

// A game started straight into the location from the command line, its panel shown as the way in from the Hall
// leaves it, the location's first second (it takes no mouse then) let pass, and the strip's first tip answered.
inline void EnterStraight(PlayHarness& h, const std::string& location) {
    ASSERT_TRUE(h.StartUp("-location " + location));
    ASSERT_TRUE(h.RunUntil(
        "enter " + location, [&] { return Arrived(location) && gamePanel; }, 60 * 60));
    if (gamePanel->GetState() == cGameForm::kIdle)
        gamePanel->Show();
    h.Run(1.2f);
    ASSERT_TRUE(walk::AnswerStripTipIn(h, location));
}

// From the Hall with the boy in the inventory, as a short way in for the tests that start at the doll house: the boy
// held, taken to the house button, and used on room1 once the house is there (the house may have put him back).
inline void BringTheBoyToRoomOne(PlayHarness& h) {
    ASSERT_TRUE(h.HoldItem("(2)boy"));
    ASSERT_TRUE(h.ClickObject("house"));
    ASSERT_TRUE(h.RunUntil(
        "the doll house", [] { return Arrived("figurehouse"); }, 10 * 60));
    if (gamePanel->inventoryPanel->selectedItem != "(2)boy") {
        ASSERT_TRUE(h.HoldItem("(2)boy"));
    }
    ASSERT_TRUE(h.ClickObject("room1"));
}

// Each line of the dialogue on the screen clicked away as it is read.
inline void ClickThroughDialog(PlayHarness& h, const std::string& step) {
    // A dialogue that is coming shows its first window within a second; it is read once it shows.
    for (int frame = 0; frame < 60 && !h.IsDrawn("dialog_manager"); frame += 6)
        ASSERT_TRUE(h.Run(0.1f) && h.DrawnFrame()) << step;
    ASSERT_TRUE(walk::ClickThroughDialogue(h, step)) << step;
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
// The same, as the last drawn frame shows it ("?" for a slot not drawn).
inline std::string Display(PlayHarness& h, const std::string& lock) {
    std::string shown;
    for (int i = 1; i <= 4; ++i) {
        cGameObject* slot = PlayHarness::Find(lock + "/back/number_0" + std::to_string(i));
        shown += slot && !h.DrawnRects(slot).empty() ? ShownText(slot) : "?";
    }
    return shown;
}

// One digit entered on the dial: dragged round its pivot (clockwise turns it forward) the short way from where it is
// drawn pointing to the digit's place, a tenth of a turn each; a digit the dial points at already is entered by a
// small turn within it. The display shows the digit next.
inline void EnterDigit(PlayHarness& h, const std::string& lock, int digit) {
    constexpr float kTurn = 6.2831855f;
    ASSERT_TRUE(h.DrawnFrame());
    const std::string before = Display(h, lock);
    cGameObject* arrow = PlayHarness::Find(lock + "/arrow");
    ASSERT_NE(arrow, nullptr);
    float delta = float(digit) * kTurn / 10.0f - walk::DrawnAngle(arrow);
    delta -= kTurn * std::round(delta / kTurn);
    if (std::fabs(delta) < 0.05f)
        delta += 0.15f;
    ASSERT_TRUE(h.DragToAngle(lock + "/arrow", delta));
    const size_t entry = before.find('x');
    ASSERT_NE(entry, std::string::npos) << before;
    // Drawn frames until the display shows something else where it showed "x": the digit, or (the code complete)
    // no display at all, the lock having opened.
    std::string after;
    for (int frame = 0; frame < 60; frame += 6) {
        ASSERT_TRUE(h.DrawnFrame());
        after = Display(h, lock);
        if (after[entry] != 'x')
            break;
        h.Run(0.1f);
    }
    if (after == "????" && entry == 3)
        return;
    ASSERT_EQ(after[entry], char('0' + digit)) << "the display shows " << after << " after " << before;
}

inline void EnterDigit(PlayHarness& h, const cCodeLock& lock, int digit) {
    EnterDigit(h, lock.name, digit);
}

} // namespace house_study_workshop

inline void PlayHouseStudyWorkshop(PlayHarness& h, const AtPoint& at = nullptr,
                                   const std::string& wonGolden = "lock_room_won") {
    using namespace house_study_workshop;
    ASSERT_TRUE(Arrived("location_1_1"));

    // 21. The boy figure taken to the house button: the doll house, remembering the way back.
    ASSERT_TRUE(h.HoldItem("(2)boy"));
    ASSERT_TRUE(walk::Travel(h, "21: the doll house", "house"));
    EXPECT_TRUE(Arrived("figurehouse"));
    EXPECT_EQ(PlayHarness::Var("global.location"), "location_1_1");
    if (at) {
        ASSERT_NO_FATAL_FAILURE(at("21: the doll house"));
    }

    // 22. The boy used on room1: the room turns good and plays its scene begin, play, loop; its lock goes and the
    // study key comes; a second later the house replays the room's scene.
    auto* room1 = dynamic_cast<cRoom*>(PlayHarness::Find("room1"));
    ASSERT_NE(room1, nullptr);
    // Whatever rides on the cursor goes back (a right click); the boy is taken from the strip.
    ASSERT_TRUE(h.ClickObject("room1", 1));
    ASSERT_TRUE(h.HoldItem("(2)boy"));
    ASSERT_TRUE(h.ClickObject("room1"));
    // The room's steps are noted frame by frame for the check after; the wait is on the lock seen going.
    std::vector<std::string> steps;
    auto watch = [&] {
        if (!room1->animation.empty() && (steps.empty() || steps.back() != room1->animation))
            steps.push_back(room1->animation);
    };
    bool lockGone = false, replayed = false;
    for (int frame = 0; frame < 20 * 60 && !replayed; ++frame) {
        watch();
        if (frame % 6 == 5) {
            ASSERT_TRUE(h.DrawnFrame());
            lockGone = lockGone || !h.IsDrawn("lock1");
            replayed = lockGone && walk::DrawsAnything(h, "room1_scene1");
        } else {
            ASSERT_TRUE(h.Frame());
        }
    }
    ASSERT_TRUE(lockGone) << "22: lock1 is still drawn";
    ASSERT_TRUE(replayed) << "22: the house does not replay room1's scene";
    EXPECT_EQ(room1->state, "good");
    EXPECT_EQ(PlayHarness::Var("global.room1"), "good");
    // The click's "start" becomes "begin" within the frame that takes it.
    EXPECT_EQ(steps, (std::vector<std::string>{"begin", "play", "loop"}));
    ASSERT_TRUE(walk::WaitDrawing(h, "22: the replay ends", "room1_scene1", false, 10 * 60));
    EXPECT_EQ(PlayHarness::Var("figurehouse.playing_scene"), "nothing");
    ASSERT_TRUE(walk::WaitInStrip(h, "22: the study key", "study_key", 3 * 60));
    EXPECT_TRUE(PlayHarness::HasItem("study_key"));
    EXPECT_FALSE(PlayHarness::HasItem("(2)boy"));
    AtRest("22: room1 replayed", "room1");

    // 23. Out of the house to the Hall, then to the Study: a location-to-location transition with a "top" sound,
    // the profile saved on the way; the study key opens the study's door in the Hall.
    ASSERT_TRUE(walk::Travel(h, "23: back in the Hall", "exit"));
    EXPECT_TRUE(Arrived("location_1_1"));
    AtRest("23: back in the Hall");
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
    // The study key turned in the study's door, which leads in. The click by hand, so that the fade's mode is noted
    // in every frame from the press on; the wait is on the change's picture coming and going.
    bool locationToLocation = false;
    auto sampled = [&](bool drawn) {
        const bool going = drawn ? h.DrawnFrame() : h.Frame();
        locationToLocation = locationToLocation || cScreenFade::Instance()->mode == cScreenFade::kLocationToLocation;
        return going;
    };
    ASSERT_TRUE(h.HoldItem("study_key"));
    ASSERT_TRUE(h.HoverObject("exit_study"));
    h.input.Button(0, true);
    ASSERT_TRUE(sampled(false));
    h.input.Button(0, false);
    bool fadeSeen = false, fadeGone = false;
    for (int frame = 0; frame < 10 * 60 && !fadeGone; ++frame) {
        const bool drawn = frame % 6 == 5;
        ASSERT_TRUE(sampled(drawn));
        if (drawn) {
            fadeSeen = fadeSeen || walk::DrawsAnything(h, walk::kFade);
            fadeGone = fadeSeen && !walk::DrawsAnything(h, walk::kFade);
        }
    }
    ASSERT_TRUE(fadeGone) << "23: the change to the Study " << (fadeSeen ? "does not end" : "does not begin");
    EXPECT_TRUE(Arrived("location_3_01"));
    EXPECT_TRUE(locationToLocation);
    const std::vector<std::string> sounds(h.SoundLog().begin() + ptrdiff_t(soundsBefore), h.SoundLog().end());
    EXPECT_TRUE(std::any_of(sounds.begin(), sounds.end(), [](const std::string& s) { return s.rfind("top", 0) == 0; }))
        << "no \"top\" sound on the way to the Study";
    EXPECT_GT(newestProfile(), savedBefore);
    // The first room where the strip slides away: its tip says where it went.
    ASSERT_TRUE(h.AnswerStripTip());
    if (at) {
        ASSERT_NO_FATAL_FAILURE(at("23: the Study"));
    }
    EXPECT_EQ(PlayHarness::Var("location_3_01.door_open"), "true");
    EXPECT_FALSE(PlayHarness::HasItem("study_key"));
    AtRest("23: in the Study");

    // 24. The clown board on the desk, won by a search over the cells and the clowns' turns; the note shows the
    // cabinet's code.
    ASSERT_TRUE(h.ClickObject("desk"));
    ASSERT_TRUE(h.WaitDrawn("24: the clowns", "minigame_l3_clown", 5 * 60));
    if (at) {
        ASSERT_NO_FATAL_FAILURE(at("24: the clowns open"));
        ASSERT_TRUE(h.WaitDrawn("24: the clowns after the point", "minigame_l3_clown", 5 * 60));
    }
    ASSERT_TRUE(h.WaitDrawn("24: the clowns' introduction", "dialog_manager", 5 * 60));
    ASSERT_NO_FATAL_FAILURE(ClickThroughDialog(h, "24: the clowns' introduction"));
    auto* clown = OpenedMinigame<cClownMinigame>(h, "minigame_l3_clown");
    ASSERT_NE(clown, nullptr);
    ASSERT_TRUE(WinClown(h, clown));
    EXPECT_EQ(clown->result, "win");
    ASSERT_TRUE(MinigameCloses(h, clown));
    ASSERT_TRUE(h.WaitDrawn("24: the note", "note_text", 3 * 60));
    const std::string code = PlayHarness::ShownText("note_text");
    EXPECT_EQ(code, "4213");
    EXPECT_EQ(PlayHarness::Var("location_3_01.code"), "3");

    // 25. The cabinet: the note's digits entered on the dial, the display stepping from "xxxx" to the code; the lock
    // opens and the slime man and the crank are taken.
    ASSERT_NO_FATAL_FAILURE(ClickThroughDialog(h, "25: after the clowns"));
    AtRest("24: the clowns won");
    ASSERT_TRUE(h.ClickObject("cabinet"));
    ASSERT_TRUE(walk::WaitCloseUp(h, "25: the cabinet opens", "location_3_2"));
    ASSERT_TRUE(h.DrawnFrame());
    std::vector<std::string> shown{Display(h, "cabinet_lock")};
    for (char digit : code) {
        ASSERT_NO_FATAL_FAILURE(EnterDigit(h, "cabinet_lock", digit - '0'));
        shown.push_back(Display(h, "cabinet_lock"));
    }
    // The last digit opens the lock: its display shows the code, or has gone with the lock.
    if (shown.back() == "????")
        shown.back() = code;
    EXPECT_EQ(shown, (std::vector<std::string>{"xxxx", code.substr(0, 1) + "xxx", code.substr(0, 2) + "xx",
                                               code.substr(0, 3) + "x", code}));
    EXPECT_EQ(PlayHarness::Var("location_3_2.code_valid"), "true");
    for (const char* item : {"slimeman", "crank"})
        ASSERT_TRUE(h.WaitDrawn(std::string("25: the items show: ") + item, item, 3 * 60));
    if (at) {
        ASSERT_NO_FATAL_FAILURE(at("25: the cabinet open"));
    }
    for (const char* item : {"slimeman", "crank"}) {
        ASSERT_TRUE(h.WaitDrawn(std::string("25: ") + item, item, 3 * 60));
        ASSERT_TRUE(h.ClickObject(item));
        ASSERT_TRUE(h.WaitGone(std::string("25: taken: ") + item, item, 3 * 60));
        AtRest(std::string("25: taken: ") + item, item);
    }
    EXPECT_TRUE(PlayHarness::HasItem("(3)slimeman"));
    EXPECT_TRUE(PlayHarness::HasItem("crank"));
    ASSERT_TRUE(h.ClickObject("location_3_2/frame/close"));
    ASSERT_TRUE(h.WaitGone("25: the cabinet closes", "location_3_2", 5 * 60));
    EXPECT_TRUE(!currentLocationForm->sublocations->openSublocation && Arrived("location_3_01"));
    AtRest("25: the cabinet closed");

    // 26. The Workshop's lock room, its whole sequence: gears, weight, coin and lighter; the batteries into the code
    // machine, its wheels set to 4-2-3; the tiles turned upright by search; the hose, the seed and three pictures.
    // The flower eats the seed and the room gives its items.
    plat::SeedRand(26);
    ASSERT_TRUE(walk::Travel(h, "26: the Workshop", "exit_workshop"));
    EXPECT_TRUE(Arrived("location_6_1"));
    AtRest("26: the Workshop");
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
    // The water comes, and the seed with it.
    ASSERT_TRUE(h.WaitDrawn("26: the seed shows", room->name + "/seed", 3 * 60));
    h.Run(1.0f);
    for (const char* item : {"hose", "seed", "picture_1", "picture_2", "picture_3"})
        ASSERT_NO_FATAL_FAILURE(use(item, ""));
    EXPECT_TRUE(room->waterShown);
    // The flower eats the seed; the room closes: the frame pinned is the first in which the Workshop is drawn again
    // behind it.
    bool closing = false;
    for (int frame = 0; frame < 8 * 60 && !closing; ++frame) {
        ASSERT_TRUE(h.DrawnFrame());
        closing = walk::DrawsAnything(h, "location_6_1/exit_study");
    }
    ASSERT_TRUE(closing) << "26: the room does not close";
    EXPECT_EQ(room->result, "win");
    if (!wonGolden.empty())
        testsupport::ExpectGoldenFrame(std::string(KARVEL_TEST_DIR) + "/golden", wonGolden, h.Screenshot());
    ASSERT_TRUE(MinigameCloses(h, room));
    for (const char* item : {"clock_key", "(4)woman_doll"})
        ASSERT_TRUE(walk::WaitInStrip(h, std::string("26: the items land: ") + item, item, 10 * 60));
    EXPECT_EQ(PlayHarness::Var("location_6_1.machine_done"), "true");
    EXPECT_TRUE(Arrived("location_6_1"));
    EXPECT_EQ(cMinigame::GetCurrent(), nullptr);
    h.input.MoveTo(512.0f, 300.0f);
    AtRest("26: the lock room won");
}

} // namespace e2e
