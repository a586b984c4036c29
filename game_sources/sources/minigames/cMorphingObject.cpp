// The morphing object's cross-fades and its find.
#include "sources/minigames/cMorphingObject.h"

#include "framework/MathUtils.h"
#include "framework/cLog.h"
#include "resource_man/cResourceHandle.h"
#include "scene/core/GameObjectUtils.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cLocationForm.h"
#include "sources/framework/cMorphWindow.h"
#include "sources/framework/cObjectFader.h"
#include "sources/framework/cSublocationList.h"
#include "sources/minigames/MinigameUtils.h"
#include "sources/minigames/PuzzleObjectUtils.h"

namespace {

// kShown and kHidden differ only in alpha, so the fades and OnLoaded change a child's opacity and
// always leave its tint white.
const cColor kShown{1.0f, 1.0f, 1.0f, 1.0f};
const cColor kHidden{1.0f, 1.0f, 1.0f, 0.0f};

// Both keys hold the child's current local matrix, so the track changes only the colour, from
// `from` at 0 s to `to` at `duration`. Update(0.0f) applies the first key at once, so the child
// takes the start colour on the frame the fade begins. The track keeps a pointer to `target`,
// which must outlive the fade.
void StartFade(cKeyframeTrack& track, cObjectKeyframeTarget& target, cGameObject* child, const cColor& from,
               const cColor& to, float duration) {
    track.Clear();
    target.object = child;
    track.target = &target;
    track.colorMode = 1;
    track.keys.push_back(cKeyframeTrack::MakeKeyColor(child->transform.localMatrix, from, 0.0f));
    track.keys.push_back(cKeyframeTrack::MakeKeyColor(child->transform.localMatrix, to, duration));
    track.playing = true;
    track.Update(0.0f);
}

} // namespace

cMorphingObject::cMorphingObject(const std::string& name, cGameObject* parent) : cLocationObject(name, parent) {
    fadeIn.matrixMode = 1;
    fadeOut.matrixMode = 1;
    // This sets the starting phase. If RandomUnit gives a value between 0 and 1, then with period
    // 3.5 the timer starts between -1.75 and 1.75, so objects built together do not switch in
    // step.
    timer = RandomUnit() * period - period / 2.0f;
    // The counter variable is written as "0" each time a morphing object is constructed.
    // OnMouseOver later overwrites it with the profile's count.
    WritePuzzleVariable("global.morphing_found", "0");
}

cMorphingObject::~cMorphingObject() = default;

const char* cMorphingObject::GetTypeName() {
    return "morphing_object";
}

// Every child starts transparent, and then only the child at currentChild (0 after construction)
// is made visible.
void cMorphingObject::OnLoaded() {
    for (cGameObject* child : node.children)
        child->transform.SetLocalColour(kHidden);
    if (node.children.empty()) {
        // Nothing to show or to hit: the object stays out of the game.
        KLOG(kLogWarning, "morphing object '%s' has no children", name.c_str());
        return;
    }
    node.children[static_cast<size_t>(currentChild)]->transform.SetLocalColour(kShown);
}

int cMorphingObject::Update(float dt) {
    fadeIn.Update(dt);
    fadeOut.Update(dt);
    const size_t count = node.children.size();
    // The timer counts only while neither fade plays, and it restarts from 0 at each switch. The
    // time between switches is therefore fadeTime + period, which is 1 + 3.5 = 4.5 s with the
    // defaults.
    if (count > 0 && !fadeIn.playing && !fadeOut.playing) {
        timer += dt;
        if (timer > period) {
            timer = 0.0f;
            // The modulo keeps the index valid if the number of children has changed. With 3
            // children and currentChild 2, old is 2 and the next child is 0.
            const size_t old = static_cast<size_t>(currentChild) % count;
            currentChild = static_cast<int32_t>((old + 1) % count);
            // The old child fades out while the new child fades in, both over fadeTime, so the two
            // shapes cross-fade.
            StartFade(fadeOut, fadeOutTarget, node.children[old], kShown, kHidden, fadeTime);
            StartFade(fadeIn, fadeInTarget, node.children[static_cast<size_t>(currentChild)], kHidden, kShown,
                      fadeTime);
        }
    }
    return cGameObject::Update(dt);
}

bool cMorphingObject::HitTestMouse() {
    const size_t count = node.children.size();
    if (count == 0)
        return false;
    // Because currentChild already points at the new child, the previous index is the child fading
    // out, or the one shown last. With one child both tests hit index 0.
    const size_t current = static_cast<size_t>(currentChild) % count;
    if (node.children[current]->HitTestPickRay())
        return true;
    // Adding count before subtracting 1 avoids unsigned wrap-around: with current 0 and count 3
    // the result is index 2.
    return node.children[(current + count - 1) % count]->HitTestPickRay();
}

void cMorphingObject::GetCursor(std::string& cursor) {
    cursor = "light";
}

// Only a left press acts. Clicks are then turned off, so one object is counted once.
void cMorphingObject::OnMouseOver() {
    if (!MouseWentDown(0) || node.children.empty())
        return;
    SetClickEnabled(this, false);
    // Without a profile the count written is 1 and nothing is stored.
    int32_t found = 1;
    if (currentGameProfile)
        found = ++currentGameProfile->morphingFound;
    if (location && location->fader)
        location->fader->Fade(this, false, -1.0f);
    PlaySoundOnce("morph_find");
    WritePuzzleVariable("global.morphing_found", std::to_string(found));
    cLocationForm* owner = currentLocationForm;
    if (!owner || !owner->sublocations)
        return;
    // The counter window is loaded and registered only on the first find and reused after that. If
    // its scene fails to load, the window is deleted and nothing is shown, but the find has
    // already been counted.
    if (!cSublocationList::Find("morph_window")) {
        cResourceHandle scene;
        scene.AssignScene("morph_window");
        auto* window = new cMorphWindow("morph_window", owner);
        if (!LoadFromSceneRoot(window, scene)) {
            KLOG(kLogWarning, "form scene is missing: morph_window");
            delete window;
            return;
        }
        cSublocationList::Register(window);
    }
    owner->sublocations->Show("morph_window");
}
