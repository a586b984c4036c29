// The comic pages, effect forms and minigame forms of a top-level location, by name, made on demand by the
// scenario. The forms are the location's children; a form deleted before it leaves these lists.
#pragma once

#include "scene/core/cDeleteObserver.h"

#include <map>
#include <string>

class cGameForm;
class cLocationForm;
class cPressKeyForm;
class cResourceForm;

class cLocationPopups : public cDeleteObserver {
public:
    explicit cLocationPopups(cLocationForm* owner);
    ~cLocationPopups() override;

    void AddComic(const std::string& name);
    // Clears the tooltip and shows the comic; null for a name never added.
    cPressKeyForm* ShowComic(const std::string& name);
    void AddEffect(const std::string& name);
    // Shows the effect form; the first call for another effect than the end-of-scene ones prepares every effect's
    // models first.
    cResourceForm* PlayEffect(const std::string& name);
    // The cached minigame form, else one made through the minigame factory (null is tried again next time).
    cGameForm* GetMinigame(const std::string& name);
    void HideComics();
    // A minigame form is appearing or working.
    bool IsMinigameRunning() const;
    // A popup is still showing until the comic is dismissed or the effect has ended.
    static bool IsShowing(const cGameForm* form);

    void OnObjectDeleted(cGameObject* object) override;

    cLocationForm* owner;
    std::map<std::string, cPressKeyForm*> comics;
    std::map<std::string, cResourceForm*> effects;
    std::map<std::string, cGameForm*> minigames;
    bool effectsPrepared = false;
};
