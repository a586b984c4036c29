// Shows a back buffer in an SDL window: a streaming texture scaled to the window with letterboxing, at the depth of
// the display format.
#pragma once

#include "platform/d3d9/Resources.h"
#include "platform/d3d9/d3d9.h"

#include <cstdint>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace plat::d3d9 {

class Presenter {
public:
    Presenter() = default;
    ~Presenter();
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    // window is the SDL_Window* of the window stand-in. The back buffer is shown at the depth of displayFormat,
    // the format the device was asked for (a 16-bit display loses the low bits of each channel).
    void Present(D3DWINDOW window, const PixelImage& backBuffer, D3DFORMAT displayFormat);
    static void WindowSize(D3DWINDOW window, int& width, int& height);

private:
    void Drop();

    SDL_Window* window_ = nullptr;
    uint32_t windowId_ = 0;
    SDL_Renderer* renderer_ = nullptr;
    bool ownRenderer_ = false;
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
    bool textureAlpha_ = false;
    std::vector<uint32_t> reduced_; // the frame at a lower display depth
};

} // namespace plat::d3d9
