// The minigame window and the five minigames on the demo data, driven by injected input at their objects' screen
// points: the registry, the window's showing and closing, each minigame's rules, and a win of each from its start.
#include "ClownSteps.h"
#include "MinigameGameFixture.h"
#include "SkullsSlides.h"

#include "sources/framework/cDialogManager.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cLocationForm.h"
#include "sources/minigames/cClownMinigame.h"
#include "sources/minigames/cDetailsMinigame.h"
#include "sources/minigames/cGateMinigame.h"
#include "sources/minigames/cLockRoomMinigame.h"
#include "sources/minigames/cSkullsMinigame.h"
#include "sources/panels/cGamePanel.h"

#include <array>
#include <cmath>
#include <typeinfo>
#include <vector>

namespace {

using minigametest::MinigameGameTest;

constexpr float kQuarter = 1.5707964f;

class MinigameRegistryTest : public MinigameGameTest {};

TEST_F(MinigameRegistryTest, MakesTheFiveMinigamesByExactName) {
    cGameObject* parent = cSceneManager::Instance()->GetDefaultCamera();
    const struct {
        const char* name;
        const std::type_info& type;
        const char* title;
    } cases[] = {
        {"minigame_l4_skulls", typeid(cSkullsMinigame), "minigames\\skulls"},
        {"minigame_l6_lock", typeid(cLockRoomMinigame), "minigames\\lock"},
        {"minigame_l2_gate", typeid(cGateMinigame), "minigames\\minigame_l2_gate"},
        {"minigame_l3_clown", typeid(cClownMinigame), "minigames\\minigame_l3_clown"},
        {"minigame_l12_door", typeid(cDetailsMinigame), "minigames\\minigame_l12_door"},
    };
    cMinigameFactory* factory = cMinigameFactory::Instance();
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(factory->FindIndex(cases[i].name), int(i));
        cMinigame* made = factory->CreateByName(cases[i].name, cases[i].name, parent);
        ASSERT_NE(made, nullptr) << cases[i].name;
        EXPECT_EQ(typeid(*made), cases[i].type);
        EXPECT_EQ(made->name, cases[i].name);
        EXPECT_EQ(made->titleTextId, cases[i].title);
        // Built from the scene of that name.
        EXPECT_FALSE(made->node.children.empty()) << cases[i].name;
        EXPECT_FALSE(made->unplayable) << cases[i].name;
        delete made;
    }
    for (const char* name : {"Minigame_l2_gate", "minigame_l2_gate ", "minigame", ""})
        EXPECT_EQ(factory->CreateByName(name, name, parent), nullptr) << name;
}

class MinigameWindowTest : public MinigameGameTest {};

TEST_F(MinigameWindowTest, ShowingMakesItCurrentAndOnlyAWinClosesIt) {
    cMinigame* clown = Open("minigame_l3_clown");
    ASSERT_NE(clown, nullptr);
    EXPECT_EQ(cMinigame::GetCurrent(), clown);
    // Shown twice: the result is empty, the current minigame the last one shown.
    clown->result = "win";
    clown->Show();
    EXPECT_EQ(clown->result, "");
    EXPECT_EQ(cMinigame::GetCurrent(), clown);
    RunUntil([&] { return clown->GetState() == cGameForm::kWorking; }, 2.0f);
    clown->result = "lose";
    Run(1.0f);
    EXPECT_EQ(clown->GetState(), cGameForm::kWorking);
    // End clips that loop keep it open after a win ("possible_course" loops from the start).
    clown->endAnimations = {"possible_course"};
    clown->result = "win";
    Run(1.0f);
    EXPECT_EQ(clown->GetState(), cGameForm::kWorking);
    // With its own end clip, a won window closes once the clip has ended and stops being current.
    clown->endAnimations = {"end"};
    clown->Win();
    Frame();
    EXPECT_EQ(clown->GetState(), cGameForm::kWorking);
    EXPECT_TRUE(RunUntil([&] { return clown->GetState() != cGameForm::kWorking; }, 3.0f));
    EXPECT_FALSE(clown->animation.IsPlaying("end"));
    EXPECT_EQ(cMinigame::GetCurrent(), nullptr);
    EXPECT_TRUE(RunUntil([&] { return Closed(); }, 3.0f));
    EXPECT_EQ(clown->result, "win");
}

TEST_F(MinigameWindowTest, ADialogueHoldsItsInputUntilTheDialogueIsOver) {
    cDialogManager* manager = new cDialogManager(nullptr);
    cSkullsMinigame* skulls = Open<cSkullsMinigame>("minigame_l4_skulls");
    ASSERT_NE(skulls, nullptr);
    manager->Show();
    Run(0.5f);
    skulls->StartDialog("location_6_1", "mini_rug");
    EXPECT_FALSE(skulls->IsEnabled());
    EXPECT_EQ(manager->currentDialog, "mini_rug");
    Run(0.5f);
    EXPECT_FALSE(skulls->IsEnabled());
    // Clicks that advance the dialogue do not reach the skulls.
    for (int click = 0; click < 5 && manager->IsBusy(); ++click) {
        ClickObject(skulls->places[1].skull);
        EXPECT_TRUE(skulls->moves.empty());
        Run(0.5f);
    }
    EXPECT_FALSE(manager->IsBusy());
    Frame();
    EXPECT_TRUE(skulls->IsEnabled());
    ClickObject(skulls->places[1].skull);
    EXPECT_FALSE(skulls->moves.empty());
}

TEST_F(MinigameWindowTest, AMinigameWithoutWhatItsRulesNeedTakesNoInputButCanBeSkipped) {
    cGameObject* parent = cSceneManager::Instance()->GetDefaultCamera();
    // Each made from a scene that does not exist: no disks, details, board or places.
    for (int kind = 0; kind < 4; ++kind) {
        SCOPED_TRACE(kind);
        cMinigame* made = kind == 0   ? static_cast<cMinigame*>(new cGateMinigame("no_such_scene", parent))
                          : kind == 1 ? static_cast<cMinigame*>(new cDetailsMinigame("no_such_scene", parent))
                          : kind == 2 ? static_cast<cMinigame*>(new cClownMinigame("no_such_scene", parent))
                                      : static_cast<cMinigame*>(new cSkullsMinigame("no_such_scene", parent));
        EXPECT_TRUE(made->unplayable);
        made->Show();
        ClickAt(512, 384);
        Run(1.0f);
        EXPECT_EQ(made->GetState(), cGameForm::kWorking);
        // The hint button's skip.
        made->Win();
        EXPECT_TRUE(RunUntil([&] { return made->GetState() == cGameForm::kClosed || !made->IsActive(); }, 3.0f));
        delete made;
    }
}

// Over a location with its panel: the panel turns to the minigame page with the title, the house and diary
// buttons hide and the hint doll goes; a full-screen minigame parks every other object of its location while it
// works; a win closes it once 0.3 of the panel's end effect has run, and everything comes back.
TEST_F(MinigameWindowTest, OverALocationThePanelAndTheParking) {
    auto profile = std::make_unique<cGameProfile>();
    profile->ApplySettings();
    auto* location = new cLocationForm("location_2_3", nullptr);
    // In the scene, as a running location is, so the minigame inside it is updated.
    location->node.SetParent(cSceneManager::Instance()->GetDefaultCamera(), false);
    auto* lamp = new cGameObject("lamp", location);
    auto* panel = new cGamePanel(nullptr);
    ASSERT_EQ(gamePanel, panel);
    panel->Show();
    Run(0.5f);
    cGameObject* doll = panel->node.FindByPath("panel_hint/doll");
    ASSERT_NE(doll, nullptr);

    // Live, as the location a "game" command runs in.
    location->properties.active = true;
    minigame = cMinigameFactory::Instance()->CreateByName("minigame_l2_gate", "minigame_l2_gate", location);
    ASSERT_NE(minigame, nullptr);
    minigame->boundLocation = location;
    minigame->Show();
    EXPECT_EQ(panel->currentPage, cGamePanel::kMinigamePage);
    EXPECT_FALSE(doll->IsActive());
    EXPECT_FALSE(IsClickEnabled(panel->houseButton));
    EXPECT_EQ(lamp->GetParent(), location) << "nothing is parked before the minigame works";
    ASSERT_TRUE(RunUntil([&] { return minigame->GetState() == cGameForm::kWorking; }, 2.0f))
        << minigame->GetState() << " " << location->IsActive() << " " << (location->GetParent() != nullptr) << " "
        << location->GetState();
    EXPECT_EQ(lamp->GetParent(), location->parkHolder);
    EXPECT_EQ(minigame->GetParent(), location);

    minigame->Win();
    EXPECT_TRUE(panel->IsEndEffectPlaying());
    Frame();
    EXPECT_EQ(minigame->GetState(), cGameForm::kWorking) << "the end effect has not yet run 0.3 of its length";
    ASSERT_TRUE(RunUntil([&] { return minigame->GetState() != cGameForm::kWorking; }, 2.0f));
    EXPECT_GE(panel->GetEndEffectProgress(), 0.3f);
    EXPECT_EQ(lamp->GetParent(), location);
    EXPECT_EQ(minigame->boundLocation, nullptr);
    EXPECT_EQ(panel->currentPage, cGamePanel::kInventoryPage);
    EXPECT_TRUE(doll->IsActive());
    EXPECT_TRUE(IsClickEnabled(panel->houseButton));
    EXPECT_EQ(cMinigame::GetCurrent(), nullptr);

    delete minigame;
    minigame = nullptr;
    delete panel;
    delete location;
}

// The panel's minigame mode is the shown minigame's, never the game's: stored while a minigame shows, the panel is
// stored as the minigame leaves it and goes on in its mode; a game stored in that mode (as an earlier build stored
// it) and loaded with no minigame showing comes back with the inventory page, the hint doll and the diary and house
// buttons.
TEST_F(MinigameWindowTest, ThePanelIsStoredAndLoadedOutOfAMinigamesMode) {
    auto profile = std::make_unique<cGameProfile>();
    profile->ApplySettings();
    ASSERT_EQ(currentGameProfile, profile.get());
    auto* location = new cLocationForm("location_2_3", nullptr);
    location->node.SetParent(cSceneManager::Instance()->GetDefaultCamera(), false);
    location->properties.active = true;
    auto* panel = new cGamePanel(nullptr);
    panel->Show();
    Run(0.5f);
    cGameObject* doll = panel->node.FindByPath("panel_hint/doll");
    ASSERT_NE(doll, nullptr);
    minigame = cMinigameFactory::Instance()->CreateByName("minigame_l2_gate", "minigame_l2_gate", location);
    ASSERT_NE(minigame, nullptr);
    auto shown = [&] {
        minigame->Show();
        Run(1.0f);
        ASSERT_EQ(panel->currentPage, cGamePanel::kMinigamePage);
        ASSERT_LT(panel->diaryButton->transform.worldColour.a, 0.01f);
    };
    // The minigame left, and the stored panel loaded.
    auto loadedWhole = [&](const char* what) {
        SCOPED_TRACE(what);
        minigame->Hide();
        ASSERT_TRUE(RunUntil([&] { return minigame->GetState() == cGameForm::kClosed; }, 2.0f));
        panel->RestoreState();
        Run(0.5f);
        EXPECT_EQ(panel->currentPage, cGamePanel::kInventoryPage);
        EXPECT_GT(panel->pages[cGamePanel::kInventoryPage]->transform.worldColour.a, 0.99f);
        EXPECT_TRUE(panel->pages[cGamePanel::kInventoryPage]->IsEnabled());
        EXPECT_LT(panel->pages[cGamePanel::kMinigamePage]->transform.worldColour.a, 0.01f);
        EXPECT_TRUE(doll->IsActive());
        EXPECT_TRUE(IsClickEnabled(panel->houseButton));
        EXPECT_GT(panel->diaryButton->transform.worldColour.a, 0.99f);
        EXPECT_GT(panel->houseButton->transform.worldColour.a, 0.99f);
    };

    ASSERT_NO_FATAL_FAILURE(shown());
    panel->SaveState();
    const cLocationRecord& stored = *profile->FindRecord("gpanel");
    EXPECT_TRUE(stored.objectStates.at("panel_hint.doll").visible);
    EXPECT_EQ(stored.objectStates.at("inv_panel").colour.a, 1.0f);
    EXPECT_EQ(stored.objectStates.at("minigame_panel").colour.a, 0.0f);
    EXPECT_EQ(stored.objectAnimations.at("diary").name, "show_diary");
    EXPECT_EQ(stored.objectAnimations.at("house").name, "show_house");
    EXPECT_EQ(profile->FindRecord("gpanel (shown)"), nullptr);
    // The panel goes on in the minigame's mode.
    Frame();
    EXPECT_EQ(panel->currentPage, cGamePanel::kMinigamePage);
    EXPECT_FALSE(doll->IsActive());
    EXPECT_FALSE(IsClickEnabled(panel->houseButton));
    EXPECT_LT(panel->diaryButton->transform.worldColour.a, 0.01f);
    EXPECT_GT(panel->pages[cGamePanel::kMinigamePage]->transform.worldColour.a, 0.99f);
    loadedWhole("stored while the minigame showed");

    // Stored as an earlier build stored it: in the minigame's mode.
    ASSERT_NO_FATAL_FAILURE(shown());
    profile->SaveLocationObjects("gpanel", "", panel);
    loadedWhole("stored in the minigame's mode");

    delete minigame;
    minigame = nullptr;
    delete panel;
    delete location;
}

class GateTest : public MinigameGameTest {
protected:
    cGateMinigame* gate = nullptr;
    void SetUp() override {
        MinigameGameTest::SetUp();
        gate = Open<cGateMinigame>("minigame_l2_gate");
        ASSERT_NE(gate, nullptr);
        ASSERT_TRUE(RunUntil([&] { return gate->started && !gate->animation.IsPlaying("startgame"); }, 2.0f));
    }
    std::array<int, 4> Quarters() const {
        std::array<int, 4> q{};
        for (int i = 0; i < 4; ++i)
            q[i] = int(std::lround(gate->disks[i].currentAngle / kQuarter)) % 4;
        return q;
    }
    void Turn(int disk) {
        ClickObject("disk" + std::to_string(disk));
        RunUntil([&] { return !gate->disks[disk - 1].IsBusy(); }, 2.0f);
    }
};

TEST_F(GateTest, DisksTurnAQuarterAndSomeTurnTheirPartnerBack) {
    EXPECT_EQ(Quarters(), (std::array<int, 4>{2, 0, 1, 3}));
    Turn(3);
    EXPECT_EQ(Quarters(), (std::array<int, 4>{2, 0, 2, 3}));
    // Disk 1 turns disk 3 back at the same pace.
    ClickObject("disk1");
    Frame();
    EXPECT_NEAR(gate->disks[0].currentAngle - 3.1415927f, 2 * kQuarter - gate->disks[2].currentAngle, 1e-4f);
    // No click while a disk turns.
    ClickObject("disk2");
    RunUntil([&] { return !gate->disks[0].IsBusy(); }, 2.0f);
    EXPECT_EQ(Quarters(), (std::array<int, 4>{3, 0, 1, 3}));
    for (const cDragRotator& disk : gate->disks) {
        EXPECT_GE(disk.currentAngle, 0.0f);
        EXPECT_LT(disk.currentAngle, 6.2831855f);
    }
}

TEST_F(GateTest, NoClickTurnsADiskWhileTheStartClipPlays) {
    gate->Show();
    ASSERT_TRUE(RunUntil([&] { return gate->started; }, 2.0f));
    ASSERT_TRUE(gate->animation.IsPlaying("startgame"));
    ClickObject("disk2");
    EXPECT_FALSE(gate->disks[1].IsBusy());
    EXPECT_EQ(Quarters(), (std::array<int, 4>{2, 0, 1, 3}));
}

TEST_F(GateTest, AngleJustBelowAFullTurnCountsAsHome) {
    for (cDragRotator& disk : gate->disks)
        disk.SetAngle(0.0f);
    gate->disks[1].SetAngle(6.19f);
    // Recorded as they are, without coupling.
    gate->lastAngles.clear();
    gate->Couple();
    Frame();
    EXPECT_TRUE(gate->won);
    EXPECT_EQ(gate->result, "win");
}

TEST_F(GateTest, IsWonFromItsStartByClicksFoundBySearch) {
    // The clicks per disk (each 0 to 3) that bring every disk home under the coupling 1->3, 2->4, 4->1.
    const std::array<int, 4> start = Quarters();
    const int partner[4] = {2, 3, -1, 0};
    std::array<int, 4> clicks{};
    bool found = false;
    for (int n = 0; n < 256 && !found; ++n) {
        std::array<int, 4> c = {n % 4, n / 4 % 4, n / 16 % 4, n / 64};
        std::array<int, 4> q = start;
        for (int i = 0; i < 4; ++i) {
            q[i] += c[i];
            if (partner[i] >= 0)
                q[partner[i]] -= c[i];
        }
        found = std::all_of(q.begin(), q.end(), [](int v) { return ((v % 4) + 4) % 4 == 0; });
        if (found)
            clicks = c;
    }
    ASSERT_TRUE(found);
    ExpectGolden("gate_start");
    for (int disk = 0; disk < 4 && !gate->won; ++disk)
        for (int i = 0; i < clicks[disk]; ++i)
            Turn(disk + 1);
    Frame();
    EXPECT_TRUE(gate->won);
    EXPECT_EQ(gate->result, "win");
    EXPECT_TRUE(SoundListed("l2_2_2_klac"));
    ExpectEndGolden("gate_end");
    EXPECT_TRUE(RunUntil([&] { return Closed(); }, 3.0f));
    // Shown again: the result is cleared, the disks no longer react and the window stays.
    gate->Show();
    RunUntil([&] { return gate->GetState() == cGameForm::kWorking; }, 2.0f);
    Run(1.0f);
    ClickObject("disk1");
    EXPECT_FALSE(gate->disks[0].IsBusy());
    Run(1.0f);
    EXPECT_EQ(gate->GetState(), cGameForm::kWorking);
    EXPECT_EQ(gate->result, "");
}

class DetailsTest : public MinigameGameTest {
protected:
    cDetailsMinigame* door = nullptr;
    void SetUp() override {
        MinigameGameTest::SetUp();
        door = Open<cDetailsMinigame>("minigame_l12_door");
        ASSERT_NE(door, nullptr);
        ASSERT_TRUE(RunUntil([&] { return door->started && !door->animation.IsPlaying("startgame"); }, 2.0f));
        Run(0.5f);
    }
    // Screen angle (clockwise from up) of a detail's angle: they are the same.
    void DragTo(int k, float to) { DragRound(door->details[k].object, door->details[k].currentAngle, to); }
};

TEST_F(DetailsTest, StartsAtItsAnglesSortedByDepthWithAllLampsDark) {
    const float start[4] = {6.2831855f - 0.3f, 6.2831855f - 0.1f, 0.1f, 0.3f};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(door->details[k].currentAngle, start[k], 1e-5f) << k;
        if (k > 0) {
            EXPECT_LE(door->details[k - 1].object->transform.localMatrix.m[3][2],
                      door->details[k].object->transform.localMatrix.m[3][2]);
        }
        EXPECT_TRUE(door->animation.HasCurrentClip(std::to_string(4 - k) + "dark"));
    }
}

TEST_F(DetailsTest, ADetailDraggedIntoTheLowerHalfSnapsToTheNearerSideAndIsLetGo) {
    const struct {
        int detail;
        float from, through, expected;
    } cases[] = {{3, 0.3f, 1.6f, kQuarter}, {0, 5.0f, 4.6f, 4.712389f}};
    for (const auto& c : cases) {
        door->details[c.detail].SetAngle(c.from);
        DragRound(door->details[c.detail].object, c.from, c.through, 40.0f, false);
        EXPECT_FALSE(door->details[c.detail].dragging) << c.detail;
        EXPECT_NEAR(door->details[c.detail].currentAngle, c.expected, 1e-4f) << c.detail;
        input.Button(0, false);
        Frame();
    }
}

TEST_F(DetailsTest, ADetailHeldAtExactlyPiGoesToTheRightHorizontal) {
    cDragRotator& detail = door->details[1];
    detail.SetAngle(3.1415927f);
    const auto [x, y] = ScreenPoint(detail.object);
    input.MoveTo(x, y - 40.0f);
    Frame();
    input.Button(0, true);
    Frame();
    EXPECT_FALSE(detail.dragging);
    EXPECT_NEAR(detail.currentAngle, kQuarter, 1e-6f);
    input.Button(0, false);
    Frame();
}

// Each detail is turned to point at the mark drawn beside it (the one nearest to it), as the rules say.
TEST_F(DetailsTest, IsWonByPointingEachDetailAtItsDrawnMark) {
    const float targets[4] = {0.607f, 6.105f, 5.33f, 4.926f};
    std::vector<cGameObject*> marks;
    if (cGameObject* group = Find("marks"))
        for (cGameObject* mark : group->node.children)
            if (mark->IsActive() && mark->transform.worldColour.a > 0.5f)
                marks.push_back(mark);
    ASSERT_EQ(marks.size(), 4u) << "the door shows no mark for each detail";
    ExpectGolden("details_start");
    for (int k = 0; k < 4; ++k) {
        const auto [dx, dy] = ScreenPoint(door->details[k].object);
        cGameObject* nearest = nullptr;
        float best = 1e9f;
        for (cGameObject* mark : marks) {
            const auto [mx, my] = ScreenPoint(mark);
            if (std::hypot(mx - dx, my - dy) < best) {
                best = std::hypot(mx - dx, my - dy);
                nearest = mark;
            }
        }
        const auto [mx, my] = ScreenPoint(nearest);
        // Clockwise from straight up on the screen (y down).
        float to = std::atan2(mx - dx, dy - my);
        if (to < 0.0f)
            to += 6.2831855f;
        EXPECT_TRUE(AreAnglesClose(to, targets[k], 0.02f)) << k << ": the mark is drawn at " << to;
        // Through the upper half only: angles above pi are reached going anticlockwise.
        if (to > 3.1415927f)
            to -= 6.2831855f;
        float from = door->details[k].currentAngle;
        if (from > 3.1415927f)
            from -= 6.2831855f;
        DragRound(door->details[k].object, from, to, 40.0f, false);
        EXPECT_TRUE(AreAnglesClose(door->details[k].currentAngle, targets[k], 0.05f)) << k;
        // The lamp lights on release, not while the detail is held; the door opens only after the last lamp's
        // clip.
        EXPECT_FALSE(door->animation.IsPlaying(std::to_string(4 - k) + "light")) << k;
        input.Button(0, false);
        Frame();
        EXPECT_TRUE(door->animation.IsPlaying(std::to_string(4 - k) + "light")) << k;
        EXPECT_FALSE(door->won);
        RunUntil([&] { return door->won || !door->animation.IsPlaying(std::to_string(4 - k) + "light"); }, 2.0f);
    }
    Frame();
    EXPECT_TRUE(door->won);
    EXPECT_EQ(door->result, "win");
    ExpectEndGolden("details_end");
    EXPECT_TRUE(RunUntil([&] { return Closed(); }, 3.0f));
    // Shown again: angles and lamps reset, but it stays won.
    door->Show();
    EXPECT_NEAR(door->details[3].currentAngle, 0.3f, 1e-5f);
    EXPECT_TRUE(door->won);
}

class ClownTest : public MinigameGameTest {
protected:
    cClownMinigame* clown = nullptr;
    void SetUp() override {
        MinigameGameTest::SetUp();
        clown = Open<cClownMinigame>("minigame_l3_clown");
        ASSERT_NE(clown, nullptr);
    }
    int CellIndex(int column, int row) const {
        for (size_t i = 0; i < clown->cells.size(); ++i)
            if (clown->cells[i].column == column && clown->cells[i].row == row)
                return int(i);
        return -1;
    }
    void Step(int cell) {
        const cBoundingBox& box = clown->cells[cell].box;
        ClickAt((box.min.x + box.max.x) / 2, 768.0f - (box.min.y + box.max.y) / 2);
        RunUntil([&] { return clown->phase == cClownMinigame::kIdle || clown->result == "win"; }, 3.0f);
    }
};

TEST_F(ClownTest, BoardComesFromTheGridWithClownsAtTheirFirstFacings) {
    ASSERT_EQ(clown->cells.size(), 30u);
    EXPECT_EQ(clown->currentCell, clown->startCell);
    ASSERT_EQ(clown->clowns.size(), 4u);
    for (const cClownMinigame::cClown& c : clown->clowns) {
        EXPECT_EQ(c.facing, clown->cells[c.cell].kind - '1');
        ASSERT_NE(c.object, nullptr);
    }
    // Cells are 80 units apart.
    const cBoundingBox& a = clown->cells[CellIndex(0, 0)].box;
    const cBoundingBox& b = clown->cells[CellIndex(1, 1)].box;
    EXPECT_NEAR(b.min.x - a.min.x, 80.0f, 0.01f);
    EXPECT_NEAR(a.min.y - b.min.y, 80.0f, 0.01f);
}

TEST_F(ClownTest, RefusedStepsMoveNothing) {
    // Two cells away, a wall, the current cell.
    for (int cell : {CellIndex(2, 0), CellIndex(1, 1), CellIndex(0, 0)}) {
        Step(cell);
        EXPECT_EQ(clown->currentCell, clown->startCell);
        EXPECT_EQ(clown->phase, cClownMinigame::kIdle);
    }
}

TEST_F(ClownTest, ACaughtFigureStartsTheBoardAgain) {
    const std::vector<int> steps = testsupport::ClownSteps(*clown, true);
    ASSERT_FALSE(steps.empty());
    for (int cell : steps)
        Step(cell);
    ASSERT_TRUE(RunUntil([&] { return clown->phase == cClownMinigame::kIdle; }, 3.0f));
    EXPECT_EQ(clown->currentCell, clown->startCell);
    for (const cClownMinigame::cClown& c : clown->clowns)
        EXPECT_EQ(c.facing, clown->cells[c.cell].kind - '1');
    // Showing again keeps the board as it is.
    Step(testsupport::ClownSteps(*clown).front());
    const int cell = clown->currentCell;
    clown->Show();
    EXPECT_EQ(clown->currentCell, cell);
}

// The figure fades in on the start with its "reset" clip, after the board opens and after a catch; a step taken
// while it plays is drawn on the cell the step went to, where the board has the figure.
TEST_F(ClownTest, AStepTakenWhileTheFigureAppearsIsDrawnWhereItGoes) {
    cGameObject* person = Find("person");
    ASSERT_NE(person, nullptr);
    const std::vector<int> caught = testsupport::ClownSteps(*clown, true);
    ASSERT_FALSE(caught.empty());
    for (int cell : caught) {
        const cBoundingBox& box = clown->cells[cell].box;
        ClickAt((box.min.x + box.max.x) / 2, 768.0f - (box.min.y + box.max.y) / 2);
        if (cell != caught.back())
            RunUntil([&] { return clown->phase == cClownMinigame::kIdle; }, 3.0f);
    }
    ASSERT_TRUE(RunUntil([&] { return clown->phase == cClownMinigame::kCaught; }, 3.0f));
    ASSERT_TRUE(RunUntil([&] { return clown->phase == cClownMinigame::kIdle; }, 3.0f));
    ASSERT_TRUE(person->animation.IsPlaying("reset")) << "the board was set again before the figure's clip";
    const int first = testsupport::ClownSteps(*clown).front();
    Step(first);
    ASSERT_EQ(clown->currentCell, first);
    Run(0.5f);
    const cBoundingBox& box = clown->cells[first].box;
    const cVector3 drawn = person->transform.worldMatrix.GetTranslation();
    EXPECT_NEAR(drawn.x, (box.min.x + box.max.x) / 2, 1.0f);
    EXPECT_NEAR(drawn.y, (box.min.y + box.max.y) / 2, 1.0f);
    EXPECT_GT(person->transform.worldColour.a, 0.99f);
}

TEST_F(ClownTest, TheFinishWinsThoughAClownTurnsOntoIt) {
    // A clown beside the finish that turns onto it with this step.
    cClownMinigame::cClown& guard = clown->clowns[0];
    guard.cell = CellIndex(4, 4);
    guard.facing = 1;
    ASSERT_FALSE(clown->IsGuarded(clown->finishCell, guard));
    clown->currentCell = CellIndex(4, 3);
    for (cClownMinigame::cClown& other : clown->clowns)
        if (&other != &guard)
            other.cell = CellIndex(0, 0);
    Step(clown->finishCell);
    EXPECT_TRUE(clown->IsGuarded(clown->finishCell, guard));
    EXPECT_EQ(clown->result, "win");
    EXPECT_EQ(clown->currentCell, clown->finishCell);
}

TEST_F(ClownTest, IsWonFromItsStartByStepsFoundBySearch) {
    const std::vector<int> steps = testsupport::ClownSteps(*clown);
    ASSERT_FALSE(steps.empty());
    ExpectGolden("clown_start");
    for (int cell : steps) {
        EXPECT_NE(clown->result, "win");
        Step(cell);
    }
    EXPECT_EQ(clown->currentCell, clown->finishCell);
    EXPECT_EQ(clown->result, "win");
    ExpectEndGolden("clown_end");
    EXPECT_TRUE(RunUntil([&] { return Closed(); }, 4.0f));
}

class SkullsTest : public MinigameGameTest {
protected:
    cSkullsMinigame* skulls = nullptr;
    void SetUp() override {
        MinigameGameTest::SetUp();
        skulls = Open<cSkullsMinigame>("minigame_l4_skulls");
        ASSERT_NE(skulls, nullptr);
    }
    std::array<int, 6> Arrangement() const {
        std::array<int, 6> a{};
        for (int i = 0; i < 6; ++i)
            a[i] =
                skulls->places[i].skull ? std::atoi(skulls->places[i].skull->properties.GetProperty("id").c_str()) : 0;
        return a;
    }
    void Slide(int place) {
        ClickObject(skulls->places[place].skull);
        RunUntil([&] { return skulls->moves.empty(); }, 2.0f);
    }
};

TEST_F(SkullsTest, SlidesGoToTheFirstFreePlaceTheClickedPlaceLists) {
    EXPECT_EQ(Arrangement(), (std::array<int, 6>{0, 5, 3, 4, 1, 2}));
    // Place 3 lists 2 and 4, both taken.
    Slide(3);
    EXPECT_TRUE(SoundListed("metal_take"));
    EXPECT_EQ(Arrangement(), (std::array<int, 6>{0, 5, 3, 4, 1, 2}));
    // Place 2 lists 1, 3, 0: only 0 is free.
    cGameObject* skull = skulls->places[2].skull;
    ClickObject(skull);
    EXPECT_EQ(skulls->moves.size(), 1u);
    EXPECT_EQ(skulls->places[2].skull, nullptr);
    // A click during the slide is ignored.
    ClickObject(skulls->places[1].skull);
    EXPECT_EQ(skulls->moves.size(), 1u);
    RunUntil([&] { return skulls->moves.empty(); }, 2.0f);
    EXPECT_EQ(Arrangement(), (std::array<int, 6>{3, 5, 0, 4, 1, 2}));
    Slide(0);
    EXPECT_EQ(Arrangement(), (std::array<int, 6>{0, 5, 3, 4, 1, 2}));
    // Skull 4 slides home onto place 4 and lights; leaving again it goes dark at once.
    Slide(5);
    Slide(4);
    cGameObject* four = skulls->places[3].skull;
    Slide(3);
    EXPECT_EQ(Arrangement(), (std::array<int, 6>{2, 5, 3, 0, 4, 1}));
    EXPECT_TRUE(skulls->IsSkullHome(skulls->places[4]));
    EXPECT_TRUE(four->animation.HasCurrentClip("show_light"));
    ClickObject(four);
    EXPECT_TRUE(four->animation.HasCurrentClip("hide_light"));
}

TEST_F(SkullsTest, IsWonFromItsStartBySlidesFoundBySearch) {
    const std::optional<std::vector<int>> clicks = testsupport::SkullsSlides(*skulls);
    ASSERT_TRUE(clicks);
    ExpectGolden("skulls_start");
    for (int place : *clicks) {
        EXPECT_FALSE(skulls->won);
        Slide(place);
    }
    Frame();
    EXPECT_TRUE(skulls->won);
    EXPECT_EQ(skulls->result, "win");
    ExpectEndGolden("skulls_end");
    EXPECT_TRUE(RunUntil([&] { return Closed(); }, 4.0f));
}

} // namespace
