// Small helpers the minigames share: sounds played once by name and clips played on both animation components.
#pragma once

#include <string>

class cGameObject;

// The "sound" resource of that name, once, not looping, no fade-in; nothing when the name is unknown.
void PlaySoundOnce(const char* name);
// The clip on the object's animation component, then on its model animation component.
void PlayOnBoth(cGameObject* object, const std::string& clip);
// Whether the clip plays on either component.
bool IsPlayingOnEither(cGameObject* object, const std::string& clip);
// Switches a clip's looping off on both components, so that its running cycle ends by itself.
void StopLoopingOnBoth(cGameObject* object, const std::string& clip);
// Plays the clip on both components and leaves it shown at its end.
void ShowClipEnd(cGameObject* object, const std::string& clip);
// The mouse pick ray against the object's collision shape; false for no object.
bool IsHitByPickRay(cGameObject* object);
// The left (0) or right (1) mouse button went down in this frame.
bool MouseWentDown(int button);
