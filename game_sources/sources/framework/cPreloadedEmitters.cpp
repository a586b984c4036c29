// The preloaded emitters' service.
#include "sources/framework/cPreloadedEmitters.h"

cPreloadedEmitters::cPreloadedEmitters() = default;
cPreloadedEmitters::~cPreloadedEmitters() = default;
