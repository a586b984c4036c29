// The diary fragment's cursor.
#include "sources/minigames/cDiaryFragment.h"

cDiaryFragment::cDiaryFragment(const std::string& name, cGameObject* parent) : cLocationObject(name, parent) {
}

cDiaryFragment::~cDiaryFragment() = default;

const char* cDiaryFragment::GetTypeName() {
    // The type name under which this object is known.
    return "diary_fragment";
}

void cDiaryFragment::GetCursor(std::string& cursor) {
    // Always the plain cursor, whatever the fragment's state.
    cursor = "cursor";
}
