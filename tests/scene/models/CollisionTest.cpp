// Collision shapes and the two ray tests: choosing the shape, the box prefilter, the first-hit plane test and the
// nearest-hit edge test over part and model triangles, polygon parts and custom shapes.
#include "ModelFixture.h"

#include "scene/models/cCollisionShape.h"
#include "scene/objects/cGameGeometry.h"

#include <cmath>

namespace scenetest {
namespace {

using CollisionTest = ModelTest;

// A shape that answers from its fields and counts its calls.
class FakeShape : public cCollisionShape {
public:
    cBoundingBox GetBounds() const override { return box; }
    bool IntersectsSegment(const cRay&) const override {
        ++calls;
        return answer;
    }
    bool IntersectRay(const cRay&, cVector3& point) const override {
        ++calls;
        point = {7, 8, 9};
        return answer;
    }
    cBoundingBox box;
    bool answer = false;
    mutable int calls = 0;
};

cObjectCollision Shape(const std::string& text) {
    cObjectCollision collision;
    collision.SetFromText(text);
    return collision;
}

TEST_F(CollisionTest, RayTable) {
    struct Case {
        const char* shape;
        cRay ray;
        bool firstHit;   // IntersectRay
        bool nearestHit; // IntersectRayAt
        cVector3 point;
    };
    const Case cases[] = {
        // Straight through the unit square.
        {"hit_scene.dummy", {{0.5f, 0.25f, -5}, {0, 0, 10}}, true, true, {0.5f, 0.25f, 0}},
        // Starting on the square and pointing away: t must be positive.
        {"hit_scene.dummy", {{0, 0, 0}, {0, 0, -10}}, false, true, {0, 0, 0}},
        // Beside the square: the box rejects it.
        {"hit_scene.dummy", {{3, 0, -5}, {0, 0, 10}}, false, false, {3, 0, -5}},
        // Inside the box but outside both triangles of "layers".
        {"hit_scene.layers", {{0.9f, 0.9f, -5}, {0, 0, 10}}, false, false, {0.9f, 0.9f, 99995}},
        // The nearer of two triangles, whatever their order.
        {"hit_scene.layers", {{0, 0, -5}, {0, 0, 10}}, true, true, {0, 0, 1}},
        {"hit_scene.layers", {{0, 0, 6}, {0, 0, -10}}, true, true, {0, 0, 2}},
        // A polygon part answers as a whole, with the point along the ray as given.
        {"hit_scene.poly", {{0.5f, 0.5f, -5}, {0, 0, 10}}, true, true, {0.5f, 0.5f, 0}},
        {"hit_scene.poly", {{0.5f, 1.5f, -5}, {0, 0.1f, 10}}, false, false, {0, 0, 0}},
        // Edge-on: the ray runs in the square's plane and meets the nearer edge.
        {"hit_scene.dummy", {{-5, 0, 0}, {10, 0, 0}}, false, true, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        const cObjectCollision collision = Shape(c.shape);
        ASSERT_TRUE(collision.HasShape()) << c.shape;
        SCOPED_TRACE(std::string(c.shape) + " from " + std::to_string(c.ray.origin.x) + " " +
                     std::to_string(c.ray.origin.y) + " " + std::to_string(c.ray.origin.z));
        EXPECT_EQ(collision.IntersectRay(c.ray), c.firstHit);
        cVector3 point{0, 0, 0};
        EXPECT_EQ(collision.IntersectRayAt(c.ray, point), c.nearestHit);
        if (c.nearestHit || std::string(c.shape) == "hit_scene.layers") {
            EXPECT_NEAR(point.x, c.point.x, 1e-3f);
            EXPECT_NEAR(point.y, c.point.y, 1e-3f);
            EXPECT_NEAR(point.z, c.point.z, 1e-2f);
        }
    }
}

TEST_F(CollisionTest, ModelMeshTriangles) {
    cGameGeometry object("g", &scene->root);
    object.properties.map.SetText("model", "test_scene.quad");
    const cObjectCollision& collision = object.transform.collision;
    EXPECT_EQ(collision.model, &object.meshModel);
    EXPECT_EQ(collision.GetBounds().max.x, object.meshModel.GetMeshInstance()->GetMesh()->box.max.x);

    cVector3 point;
    // The direction's length does not matter to the point: distances run along the normalised ray.
    EXPECT_TRUE(collision.IntersectRayAt({{0.25f, -0.5f, -4}, {0, 0, 2000}}, point));
    EXPECT_NEAR(point.z, 0.0f, 1e-3f);
    EXPECT_NEAR(point.x, 0.25f, 1e-5f);

    // Beside the quad in its own plane: the edge-on path finds no edge.
    EXPECT_FALSE(collision.IntersectRay({{0, 3, -5}, {0, 0, 10}}));
    EXPECT_FALSE(collision.IntersectRayAt({{-5, 3, 0}, {10, 0, 0}}, point));
}

TEST_F(CollisionTest, ChoosingTheShape) {
    // The file alone names its part "dummy".
    const cObjectCollision alone = Shape("hit_scene");
    const cObjectCollision dotted = Shape("hit_scene.dummy");
    EXPECT_NE(alone.meshPart, nullptr);
    EXPECT_EQ(alone.meshPart, dotted.meshPart);
    // Unknown parts, files and the empty text leave nothing to hit.
    for (const char* text : {"hit_scene.nope", "no_such_scene.hit", ""}) {
        const cObjectCollision collision = Shape(text);
        EXPECT_FALSE(collision.HasShape()) << text;
        cVector3 point;
        EXPECT_FALSE(collision.IntersectRay({{0, 0, -5}, {0, 0, 10}})) << text;
        EXPECT_FALSE(collision.IntersectRayAt({{0, 0, -5}, {0, 0, 10}}, point)) << text;
    }

    // A custom shape answers alone once the ray crosses its box.
    FakeShape shape;
    shape.box.InitFromPoints({-1, -1, -1}, {1, 1, 1});
    cObjectCollision custom;
    custom.ResetToCustomShape(&shape);
    EXPECT_FALSE(custom.IntersectRay({{5, 5, -5}, {0, 0, 10}}));
    EXPECT_EQ(shape.calls, 0);
    EXPECT_FALSE(custom.IntersectRay({{0, 0, -5}, {0, 0, 10}}));
    shape.answer = true;
    cVector3 point;
    EXPECT_TRUE(custom.IntersectRayAt({{0, 0, -5}, {0, 0, 10}}, point));
    EXPECT_EQ(point.x, 7.0f);
    EXPECT_EQ(shape.calls, 2);

    // An object's empty "collision" value makes it unhittable, even with a model.
    cGameGeometry object("g", &scene->root);
    object.properties.map.SetText("model", "test_scene.quad");
    EXPECT_TRUE(object.transform.collision.IntersectRay({{0, 0, -5}, {0, 0, 10}}));
    object.properties.map.SetText("collision", "");
    EXPECT_FALSE(object.transform.collision.IntersectRay({{0, 0, -5}, {0, 0, 10}}));
    object.properties.map.SetText("collision", "hit_scene.layers");
    EXPECT_EQ(object.transform.localBox.max.z, 2.0f);
}

} // namespace
} // namespace scenetest
