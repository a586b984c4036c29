// The "sound" command.
#include "sources/scenario/cSoundCmd.h"

#include "framework/XmlNode.h"
#include "resource_man/cResource.h"
#include "sound/cSoundPlayer.h"
#include "sources/framework/cLocationForm.h"
#include "sources/framework/cLocationSound.h"
#include "sources/framework/cObjectFader.h"
#include "sources/framework/cSublocationList.h"
#include "sources/scenario/ObjectCommandSupport.h"

namespace {

// The top location and each open sub-location below it, down to the innermost.
template <class Action> void ForEachOpenLocation(Action action) {
    // The walk starts at the current location form and follows each form's open sub-location. It
    // stops at a form with no sub-location list or no open sub-location. Forms without ambience
    // are skipped but still walked through.
    for (cLocationForm* form = currentLocationForm; form;
         form = form->sublocations ? form->sublocations->openSublocation : nullptr)
        if (form->ambience)
            action(*form->ambience);
}

} // namespace

// Any unrecognised word, including an empty one, maps to kStop.
int32_t cSoundCmd::ModeOf(const std::string& word) {
    if (word == "play")
        return kPlay;
    if (word == "loop")
        return kLoop;
    if (word == "suspend_all")
        return kSuspendAll;
    if (word == "restart_all")
        return kRestartAll;
    return kStop;
}

void cSoundCmd::Start() {
    // The location may be null. Only "play" and stop need it, and both skip their location part
    // without it.
    cLocationForm* location = CommandLocation(this);
    for (const Entry& entry : entries) {
        // An empty handle gives an empty name. Play, loop and stop then do nothing.
        const std::string name = entry.sound ? entry.sound.Get()->GetName() : std::string();
        switch (entry.mode) {
        case kPlay:
            if (!entry.sound)
                break;
            // The fader's earlier waits are cleared and this sound becomes the one it awaits. With
            // several "play" entries, the last one wins.
            SetPersistentSound(false, name);
            if (location && location->fader) {
                location->fader->ClearWaits();
                location->fader->awaitedSound = entry.sound;
            }
            break;
        case kLoop:
            // Loop registers the sound as persistent and does not touch the fader.
            if (entry.sound)
                SetPersistentSound(true, name);
            break;
        case kSuspendAll:
            // Suspend and restart ignore the entry's sound and apply to every open location's
            // ambience.
            ForEachOpenLocation([](cLocationSound& sound) { sound.SuspendAll(); });
            break;
        case kRestartAll:
            ForEachOpenLocation([](cLocationSound& sound) { sound.ResumeAll(); });
            break;
        default:
            // Stop works only on the command's own location, not on the open sub-locations.
            if (entry.sound && location && location->ambience)
                location->ambience->StopSound(name);
            break;
        }
    }
}

int32_t cSoundCmd::Update() {
    return 1;
}

void cSoundCmd::LoadItem(const XmlNode& element) {
    Entry entry;
    entry.mode = ModeOf(GetXmlAttribute(&element, "name", std::string()));
    // Each item adds one entry. A sound name the table lacks leaves the handle empty.
    entry.sound.AssignSound(GetXmlAttribute(&element, "arg", std::string()));
    entries.push_back(std::move(entry));
}

bool cSoundCmd::IsIdle() {
    // With no sound player nothing can be playing, so the command is idle.
    if (!cSoundPlayer::Exists())
        return true;
    // Only "play" entries are waited for; looped sounds never hold the command.
    for (const Entry& entry : entries)
        if (entry.mode == kPlay && cSoundPlayer::Instance()->HasSound(entry.sound))
            return false;
    return true;
}

const char* cSoundCmd::GetTag() const {
    return "sound";
}
