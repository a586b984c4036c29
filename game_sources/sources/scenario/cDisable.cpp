// The "disable" command.
#include "sources/scenario/cDisable.h"

#include "framework/XmlNode.h"
#include "framework/cLog.h"
#include "scene/core/cGameObject.h"
#include "sources/framework/LocationLookups.h"
#include "sources/scenario/ObjectCommandSupport.h"

#include <cstring>

void cDisable::Start() {
    for (const std::string& name : names) {
        // The name is taken as written: a leading "#" is part of the object's name here.
        std::vector<cGameObject*> objects;
        FindObjectsByName(CommandLocation(this), name, objects);
        if (objects.empty()) {
            if (!SetSavedObjectEnabled(name, false))
                cLog::Instance()->Report(kLogError, ".\\sources\\scenario\\commands\\items\\cDisable", 33,
                                         "Location '%s' error. Object '%s' not found\n",
                                         CommandLocationName(this).c_str(), name.c_str());
            continue;
        }
        for (cGameObject* object : objects) {
            object->properties.SetProperty("click_enable", "false");
            if (std::strcmp(object->GetTypeName(), "button") == 0)
                object->properties.SetEnabled(false);
        }
    }
}

int32_t cDisable::Update() {
    return 1;
}

void cDisable::LoadItem(const XmlNode& element) {
    names.push_back(GetXmlAttribute(&element, "name", std::string()));
}

const char* cDisable::GetTag() const {
    return "disable";
}
