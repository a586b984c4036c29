// The row of movie thumbnails.
#include "sources/bonus/cVideoGallery.h"

#include "sources/bonus/BonusUtils.h"
#include "sources/bonus/cExtraMovieForm.h"

cVideoGallery::cVideoGallery(const std::string& name, cGameObject* parent) : cGameObject(name, parent) {
    movieForm = new cExtraMovieForm("movie_form", this);
    bonus::PlaceAt(movieForm, {0.0f, 0.0f, -200.0f});
    bonus::InstallTextSetter(this, "pictures", &cVideoGallery::LoadThumbnails);
}

void cVideoGallery::LoadThumbnails(const std::string& name) {
    if (thumbnails) {
        thumbnails->DeleteLater();
        thumbnails = nullptr;
    }
    thumbnails = bonus::CreateSceneUnder(name + "_small", this);
    if (thumbnails)
        for (cGameObject* thumbnail : thumbnails->node.children)
            bonus::SetColour(thumbnail, bonus::kDimmed);
}

bool cVideoGallery::OnInput() {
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
            movieForm->SetMovie(thumbnail->name);
            movieForm->Show();
        }
    }
    return false;
}
