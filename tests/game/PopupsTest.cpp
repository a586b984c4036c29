// The forms over a location: the item-received form's slots, the morph window's text and timed close, the movie
// form's "finished", and the close-up controller's close button, outside clicks and first frame.
#include "LocationsFixture.h"

#include "graphics/mesh/cMeshInstance.h"
#include "scene/core/GameObjectUtils.h"
#include "scene/models/cMeshModel.h"
#include "sources/framework/cAddInventoryForm.h"
#include "sources/framework/cCloseUpPopup.h"
#include "sources/framework/cLocationPopups.h"
#include "sources/framework/cMorphWindow.h"
#include "sources/framework/cMovieForm.h"
#include "sources/framework/cPopupForm.h"
#include "sources/framework/cResourceForm.h"

using namespace gametest;

namespace {

using PopupsTest = LocationsTest;

template <class Form> Form* LoadForm(const std::string& name, const std::string& sceneName, cGameObject* parent) {
    auto* form = new Form(name, parent);
    cResourceHandle scene;
    scene.AssignScene(sceneName);
    EXPECT_TRUE(LoadFromSceneRoot(form, scene)) << sceneName;
    return form;
}

// Whether the slot shows the model: a geometry slot (one that draws the item's picture) takes "model" as its mesh;
// a plain object keeps the text. The empty name shows nothing.
bool Shows(cGameObject* slot, const std::string& model) {
    auto* mesh = dynamic_cast<cMeshModel*>(slot->model);
    if (!mesh)
        return slot->properties.GetProperty("model") == model;
    const cGSceneMesh* shown = mesh->meshInstance.GetMesh();
    if (model.empty())
        return shown == nullptr;
    return shown && cMeshInstance(model).GetMesh() == shown;
}

TEST_F(PopupsTest, ItemsFillTheSlotsForTheirNumber) {
    MakeLocation("loc");
    auto* form = LoadForm<cAddInventoryForm>("add_inventory_form", "ispy_complete", location);
    ASSERT_NE(form->closeButton, nullptr);
    struct Case {
        std::vector<cAddInventoryForm::Item> items;
        std::vector<const char*> slots;
    } cases[] = {
        {{}, {}},
        {{{"lamp_glass", 1}}, {"form/item2"}},
        {{{"lamp_glass", 1}, {"(2)boy", 2}}, {"form/item21", "form/item22"}},
        {{{"lamp_glass", 1}, {"(2)boy", 2}, {"crank", 1}}, {"form/item1", "form/item2", "form/item3"}},
        {{{"lamp_glass", 1}, {"(2)boy", 2}, {"crank", 1}, {"lantern", 1}}, {}},
    };
    for (const Case& c : cases) {
        form->SetItems(location, c.items);
        ASSERT_EQ(form->slots.size(), c.slots.size());
        for (size_t i = 0; i < c.slots.size(); ++i) {
            cGameObject* slot = form->node.FindByPath(c.slots[i]);
            EXPECT_EQ(form->slots[i], slot);
            EXPECT_TRUE(Shows(slot, "inventory." + c.items[i].itemName)) << c.items[i].itemName;
        }
        ASSERT_EQ(form->items.size(), c.items.size());
        for (size_t i = 0; i < c.items.size(); ++i) {
            EXPECT_EQ(form->items[i].itemName, c.items[i].itemName);
            EXPECT_EQ(form->items[i].count, c.items[i].count);
        }
    }
    // Going away sends the items off and empties the form; the slot the last item flew from is cleared.
    form->SetItems(location, {{"key", 1}});
    form->Show();
    EXPECT_TRUE(cSceneManager::Instance()->GetModalTop() == form);
    form->SelectState(cGameForm::kDisappear);
    EXPECT_TRUE(form->items.empty());
    EXPECT_EQ(form->location, nullptr);
    EXPECT_TRUE(Shows(form->node.FindByPath("form/item2"), ""));
    EXPECT_EQ(location->logic->clickedObject, form->node.FindByPath("form/item2"));
    EXPECT_NE(cSceneManager::Instance()->GetModalTop(), form);
    // Four items and no location: still sent, from nowhere.
    form->SetItems(nullptr, {{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}});
    form->SelectState(cGameForm::kWorking);
    form->SelectState(cGameForm::kDisappear);
    EXPECT_TRUE(form->items.empty());
}

TEST_F(PopupsTest, ThePopupIsModalOnlyWithACloseButton) {
    MakeLocation("loc");
    auto* with = LoadForm<cPopupForm>("ispy_complete", "ispy_complete", location);
    auto* without = LoadForm<cPopupForm>("shadow", "form_dialog_shadow", location);
    EXPECT_NE(with->closeButton, nullptr);
    EXPECT_EQ(without->closeButton, nullptr);
    without->Show();
    EXPECT_EQ(cSceneManager::Instance()->GetModalTop(), nullptr);
    with->Show();
    EXPECT_EQ(cSceneManager::Instance()->GetModalTop(), with);
    with->closeButton->FireEvent("on_click");
    EXPECT_EQ(with->GetState(), cGameForm::kDisappear);
    EXPECT_EQ(cSceneManager::Instance()->GetModalTop(), nullptr);
}

TEST_F(PopupsTest, TheMorphWindowCountsAndClosesAfterFourSeconds) {
    MakeLocation("loc");
    auto* window = LoadForm<cMorphWindow>("morph_window", "morph_window", location);
    ASSERT_NE(window->textObject, nullptr);
    // A plain object in place of the text shows what was written.
    window->textObject = new cGameObject("probe", window);
    window->Show();
    EXPECT_NE(window->textObject->properties.GetProperty("text").find(" 36 "), std::string::npos);
    window->SelectState(cGameForm::kWorking);
    for (int i = 0; i < 39; ++i)
        window->Update(0.1f);
    EXPECT_EQ(window->GetState(), cGameForm::kWorking);
    window->Update(0.2f);
    EXPECT_EQ(window->GetState(), cGameForm::kDisappear);
    // A click while working closes it at once.
    window->SelectState(cGameForm::kWorking);
    Press(false);
    Press(true);
    EXPECT_FALSE(window->OnInput());
    EXPECT_EQ(window->GetState(), cGameForm::kDisappear);
    EXPECT_TRUE(window->OnInput());
}

TEST_F(PopupsTest, TheMovieFormIsFinishedUntilShownAndAfterItsMovie) {
    MakeLocation("loc");
    auto* movie = new cMovieForm("movie_form", location);
    // The tests do not register the movie player type: a plain object takes its requests.
    movie->moviePlayer = new cGameObject("movie", movie);
    EXPECT_EQ(movie->properties.GetProperty("finished"), "true");
    movie->Show();
    EXPECT_EQ(movie->properties.GetProperty("finished"), "false");
    EXPECT_EQ(cSceneManager::Instance()->GetModalTop(), nullptr);
    movie->properties.SetProperty("movie", "intro");
    EXPECT_EQ(movie->moviePlayer->properties.GetProperty("video"), "intro");
    EXPECT_EQ(movie->moviePlayer->properties.GetProperty("subtitle"), "intro_subtitles");
    movie->Hide();
    EXPECT_EQ(movie->properties.GetProperty("finished"), "true");
    // Without "movie_play" running the form counts as finished at its next update.
    movie->Show();
    movie->Update(0.0f);
    EXPECT_EQ(movie->properties.GetProperty("finished"), "true");
    // No player: the request is logged and the form stays finished.
    cMovieForm bare("bare", nullptr);
    bare.moviePlayer = nullptr;
    bare.properties.SetProperty("movie", "intro");
    EXPECT_EQ(bare.properties.GetProperty("finished"), "true");
}

// An effect form that counts how often its models were prepared.
class CountedEffect : public cResourceForm {
public:
    CountedEffect(const std::string& name, cGameObject* parent) : cResourceForm(name, parent) {}
    void ApplyPendingModel() override {
        ++prepared;
        cResourceForm::ApplyPendingModel();
    }
    int prepared = 0;
};

TEST_F(PopupsTest, TheEndOfSceneEffectsPlayWithoutPreparingTheOthers) {
    const char* names[] = {"level_complete_sfx", "ispy_complete", "minigame_effect", "effect_chime"};
    struct Case {
        const char* first;
        bool prepares;
    } cases[] = {{"level_complete_sfx", false},
                 {"ispy_complete", false},
                 {"minigame_effect", false},
                 {"effect_chime", true},
                 {"never_added", true}};
    for (const Case& c : cases) {
        MakeLocation("loc");
        cLocationPopups& popups = *location->popups;
        std::vector<CountedEffect*> effects;
        for (const char* name : names) {
            effects.push_back(new CountedEffect(name, location));
            popups.effects[name] = effects.back();
        }
        cResourceForm* shown = popups.PlayEffect(c.first);
        EXPECT_EQ(shown != nullptr, std::string(c.first) != "never_added") << c.first;
        if (shown) {
            EXPECT_EQ(shown->GetState(), cGameForm::kAppear) << c.first;
        }
        EXPECT_EQ(popups.effectsPrepared, c.prepares) << c.first;
        for (const CountedEffect* effect : effects)
            EXPECT_EQ(effect->prepared, c.prepares ? 1 : 0) << c.first << " " << effect->name;
        // The next other effect prepares them all, once.
        popups.PlayEffect("effect_chime");
        popups.PlayEffect("effect_chime");
        for (const CountedEffect* effect : effects)
            EXPECT_EQ(effect->prepared, 1) << c.first << " " << effect->name;
        delete location;
        location = nullptr;
    }
}

class CloseUpTest : public LocationsTest {
protected:
    void SetUp() override {
        LocationsTest::SetUp();
        MakeLocation("top");
        closeUp = new cLocationForm("closeup", location);
        closeUp->properties.active = true;
        auto* frame = new cGameObject("frame", closeUp);
        closeButton = new cGameObject("close", frame);
        Place(closeButton, 800, 600, 880, 680, -5);
        background = new cGameObject("background", closeUp);
        background->properties.SetProperty("background", "true");
        Place(background, 100, 100, 900, 700, 10);
        closeUp->SelectState(cGameForm::kWorking);
    }
    // One frame: the press or release at (x, y), the input call, the button's click (on a release over it, as the
    // button reports it after the input walk) and the update; true when a close was asked.
    bool Frame(float x, float y, bool down, cCloseUpPopup& popup) {
        PickAt(x, y);
        Press(down);
        const bool wentDown = cInputManager::Instance()->GetRecord(cInputManager::kMouse).WentDown(0);
        const bool wentUp = cInputManager::Instance()->GetRecord(cInputManager::kMouse).WentUp(0);
        popup.OnInput();
        closeUp->logic->clickThisFrame = wentDown;
        if (wentUp && closeButton->HitTestPickRay())
            closeButton->FireEvent("on_click");
        return popup.Update();
    }

    cLocationForm* closeUp = nullptr;
    cGameObject* closeButton = nullptr;
    cGameObject* background = nullptr;
};

TEST_F(CloseUpTest, ThePressAndTheReleaseOnTheCloseButtonClose) {
    cCloseUpPopup popup(closeUp);
    ASSERT_EQ(popup.closeButton, closeButton);
    ASSERT_EQ(popup.background, background);
    EXPECT_FALSE(Frame(500, 400, false, popup));
    // A press elsewhere released on the button does not close.
    EXPECT_FALSE(Frame(500, 400, true, popup));
    EXPECT_FALSE(Frame(840, 640, false, popup));
    EXPECT_EQ(closeUp->GetState(), cGameForm::kWorking);
    // Pressed and released on it: closed.
    EXPECT_FALSE(Frame(840, 640, true, popup));
    EXPECT_TRUE(popup.pressArmed);
    EXPECT_TRUE(Frame(840, 640, false, popup));
    EXPECT_EQ(closeUp->GetState(), cGameForm::kDisappear);
}

TEST_F(CloseUpTest, AClickOutsideTheBackgroundClosesButNotInTheFirstFrame) {
    cCloseUpPopup popup(closeUp);
    EXPECT_FALSE(Frame(50, 50, true, popup));
    EXPECT_FALSE(Frame(50, 50, false, popup));
    EXPECT_FALSE(Frame(500, 400, true, popup));
    EXPECT_FALSE(Frame(500, 400, false, popup));
    EXPECT_TRUE(Frame(50, 50, true, popup));
    EXPECT_EQ(closeUp->GetState(), cGameForm::kDisappear);
}

TEST_F(CloseUpTest, AClickEnabledBackgroundClosesWhenNothingIsHovered) {
    background->properties.SetProperty("click_enable", "true");
    cCloseUpPopup popup(closeUp);
    Frame(500, 400, false, popup);
    closeUp->logic->hoveredName = "table";
    EXPECT_FALSE(Frame(500, 400, true, popup));
    Frame(500, 400, false, popup);
    closeUp->logic->hoveredName.clear();
    EXPECT_TRUE(Frame(500, 400, true, popup));
}

TEST_F(CloseUpTest, JustCloseClosesOnAnyClick) {
    background->properties.SetProperty("just_close", "1");
    cCloseUpPopup popup(closeUp);
    EXPECT_TRUE(popup.justClose);
    Frame(500, 400, false, popup);
    PickAt(500, 400);
    Press(true);
    EXPECT_TRUE(popup.OnInput());
    EXPECT_EQ(closeUp->GetState(), cGameForm::kDisappear);
}

} // namespace
