// The sub-location list: registered forms keep the first of a name and are found from sub-locations, a form
// without its scene is not registered, and an object's owner is the innermost location that holds it.
#include "LocationsFixture.h"

#include "sources/framework/cSublocationList.h"

using namespace gametest;

namespace {

using SublocationListTest = LocationsTest;

TEST_F(SublocationListTest, RegisterKeepsTheFirstAndFindWorksFromSublocations) {
    MakeLocation("top");
    cLocationForm sub("sub", location);
    auto* first = new cGameForm("popup", location);
    auto* second = new cGameForm("popup", location);
    cSublocationList::Register(first);
    cSublocationList::Register(second);
    EXPECT_EQ(location->sublocations->registeredForms, (std::vector<cGameForm*>{first}));
    EXPECT_EQ(sub.sublocations->Find("popup"), first);
    EXPECT_EQ(cSublocationList::Find("none"), nullptr);
    EXPECT_FALSE(cSublocationList::IsFormModal("popup"));
    first->SetModal(true);
    EXPECT_TRUE(cSublocationList::IsFormModal("popup"));
    first->SetModal(false);
    EXPECT_FALSE(location->sublocations->IsFormRunning("popup"));
    first->Show();
    EXPECT_TRUE(location->sublocations->IsFormRunning("popup"));
    // A list other than the current location's answers whether the form is modal: appearing counts.
    EXPECT_TRUE(sub.sublocations->IsFormRunning("popup"));
    cSublocationList::Close("popup");
    EXPECT_EQ(first->GetState(), cGameForm::kDisappear);
}

TEST_F(SublocationListTest, AFormWithoutItsSceneIsNotRegistered) {
    MakeLocation("top");
    cSublocationList::RunForm("no_such_form_scene");
    EXPECT_TRUE(location->sublocations->registeredForms.empty());
    cSublocationList::RunForm("ispy_complete");
    ASSERT_EQ(location->sublocations->registeredForms.size(), 1u);
    cSublocationList::RunForm("ispy_complete");
    EXPECT_EQ(location->sublocations->registeredForms.size(), 1u);
}

TEST_F(SublocationListTest, TheOwnerIsTheInnermostLocation) {
    MakeLocation("top");
    cLocationForm sub("sub", location);
    location->sublocations->AddSublocation(&sub);
    auto* inTop = new cGameObject("a", location);
    auto* inSub = new cGameObject("b", new cGameObject("group", &sub));
    cGameObject outside("c", nullptr);
    EXPECT_EQ(location->sublocations->FindOwnerForm(inTop), location);
    EXPECT_EQ(location->sublocations->FindOwnerForm(inSub), &sub);
    EXPECT_EQ(location->sublocations->FindOwnerForm(&outside), nullptr);
    EXPECT_EQ(sub.sublocations->FindOwnerForm(inTop), nullptr);
    EXPECT_EQ(location->sublocations->GetOrCreate("sub"), &sub);
}

} // namespace
