// Message boxes through SDL's simple message box, falling back to stderr.
#include "platform/MessageBox.h"

#include <SDL.h>

#include <cstdio>
#include <mutex>
#include <string>

namespace plat {

namespace {
std::mutex g_mutex;
std::function<void(std::string_view, std::string_view, MessageBoxIcon)> g_hook;
} // namespace

void ShowMessageBox(std::string_view caption, std::string_view text, MessageBoxIcon icon) {
    {
        std::lock_guard lock(g_mutex);
        if (g_hook) {
            g_hook(caption, text, icon);
            return;
        }
    }
    const std::string captionText(caption);
    const std::string bodyText(text);
    const Uint32 flags = icon == MessageBoxIcon::Error     ? SDL_MESSAGEBOX_ERROR
                         : icon == MessageBoxIcon::Warning ? SDL_MESSAGEBOX_WARNING
                                                           : SDL_MESSAGEBOX_INFORMATION;
    // The headless drivers have no screen, and SDL's fallbacks would still open a box on an X display.
    const char* driver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const bool headless = driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy");
    if (!headless && SDL_ShowSimpleMessageBox(flags, captionText.c_str(), bodyText.c_str(), nullptr) == 0)
        return;
    std::fprintf(stderr, "%s: %s\n", captionText.c_str(), bodyText.c_str());
}

void SetMessageBoxHook(std::function<void(std::string_view, std::string_view, MessageBoxIcon)> hook) {
    std::lock_guard lock(g_mutex);
    g_hook = std::move(hook);
}

} // namespace plat
