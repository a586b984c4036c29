// The hidden-object panel over the demo's panel and a cellar made for the test: clicks, the lists' texts and
// counts, random picks, ending and restoring scenes, the cellar tip, and the found-item flight with its path.
#include "GamePanelFixture.h"

#include "framework/cFrameworkUtils.h"
#include "framework/cMemoryStream.h"
#include "framework/win32/cWin32Application.h"
#include "platform/BinaryReader.h"
#include "platform/Clock.h"
#include "platform/DebugOutput.h"
#include "platform/window/KeyCodes.h"
#include "scene/objects/cGameText.h"
#include "scene/profiles/cProfileManager.h"
#include "sources/framework/LocationLinks.h"
#include "sources/framework/cGameCursorManager.h"
#include "sources/framework/cGameLogic.h"
#include "sources/framework/cHelpManager.h"
#include "sources/panels/cHintPanel.h"
#include "sources/panels/cIspyControl.h"
#include "sources/panels/cIspyListPanel.h"
#include "sources/panels/cIspyPanel.h"
#include "sources/panels/cIspyScene.h"
#include "sources/panels/cSplinePath.h"

#include <cmath>
#include <set>

namespace {

using paneltest::GamePanelTest;

class IspyPanelTest : public GamePanelTest {
protected:
    void SetUp() override {
        GamePanelTest::SetUp();
        // Items at z 20 (keys 40 apart), a box in front of key_1 at z 10, the boy behind everything at z 30.
        DeclareScenes(R"(<resource name="ispy_fixture" type="scene_resource">
            <geometry name="key_1" model="panel.slot" local="1 0 0 0 1 0 0 0 1 200 400 20"/>
            <geometry name="key_1_sh" model="panel.slot" local="1 0 0 0 1 0 0 0 1 206 394 25"/>
            <geometry name="key_1_inv" model="panel.slot" local="1 0 0 0 1 0 0 0 1 200 400 15"/>
            <geometry name="key_2" model="panel.slot" local="1 0 0 0 1 0 0 0 1 700 400 20"/>
            <geometry name="compass" model="panel.slot" local="1 0 0 0 1 0 0 0 1 400 500 20"/>
            <geometry name="candle" model="panel.slot" local="1 0 0 0 1 0 0 0 1 500 500 20"/>
            <geometry name="bottle" model="panel.slot" local="1 0 0 0 1 0 0 0 1 600 500 20"/>
            <geometry name="book" model="panel.slot" local="1 0 0 0 1 0 0 0 1 400 600 20"/>
            <geometry name="boy" model="panel.slot" local="1 0 0 0 1 0 0 0 1 700 600 30"/>
            <geometry name="box" model="panel.slot" local="1 0 0 0 1 0 0 0 1 200 400 10"/>
            </resource>)");
        EnterCellar();
        ispy = panel->ispyPanel.get();
        ASSERT_NE(ispy, nullptr);
        ispy->BindLocation(location);
        TakeSounds();
    }
    void EnterCellar() {
        EnterLocation("l1_1_ispy_cellar");
        location->node.SetParent(scene->GetDefaultCamera(), true);
        // As if on screen: an idle form is hidden, and nothing in it is seen.
        location->properties.active = true;
        cResourceHandle handle;
        handle.AssignScene("ispy_fixture");
        LoadFromSceneRoot(location, handle);
        for (const char* item : {"key_1", "key_2", "compass", "candle", "bottle", "book", "boy"})
            Object(item)->properties.SetProperty("ispy", "true");
        for (const char* item : {"key_1", "key_2", "compass", "candle", "bottle", "book", "boy", "box"})
            Object(item)->properties.SetProperty("click_enable", "true");
        scene->RefreshObject(location);
    }
    cGameObject* Object(const std::string& name) { return location->node.FindDescendant(name); }
    cIspyItem Item(const std::string& name) { return cIspyItem::Bind(location, Object(name)); }
    cIspyItem Item(const std::string& name, const char16_t* text) {
        cIspyItem item = Item(name);
        item.text = text;
        return item;
    }
    cIspyListPanel* List() { return static_cast<cIspyListPanel*>(ispy->currentList); }
    static std::string Shown(cGameObject* text) {
        return WideToUtf8String(static_cast<cGameText*>(text)->textModel.text);
    }
    // The texts of the first slots, as shown.
    std::vector<std::string> Slots(size_t count = 3) {
        std::vector<std::string> texts;
        for (size_t i = 0; i < count && i < List()->textSlots.size(); ++i)
            texts.push_back(Shown(List()->textSlots[i]));
        return texts;
    }
    // A scene begun and its page on screen.
    void Begin() {
        ispy->BeginScene("text", "cellar");
        Run(2.0f);
    }
    // A press of the left button at a point, with the hovered object the location's pick would give.
    void ClickAt(float x, float y, cGameObject* hovered = nullptr) {
        Mouse(x, y, false);
        Mouse(x, y, true);
        ispy->HandleInput(hovered);
    }
    const cIspyScene* Record(size_t i = 0) {
        return i < profile->ispyScenes.size() ? &profile->ispyScenes[i] : nullptr;
    }

    cIspyPanel* ispy = nullptr;
};

TEST_F(IspyPanelTest, ClicksFindTheNearestUncoveredPendingItem) {
    struct Case {
        const char* what;
        float x, y;
        const char* hovered;
        const char* found; // "" for nothing
    };
    const Case cases[] = {
        {"over an item", 700, 400, nullptr, "key_2"},
        {"the hovered object behind the item", 700, 400, "boy", "key_2"},
        {"the hovered object in front of it", 200, 400, "box", ""},
        {"the hovered object level with it", 200, 400, "key_2", ""},
        {"beside every item", 900, 100, nullptr, ""},
        {"a manual item", 400, 600, nullptr, ""},
    };
    for (const Case& c : cases) {
        Begin();
        for (const char* name : {"key_1", "key_2", "book"})
            ispy->AddItem(Item(name));
        Object("book")->properties.SetProperty("manual", "true");
        ispy->HandleInput(nullptr);
        ClickAt(c.x, c.y, c.hovered ? Object(c.hovered) : nullptr);
        EXPECT_EQ(ispy->foundThisFrame, *c.found != '\0') << c.what;
        if (*c.found) {
            EXPECT_TRUE(Record()->items.at(c.found)) << c.what;
        }
        ispy->EndScene("cellar");
        Object("book")->properties.SetProperty("manual", "false");
        Run(1.5f);
    }
}

TEST_F(IspyPanelTest, NoListNoTipAndTheCheatKey) {
    // No list: clicks and F3 do nothing.
    profile->ispyScenes.clear();
    ClickAt(700, 400);
    EXPECT_FALSE(ispy->foundThisFrame);
    Begin();
    ispy->AddItem(Item("key_2"));
    ispy->AddItem(Item("compass"));
    // A tip on screen: the click finds nothing.
    new cHelpManager(scene->GetDefaultCamera());
    helpManager->tipShown = true;
    ClickAt(700, 400);
    EXPECT_FALSE(ispy->foundThisFrame);
    helpManager->tipShown = false;
    // F3 completes everything, but only with the cheat flag.
    Key(plat::kKeyF3, false);
    Mouse(0, 0);
    Key(plat::kKeyF3, true);
    Mouse(0, 0);
    ispy->HandleInput(nullptr);
    EXPECT_FALSE(Record()->items.at("compass"));
    cProfileManager::Instance()->cheatMode = true;
    Key(plat::kKeyF3, false);
    Mouse(0, 0);
    Key(plat::kKeyF3, true);
    Mouse(0, 0);
    ispy->HandleInput(nullptr);
    cProfileManager::Instance()->cheatMode = false;
    Key(plat::kKeyF3, false);
    EXPECT_TRUE(Record()->items.at("compass"));
    EXPECT_TRUE(Record()->items.at("key_2"));
    EXPECT_TRUE(List()->pendingItems.empty());
}

TEST_F(IspyPanelTest, TextsCountSharedItemsAndCrossOutTheLast) {
    ispy->BeginScene("text", "cellar");
    EXPECT_EQ(TakeSounds(), (std::vector<std::string>{"panel_change", "i_spy_begin"}));
    for (const char* name : {"key_1", "key_2", "compass"})
        ASSERT_TRUE(ispy->AddItem(Item(name, u"A")));
    ASSERT_TRUE(ispy->AddItem(Item("book", u"B")));
    // The same object twice is refused.
    EXPECT_FALSE(ispy->AddItem(Item("book", u"B")));
    // New items enter the record unfound and count nothing until the list is refreshed from it.
    ispy->BindLocation(location);
    List()->textCounts.clear();
    List()->pendingItems.clear();
    for (const char* name : {"key_1", "key_2", "compass"})
        ispy->AddItem(Item(name, u"A"));
    ispy->AddItem(Item("book", u"B"));
    EXPECT_EQ(Slots(2), (std::vector<std::string>{"A x 3", "B"}));
    List()->OnFlightEnded(u"A");
    EXPECT_EQ(Slots(2), (std::vector<std::string>{"A x 2", "B"}));
    TakeSounds();
    List()->OnFlightEnded(u"A");
    List()->OnFlightEnded(u"A");
    EXPECT_EQ(List()->textCounts[u"A"], -1);
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"i_spy_crossing"});
    EXPECT_TRUE(List()->textSlots[0]->animation.IsPlaying("complete"));
}

TEST_F(IspyPanelTest, TextsFollowCodeUnitOrderAndExtraTextsAreCountedUnseen) {
    ispy->BeginScene("text", "cellar");
    cIspyListPanel* list = List();
    // U+E000 sorts after a surrogate pair (U+1F511) by code units.
    list->textCounts = {{u"\uE000", 1}, {u"\U0001F511", 1}};
    list->UpdateTexts();
    EXPECT_EQ(Slots(2), (std::vector<std::string>{WideToUtf8String(u"\U0001F511"), WideToUtf8String(u"\uE000")}));
    // Nine texts for eight slots: the ninth is counted, not shown, and crossing it out erases it.
    list->textCounts.clear();
    for (char16_t c = u'a'; c < u'a' + 9; ++c)
        list->textCounts[std::u16string(1, c)] = 1;
    list->UpdateTexts();
    EXPECT_EQ(Shown(list->textSlots.back()), "h");
    list->OnFlightEnded(u"i");
    EXPECT_EQ(list->textCounts.count(u"i"), 0u);
    EXPECT_EQ(list->FindFlightSlot(Item("book", u"i")), nullptr);
}

TEST_F(IspyPanelTest, RandomPicksAddEveryItemOfADrawnText) {
    // Texts A, A, B, C; two draws add both A items and one more, or B and C.
    ispy->BeginScene("text", "cellar");
    for (const char* name : {"bottle", "book", "boy"})
        Object(name)->properties.SetProperty("ispy", "false");
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        List()->pendingItems.clear();
        plat::SeedRand(seed);
        ispy->PickRandomItems(2);
        std::set<std::string> texts;
        int keys = 0;
        for (const cIspyItem& item : List()->pendingItems) {
            texts.insert(WideToUtf8String(item.text));
            keys += item.text == u"Iron key";
        }
        EXPECT_EQ(texts.size(), 2u) << seed;
        EXPECT_TRUE(keys == 0 || keys == 2) << seed;
    }
    // Inactive or translucent candidates are skipped without counting.
    List()->pendingItems.clear();
    Object("compass")->properties.active = false;
    Object("candle")->transform.SetLocalColour({1, 1, 1, 0.5f});
    scene->RefreshObject(location);
    ispy->PickRandomItems(2);
    EXPECT_EQ(List()->pendingItems.size(), 2u);
    for (const cIspyItem& item : List()->pendingItems)
        EXPECT_EQ(item.text, u"Iron key");
}

TEST_F(IspyPanelTest, EndingScenesAndUnknownTypes) {
    ispy->BeginScene("text", "cellar");
    ispy->EndScene("attic");
    EXPECT_EQ(profile->ispyScenes.size(), 1u);
    EXPECT_FALSE(List()->closed);
    ispy->EndScene("cellar");
    EXPECT_TRUE(profile->ispyScenes.empty());
    cIspyControl* closing = ispy->lists[0];
    EXPECT_TRUE(closing->closed);
    // Again while it still closes: closed again, nothing breaks.
    ispy->EndScene("cellar");
    Run(1.5f);
    EXPECT_TRUE(ispy->lists.empty());
    // Its deletion cleared the current list: adding and drawing do nothing.
    EXPECT_EQ(ispy->currentList, nullptr);
    EXPECT_FALSE(ispy->AddItem(Item("key_1")));
    ispy->PickRandomItems(1);
    // An unregistered type: a line, no record, no list.
    log.clear();
    ispy->BeginScene("pictures", "attic");
    EXPECT_TRUE(ispy->lists.empty());
    EXPECT_TRUE(profile->ispyScenes.empty());
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().find("unknown list type 'pictures'"), std::string::npos);
}

TEST_F(IspyPanelTest, RestoredScenesComeBackFromTheirRecords) {
    cIspyScene open{{{"key_1", true}, {"key_2", false}, {"compass", true}}, "cellar", "text", false, true};
    cIspyScene closed{{{"book", false}}, "attic", "text", false, false};
    cIspyScene unknown{{}, "loft", "pictures", false, true};
    cIspyScene twin{{{"candle", false}}, "cellar", "text", false, true};
    profile->ispyScenes = {open, closed, unknown, twin};
    TakeSounds();
    log.clear();
    ispy->RestoreScenes();
    // The unknown type's record went with a line; the newest list is current.
    ASSERT_EQ(ispy->lists.size(), 3u);
    EXPECT_EQ(profile->ispyScenes.size(), 3u);
    EXPECT_FALSE(log.empty());
    EXPECT_EQ(ispy->currentList, ispy->lists[2]);
    // The open scene: no delay, found texts at the end of "complete", others of "show"; the first record wins for
    // the twin.
    auto* cellar = static_cast<cIspyListPanel*>(ispy->lists[0]);
    EXPECT_FALSE(cellar->closed);
    EXPECT_EQ(cellar->pageSwitchDelay, 0.0f);
    EXPECT_EQ(cellar->textCounts, (std::map<std::u16string, int>{{u"Compass", 0}, {u"Iron key", 1}}));
    ASSERT_EQ(cellar->pendingItems.size(), 1u);
    EXPECT_EQ(cellar->pendingItems[0].object->name, "key_2");
    cGameObject* compassSlot = cellar->textSlots[0];
    EXPECT_FALSE(compassSlot->animation.IsPlaying("complete"));
    EXPECT_NEAR(compassSlot->animation.GetTime("complete"), compassSlot->animation.GetClipLength("complete"), 1e-4);
    EXPECT_EQ(Shown(cellar->textSlots[1]), "Iron key");
    // The unopened scene's list is back, empty.
    EXPECT_FALSE(profile->ispyScenes[1].open);
    EXPECT_TRUE(ispy->lists[1]->pendingItems.empty());
    // Only the page's "panel_change" of the open lists, no find or crossing sound.
    for (const std::string& sound : TakeSounds())
        EXPECT_EQ(sound, "panel_change");
    // "restore" opens the closed one.
    ispy->RestoreLists();
    EXPECT_FALSE(ispy->lists[1]->closed);
    EXPECT_TRUE(profile->ispyScenes[1].open);
}

TEST_F(IspyPanelTest, TheCellarTipComesAfterFifteenSecondsOncePerFind) {
    Begin();
    ispy->AddItem(Item("key_2"));
    ispy->Update(12.0f);
    EXPECT_GT(ispy->cellarTimer, 0.0f);
    ispy->Update(1.5f);
    EXPECT_EQ(ispy->cellarTimer, -1.0f);
    ispy->Update(20.0f);
    EXPECT_EQ(ispy->cellarTimer, -1.0f);
    // A find starts the count again.
    ClickAt(700, 400);
    EXPECT_TRUE(ispy->foundThisFrame);
    EXPECT_EQ(ispy->cellarTimer, 0.0f);
}

TEST_F(IspyPanelTest, AFoundItemFliesToItsTextAndCountsOffOnArrival) {
    ispy->BeginScene("text", "cellar");
    ispy->AddItem(Item("key_1"));
    ispy->AddItem(Item("key_2"));
    ispy->AddItem(Item("compass"));
    // As "add_item" does: the list is rebuilt from its record, which counts the texts.
    ispy->BindLocation(location);
    Run(2.0f);
    // Two keys to one slot side by side; key_1 flies its picture, key_2 itself.
    ClickAt(200, 430);
    ClickAt(700, 400);
    cIspyListPanel* list = List();
    ASSERT_EQ(list->flights.size(), 2u);
    EXPECT_EQ(list->flights[0]->FlyingObject()->name, "key_1_inv");
    EXPECT_EQ(list->flights[1]->FlyingObject()->name, "key_2");
    EXPECT_EQ(Slots(2), (std::vector<std::string>{"Compass", "Iron key x 2"}));
    EXPECT_FALSE(list->IsComplete());
    Run(6.0f);
    EXPECT_TRUE(list->flights.empty());
    EXPECT_EQ(list->textCounts[u"Iron key"], -1);
    EXPECT_FALSE(Object("key_2")->properties.active);
    EXPECT_EQ(Object("key_2")->transform.localColour.a, 0.0f);
}

// A begun list brings its page in 0.7 s later over 0.8 s; a restored open one at once over 0.8 s; a closed one
// brings the strip back at once over 0.5 s.
TEST_F(IspyPanelTest, ListsSwitchThePanelsPageAfterTheirDelay) {
    struct Case {
        const char* what;
        int page;
        float delay, fade;
    };
    const Case cases[] = {
        {"begun", cGamePanel::kIspyPage, 0.7f, 0.8f},
        {"restored open", cGamePanel::kIspyPage, 0.0f, 0.8f},
        {"ended", cGamePanel::kInventoryPage, 0.0f, 0.5f},
    };
    for (const Case& c : cases) {
        panel->SelectPage(c.page == cGamePanel::kIspyPage ? cGamePanel::kInventoryPage : cGamePanel::kIspyPage);
        if (c.delay > 0.0f)
            ispy->BeginScene("text", "cellar");
        else if (c.page == cGamePanel::kIspyPage)
            ispy->RestoreScenes();
        else
            ispy->EndScene("cellar");
        EXPECT_EQ(panel->currentPage, c.page) << c.what;
        const cKeyframeTrack* incoming = nullptr;
        for (const cGamePanel::PageTrack& track : panel->pageTracks)
            if (track.page == panel->pages[c.page])
                incoming = &track.track;
        ASSERT_NE(incoming, nullptr) << c.what;
        ASSERT_EQ(incoming->keys.size(), 3u);
        EXPECT_FLOAT_EQ(incoming->keys[1].time, c.delay) << c.what;
        EXPECT_FLOAT_EQ(incoming->keys[2].time, c.delay + c.fade) << c.what;
    }
}

// The hint target: the first shown pending item; else the first shown object of the first hint group that has
// one; else nothing.
TEST_F(IspyPanelTest, HintTargetsComeFromPendingItemsThenHintGroups) {
    Begin();
    for (const char* name : {"key_1", "key_2"})
        ispy->AddItem(Item(name));
    ispy->AddHintGroup({Object("book"), Object("compass")});
    ispy->AddHintGroup({Object("candle")});
    cHintPanel* hints = panel->hintPanel.get();
    struct Case {
        std::vector<const char*> hidden;
        const char* target; // nullptr for none
    };
    const Case cases[] = {
        {{}, "key_1"},
        {{"key_1"}, "key_2"},
        {{"key_1", "key_2", "book"}, "compass"},
        {{"key_1", "key_2", "book", "compass"}, "candle"},
        {{"key_1", "key_2", "book", "compass", "candle"}, nullptr},
    };
    for (const Case& c : cases) {
        for (const char* name : {"key_1", "key_2", "book", "compass", "candle"})
            Object(name)->properties.active = true;
        for (const char* name : c.hidden)
            Object(name)->properties.active = false;
        hints->displayMode = cHintPanel::kNoDisplay;
        hints->hintEffect->transform.SetWorldMatrix(cMatrix());
        EXPECT_EQ(ispy->FindHintTarget(), c.target != nullptr) << c.hidden.size();
        if (!c.target) {
            EXPECT_EQ(hints->displayMode, cHintPanel::kNoDisplay);
            continue;
        }
        EXPECT_EQ(hints->displayMode, cHintPanel::kIspyTarget) << c.target;
        const cVector3 at = Object(c.target)->transform.worldMatrix.GetTranslation();
        EXPECT_EQ(hints->hintEffect->transform.worldMatrix.m[3][0], at.x) << c.target;
        EXPECT_EQ(hints->hintEffect->transform.worldMatrix.m[3][1], at.y) << c.target;
    }
}

TEST_F(IspyPanelTest, ADeletedLocationTakesItsItemsFlightsAndEffectsAlong) {
    Begin();
    ispy->AddItem(Item("key_2"));
    ispy->AddItem(Item("compass"));
    ispy->AddHintGroup({Object("book")});
    ispy->BindLocation(location);
    Run(2.0f);
    ClickAt(700, 400);
    Frame();
    ASSERT_EQ(List()->flights.size(), 1u);
    ASSERT_EQ(ispy->tempObjects.size(), 1u);
    delete location;
    location = nullptr;
    EXPECT_EQ(ispy->location, nullptr);
    EXPECT_TRUE(List()->pendingItems.empty());
    EXPECT_TRUE(List()->hintGroups.empty());
    EXPECT_TRUE(List()->flights.empty());
    EXPECT_TRUE(ispy->tempObjects.empty());
    // The panel goes on, and the record keeps the find.
    Run(1.0f);
    ispy->RemoveTempObjects();
    EXPECT_TRUE(Record()->items.at("key_2"));
    EXPECT_FALSE(ispy->FindHintTarget());
}

TEST_F(IspyPanelTest, FiveClicksWithinTwoSecondsSlowTheCursorAndAClickOnThePanelStartsTheCountAfresh) {
    cGameLogic& logic = *location->logic;
    cGameCursorManager& cursor = *panel->cursorManager;
    // The application's clock, stepped by hand.
    int64_t ticks = 0;
    const double perSecond = double(plat::QueryFrequency());
    plat::SetCounterSource([&ticks] { return ticks; }, 0);
    struct RealClock {
        ~RealClock() {
            plat::SetCounterSource({});
            cWin32Application::Instance()->SetMouseSpeed(1.0f);
        }
    } realClockAfter;
    const auto clickAt = [&](float x, float y, double seconds) {
        ticks = int64_t(seconds * perSecond);
        Mouse(x, y, false);
        Mouse(x, y, true);
        logic.ProcessMouse();
        EXPECT_FALSE(ispy->foundThisFrame);
        return cursor.slowdownTimer > 0.0f;
    };
    const auto stopSlowdown = [&] {
        cursor.EndSlowdown();
        cursor.slowdownTimer = 0.0f;
        logic.clickTimes.clear();
    };
    Mouse(960, 48);
    ASSERT_TRUE(IsMouseOverGamePanel());
    Mouse(880, 300);
    ASSERT_FALSE(IsMouseOverGamePanel());
    // Without an open scene clicks are not counted.
    for (double t : {0.0, 0.2, 0.4, 0.6, 0.8, 1.0})
        EXPECT_FALSE(clickAt(880, 300, t));
    EXPECT_TRUE(logic.clickTimes.empty());
    Begin();
    double t = 10.0;
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(clickAt(880, 300, t += 0.3)) << i;
    EXPECT_TRUE(clickAt(880, 300, t += 0.3));
    EXPECT_LT(cWin32Application::Instance()->GetMouseSpeed(), 1.0f);
    stopSlowdown();
    // Clicks spread over more than two seconds never add up to five.
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE(clickAt(880, 300, t += 0.6)) << i;
    stopSlowdown();
    // A click on the panel empties the history and is the first of a new count.
    t += 5.0;
    for (int i = 0; i < 4; ++i)
        clickAt(880, 300, t += 0.1);
    EXPECT_FALSE(clickAt(960, 48, t += 0.1));
    EXPECT_EQ(logic.clickTimes.size(), 1u);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(clickAt(880, 300, t += 0.1)) << i;
    EXPECT_TRUE(clickAt(880, 300, t += 0.1));
    stopSlowdown();
}

TEST_F(IspyPanelTest, TheFlightsKeys) {
    ispy->BeginScene("text", "cellar");
    cIspyListPanel* list = List();
    struct Case {
        float x, y;     // the item
        float turnSign; // of the last key's rotation
    };
    // The slot of text "Iron key" is the first at (309, 58).
    for (const Case& c : {Case{909, 58 + 600, 1.0f}, Case{300, 658, -1.0f}}) {
        list->textCounts = {{u"Iron key", 1}};
        cGameObject* key = Object("key_2");
        key->properties.active = true;
        cMatrix at;
        at.InitTranslation({c.x, c.y, 20});
        key->transform.SetLocalMatrix(at);
        scene->RefreshObject(location);
        list->flights.clear();
        Item("key_2").FlyToList(list);
        ASSERT_EQ(list->flights.size(), 1u);
        const std::vector<cKeyframe>& keys = list->flights[0]->track.keys;
        ASSERT_EQ(keys.size(), 5u + 19u);
        // The pulse: 1.5 times as large at 0.25 and 0.75.
        EXPECT_NEAR(keys[1].matrix.m[0][0], 1.5f, 1e-5);
        EXPECT_EQ(keys[2].time, 0.5f);
        const cKeyframe& last = keys.back();
        EXPECT_EQ(last.color.a, 0.0f);
        const float scale = std::hypot(last.matrix.m[0][0], last.matrix.m[0][1]);
        EXPECT_NEAR(scale, 0.1f, 1e-4);
        EXPECT_NEAR(last.matrix.m[3][0], 309.0f, 0.01f);
        EXPECT_GT(c.turnSign * last.matrix.m[0][1], 0.0f) << c.x;
        EXPECT_EQ(list->flights[0]->arrivalTime, keys[4 + 18].time) << "the time of the 18th path key";
        if (c.x > 512) {
            // L = 600 on a straight-ish path: the first step is slow, a middle one 0.05 s.
            const float first = keys[5].time - keys[4].time;
            EXPECT_GT(first, 0.1f);
            EXPECT_LT(first, 0.25f);
        }
    }
}

// The path keys' pace: slow from the start up to 100 units along, 600 units a second between, slowing to a fifth
// over the last 200 units. On a path of about 600 units the first step takes 1900 / 12000 s whatever its exact
// length and a middle one about 0.05 s; below 300 units no step runs at full speed.
TEST_F(IspyPanelTest, TheFlightsPace) {
    ispy->BeginScene("text", "cellar");
    cIspyListPanel* list = List();
    cGameObject* key = Object("key_2");
    auto fly = [&](float x, float y) -> std::vector<float> {
        list->textCounts = {{u"Iron key", 1}};
        key->properties.active = true;
        cMatrix at;
        at.InitTranslation({x, y, 20});
        key->transform.SetLocalMatrix(at);
        scene->RefreshObject(location);
        list->flights.clear();
        Item("key_2").FlyToList(list);
        std::vector<float> steps;
        if (list->flights.size() != 1u)
            return steps;
        const std::vector<cKeyframe>& keys = list->flights[0]->track.keys;
        for (size_t i = 5; i < keys.size(); ++i)
            steps.push_back(keys[i].time - keys[i - 1].time);
        return steps;
    };
    // The slot of "Iron key" is at (309, 58): 600 units to its right.
    std::vector<float> steps = fly(909, 58);
    ASSERT_EQ(steps.size(), 19u);
    EXPECT_NEAR(steps.front(), 1900.0f / 12000.0f, 1e-4);
    EXPECT_GE(steps[9], 0.05f);
    EXPECT_LT(steps[9], 0.056f);
    // The last step runs at a fifth of full speed: five times a full-speed step.
    const float fullSpeed = steps.back() / 5.0f;
    EXPECT_NEAR(steps[9], fullSpeed, 1e-5);
    // 250 units: every step slower than full speed, the last one a fifth.
    steps = fly(559, 58);
    ASSERT_EQ(steps.size(), 19u);
    for (float step : steps)
        EXPECT_GT(step, steps.back() / 5.0f * 1.01f);
    // A text with no slot: no flight; the picture shows where it is.
    list->textCounts = {{u"Compass", 1}};
    list->flights.clear();
    Item("key_1").FlyToList(list);
    EXPECT_TRUE(list->flights.empty());
    cGameObject* picture = Object("key_1_inv");
    EXPECT_TRUE(picture->properties.active);
    EXPECT_EQ(picture->transform.localColour.a, 1.0f);
}

// A picture found right on its text's slot has no way to go: it pulses, then stays shown where it is until its
// trail has died out, and is counted off after the pulse.
TEST_F(IspyPanelTest, AFlightOfNoLengthKeepsThePictureUntilItsTrailEnds) {
    ispy->BeginScene("text", "cellar");
    cIspyListPanel* list = List();
    list->textCounts = {{u"Iron key", 1}};
    // The slot of "Iron key" is at (309, 58).
    cGameObject* picture = Object("key_1_inv");
    cMatrix at;
    at.InitTranslation({309, 58, 15});
    picture->transform.SetLocalMatrix(at);
    scene->RefreshObject(location);
    Item("key_1").FlyToList(list);
    ASSERT_EQ(list->flights.size(), 1u);
    EXPECT_EQ(list->flights[0]->track.keys.size(), 5u) << "the pulse only";
    Run(1.1f);
    ASSERT_EQ(list->flights.size(), 1u) << "the trail still runs";
    EXPECT_TRUE(picture->properties.active);
    EXPECT_EQ(picture->transform.worldColour.a, 1.0f);
    EXPECT_NEAR(picture->transform.worldMatrix.m[3][0], 309.0f, 0.01f);
    EXPECT_NE(list->textCounts[u"Iron key"], 1) << "counted off after the pulse";
    Run(6.0f);
    EXPECT_TRUE(list->flights.empty());
    EXPECT_FALSE(picture->properties.active);
}

TEST(SplinePathTest, TableAndPoints) {
    cSplinePath path;
    // A straight path: its length is the distance, its midpoint the middle.
    path.points = {{0, 0}, {100, 0}, {200, 0}, {300, 0}};
    path.Build();
    EXPECT_NEAR(path.TotalLength(), 300.0f, 1e-3);
    path.NormaliseLengths();
    for (size_t i = 1; i < path.table.size(); ++i) {
        EXPECT_GE(path.table[i].length, path.table[i - 1].length);
        EXPECT_GE(path.table[i].parameter, path.table[i - 1].parameter);
    }
    EXPECT_NEAR(path.PointAt(0.5f).x, 150.0f, 0.5f);
    EXPECT_EQ(path.PointAt(-1.0f).x, 0.0f);
    EXPECT_EQ(path.PointAt(2.0f).x, 300.0f);
    // A bent path is longer than its chord and ends at its last point.
    path.points = {{0, 0}, {0, 300}, {300, 300}, {300, 0}};
    path.Build();
    EXPECT_GT(path.TotalLength(), 300.0f);
    EXPECT_LT(path.TotalLength(), 900.0f);
    path.NormaliseLengths();
    EXPECT_NEAR(path.PointAt(1.0f).x, 300.0f, 1e-3);
    EXPECT_NEAR(path.PointAt(0.5f).x, 150.0f, 1.0f);
    // A path of one point divides nothing; huge coordinates end.
    path.points = {{5, 5}, {5, 5}, {5, 5}, {5, 5}};
    path.Build();
    path.NormaliseLengths();
    EXPECT_EQ(path.PointAt(0.3f).x, 5.0f);
    path.points = {{0, 0}, {3e37f, -3e37f}, {-3e37f, 3e37f}, {1e38f, 1e38f}};
    path.Build();
    EXPECT_LT(path.table.size(), size_t(1) << (cSplinePath::kMaxDepth + 2));
}

TEST(IspySceneRecordTest, RoundTripAndEveryCutFails) {
    cIspyScene scene{{{"compass", true}, {"key_1", false}}, "cellar", "text", false, true};
    cMemoryStream stream;
    WriteIspyScene(stream, scene);
    const std::vector<uint8_t> bytes(stream.GetData(), stream.GetData() + stream.GetSize());
    {
        plat::BinaryReader in(bytes.data(), bytes.size());
        cIspyScene back;
        ASSERT_TRUE(ReadIspyScene(in, back));
        EXPECT_EQ(back.items, scene.items);
        EXPECT_EQ(back.sceneName, "cellar");
        EXPECT_EQ(back.listType, "text");
        EXPECT_TRUE(back.open);
        EXPECT_FALSE(back.spare);
    }
    std::vector<std::string> lines;
    plat::SetDebugOutputHook([&](const char* text) { lines.emplace_back(text); });
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        lines.clear();
        plat::BinaryReader in(bytes.data(), cut);
        cIspyScene back;
        EXPECT_FALSE(ReadIspyScene(in, back)) << cut;
        EXPECT_TRUE(back.items.empty() && back.sceneName.empty()) << cut;
        bool logged = false;
        for (const std::string& line : lines)
            logged |= line.find("Hidden-object scene record damaged") != std::string::npos;
        EXPECT_TRUE(logged) << cut;
    }
    plat::SetDebugOutputHook(nullptr);
}

} // namespace

namespace {

TEST_F(IspyPanelTest, TheListPageShowsCountsAndACrossedText) {
    Begin();
    for (const char* name : {"key_1", "key_2", "compass", "candle"})
        ispy->AddItem(Item(name));
    ispy->BindLocation(location);
    ClickAt(400, 500);
    Run(6.0f);
    ASSERT_EQ(List()->textCounts[u"Compass"], -1);
    // The mouse on the strip keeps the panel in.
    Mouse(512, 40);
    panel->ShowPanel(true);
    Run(1.5f);
    ExpectGolden("ispy_list_page", Render());
}

} // namespace
