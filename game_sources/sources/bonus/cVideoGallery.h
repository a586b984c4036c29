// The row of movie thumbnails of the bonus window's music tab; a click plays the movie of the thumbnail's name.
#pragma once

#include "scene/core/cGameObject.h"

#include <string>

class cExtraMovieForm;

class cVideoGallery : public cGameObject {
public:
    cVideoGallery(const std::string& name, cGameObject* parent);

    bool OnInput() override;
    // Thumbnails from name + "_small"; each child is named after its movie.
    void LoadThumbnails(const std::string& name);

    cGameObject* thumbnails = nullptr;
    cExtraMovieForm* movieForm = nullptr;
};
