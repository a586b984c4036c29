// The five minigames, in their order of registration.
#include "sources/minigames/cMinigameFactory.h"

#include "sources/minigames/cClownMinigame.h"
#include "sources/minigames/cDetailsMinigame.h"
#include "sources/minigames/cGateMinigame.h"
#include "sources/minigames/cLockRoomMinigame.h"
#include "sources/minigames/cSkullsMinigame.h"

namespace {

// One creator per class, each making a new window of its type with the given name and parent.
template <class T> cMinigame* Create(const std::string& name, cGameObject* parent) {
    return new T(name, parent);
}

} // namespace

// Each class builds its window from the name it is given, and the base constructor loads the scene
// resource of that name.
cMinigameFactory::cMinigameFactory() {
    Register("minigame_l4_skulls", &Create<cSkullsMinigame>);
    Register("minigame_l6_lock", &Create<cLockRoomMinigame>);
    Register("minigame_l2_gate", &Create<cGateMinigame>);
    Register("minigame_l3_clown", &Create<cClownMinigame>);
    Register("minigame_l12_door", &Create<cDetailsMinigame>);
}
