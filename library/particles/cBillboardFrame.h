// The camera's axes as the particle system needs them once per update: right, up and forward (the first three
// columns of the view matrix), the view matrix's fourth-column point, and the four quad corner directions.
#pragma once

#include "framework/cMatrix.h"
#include "framework/cVector3.h"

struct cBillboardFrame {
    cVector3 right, up, forward;
    cVector3 point;
    cVector3 corners[4];

    explicit cBillboardFrame(const cMatrix& view) {
        right = {view.m[0][0], view.m[1][0], view.m[2][0]};
        up = {view.m[0][1], view.m[1][1], view.m[2][1]};
        forward = {view.m[0][2], view.m[1][2], view.m[2][2]};
        point = {view.m[0][3], view.m[1][3], view.m[2][3]};
        const cVector3 minusRight = right * -1.0f, minusUp = up * -1.0f;
        corners[0] = minusRight + minusUp;
        corners[1] = minusRight + up;
        corners[2] = right + up;
        corners[3] = right + minusUp;
    }
};
