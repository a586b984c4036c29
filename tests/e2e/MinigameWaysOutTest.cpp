// Every minigame of the demo left unwon by each of its ways out, one after another in one run: the panel's Exit, the
// in-game menu (by its button, and by Esc) out to the main menu and the game continued, and a quit by the window's
// close and Continue.
// After each the story can still be finished: a minigame that closed opens again where it was opened, by the item
// it took (back in the strip) or by the thing it was opened from; one that the game brought back after Continue is
// there again. Skipped at last, the story's next step comes. The stones are reached by the door's details, won.
#include "MinigameMoves.h"
#include "PlayHarness.h"
#include "QuitAndContinue.h"
#include "playthrough/GardenTower.h"
#include "playthrough/HouseStudyWorkshop.h"
#include "playthrough/MenuRoundTrip.h"

#include "platform/window/KeyCodes.h"
#include "resource_man/cTextManager.h"
#include "sources/framework/LocationLookups.h"
#include "sources/framework/cGameCursorManager.h"
#include "sources/panels/cHintPanel.h"

namespace {

using namespace e2e;

struct Puzzle {
    const char* name;
    const char* location;
    // Given at the start and held over the opener; nullptr when the opener is clicked with an empty hand.
    const char* item;
    const char* opener;
    const char* minigame;
    // The stones open once the door's details are won with the crank.
    bool afterTheDoor;
    // What the story shows once the minigame is skipped: drawn, gone (with a leading '-'), or an item in the strip
    // (with a leading '+').
    const char* next;
};

const Puzzle kPuzzles[] = {
    {"the tower door", "location_4_1", "crank", "door", "minigame_l12_door", false, "minigame_l4_skulls"},
    {"the stones", "location_4_1", "crank", "door", "minigame_l4_skulls", true, "comic_reunion"},
    {"the gate", "location_2_3", nullptr, "gate", "minigame_l2_gate", false, "-gate"},
    {"the clown board", "location_3_01", nullptr, "desk", "minigame_l3_clown", false, "note_text"},
    {"the lock room", "location_6_1", nullptr, "machine", "minigame_l6_lock", false, "+clock_key"},
};

enum class Way { kExit, kEscape, kMainMenu, kQuit };

const struct {
    Way way;
    const char* name;
} kWays[] = {{Way::kExit, "the panel's Exit"},
             {Way::kEscape, "Esc, and the in-game menu it brings out to the main menu"},
             {Way::kMainMenu, "the in-game menu out to the main menu"},
             {Way::kQuit, "a quit by the window's close"}};

class MinigameWaysOutTest : public PlayHarness {
protected:
    bool Settled() const { return gardentower::Settled(puzzle_->location); }

    void Start(const Puzzle& puzzle) {
        puzzle_ = &puzzle;
        ASSERT_TRUE(StartUp(std::string("-location ") + puzzle.location));
        ASSERT_TRUE(RunUntil(
            "the start", [&] { return Settled() && gamePanel; }, 60 * 60));
        if (gamePanel->GetState() == cGameForm::kIdle)
            gamePanel->Show();
        if (puzzle.item) {
            AddInventoryItemByName(currentLocationForm, puzzle.item);
            ASSERT_TRUE(ShowPanel());
            ASSERT_TRUE(WaitSlotDrawn("the item lands", puzzle.item, 6 * 60));
        }
        // A location takes no mouse in its first second.
        Run(1.2f);
    }
    // The minigame opened from where the player opens it, with the item held when one opens it, its introduction
    // (if any) read.
    void Open(const std::string& step, const char* item, const char* minigame = nullptr) {
        if (item) {
            ASSERT_TRUE(HoldItem(item)) << step;
        }
        ASSERT_TRUE(ClickObject(puzzle_->opener)) << step;
        ASSERT_NO_FATAL_FAILURE(Opened(step, minigame));
    }
    void Opened(const std::string& step, const char* minigame = nullptr) {
        ASSERT_TRUE(RunUntil(
            step + ": the minigame shows", [] { return cMinigame::GetCurrent() != nullptr; }, 10 * 60));
        ASSERT_NO_FATAL_FAILURE(house_study_workshop::ClickThroughDialog(*this, step + ": the introduction"));
        ASSERT_NE(OpenedMinigame<cMinigame>(*this, minigame ? minigame : puzzle_->minigame), nullptr) << step;
        // The item that opened it went back to the strip: none rides the pointer over the board.
        EXPECT_EQ(gamePanel->cursorManager->attachedImage, nullptr) << step << ": an item is drawn on the pointer";
    }
    // The door's details won as the player wins them; the stones follow.
    void ThroughTheDoor() {
        MinigameMoves moves(*this);
        ASSERT_NO_FATAL_FAILURE(Open("the door", "crank", "minigame_l12_door"));
        auto* door = dynamic_cast<cDetailsMinigame*>(Find("minigame_l12_door"));
        ASSERT_NE(door, nullptr);
        moves.WinDoor(door);
        ASSERT_TRUE(moves.Closes(door));
        EXPECT_FALSE(HasItem("crank")) << "the crank is still held after the door is won";
        ASSERT_NO_FATAL_FAILURE(Opened("the stones after the door"));
    }
    void Leave(Way way, const std::string& step) {
        switch (way) {
        case Way::kExit:
            ASSERT_TRUE(ClickObject("panel_menu/exit")) << step;
            break;
        case Way::kEscape:
        case Way::kMainMenu:
            if (way == Way::kEscape) {
                ASSERT_TRUE(PressKey(plat::kKeyEscape)) << step;
            } else {
                // Over a minigame the panel keeps its menu button drawn.
                ASSERT_TRUE(ClickOn(gamePanel->menuButton)) << step;
            }
            ASSERT_TRUE(RunUntil(
                step + ": the in-game menu", [] { return gamePanel->optionsWindow->GetState() == cGameForm::kWorking; },
                3 * 60));
            ASSERT_NO_FATAL_FAILURE(menuroundtrip::OptionsToTheMainMenu(*this));
            ASSERT_TRUE(WaitSettled(step + ": the main menu", "main_menu_back/start", 10 * 60));
            ASSERT_TRUE(ClickObject("main_menu_back/start"));
            ASSERT_TRUE(RunUntil(
                step + ": back in the game", [&] { return Settled(); }, 30 * 60));
            return;
        case Way::kQuit:
            ASSERT_TRUE(QuitByClosingTheWindow(*this));
            Shutdown();
            ASSERT_NO_FATAL_FAILURE(ContinueFromTheMainMenu(*this, puzzle_->location));
            return;
        }
        ASSERT_TRUE(WaitGone(step + ": the minigame closes", puzzle_->minigame, 5 * 60));
        ASSERT_TRUE(RunUntil(
            step + ": back in the location", [&] { return Settled() && !cMinigame::GetCurrent(); }, 5 * 60));
        Run(1.0f);
    }
    // The hint button, charged over the minigame, reads Skip; pressed, the minigame ends as won.
    void Skip() {
        // Over a minigame the panel keeps its hint button drawn.
        cHintPanel* hint = gamePanel->hintPanel.get();
        ASSERT_TRUE(RunUntil(
            "the Skip is drawn", [&] { return IsDrawnObject(hint->hintButton) && hint->hintButton->IsEnabled(); },
            3 * 60 * 60));
        auto* caption = dynamic_cast<cGameText*>(hint->hintButton->node.FindChild("text"));
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->textModel.text, cTextManager::Instance()->GetText("skip"));
        ASSERT_TRUE(ClickOn(hint->hintButton));
        ASSERT_TRUE(WaitGone("the Skip ends the minigame", puzzle_->minigame, 10 * 60));
    }

    const Puzzle* puzzle_ = nullptr;
};

TEST_F(MinigameWaysOutTest, EachWayOutOfEachMinigameLeavesTheStoryFinishable) {
    for (const Puzzle& puzzle : kPuzzles) {
        SCOPED_TRACE(puzzle.name);
        [&] {
            ASSERT_NO_FATAL_FAILURE(Start(puzzle));
            if (puzzle.afterTheDoor) {
                ASSERT_NO_FATAL_FAILURE(ThroughTheDoor());
            } else {
                ASSERT_NO_FATAL_FAILURE(Open("the first opening", puzzle.item));
            }
            for (const auto& [way, name] : kWays) {
                const std::string step = std::string(puzzle.name) + " left by " + name;
                ASSERT_NO_FATAL_FAILURE(Leave(way, step));
                if (cMinigame::GetCurrent()) {
                    // Continued from the menu or a quit: the game brought the minigame back.
                    ASSERT_NO_FATAL_FAILURE(Opened(step + ", continued"));
                } else {
                    // The item it took is back in the strip; the open door brings the stones with an empty hand.
                    const char* item = puzzle.afterTheDoor ? nullptr : puzzle.item;
                    if (item) {
                        ASSERT_TRUE(ShowPanel());
                        ASSERT_TRUE(WaitSlotDrawn(step + ": the item is back in the strip", item, 3 * 60));
                    }
                    ASSERT_NO_FATAL_FAILURE(Open(step + ", opened again", item));
                }
            }
            ASSERT_NO_FATAL_FAILURE(Skip());
            const std::string next = puzzle.next;
            if (next[0] == '-') {
                EXPECT_TRUE(WaitGone("the story's next step", next.substr(1), 10 * 60));
            } else if (next[0] == '+') {
                ASSERT_TRUE(ShowPanel());
                EXPECT_TRUE(WaitSlotDrawn("the story's next step", next.substr(1), 10 * 60));
            } else {
                EXPECT_TRUE(WaitDrawn("the story's next step", next, 20 * 60));
            }
        }();
        Shutdown();
    }
}

} // namespace
