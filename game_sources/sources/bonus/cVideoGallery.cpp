// The row of movie thumbnails.
#include "sources/bonus/cVideoGallery.h"

#include "sources/bonus/BonusUtils.h"
#include "sources/bonus/cExtraMovieForm.h"

cVideoGallery::cVideoGallery(const std::string& name, cGameObject* parent) : cGameObject(name, parent) {
    // The movie form is a child of the gallery, so it lives and goes away with the gallery.
    movieForm = new cExtraMovieForm("movie_form", this);
    bonus::PlaceAt(movieForm, {0.0f, 0.0f, -200.0f});
    bonus::InstallTextSetter(this, "pictures", &cVideoGallery::LoadThumbnails);
}

void cVideoGallery::LoadThumbnails(const std::string& name) {
    // The current thumbnail object is passed in and the returned one takes its place.
    thumbnails = bonus::ReplaceThumbnails(thumbnails, name + "_small", this);
}

bool cVideoGallery::OnInput() {
    cGameObject* hovered = bonus::LightHoveredThumbnail(thumbnails);
    if (hovered && bonus::LeftWentDown()) {
        // The hovered thumbnail's object name is used directly as the movie name.
        movieForm->SetMovie(hovered->name);
        movieForm->Show();
    }
    return false;
}
