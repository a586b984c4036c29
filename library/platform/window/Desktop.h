// The desktop wallpaper, set through the desktop's settings tool (run without a shell).
#pragma once

#include <functional>
#include <string>

namespace plat {

// Sets the picture at the UTF-8 path as wallpaper; 0 on success, else an error number.
int SetDesktopWallpaper(const std::string& path);
// "file://" and the path with every byte outside the URI's unreserved set and "/" percent-encoded: a blank or a
// non-ASCII letter in the folder would otherwise make a URI the desktop ignores.
std::string FileUri(const std::string& path);
// Replaces how the wallpaper is set (tests); an empty function restores the real one.
void SetWallpaperSetter(std::function<int(const std::string&)> setter);

} // namespace plat
