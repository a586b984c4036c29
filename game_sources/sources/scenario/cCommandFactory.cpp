// The command factory and its registered tags.
#include "sources/scenario/cCommandFactory.h"

#include "sources/scenario/cCall.h"
#include "sources/scenario/cClick.h"
#include "sources/scenario/cDelay.h"
#include "sources/scenario/cEvent.h"
#include "sources/scenario/cStateCmd.h"
#include "sources/scenario/cThreadCmd.h"

#include <new>

namespace {

template <class T> cCommand* CreateCommand() {
    return new (std::nothrow) T();
}

} // namespace

cCommandFactory::cCommandFactory() {
    AddNamedCreator("click", &CreateCommand<cClick>);
    AddNamedCreator("delay", &CreateCommand<cDelay>);
    AddNamedCreator("event", &CreateCommand<cEvent>);
    AddNamedCreator("state", &CreateCommand<cStateCmd>);
    AddNamedCreator("thread", &CreateCommand<cThreadCmd>);
    AddNamedCreator("call", &CreateCommand<cCall>);
}

void cCommandFactory::AddNamedCreator(std::string_view name, Creator creator) {
    registry_.Register(name, creator);
}

cCommand* cCommandFactory::Create(std::string_view tag) const {
    return registry_.CreateByName(tag);
}
