// The game's entry point: makes the folder with the game's data current, builds the start record and runs the
// start function. Until the game's own start function exists, a minimal one runs the engine frame: settings,
// log, the window and the message loop with a handler that does nothing.
#include "framework/MathUtils.h"
#include "framework/cFrameworkUtils.h"
#include "framework/cFunctionDelegate.h"
#include "framework/cInputManager.h"
#include "framework/cLog.h"
#include "framework/cSettings.h"
#include "framework/win32/cWin32Application.h"
#include "platform/FileSystem.h"
#include "platform/Thread.h"

#include <string>

namespace {

// The frame with nothing to draw. Without a graphics device to pace the loop, each frame rests briefly.
class EmptyHandler : public cApplicationHandler {
public:
    bool IsDeviceReady() override { return true; }
    bool Update(float) override { return true; }
    void Render() override { plat::SleepMilliseconds(10); }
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
        const plat::Rect area = plat::GetWorkArea();
        const int width = 1024, height = 768;
        app->SetWindowMode(area.left + (area.right - area.left - width) / 2,
                           area.top + (area.bottom - area.top - height) / 2, width, height, false);
        cInputManager::Instance()->Init(false);
        app->SetCloseListener(MakeFunctionDelegate(&RequestQuitOnClose));
        EmptyHandler handler;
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
