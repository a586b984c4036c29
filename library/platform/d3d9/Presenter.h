// Shows a back buffer in an SDL window: copied into the window's own surface and scaled to fill the window as far as
// its aspect allows, at the depth of the display format, then paced to the display's refresh.
#pragma once

#include "platform/d3d9/DeviceSeams.h"
#include "platform/d3d9/Resources.h"
#include "platform/d3d9/d3d9.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace plat::d3d9 {

using plat::PresentWait;

class Presenter {
public:
    // wait: whether Pace waits for the display (see AdapterConfig); the clock in nanoseconds and its sleep
    // (empty: the steady clock).
    Presenter(PresentWait wait, std::function<int64_t()> clock, std::function<void(int64_t)> sleep);
    ~Presenter();
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    // window is the SDL_Window* of the window stand-in. The back buffer fills the window whatever its size, keeping
    // its aspect (black bars where the window's shape differs, FitPicture), shown at the depth of displayFormat, the
    // format the device was asked for (a 16-bit display loses the low bits of each channel). The window learns the
    // size of the picture it shows, so that its pointer positions can be read in the picture's pixels.
    void Present(D3DWINDOW window, const PixelImage& backBuffer, D3DFORMAT displayFormat);
    // After a frame was shown: waits until a refresh of the window's display has passed since the last frame (60
    // Hz where the display reports no rate). A frame that came late is not made up for.
    void Pace();
    static void WindowSize(D3DWINDOW window, int& width, int& height);

private:
    int64_t Now() const;
    bool Waits() const;

    PresentWait wait_ = PresentWait::Auto;
    std::function<int64_t()> clock_;
    std::function<void(int64_t)> sleep_;
    uint32_t shownIn_ = 0;          // the window of the last frame shown (its SDL id), for its refresh rate
    bool surfaceFailed_ = false;    // said once, not every frame
    int64_t lastFrame_ = -1;        // when the last frame was due, in the clock's nanoseconds
    std::vector<uint32_t> reduced_; // the frame at a lower display depth
};

} // namespace plat::d3d9
