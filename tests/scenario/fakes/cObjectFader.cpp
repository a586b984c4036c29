// Test stand-in of the object fader: counts the waits cleared.
#include "sources/framework/cObjectFader.h"

#include "fakes/FakeWorld.h"

cObjectFader::cObjectFader(cGameObject* owner) : owner(owner) {
}

cObjectFader::~cObjectFader() = default;

void cObjectFader::ClearWaits() {
    ++fakeworld::clearWaitsCalls;
}
