// The form's state machine: entering states, the phase ticks, the per-frame update and the input rule.
#include "scene/forms/cGameForm.h"

#include "framework/cLog.h"
#include "sound/cSoundPlayer.h"

namespace {

// No sound player (a tool, or a test without sound) leaves the forms silent; an empty handle is skipped by the
// player itself.
void PlayFormSound(const cResourceHandle& sound) {
    if (cSoundPlayer::Exists())
        cSoundPlayer::Instance()->PlaySound(sound, false, 0.0f);
}

void PlayFormMusic(const cResourceHandle& music) {
    if (cSoundPlayer::Exists()) {
        cSoundPlayer* player = cSoundPlayer::Instance();
        // Music uses the player's own fade time.
        player->PlayMusic(music, player->musicFadeTime);
    }
}

// Indexed by state number, so its order must follow the state enumeration; SelectState reads only
// the kAppear and kDisappear entries.
const char* const kPhaseClips[] = {nullptr, "appear", "working", "disappear", nullptr};

} // namespace

cGameForm::cGameForm(const std::string& name, cGameObject* parent) : cGameObject(name, parent) {
    // A form stays inactive until a phase starts.
    properties.active = false;
}

cGameForm::~cGameForm() {
    showSound.Release();
    hideSound.Release();
    music.Release();
    for (cSharedPtr<cDelegate>& listener : stateListeners)
        listener.Release();
}

void cGameForm::Show() {
    PlayFormSound(showSound);
    if (music)
        PlayFormMusic(music);
    SelectState(kAppear);
}

void cGameForm::Hide() {
    PlayFormSound(hideSound);
    SelectState(kDisappear);
}

void cGameForm::EnterPhase(const char* clip) {
    properties.active = true;
    modelAnimation.Play(clip);
    animation.Play(clip);
    // Records whether either player actually started the clip; when neither has one of that name,
    // the phase tick ends the phase on the next update.
    phaseAnimated = modelAnimation.IsPlaying(clip) || animation.IsPlaying(clip);
}

void cGameForm::SelectState(int32_t newState) {
    // The unsigned cast also rejects negatives: -1 becomes 4294967295, which is at or past
    // kStateCount.
    if (uint32_t(newState) >= uint32_t(kStateCount)) {
        cLog::Instance()->Report(kLogInfo, "cGameForm", 106, "cGameForm::SelectState : unknown state %i received",
                                 newState);
        return;
    }
    state = newState;
    switch (newState) {
    case kIdle:
        properties.active = false;
        break;
    case kAppear:
    case kDisappear:
        EnterPhase(kPhaseClips[newState]);
        break;
    case kWorking:
        EnterPhase("working");
        // With keepWorking set, TickWorking never reports done, so the form stays working until
        // Hide is called.
        if (keepWorking)
            phaseAnimated = false;
        break;
    case kClosed:
        // A form to be removed stays drawn until its parent deletes it at the parent's next update.
        if (removeOnClose)
            DeleteLater();
        else
            properties.active = false;
        OnClosed();
        break;
    }
    // The virtual hook runs before the listener registered for the same state.
    OnStateChanged(newState);
    // A copy: the listener may replace itself.
    cSharedPtr<cDelegate> listener = stateListeners[newState];
    if (listener)
        listener->Invoke(this);
}

bool cGameForm::PhaseClipDone(const char* clip) const {
    return !phaseAnimated || (!modelAnimation.IsPlaying(clip) && !animation.IsPlaying(clip));
}

bool cGameForm::TickAppear(float) {
    return PhaseClipDone("appear");
}

// A working clip that failed to start also leaves the form working; the message boxes loop
// "working", so they leave this state only through Hide.
bool cGameForm::TickWorking(float) {
    // Anything still playing anywhere in the form (a looping clip, say) keeps it working.
    if (!phaseAnimated)
        return false;
    return !modelAnimation.IsAnyPlaying() && !animation.IsAnyPlaying();
}

bool cGameForm::TickDisappear(float) {
    return PhaseClipDone("disappear");
}

void cGameForm::OnClosed() {
}

void cGameForm::OnStateChanged(int32_t) {
}

// Children update first; then at most one transition happens per frame, so a form passes appear,
// working, disappear, closed and idle over successive updates, and closed lasts exactly one
// update.
int cGameForm::Update(float dt) {
    cGameObject::Update(dt);
    switch (state) {
    case kAppear:
        if (TickAppear(dt))
            SelectState(kWorking);
        break;
    case kWorking:
        if (TickWorking(dt))
            SelectState(kDisappear);
        break;
    case kDisappear:
        if (TickDisappear(dt))
            SelectState(kClosed);
        break;
    case kClosed:
        SelectState(kIdle);
        break;
    default:
        break;
    }
    return 0;
}

bool cGameForm::OnInput() {
    // Children receive input only while working; in every other state nothing is passed on and
    // true is returned.
    if (state == kWorking) {
        cGameObject::OnInput();
        return false;
    }
    return true;
}

void cGameForm::SetEventHandlerByPath(const std::string& path, const std::string& event,
                                      const cSharedPtr<cDelegate>& handler) {
    // A path or name that matches no object is ignored without notice.
    if (cGameObject* object = node.FindByPath(path))
        object->SetEventHandler(event, handler);
}

void cGameForm::SetEventHandlerByName(const std::string& objectName, const std::string& event,
                                      const cSharedPtr<cDelegate>& handler) {
    if (cGameObject* object = node.FindDescendant(objectName))
        object->SetEventHandler(event, handler);
}

void cGameForm::SetStateListener(int32_t forState, const cSharedPtr<cDelegate>& listener) {
    // Out-of-range states, negatives included, are ignored; an empty listener clears the slot.
    if (uint32_t(forState) < uint32_t(kStateCount))
        stateListeners[forState] = listener;
}
