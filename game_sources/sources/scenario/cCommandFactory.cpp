// The command factory and its registered tags.
#include "sources/scenario/cCommandFactory.h"

#include "sources/scenario/cAddInventory.h"
#include "sources/scenario/cAnimationCmd.h"
#include "sources/scenario/cAnimationRnd.h"
#include "sources/scenario/cCall.h"
#include "sources/scenario/cChangeDialog.h"
#include "sources/scenario/cClick.h"
#include "sources/scenario/cCommandCmd.h"
#include "sources/scenario/cCompareVariable.h"
#include "sources/scenario/cDebugCmd.h"
#include "sources/scenario/cDelay.h"
#include "sources/scenario/cDialog.h"
#include "sources/scenario/cDisable.h"
#include "sources/scenario/cDropInventory.h"
#include "sources/scenario/cEnable.h"
#include "sources/scenario/cEvent.h"
#include "sources/scenario/cGameCmd.h"
#include "sources/scenario/cHide.h"
#include "sources/scenario/cHintCmd.h"
#include "sources/scenario/cIsEnabled.h"
#include "sources/scenario/cIsInInventory.h"
#include "sources/scenario/cIsVisible.h"
#include "sources/scenario/cIspy.h"
#include "sources/scenario/cJourney.h"
#include "sources/scenario/cLocationCmd.h"
#include "sources/scenario/cMusic.h"
#include "sources/scenario/cSetVariables.h"
#include "sources/scenario/cShow.h"
#include "sources/scenario/cSoundCmd.h"
#include "sources/scenario/cSoundEffects.h"
#include "sources/scenario/cSpecial.h"
#include "sources/scenario/cStateCmd.h"
#include "sources/scenario/cSublocation.h"
#include "sources/scenario/cSwitchVariable.h"
#include "sources/scenario/cThreadCmd.h"

#include <new>

namespace {

// One instantiation per command class gives a capture-free function that fits the Creator pointer
// type. The nothrow form of new returns null instead of throwing when allocation fails. The caller
// owns the object and must delete it.
template <class T> cCommand* CreateCommand() {
    return new (std::nothrow) T();
}

} // namespace

// Each of these 34 tags matches the string that its class's GetTag returns, for example "delay"
// and "compare_variable". A tag renamed here must also be renamed in GetTag, or the two names no
// longer agree.
cCommandFactory::cCommandFactory() {
    AddNamedCreator("changedialog", &CreateCommand<cChangeDialog>);
    AddNamedCreator("dialog", &CreateCommand<cDialog>);
    AddNamedCreator("addinventory", &CreateCommand<cAddInventory>);
    AddNamedCreator("dropinventory", &CreateCommand<cDropInventory>);
    AddNamedCreator("isininventory", &CreateCommand<cIsInInventory>);
    AddNamedCreator("click", &CreateCommand<cClick>);
    AddNamedCreator("disable", &CreateCommand<cDisable>);
    AddNamedCreator("enable", &CreateCommand<cEnable>);
    AddNamedCreator("hide", &CreateCommand<cHide>);
    AddNamedCreator("isenabled", &CreateCommand<cIsEnabled>);
    AddNamedCreator("isvisible", &CreateCommand<cIsVisible>);
    AddNamedCreator("show", &CreateCommand<cShow>);
    AddNamedCreator("command", &CreateCommand<cCommandCmd>);
    AddNamedCreator("special", &CreateCommand<cSpecial>);
    AddNamedCreator("compare_variable", &CreateCommand<cCompareVariable>);
    AddNamedCreator("set_variables", &CreateCommand<cSetVariables>);
    AddNamedCreator("switch_variable", &CreateCommand<cSwitchVariable>);
    AddNamedCreator("sound", &CreateCommand<cSoundCmd>);
    AddNamedCreator("sound_effects", &CreateCommand<cSoundEffects>);
    AddNamedCreator("music", &CreateCommand<cMusic>);
    AddNamedCreator("animation", &CreateCommand<cAnimationCmd>);
    AddNamedCreator("animation_rnd", &CreateCommand<cAnimationRnd>);
    AddNamedCreator("delay", &CreateCommand<cDelay>);
    AddNamedCreator("event", &CreateCommand<cEvent>);
    AddNamedCreator("location", &CreateCommand<cLocationCmd>);
    AddNamedCreator("sublocation", &CreateCommand<cSublocation>);
    AddNamedCreator("game", &CreateCommand<cGameCmd>);
    AddNamedCreator("ispy", &CreateCommand<cIspy>);
    AddNamedCreator("state", &CreateCommand<cStateCmd>);
    AddNamedCreator("debug", &CreateCommand<cDebugCmd>);
    AddNamedCreator("journey", &CreateCommand<cJourney>);
    AddNamedCreator("thread", &CreateCommand<cThreadCmd>);
    AddNamedCreator("call", &CreateCommand<cCall>);
    AddNamedCreator("hint", &CreateCommand<cHintCmd>);
}

// This adds no checks of its own. Any rule for empty or repeated names is whatever the registry's
// Register applies.
void cCommandFactory::AddNamedCreator(std::string_view name, Creator creator) {
    registry_.Register(name, creator);
}

// The result comes straight from the registry. A command created here was allocated by
// CreateCommand with new, so whoever receives it owns it.
cCommand* cCommandFactory::Create(std::string_view tag) const {
    return registry_.CreateByName(tag);
}
