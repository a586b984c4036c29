// Characters and their sets: the pick by weight, joining the set of the location that holds the character, no
// set outside a location, and the smaller texture for a device that cannot hold the character's.
#include "LocationsFixture.h"

#include "framework/MathUtils.h"
#include "graphics/mesh/cMeshPart.h"
#include "resource_man/cResourceManager.h"
#include "sources/framework/cCharacter.h"
#include "sources/framework/cCharacterSet.h"

#include <filesystem>

using namespace gametest;

namespace {

using CharacterTest = LocationsTest;

// How often each of the characters with these weights is shown, over n picks.
std::vector<int> Picks(cLocationForm* location, const std::vector<int>& weights, int n) {
    // The characters get the location as parent and are not deleted here; the location's object
    // tree outlives the call.
    std::vector<cCharacter*> characters;
    for (size_t i = 0; i < weights.size(); ++i) {
        auto* character = new cCharacter("c" + std::to_string(i), location);
        // Every character joins the same set "spot", and that set must exist afterwards, because
        // at() below throws if none was made.
        character->properties.SetProperty("prob", std::to_string(weights[i]));
        character->properties.SetProperty("set", "spot");
        characters.push_back(character);
    }
    cCharacterSet* set = location->characterSets.at("spot");
    std::vector<int> shown(weights.size(), 0);
    // Without an "idle" animation nothing plays, so every update picks anew.
    for (int i = 0; i < n; ++i) {
        // A zero step is enough to trigger a pick, and exactly one character is active after each
        // update, so the counts sum to n.
        set->Update(0.0f);
        for (size_t c = 0; c < characters.size(); ++c)
            shown[c] += characters[c]->IsActive() ? 1 : 0;
    }
    return shown;
}

// The tolerance of 0.04 accepts 1840 to 2160 showings of the second character out of 4000.
TEST_F(CharacterTest, WeightsOneAndThreeShowTheSecondAboutHalfTheTime) {
    MakeLocation("loc");
    const std::vector<int> shown = Picks(location, {1, 3}, 4000);
    EXPECT_EQ(shown[0] + shown[1], 4000);
    // The expected share is 0.5 even though the weights are 1 and 3.
    EXPECT_NEAR(shown[1] / 4000.0, 0.5, 0.04);
}

// When no weight is above zero, the pick falls on the first character on every one of the 200
// updates.
TEST_F(CharacterTest, AllWeightsZeroAlwaysShowTheFirst) {
    MakeLocation("loc");
    const std::vector<int> shown = Picks(location, {0, 0, 0}, 200);
    EXPECT_EQ(shown, (std::vector<int>{200, 0, 0}));
}

// "location_2_2_2" sits inside "location_2_3", yet the set goes to the innermost location that
// holds the characters; the outer location gets no set.
TEST_F(CharacterTest, TheSetBelongsToTheLocationWhoseSceneHoldsTheCharacter) {
    MakeLocation("location_2_3");
    cLocationForm fountain("location_2_2_2", location);
    auto* first = new cCharacter("bird1", &fountain);
    auto* second = new cCharacter("bird2", &fountain);
    first->properties.SetProperty("set", "birds");
    second->properties.SetProperty("set", "birds");
    ASSERT_EQ(fountain.characterSets.count("birds"), 1u);
    cCharacterSet* birds = fountain.characterSets["birds"];
    EXPECT_EQ(birds->GetParent(), &fountain);
    // Joining a set reparents each character from the location to the set, in the order they
    // joined.
    EXPECT_EQ(first->GetParent(), birds);
    EXPECT_EQ(second->GetParent(), birds);
    EXPECT_EQ(birds->characters, (std::vector<cCharacter*>{first, second}));
    EXPECT_TRUE(location->characterSets.empty());
    EXPECT_FALSE(first->IsActive() || second->IsActive());
    birds->Update(0.0f);
    // One update makes exactly one of the two birds active.
    EXPECT_NE(first->IsActive(), second->IsActive());
}

// A character whose parent is not a location keeps that parent even though it names a set, and its
// weight stays at the default of 1.
TEST_F(CharacterTest, NoSetOutsideALocation) {
    cGameObject holder("holder", nullptr);
    auto* lone = new cCharacter("lone", &holder);
    lone->properties.SetProperty("set", "birds");
    EXPECT_EQ(lone->GetParent(), &holder);
    EXPECT_EQ(lone->prob, 1);
    EXPECT_STREQ(lone->GetTypeName(), "character");
}

TEST_F(CharacterTest, TheLowTextureOnlyWhenTheTextureIsLargerThanTheDeviceAllows) {
    MakeLocation("loc");
    // The bird draws from the 1024 x 1024 atlas "obj_locations"; a smaller picture named with "_low" stands by.
    const std::filesystem::path folder = dir / "low_textures";
    // The picture copied in only has to exist under the "_low" name; the test compares texture
    // names, not pixels.
    std::filesystem::create_directory(folder);
    std::filesystem::copy_file(std::filesystem::path(KARVEL_DEMO_DIR) / "data/textures/candle.png",
                               folder / "obj_locations_low.png");
    // Adding the folder as a source lets "obj_locations_low" resolve as a texture.
    cResourceManager::Instance()->AddSource(folder.string());
    struct Limit {
        // The destructor puts the limit back to 0 even when an ASSERT leaves the test early, so
        // later tests see the device's own limit.
        ~Limit() { cCharacter::textureLimit = 0; }
    } deviceLimitAfter;
    struct Case {
        const char* model;
        int32_t limit; // 0: the device's own
        const char* texture;
    } cases[] = {
        {"locations.bird", 0, "obj_locations"},
        {"locations.bird", 1024, "obj_locations"},
        {"locations.bird", 1023, "obj_locations_low"},
        {"locations.bird", 64, "obj_locations_low"},
        // Too large, and no smaller picture: the texture stays.
        {"locations.key", 256, "obj_l1_1_ispy_cellar"},
    };
    for (const Case& c : cases) {
        cCharacter::textureLimit = c.limit;
        auto* character = new cCharacter("bird", location);
        character->SetModel(c.model);
        // The model is applied at once here, so the texture choice can be checked without running
        // a frame.
        character->ApplyPendingModel();
        auto& parts = character->mesh.meshInstance.GetParts();
        ASSERT_FALSE(parts.empty()) << c.model;
        EXPECT_EQ(parts.front().GetLayerTextureName(0), c.texture) << c.model << " " << c.limit;
        EXPECT_NE(parts.front().GetLayerTexture(0), nullptr) << c.model << " " << c.limit;
        // lowTexture is set exactly when the "_low" picture was chosen.
        EXPECT_EQ(bool(character->lowTexture), std::string(c.texture).ends_with("_low")) << c.limit;
        delete character;
    }
}

TEST(RandomInRangeTest, LowWhenTheRangeIsEmpty) {
    // The range is taken from the second argument up to, but not including, the first; when the
    // first is not above the second, the second is returned, so (2, 5) gives 5.
    EXPECT_EQ(RandomInRange(3, 3), 3u);
    EXPECT_EQ(RandomInRange(2, 5), 5u);
    for (int i = 0; i < 50; ++i) {
        const unsigned value = RandomInRange(8, 5);
        EXPECT_TRUE(value >= 5 && value < 8) << value;
    }
}

} // namespace
