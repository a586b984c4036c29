// The size of the picture each window shows, by the window's SDL id: what presents into a window tells it, and the
// window stand-in reads pointer positions in the picture's pixels, whatever size the window has. Where the window's
// shape differs from the picture's, the picture keeps its aspect, centred, with bars beside or above and below it.
#pragma once

#include <cstdint>

namespace plat {

// Where a picture is shown in a window, in the window's pixels.
struct PictureFrame {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The largest frame of the picture's aspect that the window holds, centred; the whole window when either size is not
// positive.
PictureFrame FitPicture(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight);

void SetWindowPictureSize(uint32_t sdlWindowId, int width, int height);
// False (sizes untouched) when nothing was shown in the window yet.
bool GetWindowPictureSize(uint32_t sdlWindowId, int& width, int& height);
void ForgetWindowPicture(uint32_t sdlWindowId);

} // namespace plat
