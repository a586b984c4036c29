// A ray, or a segment when the direction spans the whole way from start to end.
#pragma once

#include "framework/cVector3.h"

struct cRay {
    cVector3 origin;
    cVector3 direction;
};
