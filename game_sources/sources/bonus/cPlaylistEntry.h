// One line of the bonus window's music list (scene type "playlist_entry"): a title, a play and a stop button and a
// selection mark; play starts its "track" as the game music and stops the other entries of the list.
#pragma once

#include "scene/core/cGameObject.h"

#include <string>

class cPlaylistEntry : public cGameObject {
public:
    cPlaylistEntry(const std::string& name, cGameObject* parent);

    void OnLoaded() override;
    const char* GetTypeName() override { return "playlist_entry"; }

    // The entry's look from the named scene.
    void SetScene(const std::string& name);
    void SetPlaying(bool playing);
    void OnPlay(cGameObject* control);
    void OnStop(cGameObject* control);

    // Not owned: descendants of the entry's look.
    cGameObject* playButton = nullptr;
    cGameObject* stopButton = nullptr;
    cGameObject* selection = nullptr;
};
