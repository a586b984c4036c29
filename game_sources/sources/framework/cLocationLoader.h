// The location loader form "loading": once shown it appears, plays "hide" to its end and hides itself, a
// one-shot overlay over a moment of loading.
#pragma once

#include "scene/forms/cGameForm.h"

class cLocationLoader : public cGameForm {
public:
    // Built from "location_loader" when it exists, and queued for attachment under the parent.
    cLocationLoader(const std::string& name, cGameObject* parent);
    ~cLocationLoader() override;

    int Update(float dt) override;
    void Show() override;

    bool hiding = false;
    bool hideDone = false;
};

// The one loader form, set when it is created.
extern cLocationLoader* locationLoader;

// The form "loading" under the default camera, kept in locationLoader.
cLocationLoader* CreateLocationLoader();
