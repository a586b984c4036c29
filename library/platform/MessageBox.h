// A modal message box for errors the user must see. Its text is logged first (stderr without a log), so a terminal
// shows it at once and it is there where no display can show the box.
#pragma once

#include <functional>
#include <string_view>

namespace plat {

enum class MessageBoxIcon { Error, Warning, Information };

// Shows the box (UTF-8 caption and text) and returns once the user closed it.
void ShowMessageBox(std::string_view caption, std::string_view text, MessageBoxIcon icon);

// Replaces what ShowMessageBox does (tests see the box instead of a window); an empty function restores it.
void SetMessageBoxHook(std::function<void(std::string_view caption, std::string_view text, MessageBoxIcon icon)> hook);

} // namespace plat
