// What the panel, the hidden-object lists, the hint charge, the diary and its map keep of a game, through the real
// profile file: a game played into a state, stored as a location stores it, written to the player's file, read by
// a new game with new panels, shown again, stored and written again: the same bytes, and the same lists, charge,
// map and diary on screen.
#include "GamePanelFixture.h"

#include "framework/cFrameworkUtils.h"
#include "sources/framework/LocationLookups.h"
#include "sources/panels/cDiary.h"
#include "sources/panels/cHintPanel.h"
#include "sources/panels/cIspyItem.h"
#include "sources/panels/cIspyListPanel.h"
#include "sources/panels/cIspyPanel.h"
#include "sources/panels/cLocationsMap.h"

#include <fstream>
#include <iterator>

namespace {

using paneltest::GamePanelTest;

class StoredDataTest : public GamePanelTest {
protected:
    void SetUp() override {
        GamePanelTest::SetUp();
        profile->name = u"Tester";
        DeclareScenes(R"(<resource name="stored_fixture" type="scene_resource">
            <geometry name="key_1" model="panel.slot" local="1 0 0 0 1 0 0 0 1 200 400 20"/>
            <geometry name="key_2" model="panel.slot" local="1 0 0 0 1 0 0 0 1 700 400 20"/>
            <geometry name="compass" model="panel.slot" local="1 0 0 0 1 0 0 0 1 400 500 20"/>
            <geometry name="book" model="panel.slot" local="1 0 0 0 1 0 0 0 1 400 600 20"/>
            </resource>)");
        EnterCellar();
        NewDiary();
    }
    void TearDown() override {
        cDiary::instance = nullptr;
        currentLocationForm = nullptr;
        GamePanelTest::TearDown();
    }

    // The cellar as a top-level location on screen, its items marked as the scene marks them.
    void EnterCellar() {
        EnterLocation("l1_1_ispy_cellar");
        location->node.SetParent(scene->GetDefaultCamera(), true);
        location->properties.active = true;
        cResourceHandle handle;
        handle.AssignScene("stored_fixture");
        LoadFromSceneRoot(location, handle);
        for (const char* item : {"key_1", "key_2", "compass", "book"}) {
            location->node.FindDescendant(item)->properties.SetProperty("ispy", "true");
            location->node.FindDescendant(item)->properties.SetProperty("click_enable", "true");
        }
        scene->RefreshObject(location);
        currentLocationForm = location;
        ispy = panel->ispyPanel.get();
        ispy->BindLocation(location);
    }
    void NewDiary() {
        diary = new cDiary("diary", scene->GetDefaultCamera());
        cDiary::instance = diary;
        scene->Update(0.0f);
    }
    cIspyItem Item(const char* name) { return cIspyItem::Bind(location, location->node.FindDescendant(name)); }

    // What the player would see of the stored parts, a line each. Which list is current is not stored (the newest
    // is, after a load), nor is the panel's page (the open lists choose it); a list whose scene is not open holds
    // nothing until the scenario's "restore" opens it.
    std::vector<std::string> Seen() const {
        std::vector<std::string> lines;
        for (cIspyControl* list : ispy->lists) {
            const cIspyScene* record = list->FindScene();
            const bool open = record && record->open;
            std::string line = "list " + list->name + (open ? " open:" : " not open");
            if (auto* texts = dynamic_cast<cIspyListPanel*>(list); texts && open)
                for (const auto& [text, count] : texts->textCounts)
                    line += " " + WideToUtf8String(text) + (count > 0 ? " x " + std::to_string(count) : " crossed");
            if (open) {
                line += " pending";
                for (const cIspyItem& item : list->pendingItems)
                    line += " " + (item.object ? item.object->name : std::string("?"));
            }
            lines.push_back(line);
        }
        lines.push_back(panel->hintPanel->Charge() >= 1.0f ? "hint charged" : "hint refilling");
        for (const cLocationsMap::Record& record : diary->locationsMap->records)
            lines.push_back("map " + (record.object ? record.object->name : std::string("?")) +
                            (record.object && record.object->properties.active ? " shown" : " hidden"));
        lines.push_back(std::string("diary ") + (currentGameProfile->diaryOpen ? "open" : "closed"));
        lines.push_back(std::string("panel ") + (panel->IsPanelVisible() ? "in" : "out"));
        return lines;
    }

    // The panel and the map store themselves as a top-level location stores them on leaving; then the player's
    // file is written and read back as bytes.
    std::vector<uint8_t> SaveGame() {
        panel->SaveState();
        diary->locationsMap->SaveState();
        EXPECT_TRUE(profile->SaveToFile());
        return FileBytes();
    }
    std::vector<uint8_t> FileBytes() const {
        std::string path = profile->GetFilePath();
        std::replace(path.begin(), path.end(), '\\', '/');
        std::ifstream file(path, std::ios::binary);
        EXPECT_TRUE(file) << path;
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    // The old game's windows go and the player's file is read by a new profile, as the next run reads it.
    void LoadProfile() {
        cDiary::instance = nullptr;
        delete diary;
        delete panel;
        delete location;
        location = nullptr;
        currentLocationForm = nullptr;
        ASSERT_NO_FATAL_FAILURE(ReadProfileAgain());
        ASSERT_EQ(currentGameProfile, profile.get());
    }
    // New windows over the loaded game as "-load" brings them: the panel, the diary, the location shown.
    void ShowLoadedGame() {
        panel = new cGamePanel(nullptr);
        inventory = panel->inventoryPanel.get();
        NewDiary();
        EnterCellar();
        location->Show();
    }

    cDiary* diary = nullptr;
    cIspyPanel* ispy = nullptr;
};

TEST_F(StoredDataTest, ListsChargeMapDiaryAndPanelComeBackFromThePlayersFileByteForByte) {
    // An unopened scene an earlier session left; then an open list with finds, one of them by script.
    profile->ispyScenes.push_back({{{"book", false}, {"bottle", true}}, "attic", "text", false, false});
    location->Show();
    // The cellar's script brings the panel in.
    ShowGamePanel(true);
    ispy->BeginScene("text", "cellar");
    for (const char* name : {"key_1", "key_2", "compass"})
        ASSERT_TRUE(ispy->AddItem(Item(name)));
    ispy->BindLocation(location);
    // Its page in, so the finds fly to their texts.
    Run(2.0f);
    ispy->PickUpItem(Item("compass"));
    ispy->PickUpItem(Item("key_1"));
    Run(6.0f);
    // The hint used and recharging.
    panel->hintPanel->OnHintClick();
    Run(1.5f);
    ASSERT_LT(panel->hintPanel->Charge(), 1.0f);
    // Two places the scripts revealed on the map; the diary left open, with pages.
    for (int i : {0, 3})
        diary->locationsMap->records.at(size_t(i)).object->properties.active = true;
    profile->journalPages = {"journal_page_1", "journal_page_2"};
    profile->journalTexts = {"diary_journal"};
    diary->Show();
    Run(1.0f);
    ASSERT_TRUE(profile->diaryOpen);
    const std::vector<std::string> seen = Seen();
    const std::vector<uint8_t> saved = SaveGame();
    ASSERT_NE(profile->FindRecord("locations_map"), nullptr);

    // A new profile reads the file and writes the same bytes.
    ASSERT_NO_FATAL_FAILURE(LoadProfile());
    ASSERT_TRUE(profile->SaveToFile());
    const std::vector<uint8_t> again = FileBytes();
    ASSERT_EQ(again.size(), saved.size());
    for (size_t i = 0; i < saved.size(); ++i)
        ASSERT_EQ(again[i], saved[i]) << "first differing byte at " << i;
    EXPECT_EQ(profile->ispyScenes.at(1).items,
              (std::map<std::string, bool>{{"compass", true}, {"key_1", true}, {"key_2", false}}));

    // New windows over it show what was saved; stored again, the lists, map and diary are what was loaded.
    ShowLoadedGame();
    EXPECT_EQ(Seen(), seen);
    const std::vector<cIspyScene> scenes = profile->ispyScenes;
    const auto mapStates = profile->FindRecord("locations_map")->objectStates;
    SaveGame();
    ASSERT_EQ(profile->ispyScenes.size(), scenes.size());
    for (size_t i = 0; i < scenes.size(); ++i) {
        EXPECT_EQ(profile->ispyScenes[i].items, scenes[i].items) << i;
        EXPECT_EQ(profile->ispyScenes[i].open, scenes[i].open) << i;
    }
    ASSERT_EQ(profile->FindRecord("locations_map")->objectStates.size(), mapStates.size());
    for (const auto& [path, state] : mapStates)
        EXPECT_EQ(profile->FindRecord("locations_map")->objectStates.at(path).visible, state.visible) << path;

    // Played on: the button goes on refilling; the scenario's "restore" opens the attic's list with its item still
    // to find.
    Run(2.0f);
    EXPECT_LT(panel->hintPanel->Charge(), 1.0f);
    ispy->RestoreLists();
    ASSERT_EQ(ispy->lists.size(), 2u);
    ASSERT_EQ(ispy->lists[0]->pendingItems.size(), 1u);
    EXPECT_EQ(ispy->lists[0]->pendingItems[0].object->name, "book");
}

// A new game over the same panels: the map a new player sees holds only its background, whatever the last player
// revealed; the revealed places come back only from the player's own record.
TEST_F(StoredDataTest, AShownLocationPutsThePlayersMapBackAndANewGameHidesIt) {
    cLocationsMap* map = diary->locationsMap;
    map->records.at(1).object->properties.active = true;
    location->SaveToProfile();
    map->records.at(1).object->properties.active = false;
    location->Show();
    EXPECT_TRUE(map->records.at(1).object->properties.active);
    // A sub-location shown leaves the map as the scripts have it since.
    map->records.at(2).object->properties.active = true;
    cLocationForm* closeUp = new cLocationForm("closeup_1_1_desk", location);
    closeUp->Show();
    EXPECT_TRUE(map->records.at(2).object->properties.active);
    delete closeUp;
    // A new game.
    profile->Reset();
    location->Show();
    for (const cLocationsMap::Record& record : map->records)
        EXPECT_FALSE(record.object && record.object->properties.active) << record.textId;
}

} // namespace
