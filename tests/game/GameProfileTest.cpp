// The game profile: variables, inventory counts, saved object states, and the body as a reader and writer pair
// (a whole round trip, the byte layout of its parts, and every cut-short or damaged body failing cleanly).
#include "framework/BinaryArchive.h"
#include "framework/cMemoryStream.h"
#include "framework/cSingleton.h"
#include "scene/core/cGameObject.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cLocationForm.h"
#include "sources/framework/cSublocationList.h"
#include "sources/scenario/cScenarioRunner.h"
#include "sources/scenario/cScenarioThread.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Serialises only the body through WriteBody into a memory stream and copies its bytes, so tests
// can compare and cut them.
std::vector<uint8_t> Body(cGameProfile& profile) {
    cMemoryStream stream;
    profile.WriteBody(stream);
    return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetSize());
}

// After writing, the stream's position is at its end, so the seek back to the start is needed
// before ReadBody. An empty vector skips the write and reads from an empty stream.
bool Read(cGameProfile& profile, const std::vector<uint8_t>& bytes) {
    cMemoryStream stream;
    if (!bytes.empty())
        stream.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    stream.Seek(0, cStream::kSeekBegin);
    return profile.ReadBody(stream);
}

// A literal with its zero bytes.
template <size_t N> std::string Bytes(const char (&literal)[N]) {
    // N counts the terminating zero the literal adds. N - 1 drops it and keeps any zero bytes
    // written inside.
    return std::string(literal, N - 1);
}

// A profile with something in every field.
void Fill(cGameProfile& profile) {
    // Values lie away from the defaults shown by the reset test, such as showTips false and
    // hintProgress 0.5, so a dropped field would change the bytes.
    profile.currentLocation = "location_2_3";
    profile.items = {{"key", 2}, {"lamp_glass", 1}};
    cLocationRecord& record = profile.FindOrAddRecord("location_2_3");
    cObjectState state;
    state.transform.m[3][0] = 12.5f;
    state.transform.m[0][3] = 7.0f; // not stored
    state.clickEnabled = true;
    state.visible = true;
    state.colour = cColor{0.25f, 0.5f, 0.75f, 0.5f};
    record.objectStates["gate.lock"] = state;
    record.objectAnimations["gate"] = {"open", 1.5f, true, true};
    record.modelAnimations["fountain"] = {"spray", 0.25f, false, false};
    record.variables["code"] = "4213";
    record.gamePanelShown = true;
    record.time = 42.0f;
    record.openSublocation = "location_2_2_1";
    record.parentLocation = "none";
    record.threadData.Write("threads", 7);
    record.stateData.Write("st", 2);
    // The goal text holds a non-ASCII character in a UTF-16 literal.
    profile.goals = {{2, "find_ada", u"Find Ada \u00e9"}};
    profile.shownTips = {{"tip_1", true}};
    profile.showTips = false;
    profile.noHelp = true;
    profile.persistentSounds = {"rain"};
    profile.cursorObjects = {"location_2_3.lantern"};
    profile.reservedFlag = true;
    profile.hintProgress = 0.5f;
    profile.ispyScenes = {{{{"key", true}, {"compass", false}}, "l1_1_ispy_cellar", "list_a", false, true}};
    profile.gameFinished = true;
    profile.journalTexts = {"page one"};
    profile.reservedNumbers = {3, -4};
    profile.reservedStrings = {"r"};
    profile.reservedTriples = {{"a", "b", "c"}};
    profile.journalPages = {"journal_1"};
    profile.diaryOpen = true;
    profile.morphingFound = 5;
}

class GameProfileTest : public ::testing::Test {
protected:
    // Destroys every singleton after each test so none carries over into the next.
    void TearDown() override { cSingleton::DestroyAll(); }
};

TEST_F(GameProfileTest, ResetLeavesTheTwoScopesOfANewGameAndTheyComeBack) {
    cGameProfile profile;
    ASSERT_EQ(profile.records.size(), 2u);
    EXPECT_EQ(profile.records["global"].variables,
              (std::map<std::string, std::string>{{"ce_mode", "false"}, {"show_help", "true"}}));
    EXPECT_EQ(profile.records["gpanel"].variables, (std::map<std::string, std::string>{{"panel_visible", "true"}}));
    EXPECT_TRUE(profile.showTips);
    EXPECT_FLOAT_EQ(profile.hintProgress, 1.0f);

    cGameProfile read;
    // Clearing the records first shows that both come back from the body, not from the
    // constructor.
    read.records.clear();
    ASSERT_TRUE(Read(read, Body(profile)));
    ASSERT_EQ(read.records.size(), 2u);
    EXPECT_EQ(read.records["global"].variables, profile.records["global"].variables);
    // A record read from a body is marked stored.
    EXPECT_TRUE(read.records["gpanel"].stored);
}

TEST_F(GameProfileTest, AFullBodyReadsBackAsWritten) {
    cGameProfile profile;
    Fill(profile);
    const std::vector<uint8_t> bytes = Body(profile);
    cGameProfile read;
    ASSERT_TRUE(Read(read, bytes));
    // Writing what was read gives the same bytes, so the reader and writer agree field for field.
    EXPECT_EQ(Body(read), bytes);
    const cLocationRecord& record = read.records.at("location_2_3");
    const cObjectState& state = record.objectStates.at("gate.lock");
    // Only three columns are stored: the fourth comes back as that of an affine transform.
    EXPECT_FLOAT_EQ(state.transform.m[0][3], 0.0f);
    EXPECT_FLOAT_EQ(state.transform.m[3][3], 1.0f);
    EXPECT_FLOAT_EQ(state.transform.m[3][0], 12.5f);
    EXPECT_FLOAT_EQ(state.colour.r, 0.25f);
    EXPECT_FLOAT_EQ(state.colour.a, 0.5f);
    EXPECT_EQ(read.goals.at(0).text, u"Find Ada \u00e9");
    EXPECT_TRUE(record.stored);
    EXPECT_EQ(read.ispyScenes.at(0).items.at("key"), true);
    EXPECT_TRUE(read.ispyScenes.at(0).open);
    EXPECT_FALSE(read.ispyScenes.at(0).spare);
}

// The file is the body of Fill as the format lays it out; KARVEL_UPDATE_GOLDEN writes it anew.
TEST_F(GameProfileTest, AFullBodyMatchesItsGoldenBytes) {
    cGameProfile profile;
    Fill(profile);
    const std::vector<uint8_t> bytes = Body(profile);
    const std::string path = std::string(KARVEL_TEST_DIR) + "/golden/profile_body.bin";
    // A missing file is written and the test fails so it gets looked at. With the variable set,
    // the file is rewritten and no comparison is made.
    if (std::getenv("KARVEL_UPDATE_GOLDEN") || !std::filesystem::exists(path)) {
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!std::getenv("KARVEL_UPDATE_GOLDEN"))
            ADD_FAILURE() << path << " was missing and has been written: look at it";
        return;
    }
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> golden{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    EXPECT_EQ(bytes, golden);
}

TEST_F(GameProfileTest, ThreadsGoIntoTheLocationsRecordAndLoadOnlyOnceItIsStored) {
    cGameProfile profile;
    cScenarioRunner runner;
    // There is no record for "l" yet, so nothing loads.
    EXPECT_FALSE(profile.LoadScenarioThreads("l", runner));
    cLocationRecord& record = profile.FindOrAddRecord("l");
    record.threadData.Write("an older, longer save", 21);
    // A record with thread data that is not marked stored still does not load.
    EXPECT_FALSE(profile.LoadScenarioThreads("l", runner));
    // Without a scenario the runner writes no threads: four bytes, with nothing of the older save after them.
    profile.SaveScenarioThreads("l", runner);
    // The older 21 bytes are dropped, not partly overwritten.
    EXPECT_EQ(record.threadData.GetSize(), 4u);
    // Once stored, the empty thread list loads.
    record.stored = true;
    EXPECT_TRUE(profile.LoadScenarioThreads("l", runner));
    // A thread that needs a scenario does not load.
    const uint32_t one = 1;
    // The first four bytes are overwritten with a count of one, and no thread bytes follow them.
    record.threadData.Seek(0, cStream::kSeekBegin);
    record.threadData.Write(&one, 4);
    EXPECT_FALSE(profile.LoadScenarioThreads("l", runner));
    EXPECT_TRUE(runner.threads.empty());
    // A record made by saving is not stored by that alone.
    profile.SaveScenarioThreads("new", runner);
    EXPECT_FALSE(profile.LoadScenarioThreads("new", runner));
}

TEST_F(GameProfileTest, TheHiddenObjectSceneEndsWithTheSpareFlagThenOpenAndKeysKeepHighBytes) {
    cGameProfile profile;
    // Without records the body is short, and the runs checked below sit in a small buffer.
    profile.records.clear();
    profile.ispyScenes = {{{}, "s", "t", false, true}};
    profile.items = {{"\xC3\xA9t\xC3\xA9", 1}};
    const std::vector<uint8_t> bytes = Body(profile);
    // Searching the body as a string finds the expected byte runs wherever they sit.
    const std::string text(bytes.begin(), bytes.end());
    // Item name: length 5, then the bytes as they are.
    EXPECT_NE(text.find(Bytes("\x05\0\0\0\xC3\xA9t\xC3\xA9\x01\0\0\0")), std::string::npos);
    // Scene: no items, "s", "t", spare 0, open 1, then the game-finished flag.
    EXPECT_NE(text.find(Bytes("\0\0\0\0\x01\0\0\0s\x01\0\0\0t\x00\x01")), std::string::npos);
}

TEST_F(GameProfileTest, EveryCutShortBodyFailsAndChangesNothing) {
    cGameProfile profile;
    Fill(profile);
    const std::vector<uint8_t> bytes = Body(profile);
    // Every prefix from one byte up to one short of the whole is tried. Size zero is the
    // empty-stream case tested separately.
    for (size_t size = 1; size < bytes.size(); ++size) {
        cGameProfile read;
        // currentLocation is a marker: a failed read must leave it as it was.
        read.currentLocation = "untouched";
        const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + size);
        EXPECT_FALSE(Read(read, cut)) << size;
        EXPECT_EQ(read.currentLocation, "untouched") << size;
    }
}

TEST_F(GameProfileTest, AHugeCountFailsTheLoad) {
    cGameProfile profile;
    profile.records.clear();
    std::vector<uint8_t> bytes = Body(profile);
    // The item count follows the engine body (17 bytes) and the empty location (4 bytes).
    const uint32_t huge = 0x40000000u;
    std::memcpy(&bytes[21], &huge, 4);
    cGameProfile read;
    // A count of 0x40000000 is far beyond the bytes that remain, and the read reports failure.
    EXPECT_FALSE(Read(read, bytes));
}

TEST_F(GameProfileTest, AnEmptyStreamReadsNothing) {
    cGameProfile read;
    read.currentLocation = "kept";
    // An empty stream counts as success and changes nothing.
    EXPECT_TRUE(Read(read, {}));
    EXPECT_EQ(read.currentLocation, "kept");
}

TEST_F(GameProfileTest, VariablesByScopeAndName) {
    cGameProfile profile;
    profile.currentLocation = "gpanel";
    // With the current location "gpanel", a name with no scope resolves in that record, and both
    // calls return the same string.
    EXPECT_EQ(&profile.GetVariable("gpanel.panel_visible"), &profile.GetVariable("panel_visible"));
    // Only the first dot splits the scope from the name; the rest stays part of the variable's
    // name.
    profile.GetVariable("a.b.c") = "x";
    EXPECT_EQ(profile.records["a"].variables["b.c"], "x");
    // Reading creates it, empty.
    EXPECT_EQ(profile.GetVariable("global.unknown"), "");
    EXPECT_EQ(profile.records["global"].variables.count("unknown"), 1u);
}

TEST_F(GameProfileTest, ItemCounts) {
    struct Case {
        int32_t held;
        int32_t delta;
        std::vector<cGameProfile::Item> expected;
    };
    // The cases work out as follows: 1 - 1 removes the entry, 1 - 2 keeps it at -1, 0 - 1 adds
    // nothing, 0 + 2 adds key at 2, and 2 + 1 gives 3.
    const Case cases[] = {{1, -1, {}}, {1, -2, {{"key", -1}}}, {0, -1, {}}, {0, 2, {{"key", 2}}}, {2, 1, {{"key", 3}}}};
    for (const Case& c : cases) {
        cGameProfile profile;
        if (c.held != 0)
            profile.items = {{"key", c.held}};
        profile.AddItemCount("key", c.delta);
        ASSERT_EQ(profile.items.size(), c.expected.size()) << c.held << " " << c.delta;
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(profile.items[i].count, c.expected[i].count);
    }
}

TEST_F(GameProfileTest, ObjectStatesByPathAndAlias) {
    cGameObject root("location_2_3", nullptr);
    auto* gate = new cGameObject("gate", &root);
    gate->properties.SetProperty("scriptable", "true");
    auto* lock = new cGameObject("lock", gate);
    SetClickEnabled(lock, true);
    auto* plain = new cGameObject("plain", &root);
    (void)plain;
    cGameProfile profile;
    // Saving marks the record stored and keys each state by its dotted path below the root, such
    // as "gate.lock".
    profile.SaveLocationObjects("location_2_3", "", &root);
    cLocationRecord& record = profile.records["location_2_3"];
    EXPECT_TRUE(record.stored);
    ASSERT_NE(record.FindObjectState("gate.lock"), nullptr);
    EXPECT_TRUE(record.FindObjectState("gate.lock")->clickEnabled);
    // Only scriptable objects have an alias; a bare name finds the others only where it is their path.
    EXPECT_EQ(record.FindObjectState("gate"), &record.objectStates["gate"]);
    EXPECT_EQ(record.FindObjectState("lock"), nullptr);
    EXPECT_NE(record.FindObjectState("plain"), nullptr);

    // A full path with the location first succeeds. "gate" alone and "location_2_3.lock" return
    // false.
    EXPECT_TRUE(profile.SetObjectVisible("location_2_3.gate.lock", false));
    EXPECT_FALSE(profile.SetObjectVisible("gate", true));
    EXPECT_FALSE(profile.SetObjectEnabled("location_2_3.lock", true));
    lock->properties.active = true;
    // Restoring applies the saved states: lock's visibility was set false above, and its saved
    // click flag is true.
    profile.RestoreLocationObjects(record, "", &root);
    EXPECT_FALSE(lock->properties.active);
    EXPECT_TRUE(IsClickEnabled(lock));
}

// The aliases are not saved: a record read back finds a scriptable object below a holder by the one stored path that
// ends in its name, until its location is stored again and the aliases are known once more.
TEST_F(GameProfileTest, ARecordReadBackFindsAnObjectBelowAHolderByItsName) {
    cGameObject root("figurehouse", nullptr);
    // The tree is figurehouse > rooms > {room1 > chain, room2 > chain, latch}. Only the rooms are
    // scriptable.
    auto* rooms = new cGameObject("rooms", &root);
    for (const char* name : {"room1", "room2"}) {
        auto* room = new cGameObject(name, rooms);
        room->properties.SetProperty("scriptable", "true");
        SetClickEnabled(room, true);
        (void)new cGameObject("chain", room);
    }
    (void)new cGameObject("latch", rooms);
    cGameProfile profile;
    profile.SaveLocationObjects("figurehouse", "", &root);

    cGameProfile read;
    // The record is read back from the body, so lookups below have no aliases and go by path
    // endings.
    ASSERT_TRUE(Read(read, Body(profile)));
    cLocationRecord& record = read.records.at("figurehouse");
    ASSERT_EQ(record.FindObjectState("room1"), &record.objectStates.at("rooms.room1"));
    EXPECT_TRUE(record.FindObjectState("room1")->clickEnabled);
    // "rooms" is a stored path in its own right.
    EXPECT_EQ(record.FindObjectState("rooms"), &record.objectStates.at("rooms"));
    // Two paths end in it: which one the script meant cannot be told.
    EXPECT_EQ(record.FindObjectState("chain"), nullptr);
    // Matching is by whole segment: "oom1" does not match room1.
    EXPECT_EQ(record.FindObjectState("oom1"), nullptr);

    read.SaveLocationObjects("figurehouse", "", &root);
    // After saving again, room2 is found by its alias, while latch, which is not scriptable, is
    // not found by its bare name.
    EXPECT_EQ(record.FindObjectState("room2"), &record.objectStates.at("rooms.room2"));
    EXPECT_EQ(record.FindObjectState("latch"), nullptr);
}

TEST_F(GameProfileTest, AnimationEntriesOfBothKindsFollowPlayingAndDirection) {
    cGameProfile profile;
    cLocationRecord& record = profile.FindOrAddRecord("l");
    record.objectAnimations["a"] = {"open", 2.0f, false, false};
    record.modelAnimations["b"] = {"open", 0.5f, false, false};
    record.modelAnimations["c"] = {"other", 0.5f, false, false};
    // Entries of both maps are matched by animation name. The result is true for location "l" and
    // false for a record that does not exist.
    EXPECT_TRUE(profile.SetObjectAnimPlaying("l", "open", true, true));
    EXPECT_FALSE(profile.SetObjectAnimPlaying("missing", "open", true, true));
    EXPECT_TRUE(record.objectAnimations["a"].playing);
    // This call takes b's time from 0.5 to 0.
    EXPECT_FLOAT_EQ(record.modelAnimations["b"].time, 0.0f);
    // c plays another animation and is left alone.
    EXPECT_FALSE(record.modelAnimations["c"].playing);
    // Direction false marks backward on the matching entries of both kinds only.
    profile.SetObjectAnimForward("l", "open", false);
    EXPECT_TRUE(record.objectAnimations["a"].backward);
    EXPECT_TRUE(record.modelAnimations["b"].backward);
    EXPECT_FALSE(record.modelAnimations["c"].backward);
}

} // namespace

namespace {

TEST(GameProfileLocationTest, StoringALocationKeepsItsClockOpenSublocationAndParent) {
    cLocationForm top("location_2_3", nullptr);
    cLocationForm shed("location_2_2_1", &top);
    top.locationTime = 12.5f;
    // The open sublocation counts only while its state is kWorking.
    top.sublocations->openSublocation = &shed;
    shed.state = cGameForm::kWorking;
    cGameProfile profile;
    profile.StoreLocationState(&top);
    // Storing the child records its parent's name and marks its record stored.
    profile.StoreLocationState(&shed);
    EXPECT_FLOAT_EQ(profile.records["location_2_3"].time, 12.5f);
    EXPECT_EQ(profile.records["location_2_3"].openSublocation, "location_2_2_1");
    EXPECT_EQ(profile.records["location_2_2_1"].parentLocation, "location_2_3");
    EXPECT_TRUE(profile.records["location_2_2_1"].stored);
    // Leaving, or with the sub-location on its way out, nothing is open.
    shed.state = cGameForm::kDisappear;
    profile.StoreLocationState(&top);
    EXPECT_EQ(profile.records["location_2_3"].openSublocation, "");
    // The pointer is cleared before the forms go at scope end. With no fixture and no TearDown,
    // the test destroys the singletons itself.
    top.sublocations->openSublocation = nullptr;
    cSingleton::DestroyAll();
}

} // namespace
