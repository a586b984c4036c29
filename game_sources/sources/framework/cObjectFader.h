// Fades scene objects in and out by their colour's alpha and keeps what a zero scenario delay waits for: fades,
// animations, a sound and a sub-location form.
#pragma once

#include "resource_man/cResourceHandle.h"
#include "scene/core/cDeleteObserver.h"

#include <string>
#include <vector>

class cGameForm;
class cGameObject;

struct FadeEntry {
    cGameObject* object = nullptr;
    // In: from transparent to opaque, ending active; out: the reverse, ending inactive.
    bool fadeIn = true;
    float timeLeft = 0.0f;
    float duration = 0.0f;
    bool awaited = false;
};

class cObjectFader : public cDeleteObserver {
public:
    explicit cObjectFader(cGameObject* owner);
    ~cObjectFader() override;

    // A negative duration is 0.5 s. An object already fading the same way is left alone; one fading the other way
    // turns round with the same share of its time left.
    void Fade(cGameObject* object, bool fadeIn, float duration);
    // Steps every fade; finished ones end and leave, so the next one steps in the same call.
    void Update(float dt);
    void FinishAll();
    // Forgets every wait; running fades go on.
    void ClearWaits();
    // Ends the object's fade (if any) and shows or hides it at once.
    void CancelFade(cGameObject* object, bool visible);
    bool HasFade(const cGameObject* object) const;

    void OnObjectDeleted(cGameObject* object) override;

    cGameObject* owner;
    std::vector<FadeEntry> fades;
    std::vector<std::string> awaitedAnimations;
    cResourceHandle awaitedSound;
    cGameForm* awaitedForm = nullptr;

private:
    // Moves the entry by dt and colours its object; true when it has run out.
    static bool Step(FadeEntry& entry, float dt);
    static void Finish(FadeEntry& entry);
};
