// The loader thread's step.
#include "scene/forms/cLoaderThread.h"

#include "scene/forms/MessageBoxFunctions.h"
#include "scene/forms/cLoadingScreen.h"

bool cLoaderThread::Step() {
    if (!firstStepDone) {
        firstStepDone = true;
        // The first call only builds the message boxes and flags them; loading begins on the next
        // call.
        CreateMessageBoxForms();
        screen->messageBoxesCreated.store(true);
        return true;
    }
    const bool logosGone = screen->AreLogosGone();
    if (!screen->loadDone.load())
        screen->LoadStep();
    // False once loading is done and the logos are gone, or when there never was a studio logo.
    return !(screen->loadDone.load() && (!screen->studioLogo || logosGone));
}
