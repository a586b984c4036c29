// A diary fragment lying in a location: picked and clicked like any location object, with the plain arrow cursor.
#pragma once

#include "sources/framework/cLocationObject.h"

class cDiaryFragment : public cLocationObject {
public:
    cDiaryFragment(const std::string& name, cGameObject* parent);
    ~cDiaryFragment() override;

    const char* GetTypeName() override;
    void GetCursor(std::string& cursor) override;
};
