// The game object: loading from compiled scenes, the update, input and draw walks, lookups, events and the order
// of destruction.
#include "SceneObjectFixture.h"

#include "framework/cFunctionDelegate.h"
#include "framework/cMemberDelegate.h"
#include "scene/data/cSceneData.h"
#include "scene/objects/cGameCamera.h"

using namespace scenetest;

namespace {

using ::testing::ElementsAre;

// Turns objects into their names, so walks and lookups can be compared with ElementsAre.
std::vector<std::string> Names(const std::vector<cGameObject*>& objects) {
    std::vector<std::string> names;
    for (const cGameObject* object : objects)
        names.push_back(object->name);
    return names;
}

// Records "on_delete" with the object's name.
std::vector<std::string> g_deleted;
void RecordDelete(cGameObject* object) {
    g_deleted.push_back(object->name);
}

class GameObjectTest : public SceneGraphTest {};

TEST_F(GameObjectTest, LoadBuildsTheTreeWithPropertiesFlagsAndMatrices) {
    cGameObject* top = Build(R"(
        <probe name="a" local="1 0 0 0 1 0 0 0 1 10 20 30" color="0.75 1 0.5 0.25" sort="-3" tooltip="hi">
            <probe name="b" visible="false" enable="0"/>
        </probe>
        <object name="c" visible="TRUE"/>)");
    ASSERT_NE(top, nullptr);
    EXPECT_STREQ(top->GetTypeName(), "object");
    ASSERT_EQ(top->node.children.size(), 2u);
    cGameObject* a = top->node.FindChild("a");
    ASSERT_NE(a, nullptr);
    EXPECT_STREQ(a->GetTypeName(), "probe");
    EXPECT_EQ(a->sort, -3);
    EXPECT_EQ(a->properties.GetProperty("tooltip"), "hi");
    EXPECT_EQ(a->properties.GetProperty("missing"), "");
    EXPECT_FLOAT_EQ(a->transform.worldMatrix.m[3][1], 20.0f);
    EXPECT_FLOAT_EQ(a->transform.worldColour.g, 0.5f);
    cGameObject* b = a->node.FindChild("b");
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->properties.active);
    EXPECT_FALSE(b->properties.enabled);
    // Only exactly "1" or "true" makes an object visible.
    EXPECT_FALSE(top->node.FindChild("c")->properties.active);
}

TEST_F(GameObjectTest, UnknownTypeLogsTwoLinesAndLoadingGoesOn) {
    // The unknown type "nothing" is skipped together with its subtree, so "inner" is never built,
    // while the later sibling "y" is.
    cGameObject* top = Build(R"(<nothing name="x"><probe name="inner"/></nothing><probe name="y"/>)");
    ASSERT_NE(top, nullptr);
    EXPECT_THAT(Names(top->node.children), ElementsAre("y"));
    std::string text;
    for (const std::string& line : log)
        text += line;
    EXPECT_NE(text.find("Parent: scene"), std::string::npos) << text;
    EXPECT_NE(text.find("Create object failed: x, nothing"), std::string::npos) << text;
}

TEST_F(GameObjectTest, VariantsAreSkippedBySupportForShaders) {
    // "must_be" is built only when shaders are on, and "must_not_be" only when they are off. A
    // skipped variant takes its children, such as "deep", with it.
    const std::string xml =
        R"(<probe name="always"/><probe name="with" shader_req="must_be"><probe name="deep"/></probe>
                               <probe name="without" shader_req="must_not_be"/>)";
    struct Case {
        bool shaders;
        std::vector<std::string> built;
    } cases[] = {{true, {"always", "with"}}, {false, {"always", "without"}}};
    for (const Case& c : cases) {
        // The global is set before Build, because the variant choice is made while loading.
        g_shadersEnabled = c.shaders;
        cGameObject* top = Build(xml);
        EXPECT_EQ(Names(top->node.children), c.built) << "shaders " << c.shaders;
        delete top;
    }
}

TEST_F(GameObjectTest, ChildOnLoadedRunsBeforeLaterSiblingsExist) {
    struct Watcher : cGameObject {
        using cGameObject::cGameObject;
        // A count of 1 means the parent holds only this object, so "later" is not yet created when
        // OnLoaded runs.
        void OnLoaded() override { siblingsAtLoad = node.parent->node.children.size(); }
        size_t siblingsAtLoad = 0;
    };
    scene->factory.Register("watcher", cObjectFactory::Create<Watcher>);
    cGameObject* top = Build(R"(<watcher name="w"><probe name="c"/></watcher><probe name="later"/>)");
    auto* watcher = static_cast<Watcher*>(top->node.FindChild("w"));
    EXPECT_EQ(watcher->siblingsAtLoad, 1u);
    EXPECT_EQ(watcher->node.children.size(), 1u);
}

TEST_F(GameObjectTest, UpdateSkipsInactiveButCarriesOutTheirPendingDelete) {
    cGameObject* top = Build(R"(<probe name="a"/><probe name="b" visible="0"/><probe name="c"/>)");
    cGameObject* b = top->node.FindChild("b");
    g_deleted.clear();
    b->SetEventHandler("on_delete", cSharedPtr<cDelegate>(MakeFunctionDelegate(RecordDelete)));
    // Drops the calls recorded while building, so only this frame's walk is compared.
    TakeCalls();
    scene->Update(0.1f);
    EXPECT_THAT(TakeCalls(), ElementsAre("upd:a", "upd:c"));
    // The deletion is carried out in the next Update even though "b" is inactive and gets no
    // update. on_delete fires, "b" leaves the children, and the walk still reaches "c".
    b->DeleteLater();
    scene->Update(0.1f);
    EXPECT_THAT(g_deleted, ElementsAre("b"));
    EXPECT_THAT(Names(top->node.children), ElementsAre("a", "c"));
    // The walk goes on at the same position after a deletion.
    EXPECT_THAT(TakeCalls(), ElementsAre("upd:a", "upd:c"));
}

TEST_F(GameObjectTest, WalksByActiveAndEnabled) {
    // Inactive: no update, input or draw for the object or its subtree. Disabled: update and draw, no input at all.
    cGameObject* top = Build(R"(<probe name="on"><probe name="on2"/></probe>
                                <probe name="hidden" visible="0"><probe name="hidden2"/></probe>
                                <probe name="off" enable="0"><probe name="off2"/></probe>)");
    ASSERT_NE(top, nullptr);
    scene->Update(0.0f);
    TakeCalls();
    scene->ProcessInput();
    // Each object gets its pre-input call and then its input call before its children do. The
    // disabled "off" subtree gets neither.
    EXPECT_THAT(TakeCalls(), ElementsAre("pre:on", "in:on", "pre:on2", "in:on2"));
    scene->Update(0.0f);
    EXPECT_THAT(TakeCalls(), ElementsAre("upd:on", "upd:on2", "upd:off", "upd:off2"));
    scene->Render();
    std::vector<std::string> drawn = TakeCalls();
    // The order of draws is not checked, only which objects draw.
    std::sort(drawn.begin(), drawn.end());
    EXPECT_THAT(drawn, ElementsAre("draw:off", "draw:off2", "draw:on", "draw:on2"));
}

TEST_F(GameObjectTest, AlphaAtOrBelowTheLimitCullsTheSubtree) {
    struct Case {
        const char* alpha;
        bool drawn;
    } cases[] = {{"0", false}, {"0.0001", false}, {"0.00011", true}, {"1", true}};
    for (const Case& c : cases) {
        cGameObject* top = Build(std::string(R"(<probe name="p" color=")") + c.alpha +
                                 R"( 1 1 1"><probe name="child" color="1 1 1 1"/></probe>)");
        scene->Update(0.0f);
        TakeCalls();
        scene->Render();
        EXPECT_EQ(TakeCalls().size(), c.drawn ? 2u : 0u) << "alpha " << c.alpha;
        delete top;
    }
}

TEST_F(GameObjectTest, ModalThreeLevelsDownGivesAncestorsOnlyPreInput) {
    cGameObject* top = Build(R"(<probe name="a"><probe name="b"><probe name="m"><probe name="mc"/></probe></probe>
                                <probe name="bs"/></probe><probe name="out"/>)");
    cGameObject* modal = top->node.FindDescendant("m");
    modal->SetModal(true);
    TakeCalls();
    scene->ProcessInput();
    // Objects outside the modal subtree, both its ancestors and their other children, get only
    // pre-input. The modal object and its subtree get both calls.
    EXPECT_THAT(TakeCalls(), ElementsAre("pre:a", "pre:b", "pre:m", "in:m", "pre:mc", "in:mc", "pre:bs", "pre:out"));
    // A modal top that returns true keeps input from its children.
    static_cast<ProbeObject*>(modal)->blockInput = true;
    scene->ProcessInput();
    EXPECT_THAT(TakeCalls(), ElementsAre("pre:a", "pre:b", "pre:m", "in:m", "pre:mc", "pre:bs", "pre:out"));
}

TEST_F(GameObjectTest, OnInputTrueRestrictsTheChildren) {
    cGameObject* top = Build(R"(<probe name="form"><probe name="button"/></probe><probe name="next"/>)");
    // When OnInput returns true, the form's children get only pre-input, while the later sibling
    // "next" still gets both calls.
    static_cast<ProbeObject*>(top->node.FindChild("form"))->blockInput = true;
    TakeCalls();
    scene->ProcessInput();
    EXPECT_THAT(TakeCalls(), ElementsAre("pre:form", "in:form", "pre:button", "pre:next", "in:next"));
}

TEST_F(GameObjectTest, InputConsumedStopsTheWalk) {
    struct Consumer : ProbeObject {
        using ProbeObject::ProbeObject;
        bool OnInput() override {
            // Once input is consumed the walk stops at once: "below" and "after" get no call at
            // all, not even pre-input.
            cSceneManager::Instance()->inputConsumed = true;
            return ProbeObject::OnInput();
        }
    };
    scene->factory.Register("consumer", cObjectFactory::Create<Consumer>);
    Build(R"(<probe name="a"/><consumer name="c"><probe name="below"/></consumer><probe name="after"/>)");
    TakeCalls();
    scene->ProcessInput();
    EXPECT_THAT(TakeCalls(), ElementsAre("pre:a", "in:a", "pre:c", "in:c"));
}

TEST_F(GameObjectTest, HandlerChangingTheChildrenEndsTheWalkForTheFrame) {
    cGameObject* top = Build(R"(<probe name="a"/><probe name="b"/><probe name="c"/>)");
    struct Adder : cGameObject {
        using cGameObject::cGameObject;
        int Update(float) override {
            new ProbeObject("added", node.parent);
            return 0;
        }
    };
    auto* adder = new Adder("adder", nullptr);
    adder->node.SetParent(top, false);
    // Moves the adder to the front of the children, as the names checked below show, so it is
    // updated before "a", "b" and "c".
    adder->MoveAmongSiblings(true);
    TakeCalls();
    // The adder's update adds a child to the top, and the top's walk ends for this frame, so "a",
    // "b" and "c" are not updated.
    top->Update(0.0f);
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_THAT(Names(top->node.children), ElementsAre("adder", "a", "b", "c", "added"));
}

TEST_F(GameObjectTest, Lookups) {
    cGameObject* top = Build(R"(
        <object name="x"><object name="y1" kind="k"/></object>
        <object name="x"><object name="y2" kind="k"/></object>
        <object name="n1" kind="k"/><object name="n2"/><object name="n4"/>
        <object name="deep"><object name="inner"><object name="target"/></object></object>
        <object name="target"/>)");
    const cObjectNode& node = top->node;
    // At each step the path follows the first child with that name.
    EXPECT_EQ(node.FindByPath("x/y1"), top->node.children[0]->node.children[0]);
    // The later sibling of the same name is not tried.
    EXPECT_EQ(node.FindByPath("x/y2"), nullptr);
    EXPECT_EQ(node.FindByPath("deep/inner/target")->node.parent->name, "inner");
    // The trailing slash leaves an empty last name, and it matches nothing.
    EXPECT_EQ(node.FindByPath("deep/"), nullptr);
    // Pre-order: the subtree of an earlier child is searched before a later child.
    EXPECT_EQ(node.FindDescendant("target")->node.parent->name, "inner");
    EXPECT_EQ(node.FindDescendant("none"), nullptr);

    std::vector<cGameObject*> numbered;
    // Counting starts from "n" plus 1 and ends at the first missing number, so "n4" is not reached
    // once "n3" is missing.
    node.CollectNumberedChildren(numbered, "n", 1);
    EXPECT_THAT(Names(numbered), ElementsAre("n1", "n2"));

    // Only the top's direct children are searched, so "y1" and "y2", grandchildren with the same
    // kind, are not found.
    EXPECT_EQ(node.FindChildByProperty("kind", "k")->name, "n1");
    std::vector<cGameObject*> withKind, without;
    node.FindChildrenByProperty(withKind, "kind", "k");
    EXPECT_THAT(Names(withKind), ElementsAre("n1"));
    // An empty value matches each child without the property, because a missing property reads as
    // "". That is 6 of the 7 children, all but "n1".
    node.FindChildrenByProperty(without, "kind", "");
    EXPECT_EQ(without.size(), 6u);
}

TEST_F(GameObjectTest, DestructionGoesLastChildFirstAndFiresOnDeleteBeforeGrandchildren) {
    cGameObject* top = Build(R"(<object name="a"><object name="a1"/><object name="a2"/></object>
                                <object name="b"><object name="b1"/></object>)");
    g_deleted.clear();
    cSharedPtr<cDelegate> handler(MakeFunctionDelegate(RecordDelete));
    std::vector<cGameObject*> all{top};
    // The loop uses indexes because push_back can reallocate, which would break a range-for over
    // "all". The result is a breadth-first list of every object.
    for (size_t i = 0; i < all.size(); ++i)
        for (cGameObject* child : all[i]->node.children)
            all.push_back(child);
    for (cGameObject* object : all)
        object->SetEventHandler("on_delete", handler);
    delete top;
    // Each object fires on_delete before its children go, and the children go from last to first:
    // "scene", then "b" and its child, then "a", "a2", "a1".
    EXPECT_THAT(g_deleted, ElementsAre("scene", "b", "b1", "a", "a2", "a1"));
    EXPECT_EQ(scene->root.node.FindChild("scene"), nullptr);
}

TEST_F(GameObjectTest, EventsReplaceAndClear) {
    cGameObject* object = new cGameObject("o", &scene->root);
    g_deleted.clear();
    object->FireEvent("on_click"); // no handler: nothing
    object->SetEventHandler("on_click", cSharedPtr<cDelegate>(MakeFunctionDelegate(RecordDelete)));
    object->FireEvent("on_click");
    // An empty delegate clears the handler, so only the second FireEvent is recorded.
    object->SetEventHandler("on_click", cSharedPtr<cDelegate>());
    object->FireEvent("on_click");
    EXPECT_THAT(g_deleted, ElementsAre("o"));
    // "on_input" fires from the base OnInput.
    object->SetEventHandler("on_input", cSharedPtr<cDelegate>(MakeFunctionDelegate(RecordDelete)));
    // The base OnInput fires "on_input" and returns false, so it does not block the children's
    // input.
    EXPECT_FALSE(object->OnInput());
    EXPECT_THAT(g_deleted, ElementsAre("o", "o"));
}

TEST_F(GameObjectTest, ModelGetsNameParametersAndDraws) {
    cGameObject* top = Build(R"(<modelled name="m" model="Mesh.part"><animation name="glow" speed="0.5"/></modelled>)");
    auto* object = static_cast<ModelObject*>(top->node.FindChild("m"));
    // The model attribute passes through to the model as written, and each animation element
    // becomes a name and speed pair of parameters.
    EXPECT_EQ(object->fake.modelName, "Mesh.part");
    ASSERT_EQ(object->fake.parameters.size(), 1u);
    EXPECT_EQ(object->fake.parameters[0].first, "glow");
    EXPECT_FLOAT_EQ(object->fake.parameters[0].second, 0.5f);
    scene->Update(0.0f);
    TakeCalls();
    object->DrawImmediate();
    EXPECT_THAT(TakeCalls(), ElementsAre("model:m"));
}

} // namespace

namespace {

class LoadDepthTest : public SceneGraphTest {};

TEST_F(LoadDepthTest, ChainDeeperThanTheLimitStopsWithALogLine) {
    // A compiled scene only needs children after their parent, so a chain of nodes nests as deep as it is long.
    cSceneData data;
    // The explicit length of 9 keeps the embedded '\0' and the terminator, so offset 0 reads
    // "object" and offset 7 reads "n". Without it, construction would stop at the first '\0'.
    const std::string strings("object\0n", 9);
    data.strings.assign(strings.begin(), strings.end());
    data.stringOffsets = {0, 7};
    data.matrices.resize(1);
    data.colours.push_back({1, 1, 1, 1});
    const uint32_t count = 2000;
    data.nodes.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        cSceneNode& node = data.nodes[i];
        node.name = 1;
        node.type = 0;
        node.model = -1;
        node.motion = -1;
        node.visible = node.enabled = 1;
        // Each node's child range is just the next node, so the 2000 nodes form one chain. The
        // last node has the empty range 0..0.
        node.firstChild = i + 1 < count ? i + 1 : 0;
        node.endChild = i + 1 < count ? i + 2 : 0;
    }
    data.SetBackReferences();
    ASSERT_TRUE(data.Validate(true));
    // Loading stops at the nesting limit instead of building all 2000 levels.
    cGameObject* top = scene->CreateFromNode(data.GetRoot(), &scene->root);
    ASSERT_NE(top, nullptr);
    int depth = 0;
    // Counts the edges down the chain from the top: 512 is the limit.
    for (cGameObject* object = top; !object->node.children.empty(); object = object->node.children[0])
        ++depth;
    EXPECT_EQ(depth, 512);
    bool logged = false;
    for (const std::string& line : log)
        logged = logged || line.find("nested deeper than 512") != std::string::npos;
    EXPECT_TRUE(logged);
    delete top;
}

} // namespace
