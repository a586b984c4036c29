// Presenting a back buffer in an SDL window through the window's surface, the cheapest way SDL offers: a row copy
// (or a stretch) into memory the display reads, with no 3D driver behind it.
#include "platform/d3d9/Presenter.h"

#include "platform/WindowPicture.h"
#include "platform/d3d9/Formats.h"

#include <SDL.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace plat::d3d9 {

namespace {

constexpr int kDefaultRefresh = 60;

} // namespace

Presenter::Presenter(PresentWait wait, std::function<int64_t()> clock, std::function<void(int64_t)> sleep)
    : wait_(wait), clock_(std::move(clock)), sleep_(std::move(sleep)) {
}

Presenter::~Presenter() = default;

void Presenter::WindowSize(D3DWINDOW window, int& width, int& height) {
    width = height = 0;
    if (window)
        SDL_GetWindowSize(static_cast<SDL_Window*>(window), &width, &height);
}

void Presenter::Present(D3DWINDOW handle, const PixelImage& image, D3DFORMAT displayFormat) {
    auto* window = static_cast<SDL_Window*>(handle);
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) {
        if (!surfaceFailed_)
            LogError("no surface for the window: %s", SDL_GetError());
        surfaceFailed_ = true;
        return;
    }
    surfaceFailed_ = false;
    const int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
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
    // The window shows colour only: X8 ignores the alpha byte either way.
    SDL_Surface* frame =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<void*>(pixels), w, h, 32, pitch, SDL_PIXELFORMAT_RGB888);
    if (!frame) {
        LogError("no surface of %dx%d for the frame: %s", w, h, SDL_GetError());
        return;
    }
    SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
    // The picture fills as much of the window the player has as its aspect allows, whatever size the window was
    // given or kept: no part cut off, nothing drawn out of shape; black bars where the window's shape differs.
    if (surface->w == w && surface->h == h) {
        SDL_BlitSurface(frame, nullptr, surface, nullptr);
    } else {
        const PictureFrame fit = FitPicture(surface->w, surface->h, w, h);
        SDL_Rect shown{fit.x, fit.y, fit.width, fit.height};
        const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
        const SDL_Rect bars[4] = {{0, 0, fit.x, surface->h},
                                  {fit.x + fit.width, 0, surface->w - fit.x - fit.width, surface->h},
                                  {0, 0, surface->w, fit.y},
                                  {0, fit.y + fit.height, surface->w, surface->h - fit.y - fit.height}};
        for (const SDL_Rect& bar : bars)
            if (bar.w > 0 && bar.h > 0)
                SDL_FillRect(surface, &bar, black);
        SDL_BlitScaled(frame, nullptr, surface, &shown);
    }
    SDL_FreeSurface(frame);
    SDL_UpdateWindowSurface(window);
    shownIn_ = SDL_GetWindowID(window);
    SetWindowPictureSize(shownIn_, w, h);
}

int64_t Presenter::Now() const {
    if (clock_)
        return clock_();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool Presenter::Waits() const {
    if (wait_ != PresentWait::Auto)
        return wait_ == PresentWait::On;
    // Nobody looks at a window without a screen (the tests' offscreen and dummy drivers): it is not paced.
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

void Presenter::Pace() {
    if (shownIn_ == 0 || !Waits())
        return;
    int refresh = kDefaultRefresh;
    SDL_DisplayMode mode{};
    SDL_Window* window = SDL_GetWindowFromID(shownIn_);
    const int display = window ? SDL_GetWindowDisplayIndex(window) : -1;
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate >= 24 &&
        mode.refresh_rate <= 480)
        refresh = mode.refresh_rate;
    const int64_t period = 1000000000LL / refresh;
    const int64_t now = Now();
    int64_t due = lastFrame_ < 0 ? now : lastFrame_ + period;
    if (due > now) {
        if (sleep_)
            sleep_(due - now);
        else
            std::this_thread::sleep_for(std::chrono::nanoseconds(due - now));
    } else {
        due = now;
    }
    lastFrame_ = due;
}

} // namespace plat::d3d9
