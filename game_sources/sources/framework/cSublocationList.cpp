// The location's list of sub-location forms.
#include "sources/framework/cSublocationList.h"

cSublocationList::cSublocationList(cLocationForm* owner) : owner(owner) {
}
