// The size of the picture each window shows, by the window's SDL id: what presents into a window tells it, and the
// window stand-in reads pointer positions in the picture's pixels, whatever size the window has.
#pragma once

#include <cstdint>

namespace plat {

void SetWindowPictureSize(uint32_t sdlWindowId, int width, int height);
// False (sizes untouched) when nothing was shown in the window yet.
bool GetWindowPictureSize(uint32_t sdlWindowId, int& width, int& height);
void ForgetWindowPicture(uint32_t sdlWindowId);

} // namespace plat
