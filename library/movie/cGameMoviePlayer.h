// The "movie_player" object: a game object whose model plays a movie with its sound and subtitles.
#pragma once

#include "scene/cGameObject.h"
#include "sound/movie/cMovieModel.h"

class cGameMoviePlayer : public cGameObject {
public:
    cGameMoviePlayer(const std::string& name, cGameObject* parent);
    ~cGameMoviePlayer() override;
    const char* GetTypeName() override;

    cMovieModel movieModel;
};
