// The depth clear of "clear_z".
#include "scene/models/cClearZModel.h"

#include "graphics/directx/cDirectXDepthSurface.h"

void cClearZModel::Draw() {
    ClearDepth();
}
