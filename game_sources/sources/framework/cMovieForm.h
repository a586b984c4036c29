// The form that plays a movie with subtitles and a skip button, and tells the game logic when the movie is over.
#pragma once

#include "scene/forms/cGameForm.h"

class cMovieForm : public cGameForm {
public:
    // Loads itself from the scene "movie_screen".
    cMovieForm(const std::string& name, cGameObject* parent);
    ~cMovieForm() override;

    void OnLoaded() override;
    bool OnInput() override;
    int Update(float dt) override;
    void Show() override;
    void Hide() override;
    void SelectState(int32_t newState) override;

    // Starts the movie of that name on the player with its subtitles.
    void SetMovie(const std::string& movieName);

    // The first descendant "movie", or null.
    cGameObject* moviePlayer = nullptr;

private:
    void OnSkip(cGameObject* button);
    void SetFinished(bool finished);
};
