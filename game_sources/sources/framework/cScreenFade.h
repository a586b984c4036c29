// The screen fade between locations and out to the main menu.
#pragma once

class cScreenFade {
public:
    // Starts the fade out of the game to the main menu.
    static void StartExit();
};
