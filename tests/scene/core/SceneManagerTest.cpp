// The scene manager: construction, the drawing order, deferred attach, the modal stack, its destruction, and the
// transform refresh it runs after every update.
#include "SceneObjectFixture.h"

#include "framework/cFunctionDelegate.h"
#include "scene/objects/cGameCamera.h"

#include <algorithm>
#include <cmath>

using namespace scenetest;

namespace {

using ::testing::ElementsAre;

// Checks cSceneManager through the SceneGraphTest fixture, whose scene is the same object that
// cSceneManager::Instance returns. It covers what the manager holds after construction, the object
// factory, and how Render orders the draw calls that probe objects record. It also covers the
// AttachLater queue, which attaches objects and runs their completion delegates during the next
// Update. Further tests cover the modal stack and what deleting a queued object, or destroying
// every singleton, does to that queue. The last ones check how Update carries matrices, colours
// and the visible and enabled flags down the tree.
class SceneManagerTest : public SceneGraphTest {};

// RecordCompletion fills this with the objects that AttachLater completions pass it. Every test
// shares it, so each test that reads it clears it first.
std::vector<cGameObject*> g_completed;
void RecordCompletion(cGameObject* object) {
    g_completed.push_back(object);
}

// The tests read the translation from row 3, as m[3][0] to m[3][2].
cMatrix Translation(float x, float y, float z) {
    cMatrix m;
    m.InitTranslation({x, y, z});
    return m;
}

TEST_F(SceneManagerTest, StartsWithRootDefaultCameraAndTypes) {
    EXPECT_EQ(scene->root.name, "root");
    ASSERT_FALSE(scene->root.node.children.empty());
    EXPECT_EQ(scene->root.node.children[0], scene->defaultCamera);
    EXPECT_EQ(scene->defaultCamera->name, "camera");
    EXPECT_STREQ(scene->defaultCamera->GetTypeName(), "camera");
    EXPECT_TRUE(scene->loadModelsNow);
    EXPECT_FALSE(scene->culling);
    // The draw queue is reserved up front, so capacity, not size, is checked.
    EXPECT_GE(scene->drawQueue.capacity(), 50000u);
    EXPECT_GE(scene->factory.FindIndex("object"), 0);
    EXPECT_GE(scene->factory.FindIndex("camera"), 0);
}

TEST_F(SceneManagerTest, CreateFromNodeWithAndWithoutNode) {
    // With no node, a plain object named "empty" is made, but the named variant returns nullptr
    // instead.
    cGameObject* empty = scene->CreateFromNode(nullptr, &scene->root);
    EXPECT_EQ(empty->name, "empty");
    EXPECT_EQ(scene->CreateFromNodeNamed(nullptr, "x", &scene->root), nullptr);
    const cSceneNode& root = Compile(R"(<probe name="p"/>)");
    // The given name replaces the node's own, and the node's children are still built under it.
    cGameObject* named = scene->CreateFromNodeNamed(&root, "renamed", &scene->root);
    EXPECT_EQ(named->name, "renamed");
    EXPECT_NE(named->node.FindChild("p"), nullptr);
}

TEST_F(SceneManagerTest, LaterRegistrationOfATypeWins) {
    // Registering "object" again replaces the earlier entry, so elements of that type now create
    // probes.
    scene->factory.Register("object", cObjectFactory::Create<ProbeObject>);
    cGameObject* top = Build(R"(<object name="x"/>)");
    EXPECT_STREQ(top->GetTypeName(), "probe");
    // An index past the registered types gives nullptr rather than an object.
    EXPECT_EQ(scene->factory.CreateByIndex(999, "n", nullptr), nullptr);
}

TEST_F(SceneManagerTest, DrawOrderIsSortAscendingThenFarthestFirst) {
    Build(R"(<probe name="z5" local="1 0 0 0 1 0 0 0 1 0 0 5"/>
             <probe name="s1z100" sort="1" local="1 0 0 0 1 0 0 0 1 0 0 100"/>
             <probe name="z10" local="1 0 0 0 1 0 0 0 1 0 0 10"/>
             <probe name="neg" sort="-1" local="1 0 0 0 1 0 0 0 1 0 0 -50"/>)");
    scene->Update(0.0f);
    // This discards the update calls so that only the draw calls of Render are compared.
    TakeCalls();
    scene->Render();
    // sort -1 goes first. z10 and z5 share the default sort and draw farthest first, 10 before 5.
    // sort 1 is last, though its z of 100 is the largest.
    EXPECT_THAT(TakeCalls(), ElementsAre("draw:neg", "draw:z10", "draw:z5", "draw:s1z100"));
}

TEST_F(SceneManagerTest, AttachLaterFromAnUpdateTakesEffectNextUpdate) {
    struct Attacher : cGameObject {
        using cGameObject::cGameObject;
        int Update(float dt) override {
            if (pending) {
                // The object is queued from inside the tree's own update, so this update can no
                // longer attach it.
                cSceneManager::Instance()->AttachLater(pending, node.parent, MakeFunctionDelegate(RecordCompletion));
                pending = nullptr;
            }
            return cGameObject::Update(dt);
        }
        cGameObject* pending = nullptr;
    };
    auto* attacher = new Attacher("attacher", &scene->root);
    auto* loose = new ProbeObject("loose", nullptr);
    attacher->pending = loose;
    g_completed.clear();
    scene->Update(0.0f);
    // After the first update the object is still detached and the completion has not run.
    EXPECT_EQ(loose->node.parent, nullptr);
    EXPECT_TRUE(g_completed.empty());
    TakeCalls();
    scene->Update(0.0f);
    EXPECT_EQ(loose->node.parent, &scene->root);
    EXPECT_THAT(g_completed, ElementsAre(loose));
    // Attached before the tree's update, so it takes part in that same update.
    EXPECT_THAT(TakeCalls(), ElementsAre("upd:loose"));
}

// A completion that calls AttachLater adds to the queue while the queue is being processed. That
// new entry waits for the following update instead of being handled in the same pass.
TEST_F(SceneManagerTest, CompletionThatQueuesAgainWaitsOneMoreUpdate) {
    static cGameObject* second = nullptr;
    second = new cGameObject("second", nullptr);
    struct Chain {
        static void Queue(cGameObject*) {
            cSceneManager::Instance()->AttachLater(second, &cSceneManager::Instance()->root, cSharedPtr<cDelegate>());
        }
    };
    // A null object and parent queue only the completion, which runs on the first update and
    // queues second.
    scene->AttachLater(nullptr, nullptr, MakeFunctionDelegate(Chain::Queue));
    scene->Update(0.0f);
    EXPECT_EQ(second->node.parent, nullptr);
    scene->Update(0.0f);
    EXPECT_EQ(second->node.parent, &scene->root);
}

TEST_F(SceneManagerTest, ModalStackKeepsAnObjectOnceOnTop) {
    cGameObject* a = new cGameObject("a", &scene->root);
    cGameObject* b = new cGameObject("b", &scene->root);
    EXPECT_EQ(scene->GetModalTop(), nullptr);
    scene->SetModal(a, true);
    scene->SetModal(b, true);
    // Setting a again moves it to the top instead of adding a second entry, leaving b below a; the
    // top is the back of modalStack.
    scene->SetModal(a, true);
    EXPECT_THAT(scene->modalStack, ElementsAre(b, a));
    delete a; // the destructor leaves the stack
    EXPECT_EQ(scene->GetModalTop(), b);
    // b leaves through its own SetModal, which empties the stack.
    b->SetModal(false);
    EXPECT_EQ(scene->GetModalTop(), nullptr);
}

TEST_F(SceneManagerTest, DestructionDeletesQueuedObjectsOnceWithoutTheirDelegates) {
    static std::vector<std::string> deleted;
    deleted.clear();
    struct Record {
        static void Deleted(cGameObject* object) { deleted.push_back(object->name); }
    };
    g_completed.clear();
    cGameObject* queued = new cGameObject("queued", nullptr);
    queued->SetEventHandler("on_delete", MakeFunctionDelegate(Record::Deleted));
    scene->AttachLater(queued, &scene->root, MakeFunctionDelegate(RecordCompletion));
    // The same object is queued a second time, with no parent, and must still be deleted only
    // once.
    scene->AttachLater(queued, nullptr, MakeFunctionDelegate(RecordCompletion));
    cGameObject* inTree = new cGameObject("tree", &scene->root);
    inTree->SetEventHandler("on_delete", MakeFunctionDelegate(Record::Deleted));
    // The manager is destroyed while both objects are alive. The queued one is deleted before the
    // tree, and none of the completion delegates run.
    cSingleton::DestroyAll();
    EXPECT_THAT(deleted, ElementsAre("queued", "tree"));
    EXPECT_TRUE(g_completed.empty());
    EXPECT_FALSE(cSceneManager::Exists());
}

TEST_F(SceneManagerTest, AnObjectDeletedWhileQueuedLeavesTheQueueAndTakesItsQueuedChildren) {
    static std::vector<std::string> deleted;
    deleted.clear();
    struct Record {
        static void Deleted(cGameObject* object) { deleted.push_back(object->name); }
    };
    cGameObject* parent = new cGameObject("parent", nullptr);
    cGameObject* child = new cGameObject("child", nullptr);
    child->SetEventHandler("on_delete", MakeFunctionDelegate(Record::Deleted));
    scene->AttachLater(parent, &scene->root, cSharedPtr<cDelegate>());
    // child waits to be attached under parent, which is itself still queued.
    scene->AttachLater(child, parent, cSharedPtr<cDelegate>());
    // Deleting the queued parent also deletes the child queued under it, and the next update does
    // not attach parent.
    delete parent;
    EXPECT_THAT(deleted, ElementsAre("child"));
    scene->Update(0.0f);
    EXPECT_EQ(scene->root.node.FindChild("parent"), nullptr);
}

TEST_F(SceneManagerTest, QueuedChildrenOfADeletedParentAreDeletedOnceHoweverOftenQueued) {
    // As the message boxes are: queued by their constructor and again by whoever made them. One of them carries a
    // queued object of its own in its subtree.
    static std::vector<std::string> deleted;
    deleted.clear();
    struct Record {
        static void Deleted(cGameObject* object) { deleted.push_back(object->name); }
    };
    cGameObject* parent = new cGameObject("parent", &scene->root);
    cGameObject* box = new cGameObject("box", nullptr);
    cGameObject* inner = new cGameObject("inner", box);
    // inner is already box's child and is also queued under parent. Each of them is queued twice,
    // four entries in all.
    for (cGameObject* object : {box, inner}) {
        object->SetEventHandler("on_delete", MakeFunctionDelegate(Record::Deleted));
        scene->AttachLater(object, parent, cSharedPtr<cDelegate>());
        scene->AttachLater(object, parent, cSharedPtr<cDelegate>());
    }
    // parent is in the tree, so deleting it reaches the objects queued under it. Each is deleted
    // once, box before inner, despite the four entries.
    delete parent;
    EXPECT_THAT(deleted, ElementsAre("box", "inner"));
    // This update must find no entry left for the deleted objects.
    scene->Update(0.0f);

    // Queued twice and left alone, an object is attached once and both completions run.
    g_completed.clear();
    cGameObject* twice = new cGameObject("twice", nullptr);
    scene->AttachLater(twice, &scene->root, MakeFunctionDelegate(RecordCompletion));
    scene->AttachLater(twice, &scene->root, MakeFunctionDelegate(RecordCompletion));
    scene->Update(0.0f);
    // root holds twice only once, although two entries attached it.
    EXPECT_EQ(std::count(scene->root.node.children.begin(), scene->root.node.children.end(), twice), 1);
    EXPECT_THAT(g_completed, ElementsAre(twice, twice));
}

TEST_F(SceneManagerTest, WorldColourIsTheComponentWiseMinimum) {
    cGameObject* parent = new cGameObject("p", &scene->root);
    cGameObject* child = new cGameObject("c", parent);
    parent->transform.SetLocalColour({1.0f, 1.0f, 1.0f, 0.5f});
    child->transform.SetLocalColour({1.0f, 0.0f, 1.0f, 1.0f});
    // Update works out the colour: each channel takes the smaller of parent and child, so
    // (1,1,1,0.5) and (1,0,1,1) give (1,0,1,0.5).
    scene->Update(0.0f);
    const cColor& world = child->transform.worldColour;
    EXPECT_FLOAT_EQ(world.r, 1.0f);
    EXPECT_FLOAT_EQ(world.g, 0.0f);
    EXPECT_FLOAT_EQ(world.b, 1.0f);
    EXPECT_FLOAT_EQ(world.a, 0.5f);
}

TEST_F(SceneManagerTest, GrandparentChangeReachesTheGrandchild) {
    cGameObject* grandparent = new cGameObject("g", &scene->root);
    cGameObject* parent = new cGameObject("p", grandparent);
    cGameObject* child = new cGameObject("c", parent);
    child->transform.SetLocalMatrix(Translation(1, 0, 0));
    scene->Update(0.0f);
    EXPECT_FLOAT_EQ(child->transform.worldMatrix.m[3][0], 1.0f);
    grandparent->transform.SetLocalMatrix(Translation(10, 20, 0));
    // Only the grandparent's flag is set; the child's world matrix is still redone because an
    // ancestor changed.
    EXPECT_FALSE(child->transform.localMatrixChanged);
    scene->Update(0.0f);
    // The world x is the grandparent's 10 plus the child's own 1; y comes from the grandparent
    // alone.
    EXPECT_FLOAT_EQ(child->transform.worldMatrix.m[3][0], 11.0f);
    EXPECT_FLOAT_EQ(child->transform.worldMatrix.m[3][1], 20.0f);
}

TEST_F(SceneManagerTest, SetWorldMatrixAndReparentingKeepTheWorldPosition) {
    cGameObject* parent = new cGameObject("p", &scene->root);
    cGameObject* child = new cGameObject("c", parent);
    parent->transform.SetLocalMatrix(Translation(100, 50, 0));
    scene->Update(0.0f);
    // SetWorldMatrix works back to a local matrix under the parent at x 100: 3 - 100 = -97.
    child->transform.SetWorldMatrix(Translation(3, 4, 5));
    scene->Update(0.0f);
    EXPECT_NEAR(child->transform.worldMatrix.m[3][0], 3.0f, 1e-4);
    EXPECT_NEAR(child->transform.localMatrix.m[3][0], -97.0f, 1e-4);

    cGameObject* other = new cGameObject("o", &scene->root);
    other->transform.SetLocalMatrix(Translation(-10, 0, 0));
    scene->Update(0.0f);
    // true keeps the world position: under the new parent at x -10, the local x becomes 3 - (-10)
    // = 13.
    child->node.SetParent(other, true);
    scene->Update(0.0f);
    EXPECT_NEAR(child->transform.worldMatrix.m[3][0], 3.0f, 1e-4);
    EXPECT_NEAR(child->transform.worldMatrix.m[3][2], 5.0f, 1e-4);
    // Without keep-world the local matrix stays and the world follows the new parent.
    child->node.SetParent(parent, false);
    scene->Update(0.0f);
    // The local x of 13 from the previous reparent is kept, so the world x is 100 + 13 = 113.
    EXPECT_NEAR(child->transform.worldMatrix.m[3][0], 113.0f, 1e-4);
}

TEST_F(SceneManagerTest, InTreeFlagsFollowTheParents) {
    cGameObject* parent = new cGameObject("p", &scene->root);
    cGameObject* child = new cGameObject("c", parent);
    // active drives visibleInTree and SetEnabled drives enabledInTree; the child's flags follow
    // only after Update.
    parent->properties.active = false;
    parent->properties.SetEnabled(false);
    scene->Update(0.0f);
    EXPECT_FALSE(child->properties.visibleInTree);
    EXPECT_FALSE(child->properties.enabledInTree);
    parent->properties.active = true;
    parent->properties.SetEnabled(true);
    scene->Update(0.0f);
    EXPECT_TRUE(child->properties.visibleInTree);
    EXPECT_TRUE(child->properties.enabledInTree);
}

} // namespace
