// The diary form. Here: the one diary, built from the scene "diary" under the effect layer.
#pragma once

#include "scene/forms/cGameForm.h"

class cDiary : public cGameForm {
public:
    cDiary(const std::string& name, cGameObject* parent);
    ~cDiary() override;

    // Makes the diary under the effect layer, deleting an earlier one.
    static cDiary* CreateInstance();

    // The one diary, or null.
    static inline cDiary* instance = nullptr;
};
