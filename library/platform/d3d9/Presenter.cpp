// Presenting a back buffer in an SDL window.
#include "platform/d3d9/Presenter.h"

#include "platform/d3d9/Formats.h"

#include <SDL.h>

#include <cstring>

namespace plat::d3d9 {

Presenter::~Presenter() {
    Drop();
}

// The window may be gone before us: it is looked up by its id, and only a window still there with our renderer
// gets the texture and renderer freed (SDL frees them with the window otherwise).
void Presenter::Drop() {
    if (window_ && renderer_) {
        SDL_Window* window = SDL_GetWindowFromID(windowId_);
        if (window == window_ && SDL_GetRenderer(window) == renderer_) {
            if (texture_)
                SDL_DestroyTexture(texture_);
            if (ownRenderer_)
                SDL_DestroyRenderer(renderer_);
        }
    }
    ownRenderer_ = false;
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
}

void Presenter::WindowSize(D3DWINDOW window, int& width, int& height) {
    width = height = 0;
    if (window)
        SDL_GetWindowSize(static_cast<SDL_Window*>(window), &width, &height);
}

void Presenter::Present(D3DWINDOW handle, const PixelImage& image, D3DFORMAT displayFormat) {
    auto* window = static_cast<SDL_Window*>(handle);
    if (window != window_ || SDL_GetRenderer(window) != renderer_) {
        Drop();
        window_ = window;
        windowId_ = SDL_GetWindowID(window);
        // A renderer the window already has is shared; otherwise ours is made and kept.
        renderer_ = SDL_GetRenderer(window);
        if (!renderer_) {
            renderer_ = SDL_CreateRenderer(window, -1, 0);
            ownRenderer_ = renderer_ != nullptr;
        }
        if (!renderer_) {
            LogError("no renderer for the window: %s", SDL_GetError());
            window_ = nullptr;
            return;
        }
    }
    const int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
    const bool alpha = image.format == D3DFMT_A8R8G8B8;
    if (!texture_ || textureWidth_ != w || textureHeight_ != h || textureAlpha_ != alpha) {
        if (texture_)
            SDL_DestroyTexture(texture_);
        // The window shows colour only: X8 ignores the alpha byte either way.
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!texture_) {
            LogError("no streaming texture of %dx%d: %s", w, h, SDL_GetError());
            return;
        }
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
        textureWidth_ = w;
        textureHeight_ = h;
        textureAlpha_ = alpha;
    }
    const void* pixels = image.bytes.data();
    int pitch = static_cast<int>(image.pitch);
    if (IsSixteenBitDisplay(displayFormat)) {
        reduced_.resize(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            std::memcpy(&reduced_[static_cast<size_t>(y) * w],
                        image.bytes.data() + static_cast<size_t>(y) * image.pitch, static_cast<size_t>(w) * 4);
        ReduceToDisplayFormat(displayFormat, reduced_.data(), reduced_.size());
        pixels = reduced_.data();
        pitch = w * 4;
    }
    SDL_UpdateTexture(texture_, nullptr, pixels, pitch);
    // The logical size scales the picture to the window and letterboxes the rest.
    SDL_RenderSetLogicalSize(renderer_, w, h);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

} // namespace plat::d3d9
