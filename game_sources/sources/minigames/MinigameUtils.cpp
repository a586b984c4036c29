// Helpers shared by the minigames.
#include "sources/minigames/MinigameUtils.h"

#include "framework/cInputManager.h"
#include "resource_man/cResourceHandle.h"
#include "scene/core/cGameObject.h"
#include "sound/cSoundPlayer.h"

void PlaySoundOnce(const char* name) {
    cResourceHandle sound;
    // An unknown name leaves the handle empty, and then nothing plays.
    AssignSoundByName(sound, name);
    if (sound)
        cSoundPlayer::Instance()->PlaySound(sound, false, 0.0f);
}

void PlayOnBoth(cGameObject* object, const std::string& clip) {
    if (!object)
        return;
    object->animation.Play(clip);
    object->modelAnimation.Play(clip);
}

bool IsPlayingOnEither(cGameObject* object, const std::string& clip) {
    return object && (object->animation.IsPlaying(clip) || object->modelAnimation.IsPlaying(clip));
}

void StopLoopingOnBoth(cGameObject* object, const std::string& clip) {
    if (!object)
        return;
    object->animation.SetLoop(clip, false);
    // On the model component the loop is switched off through PlayLooped with false, the same call
    // Reset uses with true to switch it on.
    object->modelAnimation.PlayLooped(clip, false);
}

void ShowClipEnd(cGameObject* object, const std::string& clip) {
    if (!object)
        return;
    PlayOnBoth(object, clip);
    // Each component is moved to its own clip length, so the last pose shows; TurnClown and
    // StartStep stop the clip right after this call.
    object->animation.Seek(clip, object->animation.GetClipLength(clip));
    object->modelAnimation.SetTime(clip, object->modelAnimation.GetLength(clip));
}

bool IsHitByPickRay(cGameObject* object) {
    return object && object->HitTestPickRay();
}

bool MouseWentDown(int button) {
    // Only the mouse record of the input manager is read, and the button is passed to it
    // unchanged.
    return cInputManager::Instance()->GetRecord(cInputManager::kMouse).WentDown(button);
}
