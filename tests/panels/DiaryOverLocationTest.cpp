// The diary open over a working location, reached through the scene's input walk: the map's name bubble lingers
// once it has appeared, and a location that hides closes the diary so that it comes back with the game.
#include "GamePanelFixture.h"

#include "sources/bonus/cTabControl.h"
#include "sources/panels/cDiary.h"
#include "sources/panels/cLocationsMap.h"

namespace {

using paneltest::DiaryFixture;

// Whether the last render drew the object or anything below it.
bool Drawn(const cSceneManager& scene, const cGameObject* object) {
    for (const cDrawItem& item : scene.drawQueue)
        for (const cGameObject* at = item.object; at; at = at->GetParent())
            if (at == object)
                return true;
    return false;
}

class DiaryOverLocationTest : public DiaryFixture {
protected:
    // The location (the fixture's own replaced) shown and working.
    void StartLocation(const std::string& name) {
        EnterLocation(name);
        location->node.SetParent(scene->GetDefaultCamera(), false);
        location->Show();
        for (int i = 0; i < 200 && location->GetState() != cGameForm::kWorking; ++i)
            Frame(0.05f);
        ASSERT_EQ(location->GetState(), cGameForm::kWorking);
    }
    // The diary opened over the working location.
    void OpenOverWorkingLocation(const std::string& name) {
        ASSERT_NO_FATAL_FAILURE(StartLocation(name));
        diary->Show();
        Run(1.0f);
        ASSERT_EQ(diary->GetState(), cGameForm::kWorking);
    }
};

TEST_F(DiaryOverLocationTest, TheMapBubbleStaysOnceItHasAppeared) {
    ASSERT_NO_FATAL_FAILURE(OpenOverWorkingLocation("location_2_3"));
    cLocationsMap* map = diary->locationsMap;
    const cLocationsMap::Record* hall = nullptr;
    for (const cLocationsMap::Record& record : map->records)
        if (record.objectName == "map_hall")
            hall = &record;
    ASSERT_TRUE(hall && hall->object);
    // The scenario has shown the hall on the map.
    hall->object->properties.active = true;
    diary->tabControl->SelectTab(1);
    Run(1.0f);
    scene->RefreshObject(map);
    const cVector3 at = hall->object->transform.worldMatrix.GetTranslation();
    FrameAt(at.x, at.y);
    cGameObject* bubble = map->currentBubble;
    ASSERT_NE(bubble, nullptr) << "the map's pick finds the hall where it is drawn";
    for (int i = 0; i < 60 && IsAnimationPlaying(bubble->node.FindChild("text"), "appear"); ++i)
        FrameAt(at.x, at.y);
    ASSERT_FALSE(IsAnimationPlaying(bubble->node.FindChild("text"), "appear"));
    // Off every place the moment "appear" has ended: the bubble goes on with "stay".
    FrameAt(10.0f, 10.0f);
    EXPECT_EQ(map->currentBubble, bubble);
    EXPECT_TRUE(bubble->animation.IsPlaying("stay"));
    EXPECT_FALSE(bubble->animation.IsPlaying("disappear"));
    // Once "stay" has ended it leaves.
    Run(1.0f);
    EXPECT_EQ(map->currentBubble, nullptr);
}

// The diary goes with the location at once. One the player had open is kept open in the profile, so the game
// shows it again when it comes back from the main menu; one the player was closing stays closed.
TEST_F(DiaryOverLocationTest, AHidingLocationClosesTheDiaryAndKeepsItOpenForTheReturn) {
    struct Case {
        const char* what;
        float shownFor;
        bool closeClicked;
        bool keptOpen;
    };
    const Case cases[] = {
        {"appearing", 0.0f, false, true},
        {"working", 1.0f, false, true},
        {"closing by its close control", 1.0f, true, false},
    };
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(StartLocation("location_2_3"));
        diary->Show();
        Run(c.shownFor);
        if (c.closeClicked) {
            scene->RefreshObject(diary);
            const cVector3 at = diary->close->transform.worldMatrix.GetTranslation();
            FrameAt(at.x, at.y, true);
            ASSERT_EQ(diary->GetState(), cGameForm::kDisappear) << c.what;
        }
        location->Hide();
        EXPECT_EQ(diary->GetState(), cGameForm::kClosed) << c.what;
        EXPECT_EQ(profile->diaryOpen, c.keptOpen) << c.what;
        Frame();
        Render();
        EXPECT_FALSE(Drawn(*scene, diary)) << c.what;
        EXPECT_EQ(profile->diaryOpen, c.keptOpen) << c.what;
    }
}

} // namespace
