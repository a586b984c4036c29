// Fades scene objects in and out and remembers what a zero scenario delay waits for; one per location form and
// one per scenario thread.
#pragma once

class cGameObject;

class cObjectFader {
public:
    explicit cObjectFader(cGameObject* owner);
    virtual ~cObjectFader();
    cObjectFader(const cObjectFader&) = delete;
    cObjectFader& operator=(const cObjectFader&) = delete;

    // Forgets every wait: the awaited fades, animations, sound and sub-location form.
    void ClearWaits();

    cGameObject* owner;
};
