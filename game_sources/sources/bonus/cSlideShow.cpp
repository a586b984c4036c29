// A row of thumbnails that open the picture viewer.
#include "sources/bonus/cSlideShow.h"

#include "sources/bonus/BonusUtils.h"
#include "sources/bonus/cGalleryForm.h"

cSlideShow::cSlideShow(const std::string& name, cGameObject* parent) : cGameObject(name, parent) {
    viewer = new cGalleryForm("slide_show", this);
    bonus::PlaceAt(viewer, {0.0f, 0.0f, -200.0f});
    bonus::InstallTextSetter(this, "pictures", &cSlideShow::LoadPictures);
}

void cSlideShow::LoadPictures(const std::string& name) {
    if (thumbnails) {
        thumbnails->DeleteLater();
        thumbnails = nullptr;
    }
    thumbnails = bonus::CreateSceneUnder(name + "_small", this);
    if (thumbnails)
        for (cGameObject* thumbnail : thumbnails->node.children)
            bonus::SetColour(thumbnail, bonus::kDimmed);
    viewer->SetPictures(name + "_big");
}

bool cSlideShow::OnInput() {
    if (!thumbnails)
        return false;
    const bool click = bonus::LeftWentDown();
    for (cGameObject* thumbnail : thumbnails->node.children) {
        if (!thumbnail->HitTestPickRay()) {
            bonus::SetColour(thumbnail, bonus::kDimmed);
            continue;
        }
        bonus::SetColour(thumbnail, bonus::kLit);
        if (click) {
            viewer->ShowPicture(viewer->IndexOfPicture(thumbnail->name), false);
            viewer->Show();
        }
    }
    return false;
}

void cSlideShow::SetPictureTexture(cResource* texture, int32_t index) {
    if (thumbnails && index >= 0 && size_t(index) < thumbnails->node.children.size())
        SetObjectTexture(thumbnails->node.children[size_t(index)], texture);
    viewer->SetPictureTexture(texture, index);
}
