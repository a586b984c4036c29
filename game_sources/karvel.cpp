// The game's entry point.
#include "platform/DebugOutput.h"

int main() {
    plat::OutputDebugText("karvel: started and stopped\n");
    return 0;
}
