// The "movie_player" object type.
#include "movie/cGameMoviePlayer.h"

// The base's model points at the player's own movieModel, which binds its properties on this
// object.
cGameMoviePlayer::cGameMoviePlayer(const std::string& name, cGameObject* parent) : cGameObject(name, parent) {
    model = &movieModel;
    movieModel.AttachToOwner(this);
}

// Cleared because movieModel, a member, is destroyed before the base's destructor runs.
cGameMoviePlayer::~cGameMoviePlayer() {
    model = nullptr;
    transform.collision.Clear();
}

const char* cGameMoviePlayer::GetTypeName() {
    return "movie_player";
}
