// Copying hint actions.
#include "sources/scenario/cHintAction.h"

// All five members are copied one by one.
void CopyHintAction(const cHintAction& from, cHintAction& to) {
    to.kind = from.kind;
    to.target = from.target;
    to.item = from.item;
    to.destination = from.destination;
    to.direction = from.direction;
}
