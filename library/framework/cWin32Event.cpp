// The event wrapper over the platform event.
#include "framework/cWin32Event.h"

cWin32Event::cWin32Event(bool initialState, bool autoReset, const char* /*name*/) : event_(!autoReset, initialState) {
}
