// The "movie_player" object: a game object whose model plays a movie with its sound and subtitles.
#pragma once

#include "movie/cMovieModel.h"
#include "scene/core/cGameObject.h"

class cGameMoviePlayer : public cGameObject {
public:
    cGameMoviePlayer(const std::string& name, cGameObject* parent);
    ~cGameMoviePlayer() override;
    const char* GetTypeName() override;

    cMovieModel movieModel;
};
