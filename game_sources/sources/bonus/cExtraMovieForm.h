// The bonus movie player: a modal window around the scene's movie object that plays one movie with its subtitles,
// suspends the music meanwhile, and hides at the movie's end or on its close button.
#pragma once

#include "sources/framework/cGameWindow.h"

#include <string>

class cExtraMovieForm : public cGameWindow {
public:
    cExtraMovieForm(const std::string& name, cGameObject* parent);

    void OnLoaded() override;
    bool OnInput() override;
    int Update(float dt) override;
    void Show() override;
    void Hide() override;

    // The movie and its subtitles ("_subtitles") by name; starts "movie_play".
    void SetMovie(const std::string& name);
    void OnSkip(cGameObject* control);

    // Not owned: the scene's "movie".
    cGameObject* movie = nullptr;
};
