// Shows a back buffer in an SDL window: a streaming texture scaled to the window with letterboxing.
#pragma once

#include "platform/d3d9/Resources.h"
#include "platform/d3d9/d3d9.h"

#include <cstdint>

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

    // window is the SDL_Window* of the window stand-in.
    void Present(D3DWINDOW window, const PixelImage& backBuffer);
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
};

} // namespace plat::d3d9
