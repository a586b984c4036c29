// The sub-location forms and the named forms registered with a location, and the sub-location open now. Lookups
// by name go to the current top-level location's list, so every sub-location finds the forms of the whole location.
#pragma once

#include <string>
#include <vector>

class cGameForm;
class cGameObject;
class cLocationForm;

class cSublocationList {
public:
    explicit cSublocationList(cLocationForm* owner);

    // The sub-location of that name made for this list's owner, else a new one.
    cLocationForm* GetOrCreate(const std::string& name);
    void AddSublocation(cLocationForm* location);
    // Makes the location the open one and starts it.
    void Open(cLocationForm* location);

    // The registered form of that name in the current location's list, or null.
    static cGameForm* Find(const std::string& name);
    // Registers the form with the current location unless one of its name is there.
    static void Register(cGameForm* form);
    // Registers a popup form built from the scene of that name, unless one of that name is registered.
    static void RunForm(const std::string& name);
    // Shows the registered form of that name when it is idle or closed; this list's owner awaits it.
    cGameForm* Show(const std::string& name);
    // Hides the first registered form of that name unless it is disappearing or inactive.
    static void Close(const std::string& name);
    static bool IsFormModal(const std::string& name);
    bool IsFormRunning(const std::string& name) const;

    // The innermost location form, this list's owner or below, that holds the object; null when outside.
    cLocationForm* FindOwnerForm(cGameObject* object) const;
    // When the current location goes: disappearing forms close, disappearing open sub-locations stop.
    void CloseDisappearingForms();
    // The sub-location forms leave the owner for a while and come back as its last children.
    void DetachSublocations();
    void AttachSublocations();
    void SaveSublocations();

    cLocationForm* owner;
    std::vector<cLocationForm*> sublocationForms;
    std::vector<cGameForm*> registeredForms;
    // The sub-location open now, or null.
    cLocationForm* openSublocation = nullptr;
};
