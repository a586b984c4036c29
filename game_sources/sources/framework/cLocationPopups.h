// A location's popups made on demand: comic pages, effect forms and the cached minigame windows, each made once
// per name with the location as parent.
#pragma once

#include <map>
#include <string>

class cGameForm;
class cLocationForm;
class cMinigame;

class cLocationPopups {
public:
    explicit cLocationPopups(cLocationForm* owner) : owner(owner) {}

    // Make the comic page or the effect form of that name unless it is there.
    void AddComic(const std::string& name);
    void AddEffect(const std::string& name);
    // Shows the page or form and returns it; null for a name never added.
    cGameForm* ShowComic(const std::string& name);
    cGameForm* PlayEffect(const std::string& name);
    // The cached minigame of that name, made through the minigame registry when missing (null for a name it
    // does not know, tried again at the next call).
    cMinigame* GetMinigame(const std::string& name);

    // A popup is still showing until the comic is dismissed or the effect has ended.
    static bool IsShowing(const cGameForm* form);

    cLocationForm* owner;
    std::map<std::string, cGameForm*> comics;
    std::map<std::string, cGameForm*> effects;
    std::map<std::string, cMinigame*> minigames;
};
