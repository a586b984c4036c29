// The bonus movie player.
#include "sources/bonus/cExtraMovieForm.h"

#include "framework/cMemberDelegate.h"
#include "resource_man/cResourceHandle.h"
#include "scene/core/GameObjectUtils.h"
#include "sound/cSoundPlayer.h"
#include "sources/bonus/BonusUtils.h"

namespace {

constexpr float kMovieMusicFade = 1.0f;

// "movie_play" counts as running while either the node animation or the model animation still
// plays it, so Update hides the form only after both have stopped.
bool MoviePlays(cGameObject* form) {
    return form->animation.IsPlaying("movie_play") || form->modelAnimation.IsPlaying("movie_play");
}

} // namespace

cExtraMovieForm::cExtraMovieForm(const std::string& name, cGameObject* parent) : cGameWindow(name, parent) {
    // Writing the "movie" text property calls SetMovie, which starts playback.
    bonus::InstallTextSetter(this, "movie", &cExtraMovieForm::SetMovie);
    cResourceHandle scene;
    AssignSceneByName(scene, "movie_screen");
    if (LoadFromSceneRoot(this, scene)) {
        // The close button stands in its final pose at once.
        PlayAnimation(this, "show_skip");
        // Each animation system is moved to the length of its own clip before both are stopped.
        animation.Seek("show_skip", animation.GetClipLength("show_skip"));
        modelAnimation.SetTime("show_skip", modelAnimation.GetLength("show_skip"));
        animation.Stop("show_skip");
        modelAnimation.Stop("show_skip");
    }
    scene.Release();
    // The movie object may be missing; SetMovie then only starts the animations.
    movie = node.FindDescendant("movie");
    if (cGameObject* skip = node.FindDescendant("skip"))
        skip->properties.SetProperty("text_id", "close");
}

void cExtraMovieForm::OnLoaded() {
    cGameWindow::OnLoaded();
    SetEventHandlerByName("skip", "on_click", MakeDelegate(this, &cExtraMovieForm::OnSkip));
}

bool cExtraMovieForm::OnInput() {
    return false;
}

void cExtraMovieForm::SetMovie(const std::string& name) {
    // For the name "intro", the video is "intro" and the subtitle is "intro_subtitles".
    if (movie) {
        movie->properties.SetProperty("video", name);
        movie->properties.SetProperty("subtitle", name + "_subtitles");
    }
    animation.Play("movie_play");
    modelAnimation.Play("movie_play");
}

void cExtraMovieForm::Show() {
    cSoundPlayer::Instance()->SuspendMusic(kMovieMusicFade);
    SetModal(true);
    cGameWindow::Show();
}

void cExtraMovieForm::Hide() {
    cSoundPlayer::Instance()->ResumeCurrentMusic(kMovieMusicFade);
    SetModal(false);
    cGameForm::Hide();
}

void cExtraMovieForm::OnSkip(cGameObject*) {
    // A skip outside kWorking does nothing, so Hide and its music resume run only from the working
    // state.
    if (state != kWorking)
        return;
    animation.Stop("movie_play");
    modelAnimation.Stop("movie_play");
    Hide();
}

int cExtraMovieForm::Update(float dt) {
    const int result = cGameForm::Update(dt);
    // The end of the movie is checked after the base update, and only in kWorking.
    if (state == kWorking && !MoviePlays(this))
        Hide();
    return result;
}
