// A hidden-object scene in progress, as the profile keeps it: which items were found, the scene, its list type.
#pragma once

#include <map>
#include <string>

struct cIspyScene {
    std::map<std::string, bool> items;
    std::string sceneName;
    std::string listType;
    // Saved and read back; nothing sets it.
    bool spare = false;
    bool open = false;
};
