// The fly-in layer of a slot: the key frames of a flight (a rest, the straight way or the pause at the screen
// centre, the landing), its steps and its drawing outside the strip's clipping.
#include "sources/panels/cSlotFlyLayer.h"

#include "graphics/directx/cDirectXGraphics.h"
#include "graphics/mesh/cDeviceMeshInstance.h"
#include "scene/objects/cGameEmitter.h"
#include "sources/panels/cGamePanel.h"
#include "sources/panels/cInventoryAdd.h"
#include "sources/panels/cInventorySlot.h"

#include <cmath>

namespace {
// Both colours are white; only the alpha differs, for the visible and the faded-out keys.
const cColor kOpaque{1.0f, 1.0f, 1.0f, 1.0f};
const cColor kClear{1.0f, 1.0f, 1.0f, 0.0f};

// While items fly in, the game panel may not slide away: they land in a strip the player sees.
void KeepGamePanelShown() {
    if (gamePanel)
        gamePanel->ShowPanel(true);
}
} // namespace

cSlotFlyLayer::cSlotFlyLayer(cInventorySlot* owner, const std::string& name) : cGameObject(name, owner), slot(owner) {
    drawWithoutModel = true;
}

void cSlotFlyLayer::SpawnTrail(const cDeviceMeshInstance* image, const cInventoryAdd& request) {
    trails.emplace_back();
    cSlotTrail& trail = trails.back();
    trail.owner = this;
    // The trail gets its own copy of the image. A null image gives a trail with the emitter only.
    if (image)
        trail.image = std::make_shared<cDeviceMeshInstance>(*image);
    trail.emitter = std::make_shared<cGameEmitter>("effect", nullptr);
    trail.emitter->SetEmitter(kTrailClip);
    trail.emitter->modelAnimation.Play(kTrailClip);

    std::vector<cKeyframe>& keys = trail.track.keys;
    float t = 0.0f;
    // Unless noPause is set, the item rests at its start for 0.2 s before it moves.
    if (!request.noPause) {
        keys.push_back(cKeyframeTrack::MakeKeyColor(request.startMatrix, kOpaque, 0.0f));
        t = 0.2f;
    }
    // The flight lands on this layer when its slot is in view or when there is no strip centre,
    // and otherwise on the strip centre.
    cGameObject* destination = (slot && slot->inView) || !stripCentre ? this : stripCentre;
    cMatrix end = destination->transform.worldMatrix;
    const float z = transform.worldMatrix.m[3][2];
    // The end's y is fixed to kLandingY. Start and end take the layer's z, so the path lies in one
    // plane and its length ignores depth.
    end.m[3][1] = kLandingY;
    end.m[3][2] = z;
    cMatrix start = request.startMatrix;
    start.m[3][2] = z;
    trail.style = request.style;
    const cVector3 way = end.GetTranslation() - start.GetTranslation();
    const float distance = way.Length();

    if (trail.style != "center") {
        keys.push_back(cKeyframeTrack::MakeKeyColor(start, kOpaque, t));
        // The straight flight lasts the distance divided by kSpeed, so an item crosses any
        // distance at the same speed.
        t += distance / kSpeed;
        keys.push_back(cKeyframeTrack::MakeKeyColor(end, kOpaque, t));
        // The clear key 0.001 s after landing makes the image vanish at once on arrival.
        keys.push_back(cKeyframeTrack::MakeKeyColor(end, kClear, t + 0.001f));
    } else {
        keys.push_back(cKeyframeTrack::MakeKeyColor(start, kOpaque, t));
        // Each half of the straight time is spent on one leg: start to centre, then centre to end.
        const float half = distance / kSpeed * 0.5f;
        t += half;
        // Four times larger at the screen centre.
        cMatrix centre;
        centre.InitTranslation({512.0f, 384.0f, z});
        centre.ScaleRows({4.0f, 4.0f, 1.0f});
        keys.push_back(cKeyframeTrack::MakeKeyColor(centre, kOpaque, t));
        // The time the item reaches the centre, kept on the trail.
        trail.centreTime = t;
        cMatrix pulse = centre;
        pulse.ScaleRows({0.9f, 0.9f, 1.0f});
        // Two pulses of 0.4 s each, shrinking to 0.9 and back. For a 1 s flight with a pause, the
        // keys fall at 0, 0.2, 0.7, 0.9, 1.1, 1.3, 1.5, 2.5 and 2.501.
        for (int i = 0; i < 2; ++i) {
            t += 0.2f;
            keys.push_back(cKeyframeTrack::MakeKeyColor(pulse, kOpaque, t));
            t += 0.2f;
            keys.push_back(cKeyframeTrack::MakeKeyColor(centre, kOpaque, t));
        }
        t += 0.5f + half;
        keys.push_back(cKeyframeTrack::MakeKeyColor(end, kOpaque, t));
        keys.push_back(cKeyframeTrack::MakeKeyColor(end, kClear, t + 0.001f));
    }
    trail.track.time = 0.0f;
    trail.track.Play();
}

int cSlotFlyLayer::Update(float dt) {
    for (size_t i = 0; i < trails.size();) {
        cSlotTrail& trail = trails[i];
        trail.Step(dt);
        // A trail is dropped only when its track has stopped and CheckEnd agrees, so its emitter
        // can outlive the flight.
        if (!trail.track.playing && trail.CheckEnd()) {
            trails.erase(trails.begin() + ptrdiff_t(i));
            continue;
        }
        ++i;
    }
    cGameObject::Update(dt);
    // The layer switches itself off once its last trail is gone.
    if (!trails.empty())
        KeepGamePanelShown();
    else
        properties.active = false;
    return 0;
}

void cSlotFlyLayer::Draw() {
    cDirectXGraphics* graphics = cDirectXGraphics::Instance();
    // The scissor state is saved and restored, so the strip's clipping still applies to everything
    // drawn after the trails.
    const bool scissor = graphics->IsScissorTestEnabled();
    graphics->EnableScissorTest(false);
    for (cSlotTrail& trail : trails)
        trail.Draw();
    graphics->EnableScissorTest(scissor);
}
