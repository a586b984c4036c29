// One entry of a drawing queue: the object to draw and the camera it was collected under (null: whichever camera
// is current).
#pragma once

#include <vector>

class cCamera;
class cGameObject;

struct cDrawItem {
    cGameObject* object = nullptr;
    cCamera* camera = nullptr;
};

using cDrawQueue = std::vector<cDrawItem>;
