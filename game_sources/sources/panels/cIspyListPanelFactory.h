// The hidden-object panel's list kinds by type name; an unknown name creates nothing.
#pragma once

#include "framework/cCreatorRegistry.h"

#include <string>

class cIspyControl;
class cIspyPanel;

class cIspyListPanelFactory : public cCreatorRegistry<cIspyControl, const std::string&, cIspyPanel*> {
public:
    template <class T> static cIspyControl* Create(const std::string& sceneName, cIspyPanel* panel) {
        return new T(sceneName, panel);
    }
};
