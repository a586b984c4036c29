// One line of the music list.
#include "sources/bonus/cPlaylistEntry.h"

#include "framework/cBoolCallbackProperty.h"
#include "framework/cMemberDelegate.h"
#include "resource_man/cResourceHandle.h"
#include "sound/cSoundPlayer.h"
#include "sources/bonus/BonusUtils.h"

// Installs a "scene" text setter that builds the entry's look. It also installs a "playing"
// property whose setter runs SetPlaying, so the list can drive an entry by text.
cPlaylistEntry::cPlaylistEntry(const std::string& name, cGameObject* parent) : cGameObject(name, parent) {
    bonus::InstallTextSetter(this, "scene", &cPlaylistEntry::SetScene);
    using Playing = cBoolCallbackProperty<cPlaylistEntry, void (cPlaylistEntry::*)(bool), std::nullptr_t>;
    properties.map.InstallProperty(cNameRegistry::Instance()->GetId("playing"),
                                   std::make_unique<Playing>(this, &cPlaylistEntry::SetPlaying, nullptr));
}

void cPlaylistEntry::SetScene(const std::string& name) {
    // OnLoaded runs only when the scene was actually created, so the buttons are cached and wired
    // again for the new look.
    if (bonus::CreateSceneUnder(name, this))
        OnLoaded();
}

// Copies the entry's own "text_id" to its "text" child. The selection mark and stop button start
// clear, and stop starts disabled, which is the stopped look.
void cPlaylistEntry::OnLoaded() {
    cGameObject::OnLoaded();
    playButton = node.FindDescendant("play");
    stopButton = node.FindDescendant("stop");
    selection = node.FindDescendant("selection");
    if (cGameObject* text = node.FindDescendant("text"))
        text->properties.SetProperty("text_id", properties.GetProperty("text_id"));
    bonus::SetColour(selection, bonus::kClear);
    if (stopButton) {
        bonus::SetColour(stopButton, bonus::kClear);
        stopButton->properties.SetEnabled(false);
        stopButton->SetEventHandler("on_click", MakeDelegate(this, &cPlaylistEntry::OnStop));
    }
    if (playButton)
        playButton->SetEventHandler("on_click", MakeDelegate(this, &cPlaylistEntry::OnPlay));
}

void cPlaylistEntry::SetPlaying(bool playing) {
    // The look changes only when both buttons exist, but the music is started or stopped either
    // way.
    if (playButton && stopButton) {
        bonus::SetColour(playButton, playing ? bonus::kClear : bonus::kLit);
        bonus::SetColour(stopButton, playing ? bonus::kLit : bonus::kClear);
        bonus::SetColour(selection, playing ? bonus::kLit : bonus::kClear);
        playButton->properties.SetEnabled(!playing);
        stopButton->properties.SetEnabled(playing);
    }
    cSoundPlayer* player = cSoundPlayer::Instance();
    if (!playing) {
        player->StopMusic(player->musicFadeTime);
        return;
    }
    // For siblings that are entries, this runs their SetPlaying(false). Their StopMusic calls
    // therefore come before this entry's PlayMusic and do not cut the new track.
    if (cGameObject* parent = GetParent())
        for (cGameObject* sibling : parent->node.children)
            if (sibling != this)
                sibling->properties.map.SetText("playing", "false");
    cResourceHandle track;
    // The track's name comes from the entry's "track" property. The handle is released once it has
    // been passed to the player.
    AssignSoundByName(track, properties.GetProperty("track").c_str());
    player->PlayMusic(track, player->musicFadeTime);
    track.Release();
}

void cPlaylistEntry::OnPlay(cGameObject*) {
    SetPlaying(true);
}

void cPlaylistEntry::OnStop(cGameObject*) {
    SetPlaying(false);
}
