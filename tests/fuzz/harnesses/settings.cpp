// Fuzz harness: the settings file, read from the profile folder as the game reads it at start.
#include "FuzzSupport.h"

#include "framework/cSettings.h"

#include <algorithm>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Init();
    static const std::string file = [] {
        ::setenv("XDG_DATA_HOME", fuzz::ScratchFolderPath().c_str(), 1);
        cSettings* settings = cSettings::Instance();
        settings->SetText("short_name", "fuzz");
        settings->Load();
        std::string path = settings->GetSettingsFile();
        std::replace(path.begin(), path.end(), '\\', '/');
        return path;
    }();
    fuzz::WriteScratchFile(file.substr(fuzz::ScratchFolderPath().size() + 1), data, size);
    cSettings::Instance()->Load();
    return 0;
}
