// The command factory and its registered tags.
#include "sources/scenario/cCommandFactory.h"

#include "sources/scenario/cAddInventory.h"
#include "sources/scenario/cCall.h"
#include "sources/scenario/cChangeDialog.h"
#include "sources/scenario/cClick.h"
#include "sources/scenario/cCommandCmd.h"
#include "sources/scenario/cDebugCmd.h"
#include "sources/scenario/cDelay.h"
#include "sources/scenario/cDialog.h"
#include "sources/scenario/cDropInventory.h"
#include "sources/scenario/cEvent.h"
#include "sources/scenario/cIsInInventory.h"
#include "sources/scenario/cJourney.h"
#include "sources/scenario/cLocationCmd.h"
#include "sources/scenario/cSpecial.h"
#include "sources/scenario/cStateCmd.h"
#include "sources/scenario/cThreadCmd.h"

#include <new>

namespace {

template <class T> cCommand* CreateCommand() {
    return new (std::nothrow) T();
}

} // namespace

cCommandFactory::cCommandFactory() {
    AddNamedCreator("changedialog", &CreateCommand<cChangeDialog>);
    AddNamedCreator("dialog", &CreateCommand<cDialog>);
    AddNamedCreator("addinventory", &CreateCommand<cAddInventory>);
    AddNamedCreator("dropinventory", &CreateCommand<cDropInventory>);
    AddNamedCreator("isininventory", &CreateCommand<cIsInInventory>);
    AddNamedCreator("click", &CreateCommand<cClick>);
    AddNamedCreator("command", &CreateCommand<cCommandCmd>);
    AddNamedCreator("special", &CreateCommand<cSpecial>);
    AddNamedCreator("delay", &CreateCommand<cDelay>);
    AddNamedCreator("event", &CreateCommand<cEvent>);
    AddNamedCreator("location", &CreateCommand<cLocationCmd>);
    AddNamedCreator("state", &CreateCommand<cStateCmd>);
    AddNamedCreator("debug", &CreateCommand<cDebugCmd>);
    AddNamedCreator("journey", &CreateCommand<cJourney>);
    AddNamedCreator("thread", &CreateCommand<cThreadCmd>);
    AddNamedCreator("call", &CreateCommand<cCall>);
}

void cCommandFactory::AddNamedCreator(std::string_view name, Creator creator) {
    registry_.Register(name, creator);
}

cCommand* cCommandFactory::Create(std::string_view tag) const {
    return registry_.CreateByName(tag);
}
