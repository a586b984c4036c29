// The locations' fixture: a top-level location form (with sub-locations) over the location services' screen,
// objects with box-shaped pick areas, and the pick ray put straight down the screen at a point.
#pragma once

#include "LocationServicesFixture.h"

#include "framework/cBoundingBox.h"
#include "scene/core/cSceneManager.h"
#include "scene/models/cCollisionShape.h"
#include "sources/framework/cGameLogic.h"
#include "sources/framework/cLocationForm.h"

#include <memory>
#include <string>
#include <vector>

namespace gametest {

// A pick area: the box in the object's own space.
class BoxShape : public cCollisionShape {
public:
    explicit BoxShape(const cBoundingBox& box) : box(box) {}
    cBoundingBox GetBounds() const override { return box; }
    bool IntersectsSegment(const cRay& ray) const override { return box.IntersectsSegment(ray); }
    bool IntersectRay(const cRay& ray, cVector3& point) const override {
        float distance = 0.0f;
        if (!box.IntersectRay(ray, distance))
            return false;
        point = ray.origin;
        return true;
    }
    cBoundingBox box;
};

class LocationsTest : public LocationServicesTest {
protected:
    void TearDown() override {
        delete location;
        location = nullptr;
        shapes.clear();
        LocationServicesTest::TearDown();
    }

    cLocationForm* MakeLocation(const std::string& name) {
        location = new cLocationForm(name, nullptr);
        location->node.SetParent(&scene->GetRoot(), false);
        location->properties.active = true;
        return location;
    }
    // A shown, clickable, scriptable object at depth z whose pick area is the square from (x0, y0) to (x1, y1).
    cGameObject* AddObject(cGameObject* parent, const std::string& name, float x0, float y0, float x1, float y1,
                           float z = 0.0f) {
        auto* object = new cGameObject(name, parent);
        Place(object, x0, y0, x1, y1, z);
        object->properties.SetProperty("scriptable", "true");
        object->properties.SetProperty("tooltip", "true");
        object->properties.SetProperty("click_enable", "true");
        return object;
    }
    void Place(cGameObject* object, float x0, float y0, float x1, float y1, float z) {
        cBoundingBox box;
        box.min = {x0, y0, -1.0f};
        box.max = {x1, y1, 1.0f};
        shapes.push_back(std::make_unique<BoxShape>(box));
        object->transform.collision.ResetToCustomShape(shapes.back().get());
        object->transform.localBox = box;
        cMatrix matrix;
        matrix.m[3][2] = z;
        object->transform.SetLocalMatrix(matrix);
    }
    // The pick ray straight into the screen at (x, y).
    void PickAt(float x, float y) {
        scene->GetRoot().RefreshTree(true, true);
        cSceneManager* manager = cSceneManager::Instance();
        manager->pickRay.origin = {x, y, -1800.0f};
        manager->pickRay.direction = {0.0f, 0.0f, 4000.0f};
        manager->cursorPosition[0] = x;
        manager->cursorPosition[1] = y;
    }
    // One input frame with the left button as given (the pick ray stays where PickAt put it).
    void Press(bool down) {
        input->Button(0, down);
        input->Frame();
    }

    cLocationForm* location = nullptr;
    std::vector<std::unique_ptr<BoxShape>> shapes;
};

} // namespace gametest
