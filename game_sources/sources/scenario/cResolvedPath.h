// The result of resolving a dotted script path: the object it names now, its scope part and the rest.
#pragma once

#include <string>

class cGameObject;

class cResolvedPath {
public:
    cGameObject* object = nullptr;
    std::string scope;
    std::string name;
};
