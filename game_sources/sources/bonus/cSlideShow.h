// A row of dimmed thumbnails that light up under the cursor; a click opens the viewer on the picture of the same
// name.
#pragma once

#include "scene/core/cGameObject.h"

#include <cstdint>
#include <string>

class cGalleryForm;
class cResource;

class cSlideShow : public cGameObject {
public:
    cSlideShow(const std::string& name, cGameObject* parent);

    bool OnInput() override;

    // Thumbnails from name + "_small", the viewer's pictures from name + "_big".
    void LoadPictures(const std::string& name);
    // The texture on thumbnail i and on the viewer's picture i, where each exists.
    void SetPictureTexture(cResource* texture, int32_t index);

    cGameObject* thumbnails = nullptr;
    cGalleryForm* viewer = nullptr;
};
