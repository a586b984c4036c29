// A file built as a dependant of the graphics library: it sees the graphics headers, and with KARVEL_PROBE_SDL it
// must fail to compile, because SDL's headers belong to the platform libraries alone.
#include "graphics/cCamera.h"

#ifdef KARVEL_PROBE_SDL
#include <SDL.h>
#endif

int KarvelLayeringProbe() {
    return 0;
}
