// Script values: arguments, variables by scope and the dotted paths that name objects and variables.
#include "bench/ScenarioBench.h"

#include "scene/core/cGameObject.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cLocationForm.h"
#include "sources/panels/cGamePanel.h"
#include "sources/scenario/Scenario.h"
#include "sources/scenario/ScriptValues.h"

#include <gtest/gtest.h>

namespace scenariotest {
namespace {

// A top location "loc" with the object "door" and the open sub-location "sub" with "box"; the records "global",
// "other" and "closed" (a sub-location of "loc" that is not open); the panel with "house".
class ScriptValuesTest : public ::testing::Test {
protected:
    void SetUp() override {
        loc = bench.MakeLocation("loc");
        bench.AddObject(loc, "door");
        sub = bench.MakeLocation("sub", loc);
        bench.AddObject(sub, "box");
        for (cLocationForm* form : {loc, sub})
            for (cGameObject* child : form->node.children)
                form->scriptableObjects.Add(child);
        bench.Variable("global.ce_mode") = "true";
        bench.profile->records["other"];
        bench.profile->records["closed"].parentLocation = "loc";
        new cGameObject("house", bench.Panel());
    }

    ScenarioBench bench;
    cLocationForm* loc = nullptr;
    cLocationForm* sub = nullptr;
};

struct PathCase {
    const char* path;
    const char* caller;
    const char* scope;
    const char* name;
    const char* object; // the found object's name; null when none is found
};

class ResolvedPaths : public ScriptValuesTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(ResolvedPaths, ScopeNameAndObject) {
    const PathCase& c = GetParam();
    cResolvedPath path;
    ResolveObjectPath(c.path, path, c.caller);
    EXPECT_EQ(c.scope, path.scope);
    EXPECT_EQ(c.name, path.name);
    if (c.object) {
        ASSERT_NE(nullptr, path.object);
        EXPECT_EQ(c.object, path.object->name);
    } else {
        EXPECT_EQ(nullptr, path.object);
    }
}

INSTANTIATE_TEST_SUITE_P(
    ScriptValues, ResolvedPaths,
    ::testing::Values(
        PathCase{"global.ce_mode", "loc", "global", "ce_mode", nullptr},
        PathCase{"gpanel.panel_visible", "loc", "gpanel", "panel_visible", nullptr},
        PathCase{"gpanel.house", "loc", "gpanel", "house", "house"}, PathCase{"door", "loc", "loc", "door", "door"},
        PathCase{"other.var", "loc", "other", "var", nullptr},
        PathCase{"nowhere.var", "loc", "loc", "nowhere.var", nullptr},
        PathCase{"a.b.c", "loc", "loc", "a.b.c", nullptr}, PathCase{"parent.var", "sub", "loc", "var", nullptr},
        PathCase{"parent.door", "sub", "loc", "door", "door"}, PathCase{"parent.var", "closed", "loc", "var", nullptr},
        PathCase{"parent.var", "loc", "parent", "var", nullptr}, PathCase{"sub.box", "loc", "sub", "box", "box"},
        PathCase{"loc.door", "sub", "loc", "door", "door"},
        // Without the diary's map the name is looked for as a location's.
        PathCase{"locations_map.door", "loc", "loc", "locations_map.door", nullptr}));

TEST_F(ScriptValuesTest, ArgumentsAndVariables) {
    auto scenario = ParseScenario("sub", "<s><state name=\"x\"><probe/></state></s>");
    cCommand* command = scenario->FindState("x")->children[0];
    std::string value;
    ResolveArgument("a.b.c", value, command);
    EXPECT_EQ("a.b.c", value);

    bench.Variable("sub.count") = "3";
    ResolveArgument("#count", value, command);
    EXPECT_EQ("3", value);
    bench.Variable("loc.lamp") = "on";
    EXPECT_TRUE(ReadVariable(command, "parent.lamp", value));
    EXPECT_EQ("on", value);
    EXPECT_TRUE(WriteVariable(command, "parent.lamp", "off"));
    EXPECT_EQ("off", bench.Variable("loc.lamp"));

    // A scope without a record (a new game has one for "gpanel": it goes): nothing is read or written, and no
    // record appears.
    bench.profile->records.erase("gpanel");
    value = "kept";
    EXPECT_FALSE(WriteVariable(command, "gpanel.panel_visible", "true"));
    EXPECT_FALSE(ReadVariable(command, "gpanel.panel_visible", value));
    ResolveArgument("#gpanel.panel_visible", value, command);
    EXPECT_EQ("kept", value);
    EXPECT_EQ(0u, bench.profile->records.count("gpanel"));

    // Reading a missing variable of an existing scope creates it empty.
    EXPECT_TRUE(ReadVariable(command, "global.fresh", value));
    EXPECT_EQ("", value);
    EXPECT_EQ(1u, bench.profile->records["global"].variables.count("fresh"));
}

TEST_F(ScriptValuesTest, PanelPathsBeforeThePanelNameNothing) {
    bench.DropPanel();
    cResolvedPath path;
    ResolveObjectPath("gpanel.house", path, "loc");
    EXPECT_EQ(nullptr, path.object);
    EXPECT_EQ("gpanel", path.scope);
    EXPECT_EQ("house", path.name);
}

} // namespace
} // namespace scenariotest
