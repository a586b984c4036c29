// The process-wide list of preloaded effects (the item trail's emitter): hidden objects that keep their
// resources loaded for the whole run; nothing reads them back.
#pragma once

#include "sources/framework/cEmitterList.h"

#include "framework/cSingletonInstance.h"

class cPreloadedEmitters : public cEmitterList, public cSingletonInstance<cPreloadedEmitters> {
public:
    cPreloadedEmitters();
    ~cPreloadedEmitters() override;
};
