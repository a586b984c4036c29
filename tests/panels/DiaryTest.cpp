// The diary: openings and spreads, page turns, the border controls, "bug_action", the goals page, the map's
// bubbles, fills, counter and saved objects, and scenario paths into the map.
#include "GamePanelFixture.h"

#include "framework/XmlDocument.h"
#include "framework/cFrameworkUtils.h"
#include "framework/cMemoryStream.h"
#include "resource_man/cTextManager.h"
#include "scene/objects/cGameText.h"
#include "sources/bonus/cTabControl.h"
#include "sources/panels/cDiary.h"
#include "sources/panels/cDiaryGoalsPage.h"
#include "sources/panels/cDiaryPage.h"
#include "sources/panels/cLocationsMap.h"
#include "sources/scenario/ScriptValues.h"
#include "sources/scenario/cHintGraph.h"

namespace {

using paneltest::DiaryFixture;

// The object must be a cGameText, because the cast is unchecked. Its wide text is returned as
// UTF-8 for comparison.
std::string Shown(cGameObject* text) {
    return WideToUtf8String(static_cast<cGameText*>(text)->textModel.text);
}

class DiaryTest : public DiaryFixture {
protected:
    void SetUp() override {
        DiaryFixture::SetUp();
        scene->RefreshObject(diary);
    }
    // The three journal pages are in the profile before the diary's first update, so its spreads
    // are built from them.
    void BeforeTheFirstUpdate() override {
        profile->journalPages = {"journal_page_1", "journal_page_2", "journal_page_3"};
    }
    void Open() {
        diary->Show();
        Run(1.0f);
    }
    void Close() {
        diary->Hide();
        Run(1.0f);
    }
    // A press on a diary control, through the diary's input.
    void Press(cGameObject* object) {
        const cVector3 at = object->transform.worldMatrix.GetTranslation();
        Mouse(at.x, at.y, false);
        Mouse(at.x, at.y, true);
        if (!diary->OnInput())
            diary->journal->OnInput();
    }
};

// The first opening sets "global.diary_was_opened" and starts at spread 0. A later opening starts
// at the last spread, and its page number reads "2".
TEST_F(DiaryTest, TheFirstOpeningShowsTheFirstSpreadLaterOnesTheLast) {
    Open();
    EXPECT_EQ(diary->GetState(), cGameForm::kWorking);
    EXPECT_EQ(profile->GetVariable("global.diary_was_opened"), "true");
    EXPECT_TRUE(profile->diaryOpen);
    EXPECT_EQ(diary->journal->currentSpread, 0);
    EXPECT_EQ(diary->tabControl->activeIndex, 0);
    // Three pages make two spreads, the second with its left page only.
    ASSERT_EQ(diary->journal->spreads.size(), 2u);
    Close();
    EXPECT_FALSE(profile->diaryOpen);
    Open();
    EXPECT_EQ(diary->journal->currentSpread, 1);
    EXPECT_NE(diary->journal->spreads[1].pages[0], nullptr);
    EXPECT_EQ(diary->journal->spreads[1].pages[1], nullptr);
    EXPECT_EQ(Shown(diary->journal->pageNumber), "2");
}

// Back from spread 0 and forward from the last spread are both ignored, and so is any turn while
// new pages are still fading in.
TEST_F(DiaryTest, PageTurnsStopAtTheEndsAndWaitForFades) {
    Open();
    cDiaryPage* journal = diary->journal;
    Press(journal->prev);
    EXPECT_EQ(journal->currentSpread, 0);
    Press(journal->next);
    EXPECT_EQ(journal->currentSpread, 1);
    // The new pages still fade in: a turn back is ignored.
    Press(journal->prev);
    EXPECT_EQ(journal->currentSpread, 1);
    Run(1.0f);
    Press(journal->next);
    EXPECT_EQ(journal->currentSpread, 1);
    Press(journal->prev);
    EXPECT_EQ(journal->currentSpread, 0);
}

// Every control closes the diary. Only "down" in the figure house sets a pending location, and it
// is the one stored in "global.location". "left" from location_2_1 leaves it empty even though a
// location is stored.
TEST_F(DiaryTest, BorderControlsCloseTheDiaryAndLeaveTheFigureHouse) {
    struct Case {
        const char* control;
        const char* location;
        const char* back; // "global.location"
        const char* pending;
    };
    const Case cases[] = {
        {"close", "location_2_1", "", ""},
        {"left", "location_2_1", "location_1_1", ""},
        {"down", "figurehouse", "location_2_3", "location_2_3"},
        {"up", "figurehouse", "", ""},
    };
    for (const Case& c : cases) {
        EnterLocation(c.location);
        profile->GetVariable("global.location") = c.back;
        // The pending location is cleared before each case so that a value from an earlier case
        // cannot satisfy this one.
        pendingLocation.clear();
        Open();
        Press(diary->node.FindChild(c.control));
        EXPECT_EQ(diary->GetState(), cGameForm::kDisappear) << c.control;
        EXPECT_EQ(pendingLocation, c.pending) << c.control;
        // The diary is allowed to finish closing before the next case opens it again.
        Run(1.0f);
    }
}

// The state is read right after Show. Over seven openings "bug_action" plays on the third and
// sixth, giving "--b--b-". The map button stays off for every opening in location_1_1.
TEST_F(DiaryTest, TheMapTabIsOffInTheFirstLocationAndBugActionPlaysEveryThirdOpening) {
    EnterLocation("location_1_1");
    std::string plays;
    for (int i = 1; i <= 7; ++i) {
        diary->Show();
        plays += diary->animation.IsPlaying("bug_action") ? "b" : "-";
        EXPECT_FALSE(diary->mapButton->IsEnabled());
        Run(0.6f);
        Close();
    }
    EXPECT_EQ(plays, "--b--b-");
    EnterLocation("location_2_1");
    Open();
    EXPECT_TRUE(diary->mapButton->IsEnabled());
}

// The goal ids become their texts, one per line, and an unknown id gives an empty line. The cases
// run in order, and the second one relies on the text left by the first.
TEST_F(DiaryTest, TheGoalsPageListsTheGoalTexts) {
    cDiaryGoalsPage* goals = diary->goals;
    ASSERT_NE(goals->text, nullptr);
    struct Case {
        std::vector<std::string> ids;
        std::string text;
    };
    const Case cases[] = {
        {{"diary_journal", "diary_map"}, "Journal\nMap"},
        {{}, "Journal\nMap"}, // an empty list keeps the text
        {{"diary_map", "no_such_goal", "diary_goals"}, "Map\n\nGoals"},
    };
    for (const Case& c : cases) {
        profile->journalTexts = c.ids;
        goals->Show();
        EXPECT_EQ(Shown(goals->text), c.text);
        // Going back to idle lets the next Show fill the page again.
        goals->SelectState(cGameForm::kIdle);
    }
}

cHintAction Action(int kind, const std::string& target) {
    cHintAction action;
    action.kind = kind;
    action.target = target;
    return action;
}

// A key is the part of a location node's name after its first "location", for example
// "ce_location_6_1" gives "_6_1". A sub-location like "closeup_desk" is followed up its in-edge to
// "location_4_1". A cycle without a location, a node with no in-edge, and empty action texts all
// give no key.
TEST(LocationsMapFillsTest, FillKeysFollowFirstInEdgesToALocation) {
    struct Case {
        const char* what;
        std::vector<std::string> names;
        std::vector<std::tuple<int, int, cHintAction>> edges;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {"kinds 3 and 9 with texts",
         {"location_2_3", "", "location_3_01"},
         {{0, 1, Action(9, "door")}, {2, 1, Action(3, "cellar")}, {0, 2, Action(5, "stairs")}},
         {"_2_3", "_3_01"}},
        {"empty texts", {"location_2_3", ""}, {{0, 1, Action(9, "")}}, {}},
        {"a sub-location walked up",
         {"location_4_1", "closeup_desk", ""},
         {{0, 1, Action(2, "desk")}, {1, 2, Action(9, "drawer")}},
         {"_4_1"}},
        {"a cycle without a location",
         {"a", "b", ""},
         {{0, 1, Action(2, "x")}, {1, 0, Action(2, "y")}, {1, 2, Action(9, "z")}},
         {}},
        {"the key after the first \"location\"", {"ce_location_6_1", ""}, {{0, 1, Action(9, "t")}}, {"_6_1"}},
        {"no in-edge", {"start", ""}, {{0, 1, Action(9, "t")}}, {}},
    };
    for (const Case& c : cases) {
        cHintGraph graph;
        // Node indices follow the order they are added, so the edge numbers refer to positions in
        // the names list.
        for (const std::string& name : c.names)
            AddHintNode(graph, name);
        for (const auto& [from, to, action] : c.edges)
            AddHintEdge(graph, action, 1, from, to);
        EXPECT_EQ(FindFillKeys(graph), c.keys) << c.what;
    }
}

// A missing offset reads as zeros. Fewer numbers fill the leading components and leave the rest at
// 0, and a leading non-number ("x 1 2") gives all zeros.
TEST(LocationsMapRecordsTest, OffsetsKeepTheNumbersRead) {
    struct Case {
        const char* offset;
        float x, y, z;
    };
    const Case cases[] = {
        {nullptr, 0, 0, 0}, {"1 2 3", 1, 2, 3}, {"4 5", 4, 5, 0}, {"7", 7, 0, 0}, {"x 1 2", 0, 0, 0},
    };
    for (const Case& c : cases) {
        std::string xml = "<m><l object=\"a\" text_id=\"t\"";
        if (c.offset)
            xml += std::string(" offset=\"") + c.offset + "\"";
        xml += "/></m>";
        cMemoryStream stream;
        stream.Write(xml.data(), uint32_t(xml.size()));
        XmlDocument document;
        ASSERT_TRUE(document.Load(stream));
        // No scene root is passed, so the record's object stays null while its text id is still
        // read.
        const auto records = ReadLocationsMapRecords(document.GetRoot(), nullptr);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].textId, "t");
        EXPECT_EQ(records[0].object, nullptr);
        EXPECT_EQ(records[0].offset[0], c.x) << (c.offset ? c.offset : "absent");
        EXPECT_EQ(records[0].offset[1], c.y);
        EXPECT_EQ(records[0].offset[2], c.z);
    }
}

// The map must hold five records and reach record 0's object. A script path
// "locations_map.map_hall" resolves to that same object.
TEST_F(DiaryTest, MapBubblesCounterSavedObjectsAndPaths) {
    cLocationsMap* map = diary->locationsMap;
    ASSERT_EQ(map->records.size(), 5u);
    ASSERT_NE(map->records[0].object, nullptr);
    // Scripts reach the map's objects by "locations_map.<name>".
    cResolvedPath path;
    ResolveObjectPath("locations_map.map_hall", path, "location_2_1");
    EXPECT_EQ(path.object, map->records[0].object);
    // The scenario shows two places; the counter reads the morphing objects found.
    for (int i : {0, 1})
        map->records[i].object->properties.active = true;
    profile->morphingFound = 12;
    diary->Show();
    diary->tabControl->SelectTab(1);
    Run(1.0f);
    // The counter text must start with the found count, "12 ", and also contain " 36 ".
    const std::string counter = Shown(map->node.FindDescendant("morph"));
    EXPECT_EQ(counter.substr(0, 3), "12 ");
    EXPECT_NE(counter.find(" 36 "), std::string::npos);
    scene->RefreshObject(map);
    // The mouse on one place, then straight onto the other: the bubbles swap at once.
    auto at = [&](int i) { return map->records[i].object->transform.worldMatrix.GetTranslation(); };
    Mouse(at(0).x, at(0).y);
    map->OnInput();
    cGameObject* first = map->currentBubble;
    ASSERT_NE(first, nullptr);
    // Moving straight from one place to another makes a new current bubble at once. The old bubble
    // goes to the leaving list and plays "disappear".
    Mouse(at(1).x, at(1).y);
    map->OnInput();
    EXPECT_NE(map->currentBubble, first);
    EXPECT_EQ(map->leavingBubbles.size(), 1u);
    EXPECT_TRUE(first->animation.IsPlaying("disappear"));
    // Off every place while the bubble still plays: it stays; once its clips stopped it leaves.
    Mouse(10, 10);
    map->OnInput();
    EXPECT_NE(map->currentBubble, nullptr);
    Run(2.0f);
    map->OnInput();
    EXPECT_EQ(map->currentBubble, nullptr);
    // A hidden place shows no bubble.
    map->records[2].object->properties.active = false;
    Mouse(at(2).x, at(2).y);
    map->OnInput();
    EXPECT_EQ(map->currentBubble, nullptr);
    // Saved with the profile, restored over a reset map.
    map->SaveState();
    map->records[0].object->properties.active = false;
    map->RestoreState();
    EXPECT_TRUE(map->records[0].object->properties.active);
    EXPECT_FALSE(map->records[2].object->properties.active);
}

} // namespace

namespace {

// Golden images are taken of the journal spread, the goals tab (index 2) and the map tab (index
// 1). The map image has every place shown, the "_1_1" fill on, the counter visible and a bubble
// over record 1.
TEST_F(DiaryTest, TheDiaryPagesAsDrawn) {
    profile->journalTexts = {"diary_journal", "diary_map"};
    Open();
    ExpectGolden("diary_journal_spread", Render());
    diary->tabControl->SelectTab(2);
    Run(1.0f);
    ExpectGolden("diary_goals", Render());
    cLocationsMap* map = diary->locationsMap;
    for (const cLocationsMap::Record& record : map->records)
        record.object->properties.active = true;
    // A place to do something at in the hall's part of the map.
    map->fills["_1_1"]->properties.active = true;
    profile->morphingFound = 3;
    diary->tabControl->SelectTab(1);
    map->fills["_1_1"]->properties.active = true;
    map->node.FindChild("morph")->properties.active = true;
    Run(1.0f);
    scene->RefreshObject(map);
    const cVector3 at = map->records[1].object->transform.worldMatrix.GetTranslation();
    Mouse(at.x, at.y);
    map->OnInput();
    Run(1.0f);
    ExpectGolden("diary_map", Render());
}

} // namespace
