// Opening a web link in the user's browser through xdg-open, started without a shell.
#pragma once

#include <functional>
#include <string>

namespace plat {

// Only http and https links are opened; anything else is refused with false. True when the opener was started;
// its own result is not awaited.
bool OpenLink(const std::string& link);
// Replaces how a link is opened (tests); an empty function restores xdg-open.
void SetLinkOpener(std::function<bool(const std::string&)> opener);

} // namespace plat
