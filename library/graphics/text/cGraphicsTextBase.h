// The text service: the process-wide singleton through which all text is laid out and drawn.
#pragma once

#include "framework/cSingletonInstance.h"
#include "graphics/directx/cDirectXDeviceObject.h"
#include "graphics/text/cGraphicsText.h"

class cGraphicsTextBase : public cSingletonInstance<cGraphicsTextBase>,
                          public cDirectXDeviceObject,
                          public cGraphicsText {
public:
    // Not in the device-object list: the material and the meshes' managed buffers survive a reset by themselves.
    cGraphicsTextBase();
    ~cGraphicsTextBase() override;

    // The mesh's batches with the service's material: texture times the colour (the texture factor, or the
    // effect's colour when the material draws through an effect). When the mesh's flags hold alignment bits,
    // the world transform becomes the alignment move times the current world transform, and stays so.
    void Draw(cTextMesh& mesh, const cColor& colour) override;
};
