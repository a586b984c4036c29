// One entry of a drawing queue: the object to draw and the camera it was collected under (null: whichever camera
// is current). The two sort keys are copied in from the object just before the queue is sorted, so the sort reads
// the queue alone instead of every object again at each comparison.
#pragma once

#include <vector>

class cCamera;
class cGameObject;

struct cDrawItem {
    cGameObject* object = nullptr;
    cCamera* camera = nullptr;
    // The object's "sort" value and world z, as of the sort.
    int sort = 0;
    float z = 0.0f;
};

using cDrawQueue = std::vector<cDrawItem>;
