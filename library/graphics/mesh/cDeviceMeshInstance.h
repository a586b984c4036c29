// The mesh instance drawables own: a device object that draws its parts with their materials, tinted by a colour,
// with the world transform the caller set.
#pragma once

#include "framework/cColor.h"
#include "graphics/directx/cDirectXDeviceObject.h"
#include "graphics/mesh/cMeshInstance.h"

#include <string>

class cDeviceMeshInstance : public cDirectXDeviceObject, public cMeshInstance {
public:
    cDeviceMeshInstance() = default;
    explicit cDeviceMeshInstance(const std::string& name) : cMeshInstance(name) {}
    // An independent copy of any mesh instance, drawn and deleted on its own.
    explicit cDeviceMeshInstance(const cMeshInstance& other) : cMeshInstance(other) {}
    cDeviceMeshInstance(const cDeviceMeshInstance& other) : cDirectXDeviceObject(), cMeshInstance(other) {}
    cDeviceMeshInstance& operator=(const cDeviceMeshInstance& other) {
        Assign(other);
        return *this;
    }
    ~cDeviceMeshInstance() override = default;

    // Draws every part: buffers selected, the animator's pose applied, the colour set (effect colour, device
    // material or texture factor), then per part its material, the indexed triangles and the material's finish.
    // Counts the draw calls and triangles of the frame. Nothing without a vertex buffer or a part.
    void Draw(const cColor& colour);
};
