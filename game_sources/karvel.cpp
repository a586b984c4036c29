// The game's entry point: makes the folder with the game's data current, builds the start record and runs the
// game; the exit status is the start function's.
#include "GameMain.h"

#include "framework/cSettings.h"
#include "platform/FileSystem.h"

#include <string>

namespace {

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

    const int code = GameMain(startInfo);
    GameReleaseServices();
    return code;
}
