// Name ids, property kinds and their binding in a property map.
#include "framework/cNameRegistry.h"
#include "framework/cPropertyMap.h"

#include "platform/Thread.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Destroys every singleton before and after each test, so the name registry starts empty and the
// tests below can expect ids from 1 in first-use order.
class Names : public ::testing::Test {
protected:
    void SetUp() override { cSingleton::DestroyAll(); }
    void TearDown() override { cSingleton::DestroyAll(); }
};

TEST_F(Names, IdsInOrderOfFirstUse) {
    cNameRegistry* names = cNameRegistry::Instance();
    // Each use with the id it must get: a repeated name keeps its first id, a name differing only
    // in case gets a new one, and an empty name is given its own id like any other.
    struct {
        const char* name;
        int id;
    } uses[] = {{"music_volume", 1}, {"sound_volume", 2}, {"music_volume", 1}, {"Music_volume", 3}, {"", 4},
                {"sound_volume", 2}, {"on_click", 5}};
    for (const auto& use : uses)
        EXPECT_EQ(names->GetId(use.name), use.id) << use.name;
    // The std::string overload must find the id given to the same text through the const char*
    // call.
    EXPECT_EQ(names->GetId(std::string("on_click")), 5);
}

// Two threads intern the same 200 names in the same order against one shared registry; both must
// see the same id sequence, and the ids must cover 1..200 with no repeats, so a racing name never
// gets two ids.
TEST_F(Names, ConcurrentInterningGivesEachNameOneId) {
    cNameRegistry* names = cNameRegistry::Instance();
    constexpr int kNames = 200;
    // Each thread appends only to its own ids vector, so the registry is the only state the
    // threads share.
    struct Work {
        cNameRegistry* names;
        std::vector<int> ids;
    } work[2] = {{names, {}}, {names, {}}};
    // Takes no captures and reaches everything through p; kNames is constexpr, so it is usable
    // here without capture.
    auto run = [](void* p) -> unsigned {
        auto* w = static_cast<Work*>(p);
        for (int i = 0; i < kNames; ++i)
            w->ids.push_back(w->names->GetId("name" + std::to_string(i)));
        return 0;
    };
    plat::Thread a(run, &work[0]);
    plat::Thread b(run, &work[1]);
    // Both threads are resumed before either is joined, so their interning can overlap.
    a.Resume();
    b.Resume();
    a.Join();
    b.Join();
    EXPECT_EQ(work[0].ids, work[1].ids);
    // Sized kNames + 1 so an id in 1..kNames indexes it directly; slot 0 stays unused.
    std::vector<bool> seen(kNames + 1, false);
    for (int id : work[0].ids) {
        // The range checks are fatal, so an out-of-range id stops the test before it could index
        // past seen.
        ASSERT_GE(id, 1);
        ASSERT_LE(id, kNames);
        EXPECT_FALSE(seen[id]);
        seen[id] = true;
    }
}

// An owner with members and accessors of every kind the map binds.
struct Owner {
    int number = 5;
    float ratio = 0.25f;
    std::string label = "start";
    bool flag = false;

    // Records every text setter call in order, so tests can see which values reached the owner and
    // how often.
    std::vector<std::string> texts;
    void SetTextValue(const std::string& text) { texts.push_back(text); }
    // Ignores the stored texts and returns fixed text, so a read through the getter is told apart
    // from stored text.
    void GetTextValue(std::string& out) const { out = "from getter"; }

    int level = 3;
    void SetLevel(int value) { level = value; }
    int GetLevel() const { return level; }
    // The accessor shape of an int taken by address.
    void SetLevelByAddress(const int* value) { level = *value; }
    void GetLevelByAddress(int* value) { *value = level; }

    bool checked = false;
    int checkedWrites = 0;
    void SetChecked(bool value) {
        checked = value;
        ++checkedWrites;
    }
    bool GetChecked() const { return checked; }

    float volume = 1.0f;
    void SetVolume(float value) { volume = value; }
    float GetVolume() const { return volume; }
};

// Derives from Names so the registry is reset around every property test too.
class Properties : public Names {
protected:
    // Returns the preset when GetText writes nothing, which tells "no value" apart from an empty
    // value.
    std::string Text(const char* name, const char* preset = "<unset>") {
        std::string text = preset;
        map.GetText(name, text);
        return text;
    }
    cPropertyMap map;
    Owner owner;
};

// Binds one member of each kind (int, float, string, bool) under its own name.
TEST_F(Properties, MemberKindsReadAndWriteText) {
    map.BindInt("number", &owner.number);
    map.BindFloatProperty("ratio", &owner.ratio);
    map.BindStringMember("label", &owner.label);
    map.AddBool("flag", &owner.flag);

    // Expected text after each write: an int takes a leading number and drops the rest, and gives
    // 0 for non-numeric or empty text; a float prints with six decimals, accepts leading space and
    // exponents, and "1e60" overflows to "inf"; a bool is true only for "true" or "1",
    // case-sensitive.
    struct {
        const char* name;
        const char* in;
        const char* out;
    } cases[] = {
        {"number", "42", "42"},         {"number", "-7 apples", "-7"},
        {"number", "apples", "0"},      {"number", "", "0"},
        {"ratio", "1.5", "1.500000"},   {"ratio", "x", "0.000000"},
        {"ratio", " 2e1", "20.000000"}, {"ratio", "1e60", "inf"},
        {"label", "hello", "hello"},    {"label", "", ""},
        {"flag", "true", "true"},       {"flag", "1", "true"},
        {"flag", "TRUE", "false"},      {"flag", "yes", "false"},
    };
    for (const auto& c : cases) {
        map.SetText(c.name, c.in);
        EXPECT_EQ(Text(c.name), c.out) << c.name << " <- " << c.in;
    }
    // Checks that the bound member itself changes, not only the text read back.
    map.SetText("number", "12");
    EXPECT_EQ(owner.number, 12);
    map.SetText("label", "kept");
    EXPECT_EQ(owner.label, "kept");
}

// SetValue copies raw bytes only when the size equals the property's type: sizeof(int) is taken
// for an int, while an int64_t is refused and leaves the old 77.
TEST_F(Properties, RawValuesNeedTheRightSize) {
    map.BindInt("number", &owner.number);
    map.BindFloatProperty("ratio", &owner.ratio);
    map.AddBool("flag", &owner.flag);

    int number = 77;
    EXPECT_TRUE(map.SetValue("number", &number, sizeof number));
    EXPECT_EQ(owner.number, 77);
    int64_t wide = 5;
    EXPECT_FALSE(map.SetValue("number", &wide, sizeof wide));
    EXPECT_EQ(owner.number, 77);

    float ratio = 0.75f;
    EXPECT_TRUE(map.SetValue("ratio", &ratio, sizeof ratio));
    EXPECT_EQ(owner.ratio, 0.75f);

    unsigned char byte = 2; // any non-zero byte is true
    EXPECT_TRUE(map.SetValue("flag", &byte, 1));
    EXPECT_TRUE(owner.flag);

    // A name without a property becomes a text property, which takes no raw value.
    EXPECT_FALSE(map.SetValue("state", &number, sizeof number));
    // The unknown name now exists with empty text, so the preset is overwritten with "".
    EXPECT_EQ(Text("state"), "");
}

// Text stored under a name before it is bound is applied to the member at binding time: "42"
// becomes 42 and "1" makes the bool true.
TEST_F(Properties, TextSetBeforeBindingIsTakenOver) {
    map.SetText("music_volume", "42");
    map.SetTextValue("window", "1");
    map.BindInt("music_volume", &owner.number);
    map.AddBool("window", &owner.flag);
    EXPECT_EQ(owner.number, 42);
    EXPECT_TRUE(owner.flag);
}

// Binding the name again to second.number copies the current "9" into the new member; later writes
// reach only second, leaving owner at 9.
TEST_F(Properties, RebindingCopiesTheOldTextAndOnlyTheNewOneStaysBound) {
    Owner second;
    second.number = 0;
    map.BindInt("number", &owner.number);
    map.SetText("number", "9");
    map.BindInt("number", &second.number);
    EXPECT_EQ(owner.number, 9);
    EXPECT_EQ(second.number, 9);
    map.SetText("number", "10");
    EXPECT_EQ(owner.number, 9);
    EXPECT_EQ(second.number, 10);
}

// For a name never set, GetText returns false and leaves its output untouched.
TEST_F(Properties, GetTextOfAnUnsetNameLeavesTheDefault) {
    EXPECT_EQ(Text("never_set", "default"), "default");
    std::string text = "default";
    EXPECT_FALSE(map.GetText("never_set", text));
    EXPECT_EQ(text, "default");
}

// AddCallback binds a setter and a getter, while BindCallbacks binds only a setter, so reading
// "setter_only" leaves the preset. A text callback property refuses a raw value of any size.
TEST_F(Properties, TextCallbacks) {
    map.AddCallback("both", &owner, &Owner::SetTextValue, &Owner::GetTextValue);
    map.BindCallbacks("setter_only", &owner, &Owner::SetTextValue);
    map.SetText("both", "a");
    map.SetText("setter_only", "b");
    EXPECT_EQ(owner.texts, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Text("both"), "from getter");
    EXPECT_EQ(Text("setter_only", "kept"), "kept");
    int raw = 1;
    EXPECT_FALSE(map.SetValue("both", &raw, sizeof raw));
}

// Binding a setter to a name that already holds text calls the setter once with that text.
TEST_F(Properties, CallbackBindingTakesOverEarlierText) {
    map.SetText("shader", "glow");
    map.BindCallbacks("shader", &owner, &Owner::SetTextValue);
    EXPECT_EQ(owner.texts, (std::vector<std::string>{"glow"}));
}

// Int callbacks in both accessor shapes, by value and through pointers, plus one with no getter;
// text is parsed like an int member, so "12abc" gives 12.
TEST_F(Properties, IntCallbacks) {
    map.BindIntCallbacks("level", &owner, &Owner::GetLevel, &Owner::SetLevel);
    map.BindIntCallbacks("by_address", &owner, &Owner::GetLevelByAddress, &Owner::SetLevelByAddress);
    map.BindIntCallbacks("font_id", &owner, nullptr, &Owner::SetLevel);

    EXPECT_EQ(Text("level"), "3");
    map.SetText("level", "12abc");
    EXPECT_EQ(owner.level, 12);
    map.SetText("by_address", "-4");
    EXPECT_EQ(owner.level, -4);
    EXPECT_EQ(Text("by_address"), "-4");

    // A raw int of the right size reaches the setter.
    int value = 30;
    EXPECT_TRUE(map.SetValue("level", &value, sizeof value));
    EXPECT_EQ(owner.level, 30);

    map.SetText("font_id", "22");
    EXPECT_EQ(owner.level, 22);
    EXPECT_EQ(Text("font_id", "none"), "none"); // no getter: nothing written
}

// Bool callbacks follow the bool text rules, so "on" is false; the getter's result reads back as
// "true" or "false".
TEST_F(Properties, BoolCallbacks) {
    map.BindBoolCallbacks("checked", &owner, &Owner::GetChecked, &Owner::SetChecked);
    map.BindBoolCallbacks("vertical", &owner, nullptr, &Owner::SetChecked);
    struct {
        const char* text;
        bool value;
    } cases[] = {{"1", true}, {"0", false}, {"true", true}, {"on", false}};
    for (const auto& c : cases) {
        map.SetText("checked", c.text);
        EXPECT_EQ(owner.checked, c.value) << c.text;
        EXPECT_EQ(Text("checked"), c.value ? "true" : "false");
    }
    // An int32_t-sized raw value is accepted by a bool callback property, and a non-zero value
    // makes it true.
    int32_t four = 7;
    EXPECT_TRUE(map.SetValue("checked", &four, sizeof four));
    EXPECT_TRUE(owner.checked);
    EXPECT_EQ(Text("vertical", "kept"), "kept");
    map.SetText("vertical", "false");
    EXPECT_FALSE(owner.checked);
}

// Float callbacks print with six decimals, like a float member.
TEST_F(Properties, FloatCallbacks) {
    map.BindFloatCallbacks("music_volume", &owner, &Owner::GetVolume, &Owner::SetVolume);
    map.BindFloatCallbacks("fov", &owner, nullptr, &Owner::SetVolume);
    map.SetText("music_volume", "0.375");
    EXPECT_FLOAT_EQ(owner.volume, 0.375f);
    EXPECT_EQ(Text("music_volume"), "0.375000");
    float raw = 0.5f;
    EXPECT_TRUE(map.SetValue("music_volume", &raw, sizeof raw));
    // A 2-byte raw value is refused, so the volume stays at 0.5.
    EXPECT_FALSE(map.SetValue("music_volume", &raw, 2));
    EXPECT_FLOAT_EQ(owner.volume, 0.5f);
    EXPECT_EQ(Text("fov", "kept"), "kept"); // no getter: the text stays
    // "1e60" overflows float and reaches the setter as infinity.
    map.SetText("fov", "1e60");
    EXPECT_TRUE(std::isinf(owner.volume));
}

} // namespace
