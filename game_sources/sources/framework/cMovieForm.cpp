// The movie form: starting a movie, skipping it, and the "finished" flag the game logic reads.
#include "sources/framework/cMovieForm.h"

#include "framework/cLog.h"
#include "framework/cMemberDelegate.h"
#include "resource_man/cResourceHandle.h"
#include "scene/core/GameObjectUtils.h"
#include "sources/framework/cPopupForm.h"

namespace {

// The clip run on both animation and modelAnimation; when neither plays it, Update marks the movie
// finished.
const std::string kMoviePlay = "movie_play";

} // namespace

cMovieForm::cMovieForm(const std::string& name, cGameObject* parent) : cGameForm(name, parent) {
    // Writing the "movie" property calls SetMovie, so a movie is started by setting a property.
    properties.map.AddCallback("movie", this, &cMovieForm::SetMovie);
    cResourceHandle scene;
    scene.AssignScene("movie_screen");
    if (!LoadFromSceneRoot(this, scene))
        KLOG(kLogWarning, "movie form: the scene movie_screen is missing");
    moviePlayer = node.FindDescendant("movie");
    // The form starts finished, so logic that waits on the flag is not held before any movie
    // plays.
    SetFinished(true);
}

cMovieForm::~cMovieForm() = default;

void cMovieForm::SetFinished(bool finished) {
    properties.SetProperty("finished", finished ? "true" : "false");
}

void cMovieForm::SetMovie(const std::string& movieName) {
    if (!moviePlayer) {
        // Without a player nothing would ever end the movie: the form stays finished.
        KLOG(kLogWarning, "movie form %s has no movie object for %s", name.c_str(), movieName.c_str());
        return;
    }
    moviePlayer->properties.SetProperty("video", movieName);
    // The subtitles are named after the movie: "intro" gives "intro_subtitles".
    moviePlayer->properties.SetProperty("subtitle", movieName + "_subtitles");
    animation.Play(kMoviePlay);
    modelAnimation.Play(kMoviePlay);
}

void cMovieForm::OnLoaded() {
    cGameForm::OnLoaded();
    // The skip button is optional; without it only the clip's end finishes the movie.
    if (cGameObject* skip = node.FindDescendant("skip"))
        skip->SetEventHandler("on_click", MakeDelegate(this, &cMovieForm::OnSkip));
}

void cMovieForm::OnSkip(cGameObject*) {
    // Stopping both clips also lets Update see neither playing, so the flag stays true.
    animation.Stop(kMoviePlay);
    modelAnimation.Stop(kMoviePlay);
    SetFinished(true);
}

bool cMovieForm::OnInput() {
    // The base handling runs, but false is returned whatever it gives.
    cGameForm::OnInput();
    return false;
}

void cMovieForm::Show() {
    // The flag turns true again on the first Update in which neither animation plays kMoviePlay,
    // so the clip has to be running by then for the movie to stay unfinished.
    SetFinished(false);
    animation.Play("show_skip");
    modelAnimation.Play("show_skip");
    cGameForm::Show();
    // The movie form never holds the input of the rest.
    SetModal(false);
}

void cMovieForm::Hide() {
    SetFinished(true);
    cGameForm::Hide();
}

void cMovieForm::SelectState(int32_t newState) {
    cGameForm::SelectState(newState);
    // Modality is dropped after the base has switched to any of these states.
    if (newState == kIdle || newState == kDisappear || newState == kClosed)
        SetModal(false);
}

int cMovieForm::Update(float dt) {
    // Keeps the game panel in while this form is named "ispy_complete".
    KeepPanelShownFor(this);
    const int result = cGameForm::Update(dt);
    if (!animation.IsPlaying(kMoviePlay) && !modelAnimation.IsPlaying(kMoviePlay))
        SetFinished(true);
    return result;
}
