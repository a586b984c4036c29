// Hidden-object items: binding to a location's object, their visuals and the start of their flight.
#include "sources/panels/cIspyItem.h"

#include "framework/cFrameworkUtils.h"
#include "resource_man/cTextManager.h"
#include "scene/core/cGameObject.h"
#include "scene/core/cSceneManager.h"
#include "sound/cSoundPlayer.h"
#include "sources/framework/cLocationForm.h"
#include "sources/framework/cObjectFader.h"
#include "sources/framework/cSublocationList.h"
#include "sources/panels/cIspyListPanel.h"
#include "sources/panels/cSplinePath.h"

#include <algorithm>
#include <cmath>

namespace {

// A null object, or one with no parent, has no sibling.
cGameObject* Sibling(cGameObject* object, const std::string& name) {
    cGameObject* parent = object ? object->GetParent() : nullptr;
    return parent ? parent->node.FindChild(name) : nullptr;
}

// A null object is ignored. The colour stays white and only its alpha changes.
void Show(cGameObject* object, bool active, float alpha) {
    if (!object)
        return;
    object->properties.active = active;
    object->transform.SetLocalColour({1.0f, 1.0f, 1.0f, alpha});
}

// The flight's path: the step of the way the item covers between two keys, and the turn it takes.
constexpr int kPathKeys = 19;
constexpr float kTurn = 0.5235988f;
// Every key of the flight sits at this depth, so the flying object stays at one depth from start
// to slot.
constexpr float kFlightZ = -1500.0f;

// FlyToList scales the z row by 0 to build the pulse key.
cMatrix ScaledRows(const cMatrix& m, float xy, float z) {
    cMatrix out = m;
    out.ScaleRows({xy, xy, z});
    return out;
}

} // namespace

// Only the object's own world alpha is tested, but the active flag is tested on it and on each
// parent up to the root.
bool IsSeen(const cGameObject* object) {
    if (!object || !(object->transform.worldColour.a > 0.0001f))
        return false;
    for (; object; object = object->GetParent())
        if (!object->properties.active)
            return false;
    return true;
}

void PlaySoundOnce(const std::string& name) {
    if (name.empty() || !cSoundPlayer::Exists())
        return;
    cResourceHandle sound;
    sound.AssignSound(name);
    if (sound)
        cSoundPlayer::Instance()->PlaySound(sound, false, 0.0f);
}

// A null object gives an item with every pointer null and no text. A missing location or text
// manager leaves the text empty, and Refresh skips such items.
cIspyItem cIspyItem::Bind(cLocationForm* location, cGameObject* object) {
    cIspyItem item;
    item.object = object;
    if (!object)
        return item;
    item.shadow = Sibling(object, object->name + "_sh");
    item.inventoryPicture = Sibling(object, object->name + "_inv");
    if (location && cTextManager::Exists())
        item.text = cTextManager::Instance()->FindText("default", location->name, object->name);
    return item;
}

void cIspyItem::ResetVisuals() const {
    Show(shadow, true, 1.0f);
    Show(object, true, 1.0f);
    Show(inventoryPicture, false, 0.0f);
}

// When an inventory picture exists, it is the thing that flies and the object fades out in its
// owner form. With no slot, the picture is shown but no flight is made.
void cIspyItem::FlyToList(cIspyListPanel* list) const {
    if (!list || !object)
        return;
    cGameObject* slot = list->FindFlightSlot(*this);
    cGameObject* flying = object;
    if (inventoryPicture) {
        flying = inventoryPicture;
        Show(inventoryPicture, true, 1.0f);
        cLocationForm* owner = currentLocationForm && currentLocationForm->sublocations
                                   ? currentLocationForm->sublocations->FindOwnerForm(object)
                                   : nullptr;
        if (owner && owner->fader)
            owner->fader->Fade(object, false, 0.5f);
    }
    if (!slot)
        return;
    flying->properties.SetProperty("filter", "true");
    // The path runs from the item's world position to the slot's x and y, both at the flight
    // depth.
    cMatrix start = flying->transform.worldMatrix;
    start.m[3][2] = kFlightZ;
    const cVector3 end = {slot->transform.worldMatrix.m[3][0], slot->transform.worldMatrix.m[3][1], kFlightZ};

    cIspyFlight* flight = list->AddFlight();
    flight->list = list;
    flight->SetItem(*this);

    cSceneManager* scene = cSceneManager::Instance();
    if (cGameObject* emitter = scene->factory.CreateByName("emitter", "emitter", nullptr)) {
        flight->SetEmitter(emitter);
        scene->AttachLater(emitter, flying->GetParent(), cSharedPtr<cDelegate>());
        emitter->properties.SetProperty("emitter", "i_spy_trail");
        emitter->modelAnimation.Play("i_spy_trail");
    }

    cKeyframeTrack& track = flight->track;
    flight->target.object = flying;
    track.target = &flight->target;
    track.matrixMode = 1;
    track.worldMatrix = true;
    track.colorMode = 1;
    // The first second is a pulse: scale 1.5 in x and y at 0.25 and 0.75, back to the start at 0.5
    // and 1.0.
    const cMatrix pulse = ScaledRows(start, 1.5f, 0.0f);
    track.keys.push_back(cKeyframeTrack::MakeKey(start, 0.0f));
    track.keys.push_back(cKeyframeTrack::MakeKey(pulse, 0.25f));
    track.keys.push_back(cKeyframeTrack::MakeKey(start, 0.5f));
    track.keys.push_back(cKeyframeTrack::MakeKey(pulse, 0.75f));
    track.keys.push_back(cKeyframeTrack::MakeKey(start, 1.0f));

    const float sx = start.m[3][0], sy = start.m[3][1];
    const float dx = end.x - sx, dy = end.y - sy;
    const float distance = std::hypot(dx, dy);
    // A slot right under the item has no direction: the path is a point.
    const float vx = distance > 0.0f ? dx / distance : 0.0f, vy = distance > 0.0f ? dy / distance : 0.0f;
    const float c = 0.3f * distance;
    // The two inner control points sit c along the mean of the direction and its perpendicular.
    // Example: start (100,300), end (700,300) gives v=(1,0), p flipped to (0,1), c=180, points
    // (190,390) and (610,390), so the curve bulges to one side.
    float px = vy, py = -vx, turn = kTurn;
    // An item left of x 512 bends the other way and turns the other way.
    if (sx < 512.0f) {
        px = -px;
        py = -py;
        turn = -kTurn;
    }
    cSplinePath path;
    path.points = {{sx, sy},
                   {sx + c * (vx + px) / 2.0f, sy + c * (vy + py) / 2.0f},
                   {end.x + c * (px - vx) / 2.0f, end.y + c * (py - vy) / 2.0f},
                   {end.x, end.y}};
    path.Build();
    // The length is read before the lengths are normalised, so s is measured in path units while
    // PointAt takes the fraction f.
    const float length = path.TotalLength();
    path.NormaliseLengths();

    // The path keys start after the pulse, which ends at 1.0.
    float t = 1.0f;
    int shrinkStart = -1, fadeStart = -1;
    // A path of length 0 goes nowhere: the picture stays where it pulsed until its trail has died out.
    const int pathKeys = length > 0.0f ? kPathKeys : 0;
    for (int i = 1; i <= pathKeys; ++i) {
        const float f = float(i) / kPathKeys;
        const float s = f * length;
        const cSplinePath::Point q = path.PointAt(f);
        const float r = std::hypot(end.x - q.x, end.y - q.y);
        // Fading starts at the first key within 100 of the slot and shrinking at the first within
        // 150. Both are capped at the second-to-last key, so the divisors below are at least 1.
        if (fadeStart < 0 && r < 100.0f)
            fadeStart = std::min(i, kPathKeys - 1);
        if (shrinkStart < 0 && r < 150.0f)
            shrinkStart = std::min(i, kPathKeys - 1);
        cMatrix key;
        key.InitRotationZ(f * turn);
        if (shrinkStart >= 0) {
            // This is set on each shrinking key before t advances, so it ends as the time of the
            // key before the last, just before landing.
            flight->arrivalTime = t;
            // The scale falls linearly to 0.1 at the last key. Example: with shrinking from key
            // 15, key 17 gives 1-0.9*2/4=0.55 and key 19 gives 0.1.
            const float k = 1.0f - 0.9f * float(i - shrinkStart) / float(kPathKeys - shrinkStart);
            key.ScaleRows({k, k, 1.0f});
        }
        const float alpha = fadeStart >= 0 ? 1.0f - float(i - fadeStart) / float(kPathKeys - fadeStart) : 1.0f;
        // The pace g grows over the first `near` units and drops over the last 200, to no less
        // than 0.2. A key's step is length/(g*600)/20. Example: length 1000 gives 0.083 at full
        // pace and about 0.158 at key 1, where g is about 0.53.
        float g = 1.0f;
        const float near = std::min(100.0f, length - 200.0f);
        if (s < near)
            g = s / near;
        if (s > length - 200.0f)
            g = std::max(0.2f, 1.0f - (s - (length - 200.0f)) / 200.0f);
        if (g > 0.0f)
            t += length / (g * 600.0f) / 20.0f;
        key.m[3][0] = q.x;
        key.m[3][1] = q.y;
        key.m[3][2] = kFlightZ;
        track.keys.push_back(cKeyframeTrack::MakeKeyColor(key, {1.0f, 1.0f, 1.0f, alpha}, t));
    }
    // With no path keys it arrives after the pulse.
    if (shrinkStart < 0)
        flight->arrivalTime = 1.0f;
    track.time = 0.0f;
    track.Play();
}
