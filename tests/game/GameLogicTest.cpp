// The game logic: the pick (front-most wins, ties to the first registered, location objects only strictly in
// front, fades, gates), dotted paths, the click spam guard, the hint cursor, the hovered object's tooltip, the
// complaint and deleted objects.
#include "LocationsFixture.h"

#include "sources/framework/LocationLookups.h"
#include "sources/framework/cDialogManager.h"
#include "sources/framework/cGameCursorManager.h"
#include "sources/framework/cLocationObject.h"
#include "sources/framework/cLocationPopups.h"
#include "sources/framework/cMovieForm.h"
#include "sources/framework/cObjectFader.h"
#include "sources/framework/cScreenFade.h"
#include "sources/framework/cSublocationList.h"
#include "sources/panels/cDiary.h"
#include "sources/panels/cGamePanel.h"
#include "sources/scenario/cHintStep.h"

#include "platform/Random.h"

#include <algorithm>
#include <functional>
#include <set>

using namespace gametest;

namespace {

// A location object whose hit test is a switch.
class TestLocationObject : public cLocationObject {
public:
    TestLocationObject(const std::string& name, cGameObject* parent) : cLocationObject(name, parent) {}
    // The pick asks this override, so flipping hit makes the lever miss without moving it.
    bool HitTestMouse() override { return hit; }
    void GetCursor(std::string& cursor) override { cursor = "hand"; }
    // Starts as a hit, so the lever can be picked as soon as it is placed in front and made
    // clickable.
    bool hit = true;
};

// Each test starts with one location named "loc", made by the shared fixture and reached through
// its location member.
class GameLogicTest : public LocationsTest {
protected:
    void SetUp() override {
        LocationsTest::SetUp();
        MakeLocation("loc");
    }
    // Both steps matter. The scriptable list is what the dotted-path lookups search, and
    // RegisterSceneObject puts the object into the logic's sceneObjects. The other tests pick only
    // objects that came through here or are location objects.
    void Register(cGameObject* object) {
        location->scriptableObjects.Add(object);
        location->logic->RegisterSceneObject(object);
    }
    // The pick at (x, y) with a fresh press; the clicked path.
    std::string ClickAt(float x, float y) {
        // Calling Press(false) before Press(true) makes the press a new one, even if the previous
        // call left the button down. ProcessMouse then runs the pick and leaves the result in
        // clickedName, which is empty on a miss.
        PickAt(x, y);
        Press(false);
        Press(true);
        location->logic->ProcessMouse();
        return location->logic->clickedName;
    }
};

TEST_F(GameLogicTest, ThePickTakesTheFrontMostAndTheFirstRegisteredOnTies) {
    // The last argument is the depth, and the lower value is nearer. Where back and front overlap
    // (x 50 to 100), front at 1 wins over back at 10, as the case at x=80 shows.
    cGameObject* back = AddObject(location, "back", 0, 0, 100, 100, 10);
    // tie_a and tie_b are identical rectangles at the same depth, so only registration order can
    // separate them.
    cGameObject* tieA = AddObject(location, "tie_a", 200, 0, 300, 100, 5);
    cGameObject* tieB = AddObject(location, "tie_b", 200, 0, 300, 100, 5);
    cGameObject* front = AddObject(location, "front", 50, 0, 150, 100, 1);
    // Registration order is back, tie_a, tie_b, front, and the tie rule depends on it.
    for (cGameObject* object : {back, tieA, tieB, front})
        Register(object);
    struct Case {
        float x;
        const char* clicked;
    } cases[] = {{20, "back"}, {80, "front"}, {250, "tie_a"}, {500, ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(ClickAt(c.x, 50), c.clicked) << c.x;
        // clickThisFrame is set even on the miss at x=500, so it marks a processed press, not a
        // hit.
        EXPECT_TRUE(location->logic->clickThisFrame);
    }
    // Click-disabled and hidden objects are passed over; an object fading out is never picked, one fading in is.
    front->properties.SetProperty("click_enable", "false");
    // With click_enable false on front, back is the only candidate left at x=80.
    EXPECT_EQ(ClickAt(80, 50), "back");
    tieA->properties.active = false;
    // tie_a is inactive, so the tie goes to tie_b, the next one registered.
    EXPECT_EQ(ClickAt(250, 50), "tie_b");
    location->fader->Fade(back, false, 1.0f);
    // Back is dropped from the pick as soon as its fade out starts, before the one-second fade has
    // run. Nothing else covers x=20.
    EXPECT_EQ(ClickAt(20, 50), "");
    location->fader->Fade(tieB, true, 1.0f);
    EXPECT_EQ(ClickAt(250, 50), "tie_b");
    // The last pick is also kept as lastClickedName and as the pointer clickedObject.
    EXPECT_EQ(location->logic->lastClickedName, "tie_b");
    EXPECT_EQ(location->logic->clickedObject, tieB);
}

TEST_F(GameLogicTest, ALocationObjectWinsOnlyStrictlyInFront) {
    // The table and the lever cover the same square at the same depth, 5.
    cGameObject* scene = AddObject(location, "table", 0, 0, 100, 100, 5);
    Register(scene);
    // The lever is made under the location and never passed to Register. By the size check it has
    // reached the logic's locationObjects on its own.
    auto* thing = new TestLocationObject("lever", location);
    Place(thing, 0, 0, 100, 100, 5);
    thing->properties.SetProperty("click_enable", "true");
    thing->properties.SetProperty("scriptable", "true");
    ASSERT_EQ(location->logic->locationObjects.size(), 1u);
    // At equal depth the scene object wins, and the lever is not even hovered.
    EXPECT_EQ(ClickAt(50, 50), "table");
    EXPECT_EQ(location->logic->hoveredObject, nullptr);
    Place(thing, 0, 0, 100, 100, 4);
    // One step nearer, at depth 4, the lever wins the pick and becomes the hovered object.
    EXPECT_EQ(ClickAt(50, 50), "lever");
    EXPECT_EQ(location->logic->hoveredObject, thing);
    thing->hit = false;
    // When the lever's own hit test misses, the table behind it is picked.
    EXPECT_EQ(ClickAt(50, 50), "table");
    // A deleted location object leaves the logic's lists and pointers.
    thing->hit = true;
    // This click sets the logic's pointers to the lever, so the deletion below has pointers to
    // clear.
    ClickAt(50, 50);
    delete thing;
    EXPECT_TRUE(location->logic->locationObjects.empty());
    EXPECT_EQ(location->logic->hoveredObject, nullptr);
    EXPECT_EQ(location->logic->clickedObject, nullptr);
}

TEST_F(GameLogicTest, AnOpenSublocationStopsThePick) {
    Register(AddObject(location, "door", 0, 0, 100, 100));
    // A form set as openSublocation blocks the pick. Here one is made as a child of the location.
    cLocationForm other("other", location);
    location->sublocations->openSublocation = &other;
    EXPECT_EQ(ClickAt(50, 50), "");
    // Unlike a miss, a blocked pick does not mark the frame as clicked.
    EXPECT_FALSE(location->logic->clickThisFrame);
    // Clearing the pointer restores the pick before other goes out of scope.
    location->sublocations->openSublocation = nullptr;
    EXPECT_EQ(ClickAt(50, 50), "door");
}

TEST_F(GameLogicTest, DottedPathsClimbToTheNearestScriptableObject) {
    // The tree is location > A > {B, b > c}. Only A is added through the fixture; the others are
    // built directly.
    cGameObject* a = AddObject(location, "A", 0, 0, 10, 10);
    auto* b = new cGameObject("B", a);
    auto* lower = new cGameObject("b", a);
    auto* c = new cGameObject("c", lower);
    struct Case {
        cGameObject* object;
        bool scriptable;
        const char* path;
    } cases[] = {{a, true, "A."}, {b, true, "B."}, {b, false, "A.B."}, {c, false, "A.b.c."}};
    for (const Case& entry : cases) {
        entry.object->properties.SetProperty("scriptable", entry.scriptable ? "true" : "false");
        std::string path;
        AppendObjectPath(entry.object, path);
        EXPECT_EQ(path, entry.path);
    }
}

TEST_F(GameLogicTest, FiveClicksWithinTwoSecondsTrip) {
    cGameLogic& logic = *location->logic;
    // Four clicks 0.4 s apart stay under the limit. The fifth, at 1.6 s, makes five within two
    // seconds, and RegisterClick returns true.
    for (double t : {0.0, 0.4, 0.8, 1.2})
        EXPECT_FALSE(logic.RegisterClick(t));
    EXPECT_TRUE(logic.RegisterClick(1.6));
    // Two seconds on, the early clicks have gone.
    EXPECT_FALSE(logic.RegisterClick(3.3));
    // At 3.3 s the clicks from 0.0 to 1.2 are more than two seconds old and are dropped (3.3 - 1.2
    // = 2.1). Only 1.6 and 3.3 remain.
    EXPECT_EQ(logic.clickTimes.size(), 2u);
}

TEST_F(GameLogicTest, TheHintCursorFollowsTheHoveredTarget) {
    cGameLogic& logic = *location->logic;
    // A hint step's target is compared with this hovered name. The "window" case does not match it
    // and leaves the cursor passed in as it was.
    logic.hoveredName = "door";
    // Builds a step aimed at target. Its sub-steps' numbers decide the cursor, with "lens" also
    // setting lensTarget.
    const auto leaf = [](const std::string& target, std::vector<cHintStep> subs) {
        cHintStep step(0, target, {}, "");
        step.subSteps = std::move(subs);
        return step;
    };
    struct Case {
        cHintStep step;
        const char* cursor;
        bool lens;
    } cases[] = {
        {leaf("door", {cHintStep(2, "closeup", {}, "")}), "lens", true},
        {leaf("door", {cHintStep(5, "far", {}, "")}), "down", false},
        {leaf("door", {cHintStep(9, "x", {}, "")}), "light", false},
        {leaf("door", {cHintStep(5, "far", {}, ""), cHintStep(15, "ul", {}, "")}), "ul", false},
        {leaf("window", {cHintStep(2, "closeup", {}, "")}), "cursor", false},
    };
    for (Case& c : cases) {
        cHintStep root;
        // The case step is wrapped as a sub-step of an empty root before ChooseHintCursor is given
        // the root.
        root.subSteps.push_back(c.step);
        std::string cursor = "cursor";
        // lensTarget is reset so each case's expectation stands on its own.
        logic.lensTarget = false;
        logic.ChooseHintCursor(root, cursor);
        EXPECT_EQ(cursor, c.cursor);
        EXPECT_EQ(logic.lensTarget, c.lens);
    }
}

TEST_F(GameLogicTest, RegisteredObjectsStartHiddenUnlessTheyHaveATooltip) {
    cGameObject* plain = AddObject(location, "plain", 0, 0, 10, 10);
    // A tooltip property of "false" makes registration hide the object and turn its click_enable
    // off.
    plain->properties.SetProperty("tooltip", "false");
    cGameObject* item = AddObject(location, "coin", 0, 0, 10, 10);
    // The ispy item is kept out of sceneObjects, yet registration turns its click_enable back on.
    item->properties.SetProperty("ispy", "true");
    item->properties.SetProperty("click_enable", "false");
    cGameObject* ignored = AddObject(location, "ignored", 0, 0, 10, 10);
    // An ignore property keeps the object out of the list entirely.
    ignored->properties.SetProperty("ignore", "true");
    cGameObject* shown = AddObject(location, "shown", 0, 0, 10, 10);
    for (cGameObject* object : {plain, item, ignored, shown})
        location->logic->RegisterSceneObject(object);
    // The list keeps registration order and holds only plain and shown.
    EXPECT_EQ(location->logic->sceneObjects, (std::vector<cGameObject*>{plain, shown}));
    EXPECT_FALSE(plain->IsActive());
    EXPECT_EQ(plain->properties.GetProperty("click_enable"), "false");
    EXPECT_EQ(item->properties.GetProperty("click_enable"), "true");
    EXPECT_TRUE(shown->IsActive());
    // A deleted scene object leaves the list and the logic's pointers.
    location->logic->clickedObject = shown;
    location->logic->selectedObject = shown;
    delete shown;
    EXPECT_EQ(location->logic->sceneObjects, (std::vector<cGameObject*>{plain}));
    EXPECT_EQ(location->logic->clickedObject, nullptr);
    EXPECT_EQ(location->logic->selectedObject, nullptr);
}

TEST_F(GameLogicTest, LookupsByNameAndDottedPath) {
    cGameObject* first = AddObject(location, "key", 0, 0, 1, 1);
    cGameObject* box = AddObject(location, "box", 0, 0, 1, 1);
    cGameObject* second = AddObject(box, "key", 0, 0, 1, 1);
    // Collecting walks the tree parents first, so box comes before its own key.
    CollectScriptableObjects(location, location);
    EXPECT_EQ(location->scriptableObjects.All(), (std::vector<cGameObject*>{first, box, second}));
    std::vector<cGameObject*> found;
    // Names need not be unique: both keys come back, in list order.
    FindObjectsByName(location, "key", found);
    EXPECT_EQ(found, (std::vector<cGameObject*>{first, second}));
    EXPECT_EQ(FindObjectByDottedPath(location, "box.key"), second);
    // The two path lookups take their arguments in opposite order and agree. A missing last
    // segment gives null.
    EXPECT_EQ(FindChildByDottedPath("box.key", location), second);
    EXPECT_EQ(FindChildByDottedPath("box.none", location), nullptr);
    // Registering twice keeps one entry.
    CollectScriptableObjects(location, location);
    EXPECT_EQ(location->scriptableObjects.size(), 3u);
    std::vector<std::string> names;
    // AddUniqueName and RemoveName return whether they changed the vector.
    EXPECT_TRUE(AddUniqueName(names, "a"));
    EXPECT_FALSE(AddUniqueName(names, "a"));
    EXPECT_TRUE(RemoveName(names, "a"));
    EXPECT_FALSE(RemoveName(names, "a"));
}

TEST_F(GameLogicTest, TheLookupsFollowAddedDeletedAndRenamedObjects) {
    cGameObject* first = AddObject(location, "key", 0, 0, 1, 1);
    cGameObject* box = AddObject(location, "box", 0, 0, 1, 1);
    cGameObject* second = AddObject(box, "key", 0, 0, 1, 1);
    cGameObject* lid = AddObject(box, "lid", 0, 0, 1, 1);
    CollectScriptableObjects(location, location);
    const auto named = [&](const std::string& name) {
        std::vector<cGameObject*> found;
        FindObjectsByName(location, name, found);
        return found;
    };
    using Objects = std::vector<cGameObject*>;
    EXPECT_EQ(named("key"), (Objects{first, second}));
    // Objects made scriptable later are found at once, after the earlier ones.
    auto* late = new cGameObject("key", location);
    auto* spare = new cGameObject("spare", location);
    // AddParentItem is called with an empty name and the location. Afterwards spare is already
    // listed, as the false from Add shows.
    AddParentItem("", location);
    EXPECT_EQ(named("key"), (Objects{first, second, late}));
    EXPECT_EQ(FindObjectByDottedPath(location, "spare"), spare);
    EXPECT_FALSE(location->scriptableObjects.Add(spare));
    // A deleted object leaves the list and every lookup; its namesakes stay in order.
    delete first;
    EXPECT_EQ(named("key"), (Objects{second, late}));
    // With first gone, the bare path "key" resolves to second, even though it sits under box.
    EXPECT_EQ(FindObjectByDottedPath(location, "key"), second);
    // A deleted parent takes its registered children along.
    delete box;
    EXPECT_EQ(named("key"), (Objects{late}));
    EXPECT_TRUE(named("lid").empty());
    EXPECT_EQ(FindObjectByDottedPath(location, "box.lid"), nullptr);
    // The raw list is counted as well, since lookups that miss would not by themselves show a
    // stale entry.
    EXPECT_EQ(std::count(location->scriptableObjects.begin(), location->scriptableObjects.end(), lid), 0);
    // A renamed object answers to its new name only, whichever is asked first.
    spare->name = "lamp";
    EXPECT_EQ(named("lamp"), (Objects{spare}));
    EXPECT_TRUE(named("spare").empty());
    late->name = "coin";
    EXPECT_TRUE(named("key").empty());
    EXPECT_EQ(FindObjectByDottedPath(location, "coin"), late);
    // A name nothing bears.
    EXPECT_TRUE(named("nothing").empty());
    EXPECT_EQ(FindObjectByDottedPath(location, "nothing"), nullptr);
}

// The panel's update empties the tooltip unless something under the mouse claimed it in this frame's input: a
// hovered object claims it, so its tooltip is drawn; over nothing it goes.
TEST_F(GameLogicTest, AHoveredObjectKeepsItsTooltipThroughThePanelsUpdate) {
    // Making the panel is enough for it to become the fixture's gamePanel.
    auto* panel = new cGamePanel(scene->GetDefaultCamera());
    ASSERT_EQ(gamePanel, panel);
    ASSERT_NE(panel->cursorManager, nullptr);
    Register(AddObject(location, "chest", 0, 0, 100, 100, 5));
    struct Case {
        float x;
        bool claimed;
    } cases[] = {{50, true}, {500, false}};
    for (const Case& c : cases) {
        // Text left over from before is set, so the miss case shows the update emptying it.
        panel->cursorManager->SetTooltip(u"left over");
        PickAt(c.x, 50);
        // Unlike ClickAt there is no Press(true), so no click is made; the hover alone sets
        // locationTooltip.
        Press(false);
        location->logic->ProcessMouse();
        EXPECT_EQ(panel->locationTooltip, c.claimed) << c.x;
        // The object's own text (none in this fixture) replaces any other; the panel's update keeps it.
        panel->cursorManager->SetTooltip(u"chest");
        panel->Update(0.0f);
        EXPECT_EQ(panel->cursorManager->tooltip, c.claimed ? u"chest" : u"") << c.x;
        // The claim lasts for one update: Update clears locationTooltip, so each frame's input
        // must claim it again.
        EXPECT_FALSE(panel->locationTooltip);
    }
}

TEST_F(GameLogicTest, TheComplaintComesFromTheDollOrTheHeroineAndWaitsForALongerDialogue) {
    auto* panel = new cGamePanel(scene->GetDefaultCamera());
    // In each case, the doll's active flag decides who speaks.
    cGameObject* doll = panel->node.FindByPath("panel_hint/doll");
    ASSERT_NE(doll, nullptr);
    // Hidden, the manager keeps the asked dialogue pending: that is what the complaint asked for.
    auto* manager = new cDialogManager(nullptr);
    // A fixed seed makes the 200 random picks repeatable, so the check that all fifteen lines come
    // up stays stable.
    plat::SeedRand(3);
    struct Case {
        bool doll;
        int busyLines;
        bool asked;
        bool fromDoll;
    } cases[] = {{true, 0, true, true},
                 {false, 0, true, false},
                 {true, 2, false, false},
                 {true, 1, true, true},
                 {false, 1, true, false}};
    for (const Case& c : cases) {
        doll->properties.active = c.doll;
        manager->pendingGroup.clear();
        manager->pendingDialog.clear();
        // Queue and dialogLength are set together to the busy length. Two lines block the
        // complaint; one gives way.
        manager->queue.assign(size_t(c.busyLines), DialogLine{});
        manager->dialogLength = c.busyLines;
        std::set<std::string> said;
        // 200 calls gather every line the complaint can ask for, since pendingDialog holds only
        // the latest.
        for (int i = 0; i < 200; ++i) {
            location->logic->PlayWrongClickReaction();
            said.insert(manager->pendingDialog);
        }
        if (!c.asked) {
            EXPECT_EQ(said, std::set<std::string>{""});
            EXPECT_EQ(manager->queue.size(), 2u) << "a longer dialogue goes on";
            continue;
        }
        // Every complaint that is asked for goes to the "special" group.
        EXPECT_EQ(manager->pendingGroup, "special");
        // A one-line dialogue gives way.
        EXPECT_TRUE(manager->queue.empty());
        if (!c.fromDoll) {
            // Without the doll, only the heroine's single line is ever chosen.
            EXPECT_EQ(said, std::set<std::string>{"wrongheroine"});
            continue;
        }
        // "wrong1" to "wrong15", every one of them over 200 complaints.
        std::set<std::string> all;
        for (int n = 1; n <= 15; ++n)
            all.insert("wrong" + std::to_string(n));
        EXPECT_EQ(said, all);
    }
    delete manager;
    delete panel;
}

TEST_F(GameLogicTest, EveryInputGateOfTheLocationStopsThePickAndAOneLineDialogueDoesNot) {
    Register(AddObject(location, "door", 0, 0, 100, 100));
    auto* manager = new cDialogManager(nullptr);
    struct Case {
        const char* gate;
        int32_t state;
        int dialogueLines;
        const char* pending;
        const char* clicked;
    } cases[] = {
        {"none", cGameForm::kWorking, 0, "", "door"},
        {"appearing", cGameForm::kAppear, 0, "", ""},
        {"a two-line dialogue", cGameForm::kWorking, 2, "", ""},
        {"a one-line dialogue", cGameForm::kWorking, 1, "", "door"},
        {"a change pending", cGameForm::kWorking, 0, "location_2_3", ""},
    };
    for (const Case& c : cases) {
        location->state = c.state;
        manager->queue.assign(size_t(c.dialogueLines), DialogLine{});
        manager->dialogLength = c.dialogueLines;
        pendingLocation = c.pending;
        PickAt(50, 50);
        Press(false);
        Press(true);
        // The sentinel is mapped to empty afterwards, so a skipped pick and a pick that found
        // nothing both read as "".
        location->logic->clickedName = "stale";
        location->OnInput();
        const std::string clicked = location->logic->clickedName == "stale" ? "" : location->logic->clickedName;
        EXPECT_EQ(clicked, c.clicked) << c.gate;
    }
    // pendingLocation is cleared so later tests start with no change pending.
    pendingLocation.clear();
    delete manager;
}

TEST_F(GameLogicTest, ThePanelsWindowAMinigameTheDiaryAndTheMovieHoldTheLocationsInput) {
    // Away from the panel's strip at the bottom of the screen.
    Register(AddObject(location, "door", 400, 300, 500, 400));
    auto* panel = new cGamePanel(scene->GetDefaultCamera());
    ASSERT_NE(panel->optionsWindow, nullptr);
    ASSERT_NE(panel->cursorManager, nullptr);
    // The test checks that no diary instance exists, then sets cDiary::instance itself.
    ASSERT_EQ(cDiary::instance, nullptr);
    auto* diary = new cDiary("diary", scene->GetDefaultCamera());
    cDiary::instance = diary;
    auto* minigame = new cGameForm("mg_gate", location);
    // The minigame is entered in the popups under its own name.
    location->popups->minigames["mg_gate"] = minigame;
    location->movieForm = new cMovieForm("movie_form", location);
    location->state = cGameForm::kWorking;
    // stateOf returns a setter for one form's state, so each case carries how to turn its gate on
    // and off.
    const auto stateOf = [](cGameForm* form) { return [form](int32_t state) { form->state = state; }; };
    struct Case {
        const char* gate;
        std::function<void(int32_t)> set;
        int32_t on;
        int32_t off;
        bool holds;
    } cases[] = {
        {"options window", [&](int32_t on) { panel->optionsWindow->properties.active = on != 0; }, 1, 0, true},
        {"minigame appearing", stateOf(minigame), cGameForm::kAppear, cGameForm::kIdle, true},
        {"minigame working", stateOf(minigame), cGameForm::kWorking, cGameForm::kIdle, true},
        {"minigame disappearing", stateOf(minigame), cGameForm::kDisappear, cGameForm::kIdle, false},
        {"diary appearing", stateOf(diary), cGameForm::kAppear, cGameForm::kClosed, true},
        {"diary open", stateOf(diary), cGameForm::kWorking, cGameForm::kClosed, true},
        {"diary disappearing", stateOf(diary), cGameForm::kDisappear, cGameForm::kClosed, true},
        {"diary closed", stateOf(diary), cGameForm::kClosed, cGameForm::kIdle, false},
        {"movie appearing", stateOf(location->movieForm), cGameForm::kAppear, cGameForm::kIdle, true},
        {"movie playing", stateOf(location->movieForm), cGameForm::kWorking, cGameForm::kIdle, true},
        {"movie disappearing", stateOf(location->movieForm), cGameForm::kDisappear, cGameForm::kIdle, true},
        {"movie closed", stateOf(location->movieForm), cGameForm::kClosed, cGameForm::kIdle, false},
        {"mouse off", [&](int32_t on) { panel->cursorManager->mouseEnabled = on == 0; }, 1, 0, true},
        {"slow-down", [&](int32_t on) { panel->cursorManager->slowdownTimer = on ? 1.5f : 0.0f; }, 1, 0, true},
    };
    const auto clickDoor = [&] {
        PickAt(450, 350);
        Press(false);
        Press(true);
        location->logic->clickedName = "stale";
        location->OnInput();
        return location->logic->clickedName == "stale" ? std::string() : location->logic->clickedName;
    };
    // The door has to be clickable with no gate set, or every holding case would pass for nothing.
    ASSERT_EQ(clickDoor(), "door");
    for (const Case& c : cases) {
        // Each gate is turned on and checked, then turned off and checked again, so a gate left
        // set fails in its own case.
        c.set(c.on);
        EXPECT_EQ(clickDoor(), c.holds ? "" : "door") << c.gate;
        c.set(c.off);
        EXPECT_EQ(clickDoor(), "door") << c.gate << " over";
    }
    delete diary;
    delete panel;
}

} // namespace
