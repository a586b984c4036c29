// A row of thumbnails that open the picture viewer.
#include "sources/bonus/cSlideShow.h"

#include "sources/bonus/BonusUtils.h"
#include "sources/bonus/cGalleryForm.h"

// The viewer is a child placed at depth -200. The "pictures" text property loads both the
// thumbnails and the viewer's pictures.
cSlideShow::cSlideShow(const std::string& name, cGameObject* parent) : cGameObject(name, parent) {
    viewer = new cGalleryForm("slide_show", this);
    bonus::PlaceAt(viewer, {0.0f, 0.0f, -200.0f});
    bonus::InstallTextSetter(this, "pictures", &cSlideShow::LoadPictures);
}

void cSlideShow::LoadPictures(const std::string& name) {
    // The old thumbnail row is passed in and the replacement row stored.
    thumbnails = bonus::ReplaceThumbnails(thumbnails, name + "_small", this);
    viewer->SetPictures(name + "_big");
}

bool cSlideShow::OnInput() {
    cGameObject* hovered = bonus::LightHoveredThumbnail(thumbnails);
    if (hovered && bonus::LeftWentDown()) {
        // With no picture of the hovered name, the index is -1: ShowPicture does nothing, but the
        // viewer is still shown.
        viewer->ShowPicture(viewer->IndexOfPicture(hovered->name), false);
        viewer->Show();
    }
    return false;
}

void cSlideShow::SetPictureTexture(cResource* texture, int32_t index) {
    // Bounds-checks the thumbnail row here; the viewer checks its own index.
    if (thumbnails && index >= 0 && size_t(index) < thumbnails->node.children.size())
        SetObjectTexture(thumbnails->node.children[size_t(index)], texture);
    viewer->SetPictureTexture(texture, index);
}
