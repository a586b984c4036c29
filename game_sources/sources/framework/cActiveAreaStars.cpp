// The sparkles' timing and the timed effects' walk. Objects deleted elsewhere (an area with its sparkle, an
// effect's parent) are forgotten here as they go.
#include "sources/framework/cActiveAreaStars.h"

#include "framework/MathUtils.h"
#include "scene/core/GameObjectUtils.h"
#include "scene/core/cGameObject.h"
#include "scene/core/cSceneManager.h"
#include "scene/data/cSceneResource.h"
#include "sources/framework/GameObjects.h"

#include <algorithm>

namespace {

// The one clip name that both the sparkles and the timed effects play.
const std::string kEffectClip = "effect";

// Only the named clip counts, so other clips playing on the object do not keep the effect alive.
bool PlaysClip(const cGameObject* object, const std::string& clip) {
    return object->animation.IsPlaying(clip) || object->modelAnimation.IsPlaying(clip);
}

} // namespace

// When the scene does not load, the handle is empty and ShowStar does nothing.
cActiveAreaStars::cActiveAreaStars() {
    starScene.AssignScene("active_area_star");
}

// The effect objects live in the location's tree, which deletes them with itself.
cActiveAreaStars::~cActiveAreaStars() = default;

void cActiveAreaStars::ShowStar(cGameObject* area) {
    if (!starScene || !area)
        return;
    AreaStar& entry = stars[area->name];
    if (!entry.star) {
        entry.star = cSceneManager::Instance()->CreateFromNode(starScene.GetAs<cSceneResource>()->GetRoot(), area);
        // The entry stays with a null star, so the next call tries to build it again.
        if (!entry.star)
            return;
        cMatrix local;
        local.ScaleRows({1.1f, 1.1f, 1.0f});
        entry.star->transform.SetLocalMatrix(local);
        entry.nextTime = time + RandomUnit() * 2.5f;
    }
    if (time > entry.nextTime) {
        PlayAnimation(entry.star, kEffectClip);
        const float length = std::max(entry.star->modelAnimation.GetLength(kEffectClip),
                                      entry.star->animation.GetClipLength(kEffectClip));
        entry.nextTime = time + (1.5f + RandomUnit() * (2.2f - 1.5f)) + length;
    }
}

// A record with a delay counts the delay down and starts its clip in the frame the delay goes
// below zero, kept for that frame. For example, a delay of 0.1 at dt 0.016 starts on the seventh
// frame. From then on, the record is kept while its clip plays, or any clip plays when no name is
// given; otherwise its object is deleted later and the record erased. A record whose object is
// gone is erased once started.
void cActiveAreaStars::Update(float dt) {
    for (auto it = timedEffects.begin(); it != timedEffects.end();) {
        TimedEffect& effect = *it;
        if (effect.delay >= 0.0f) {
            effect.delay -= dt;
            if (effect.delay < 0.0f && effect.object)
                PlayAnimation(effect.object, effect.animation);
            ++it;
            continue;
        }
        bool keep;
        if (effect.animation.empty())
            keep = effect.object && PlaysAnything(effect.object);
        else
            keep = effect.object && PlaysClip(effect.object, effect.animation);
        if (keep) {
            ++it;
            continue;
        }
        if (effect.object)
            effect.object->DeleteLater();
        it = timedEffects.erase(it);
    }
    time += dt;
}

// Only records of kind 1 go. The others keep running in Update.
void cActiveAreaStars::RemoveTimedEffects() {
    for (auto it = timedEffects.begin(); it != timedEffects.end();) {
        if (it->kind != TimedEffect::kRemovedOnStateChange) {
            ++it;
            continue;
        }
        // Deleted the way the update walk deletes, at the parent's next update; a record without an object just
        // goes.
        if (it->object)
            it->object->DeleteLater();
        it = timedEffects.erase(it);
    }
}

// Records are kept with null pointers. A star cleared here is rebuilt by the next ShowStar for its
// area, and a cleared effect record is erased by Update once its delay is over.
void cActiveAreaStars::OnObjectDeleted(cGameObject* object) {
    for (TimedEffect& effect : timedEffects)
        if (effect.object == object)
            effect.object = nullptr;
    for (auto& entry : stars)
        if (entry.second.star == object)
            entry.second.star = nullptr;
}
