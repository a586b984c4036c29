// The game's entry point: makes the folder with the game's data current, builds the start record and runs the
// start function. Until the game's own start function exists, a minimal one runs the engine frame: settings,
// log, the window, the graphics device and the message loop with a handler that shows empty frames.
#include "framework/MathUtils.h"
#include "framework/cFrameworkUtils.h"
#include "framework/cFunctionDelegate.h"
#include "framework/cInputManager.h"
#include "framework/cLog.h"
#include "framework/cSettings.h"
#include "framework/win32/cWin32Application.h"
#include "graphics/directx/cDirectXGraphics.h"
#include "platform/FileSystem.h"

#include <string>

namespace {

// Frames with nothing drawn yet: the device clears each one to opaque black and presents it. A lost device is
// reset by the device's own activation listener; the loop waits for it through IsDeviceReady.
class EmptyFrameHandler : public cApplicationHandler {
public:
    bool IsDeviceReady() override { return cDirectXGraphics::Instance()->IsDeviceReady(); }
    bool Update(float) override { return true; }
    void Render() override {
        cDirectXGraphics* graphics = cDirectXGraphics::Instance();
        graphics->BeginFrame();
        graphics->EndFrame(nullptr);
    }
};

void RequestQuitOnClose(bool) {
    cWin32Application::Instance()->RequestQuit();
}

int GameMain(const cStartInfo& startInfo) {
    cSettings* settings = cSettings::Instance();
    settings->SetTextValue("short_name", "Vesperhall_CE");
    if (!settings->Load())
        return 0;
    cLog::Instance()->Open(false);
    KLOG(kLogInfo, "Version: %s\n", GetBuildDate().c_str());
    SeedRandom();

    cWin32Application* app = cWin32Application::Instance();
    if (app->CreateMainWindow(startInfo, "Vesperhall_CE", "Loading...")) {
        // A 1024 x 768 virtual screen in the saved mode; the device places the window.
        cDirectXGraphics* graphics = cDirectXGraphics::Instance();
        graphics->SetLogicalScreen(0, 0, 1024, 768);
        graphics->SetFullViewport(true);
        cVideoMode mode = graphics->GetRequestedMode();
        mode.width = 1024;
        mode.height = 768;
        graphics->CreateDevice(mode);
        cInputManager::Instance()->Init(false);
        app->SetCloseListener(MakeFunctionDelegate(&RequestQuitOnClose));
        EmptyFrameHandler handler;
        app->Run(&handler);
    } else if (app->IsSecondInstance()) {
        // The first instance has been asked to come to the front; this one leaves without writing anything.
        return 0;
    }
    settings->Save();
    return 0;
}

// The arguments as one text, as the start function splits it; arguments with blanks are quoted.
std::string JoinCommandLine(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (!line.empty())
            line += ' ';
        if (argument.find_first_of(" \t\r\n") != std::string::npos)
            line += '"' + argument + '"';
        else
            line += argument;
    }
    return line;
}

} // namespace

int main(int argc, char** argv) {
    // Started from elsewhere, the game looks for its data beside the executable.
    if (plat::ListDirectory("data").empty() && plat::ListDirectory("resources.dat").empty())
        plat::SetCurrentFolder(cSettings::GetModuleFolder());

    cStartInfo startInfo;
    startInfo.instance = nullptr;
    startInfo.showCode = plat::kShowNormal;
    startInfo.parent = 0;
    startInfo.commandLine = JoinCommandLine(argc, argv);
    startInfo.singleInstance = true;
    return GameMain(startInfo);
}
