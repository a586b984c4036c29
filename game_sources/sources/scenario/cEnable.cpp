// The "enable" command.
#include "sources/scenario/cEnable.h"

#include "framework/XmlNode.h"
#include "framework/cLog.h"
#include "scene/core/cGameObject.h"
#include "sources/framework/LocationLookups.h"
#include "sources/scenario/ObjectCommandSupport.h"

#include <cstring>

void cEnable::Start() {
    for (const std::string& name : names) {
        // The name is taken as written: a leading "#" is part of the object's name here.
        std::vector<cGameObject*> objects;
        FindObjectsByName(CommandLocation(this), name, objects);
        if (objects.empty()) {
            if (!SetSavedObjectEnabled(name, true))
                cLog::Instance()->Report(kLogError, ".\\sources\\scenario\\commands\\items\\cEnable", 32,
                                         "Location '%s' error. Object '%s' not found\n",
                                         CommandLocationName(this).c_str(), name.c_str());
            continue;
        }
        for (cGameObject* object : objects) {
            object->properties.SetProperty("click_enable", "true");
            if (std::strcmp(object->GetTypeName(), "button") == 0)
                object->properties.SetEnabled(true);
        }
    }
}

int32_t cEnable::Update() {
    return 1;
}

void cEnable::LoadItem(const XmlNode& element) {
    names.push_back(GetXmlAttribute(&element, "name", std::string()));
}

const char* cEnable::GetTag() const {
    return "enable";
}
