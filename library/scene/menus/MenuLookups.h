// The lookups the menus share: a localized text by its id and a yes/no setting.
#pragma once

#include "framework/cFrameworkUtils.h"
#include "framework/cSettings.h"
#include "resource_man/cTextManager.h"

#include <string>

inline const std::u16string& MenuText(const char* id) {
    return cTextManager::Instance()->GetText(id);
}

inline bool SettingIsTrue(const char* key) {
    return IsTrueString(cSettings::Instance()->GetText(key));
}
