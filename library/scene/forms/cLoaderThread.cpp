// The loader thread's step.
#include "scene/cLoaderThread.h"

#include "scene/MessageBoxFunctions.h"
#include "scene/cLoadingScreen.h"

bool cLoaderThread::Step() {
    if (!firstStepDone) {
        firstStepDone = true;
        CreateMessageBoxForms();
        screen->messageBoxesCreated.store(true);
        return true;
    }
    const bool logosGone = screen->AreLogosGone();
    if (!screen->loadDone.load())
        screen->LoadStep();
    return !(screen->loadDone.load() && (!screen->studioLogo || logosGone));
}
