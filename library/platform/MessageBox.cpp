// Message boxes through SDL's simple message box; the text reaches the log (and so stderr) before the box shows.
#include "platform/MessageBox.h"

#include "platform/DebugOutput.h"

#include <SDL.h>

#include <mutex>
#include <string>

namespace plat {

namespace {
std::mutex g_messageBoxMutex;
std::function<void(std::string_view, std::string_view, MessageBoxIcon)> g_hook;
} // namespace

void ShowMessageBox(std::string_view caption, std::string_view text, MessageBoxIcon icon) {
    // A box waits for the player, and may open where nobody looks: a terminal shows why at once, and where no box
    // can open this line is all there is.
    const std::string bodyText(text);
    PlatformLog(icon == MessageBoxIcon::Error     ? LogLevel::Error
                : icon == MessageBoxIcon::Warning ? LogLevel::Warning
                                                  : LogLevel::Information,
                bodyText.c_str());
    {
        std::lock_guard lock(g_messageBoxMutex);
        if (g_hook) {
            g_hook(caption, text, icon);
            return;
        }
    }
    const std::string captionText(caption);
    const Uint32 flags = icon == MessageBoxIcon::Error     ? SDL_MESSAGEBOX_ERROR
                         : icon == MessageBoxIcon::Warning ? SDL_MESSAGEBOX_WARNING
                                                           : SDL_MESSAGEBOX_INFORMATION;
    // The headless drivers have no screen, and SDL's fallbacks would still open a box on an X display.
    const char* driver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const bool headless = driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy");
    if (!headless)
        SDL_ShowSimpleMessageBox(flags, captionText.c_str(), bodyText.c_str(), nullptr);
}

void SetMessageBoxHook(std::function<void(std::string_view, std::string_view, MessageBoxIcon)> hook) {
    std::lock_guard lock(g_messageBoxMutex);
    g_hook = std::move(hook);
}

} // namespace plat
