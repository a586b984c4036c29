// The "flash" object type.
#include "scene/controls/cGameFlash.h"

#include "framework/MathUtils.h"

cGameFlash::cGameFlash(const std::string& name, cGameObject* parent) : cGameObject(name, parent) {
    model = &meshModel;
    meshModel.AttachToOwner(this);
    cPropertyMap& map = properties.map;
    map.BindFloatProperty("visible_time", &visibleTime);
    map.BindFloatProperty("random_min", &randomMin);
    map.BindFloatProperty("random_max", &randomMax);
    map.AddBool("manual", &manual);
    map.BindBoolCallbacks("show_model", this, nullptr, &cGameFlash::ShowModel);
}

cGameFlash::~cGameFlash() {
    model = nullptr;
    transform.collision.Clear();
}

const char* cGameFlash::GetTypeName() {
    return "flash";
}

void cGameFlash::SetShownColour() {
    // The colour is rebuilt whole, so any other local colour set on the object is replaced.
    transform.localColour = cColor{1.0f, 1.0f, 1.0f, shown ? 1.0f : 0.0f};
    transform.localColourChanged = true;
}

int cGameFlash::Update(float dt) {
    timer -= dt;
    if (timer < 0.0f) {
        // The timer starts at 0 and shown at true, so the first update hides the mesh; with the
        // defaults the phases then alternate 0.3 s shown and 5 to 10 s hidden.
        shown = manual ? false : !shown;
        if (shown)
            timer = visibleTime;
        else if (randomMin < randomMax)
            timer = randomMin + RandomUnit() * (randomMax - randomMin);
        else
            timer = randomMin;
        SetShownColour();
    }
    return cGameObject::Update(dt);
}

void cGameFlash::ShowModel(bool) {
    // Starts the visible phase at once; what follows its end is decided by the manual rule in
    // Update.
    timer = visibleTime;
    shown = true;
    SetShownColour();
}
