// Object clips played on an object's transform: the clip table, the key window of the current clip, forward and
// reversed time, and the pose built from rotation, scale, translation and colour keys.
#include "scene/core/cAnimationPlayer.h"

#include "framework/cQuaternion.h"
#include "graphics/mesh/GSceneRecords.h"
#include "graphics/mesh/cGSceneData.h"
#include "graphics/resource/cResourceGScene.h"
#include "scene/core/cObjectTransform.h"
#include "scene/data/cSceneData.h"

#include <algorithm>
#include <cmath>

cAnimationPlayer::cAnimationPlayer(cObjectTransform* object, const std::string& name) : object(object) {
    if (!name.empty()) {
        // Only the first dot splits the name: "door.open" gives file "door" and clip "open", and
        // "a.b.c" gives "a" and "b.c". A name without a dot uses the clip "dummy".
        const size_t dot = name.find('.');
        const std::string file = dot == std::string::npos ? name : name.substr(0, dot);
        const std::string clipName = dot == std::string::npos ? std::string("dummy") : name.substr(dot + 1);
        scene.Assign(file);
        const cGSceneData* data = scene ? scene.GetAs<cResourceGScene>()->GetData() : nullptr;
        if (data)
            objectClip = data->FindObjectClip(clipName);
        if (objectClip) {
            // The loader checked every range against its section.
            const cGSceneSections& sections = data->GetSections();
            keyCount = int(objectClip->keys.Count());
            // All channels are pointers into the shared section arrays, each with its own count. A
            // channel is indexed with the same key indices as the key values.
            keys = sections.keyValues.data() + objectClip->keys.first;
            translationCount = int(objectClip->translations.Count());
            translations = sections.vectors3.data() + objectClip->translations.first;
            scaleCount = int(objectClip->scales.Count());
            scales = sections.vectors3.data() + objectClip->scales.first;
            rotationCount = int(objectClip->rotations.Count());
            rotations = sections.vectors4.data() + objectClip->rotations.first;
            colourCount = int(objectClip->colours.Count());
            colours = sections.vectors4.data() + objectClip->colours.first;
        }
    }
    // The transform's current matrix becomes the base the clip poses are combined with.
    SetBase(object->localMatrix);
}

cAnimationPlayer::~cAnimationPlayer() = default;

void cAnimationPlayer::AddClips(std::span<const cSceneClip> tracks) {
    for (const cSceneClip& track : tracks) {
        // Clip names come from the scene's string table; a track without a scene is stored under
        // an empty name. A repeated name overwrites the earlier settings.
        const char* trackName = track.scene ? track.scene->GetString(track.name) : "";
        cClipSettings& settings = clips[trackName];
        settings.first = track.first;
        settings.last = track.last;
        settings.length = track.length;
        settings.loop = track.loop != 0;
    }
}

void cAnimationPlayer::Play(const std::string& name) {
    auto found = clips.find(name);
    // Playback needs both a clip entry and an object clip loaded in the constructor.
    if (found == clips.end() || !objectClip)
        return;
    cClipSettings* settings = &found->second;
    // Playing the same looping clip while it runs does not restart it.
    if (current && current->loop && playing && current == settings)
        return;
    current = settings;
    forward = true;
    playing = true;
    currentName = name;
    // A clip whose last key value is below its first plays backwards over the key range.
    reversed = settings->last < settings->first;
    Seek(0.0f);
}

void cAnimationPlayer::Resume() {
    if (!currentName.empty())
        playing = true;
}

void cAnimationPlayer::Seek(float seconds) {
    // With no clip selected, the raw seconds are stored and nothing is posed.
    if (!current) {
        time = seconds;
        return;
    }
    const float length = current->length;
    // Reversed clips store mirrored time. For example, 1 second on a length of 4 stores 3.
    time = reversed ? length - seconds : seconds;
    // Example: on a clip of length 4, seeking to 10 gives time 2 when looping and 4 otherwise.
    if (time > length) {
        // A looping clip of length 0 has only time 0.
        if (current->loop)
            time = length > 0.0f ? std::fmod(time, length) : 0.0f;
        else
            time = length;
    }
    if (!objectClip)
        return;
    const float low = std::min(current->first, current->last);
    const float high = std::max(current->first, current->last);
    const float fraction = length == 0.0f ? 1.0f : time / length;
    // Example: key range 10..30 at fraction 0.25 gives target 15.
    const float target = low + (high - low) * fraction;

    baseIndex = 0;
    lastIndex = std::max(keyCount - 1, 0);
    if (keyCount > 0) {
        windowFirst = keys;
        windowLast = keys + lastIndex;
        // The window is narrowed to keys inside low..high. These walks stop at the first key in
        // range, so they rely on keys in ascending order.
        while (windowFirst != windowLast && *windowFirst < low) {
            ++windowFirst;
            ++baseIndex;
        }
        while (windowLast != windowFirst && *windowLast > high) {
            --windowLast;
            --lastIndex;
        }
        previousIndex = nextIndex = baseIndex;
        // nextIndex ends on the first window key at or above the target, or on the window's last
        // key. previousIndex ends one key before it.
        for (const float* key = windowFirst; key != windowLast && *key < target; ++key) {
            previousIndex = nextIndex;
            ++nextIndex;
        }
    } else {
        windowFirst = windowLast = nullptr;
        previousIndex = nextIndex = 0;
    }

    const bool wasPlaying = playing;
    playing = true;
    // Update needs playing set in order to pose. Playback stays stopped afterwards if it was
    // stopped before, or if Update stopped it at the end of a non-looping clip.
    Update(0.0f);
    playing = wasPlaying && playing;
}

void cAnimationPlayer::Update(float dt) {
    if (!playing || !current || !objectClip)
        return;
    const float length = current->length;
    // forward is set on every Play, so a reversed clip counts time down.
    const bool down = reversed == forward;
    if (!down) {
        time += dt;
        if (length == 0.0f) {
            playing = false;
        } else if (time >= length) {
            if (current->loop) {
                // Example: length 4 and time 4.5 wrap to 0.5. The indices restart at the window's
                // first key so the forward walk begins anew.
                time = std::fmod(time, length);
                nextIndex = previousIndex = baseIndex;
            } else {
                playing = false;
                time = length;
            }
        }
    } else {
        time -= dt;
        if (length == 0.0f) {
            playing = false;
        } else if (time <= 0.0f) {
            if (current->loop) {
                // Example: length 4 and time -0.5 wrap to 3.5. The indices restart at the window's
                // last key.
                time = length - std::fmod(-time, length);
                nextIndex = previousIndex = lastIndex;
            } else {
                playing = false;
                time = 0.0f;
            }
        }
    }
    if (keyCount == 0)
        return;

    const float fraction = length == 0.0f ? 1.0f : time / length;
    // Example: window keys 10 and 30 at fraction 0.5 give frame 20.
    const float frame = *windowFirst + (*windowLast - *windowFirst) * fraction;
    if (!down) {
        // Indices only move forward here; they go back only at a loop wrap or a Seek.
        while (keys + nextIndex != windowLast && keys[nextIndex] < frame) {
            previousIndex = nextIndex;
            ++nextIndex;
        }
    } else {
        while (keys + previousIndex != windowFirst && keys[previousIndex] > frame) {
            nextIndex = previousIndex;
            --previousIndex;
        }
        // previousIndex is kept from falling below the first key of the window.
        previousIndex = std::max(previousIndex, baseIndex);
    }
    Apply(frame);
}

void cAnimationPlayer::Apply(float frame) {
    const int next = nextIndex;
    const int previous = previousIndex;
    float blend = 0.0f;
    if (next != previous) {
        // Two keys at the same value would divide by zero: the earlier key's pose stands.
        const float span = keys[next] - keys[previous];
        // Example: keys 10 and 20 with frame 15 give blend 0.5.
        blend = span != 0.0f ? (frame - keys[previous]) / span : 0.0f;
    }

    cMatrix pose;
    bool posed = false;
    // A channel takes part only while the next index is inside its own count. A channel shorter
    // than the key list drops out at later keys.
    if (next < rotationCount) {
        const cVector4& a = rotations[previous];
        const cVector4& b = rotations[next];
        cQuaternion rotation;
        cQuaternion{a.x, a.y, a.z, a.w}.Slerp(rotation, cQuaternion{b.x, b.y, b.z, b.w}, blend);
        pose.InitFromQuaternion(rotation);
        posed = true;
    }
    cVector3 scale = baseScale;
    if (next < scaleCount) {
        const cVector3& a = scales[previous];
        const cVector3& b = scales[next];
        // Scale keys are offsets added to the base scale. Without a scale channel, the base scale
        // alone is applied.
        scale = a + (b - a) * blend + baseScale;
        posed = true;
    }
    pose.ScaleRows(scale);
    if (next < translationCount) {
        const cVector3& a = translations[previous];
        const cVector3& b = translations[next];
        const cVector3 t = a + (b - a) * blend;
        // The translation key replaces the pose's translation row outright.
        pose.m[3][0] = t.x;
        pose.m[3][1] = t.y;
        pose.m[3][2] = t.z;
        posed = true;
    }
    if (posed) {
        // The pose is combined with baseMatrix, which holds the base rotation and translation, and
        // the result replaces the local matrix.
        pose.Multiply(object->localMatrix, baseMatrix);
        object->localMatrixChanged = true;
    }
    if (next < colourCount) {
        const cVector4& a = colours[previous];
        const cVector4& b = colours[next];
        // Colour keys replace the local colour outright rather than blending with it.
        object->localColour = {a.x + (b.x - a.x) * blend, a.y + (b.y - a.y) * blend, a.z + (b.z - a.z) * blend,
                               a.w + (b.w - a.w) * blend};
        object->localColourChanged = true;
    }
}

void cAnimationPlayer::SetLoop(const std::string& name, bool loop) {
    auto found = clips.find(name);
    // current points into this map, so changing the loop flag of the running clip affects its
    // playback.
    if (found != clips.end())
        found->second.loop = loop;
}

float cAnimationPlayer::GetClipLength(const std::string& name) const {
    auto found = clips.find(name);
    return found == clips.end() ? 0.0f : found->second.length;
}

float cAnimationPlayer::GetTime(const std::string& name) const {
    if (name != currentName || !current)
        return 0.0f;
    // Only the current clip reports a time. A reversed clip's time is mirrored back to seconds
    // from its start.
    return reversed ? current->length - time : time;
}

void cAnimationPlayer::SetBase(const cMatrix& matrix) {
    matrix.GetScale(baseScale);
    cMatrix rows;
    // When any axis has zero scale, the rows keep their default value and no rotation is taken
    // from the matrix.
    if (baseScale.x != 0.0f && baseScale.y != 0.0f && baseScale.z != 0.0f) {
        const float lengths[3] = {baseScale.x, baseScale.y, baseScale.z};
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                rows.m[row][column] = matrix.m[row][column] / lengths[row];
    }
    cQuaternion rotation;
    rows.GetRotation(rotation);
    const float norm = std::sqrt(rotation.x * rotation.x + rotation.y * rotation.y + rotation.z * rotation.z +
                                 rotation.w * rotation.w);
    // The rotation is normalised; a zero-length quaternion is left as it is.
    if (norm > 0.0f) {
        rotation.x /= norm;
        rotation.y /= norm;
        rotation.z /= norm;
        rotation.w /= norm;
    }
    baseMatrix.InitFromQuaternion(rotation);
    baseMatrix.m[3][0] = matrix.m[3][0];
    baseMatrix.m[3][1] = matrix.m[3][1];
    baseMatrix.m[3][2] = matrix.m[3][2];
}
