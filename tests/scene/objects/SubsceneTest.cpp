// The subscene object: copying a scene's root children or a node's children, the shader-mode variants, a second
// "scene" adding children, missing paths and types, and a scene that copies itself.
#include "MenuFixture.h"

#include "scene/data/cSceneResource.h"
#include "scene/objects/cGameSubscene.h"

using namespace menutest;

namespace {

// "parts" mixes objects for each shader mode with a nested group. "holder" has subscenes for a
// whole scene, a node path, a missing node, a missing scene, and a scene holding an unknown type.
// "self" copies itself.
const char* const kScenes = R"(
<resource name="parts" type="scene_resource">
  <object name="a"/>
  <object name="b" shader_req="must_be"/>
  <object name="c" shader_req="must_not_be" visible="0" enable="0"/>
  <object name="group"><object name="x"/><object name="y"><object name="deep"/></object></object>
</resource>
<resource name="holder" type="scene_resource">
  <subscene name="whole" scene="parts"/>
  <subscene name="frame" scene="parts/group"/>
  <subscene name="missing" scene="parts/nothing"/>
  <subscene name="no_scene" scene="nothing"/>
  <subscene name="odd" scene="odd"/>
</resource>
<resource name="odd" type="scene_resource"><object name="fine"/><no_such_type name="bad"/><object name="after"/></resource>
<resource name="self" type="scene_resource"><subscene name="again" scene="self"/></resource>
)";

// Direct children only, in list order, so the tests also check the order of the copies.
std::vector<std::string> ChildNames(const cGameObject* object) {
    std::vector<std::string> names;
    for (const cGameObject* child : object->node.children)
        names.push_back(child->name);
    return names;
}

class SubsceneTest : public MenuTest {
protected:
    // Resolves the scene by name and builds its root under the scene root. It returns nullptr when
    // the name does not resolve, so the caller's ASSERT ends the test.
    cGameObject* BuildScene(const char* name) {
        cResourceHandle handle;
        handle.AssignScene(name);
        EXPECT_TRUE(handle) << name;
        return handle ? scene->CreateFromNode(handle.GetAs<cSceneResource>()->GetRoot(), &scene->root) : nullptr;
    }
    // Substring search over every line in the fixture's log.
    bool Logged(const std::string& part) const {
        return std::any_of(log.begin(), log.end(),
                           [&](const std::string& line) { return line.find(part) != line.npos; });
    }
};

// With shaders on, "b" (must_be) is copied and "c" (must_not_be) is left out; with shaders off it
// is the reverse. In both modes "a" and "group" are always copied.
TEST_F(SubsceneTest, CopiesChildrenOfTheRootOrOfANodeForTheShaderMode) {
    UseScenes(kScenes);
    for (bool shaders : {true, false}) {
        SCOPED_TRACE(shaders);
        g_shadersEnabled = shaders;
        // The log is cleared on each pass so Logged sees only this pass's messages.
        log.clear();
        cGameObject* holder = BuildScene("holder");
        ASSERT_NE(holder, nullptr);
        cGameObject* whole = holder->node.FindChild("whole");
        ASSERT_NE(whole, nullptr);
        EXPECT_STREQ(whole->GetTypeName(), "subscene");
        EXPECT_EQ(ChildNames(whole), (shaders ? std::vector<std::string>{"a", "b", "group"}
                                              : std::vector<std::string>{"a", "c", "group"}));
        if (!shaders) {
            cGameObject* c = whole->node.FindChild("c");
            // "c" keeps visible="0" and enable="0" from the resource, so its copy is inactive and
            // disabled.
            EXPECT_FALSE(c->IsActive());
            EXPECT_FALSE(c->IsEnabled());
        }
        // The node's children only, not the node; the copies build their own children.
        EXPECT_EQ(ChildNames(holder->node.FindChild("frame")), (std::vector<std::string>{"x", "y"}));
        EXPECT_NE(holder->node.FindByPath("frame/y/deep"), nullptr);
        EXPECT_TRUE(holder->node.FindChild("missing")->node.children.empty());
        EXPECT_TRUE(Logged("missing subscene: parts/nothing"));
        EXPECT_TRUE(Logged("missing subscene: nothing"));
        // An unknown type is logged and skipped; the rest is built.
        EXPECT_EQ(ChildNames(holder->node.FindChild("odd")), (std::vector<std::string>{"fine", "after"}));
        EXPECT_TRUE(Logged("Parent: odd\n"));
        EXPECT_TRUE(Logged("Create object failed: bad, no_such_type \n"));

        // A second scene adds its children next to the first ones.
        whole->properties.SetProperty("scene", "parts/group");
        EXPECT_EQ(ChildNames(whole).size(), 5u);
        EXPECT_EQ(ChildNames(whole).back(), "y");
        // Deleting the holder removes the whole built tree before the next pass builds it again.
        delete holder;
    }
}

// "self" copies itself endlessly, so building stops only at the nesting limit the log names, 512.
// The depth bounds leave room around that limit.
TEST_F(SubsceneTest, ASceneCopyingItselfStopsAtTheNestingLimit) {
    UseScenes(kScenes);
    cGameObject* top = BuildScene("self");
    ASSERT_NE(top, nullptr);
    int depth = 0;
    // Counts levels by following the first child down until reaching an object with no children.
    for (cGameObject* object = top; !object->node.children.empty(); object = object->node.children.front())
        ++depth;
    EXPECT_GT(depth, 100);
    EXPECT_LE(depth, 520);
    EXPECT_TRUE(Logged("nested deeper than 512"));
    delete top;
}

} // namespace
