// The start record the entry function fills and the application frame copies.
#pragma once

#include "platform/window/Window.h"

#include <string>

struct cStartInfo {
    // The executable module; there are no module handles here, so it only travels along.
    void* instance = nullptr;
    // How the window is first shown.
    int showCode = plat::kShowNormal;
    // When set, the main window is made inside this one.
    plat::WindowHandle parent = 0;
    // The arguments as one text, the program's own path left out.
    std::string commandLine;
    bool singleInstance = true;
};
