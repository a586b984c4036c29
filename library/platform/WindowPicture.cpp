// The picture sizes of the windows, under one lock: the device presents on the main thread, the mouse thread
// reads them too.
#include "platform/WindowPicture.h"

#include <map>
#include <mutex>
#include <utility>

namespace plat {

namespace {

struct Pictures {
    std::mutex mutex;
    std::map<uint32_t, std::pair<int, int>> sizes;
};

Pictures& GetPictures() {
    static Pictures* pictures = new Pictures;
    return *pictures;
}

} // namespace

PictureFrame FitPicture(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight) {
    PictureFrame frame{0, 0, windowWidth, windowHeight};
    if (windowWidth <= 0 || windowHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0)
        return frame;
    // Compared in 64 bits: the window is wider than the picture's shape when W / H > w / h.
    const int64_t wide = int64_t(windowWidth) * pictureHeight, tall = int64_t(windowHeight) * pictureWidth;
    if (wide > tall) {
        frame.width = static_cast<int>((tall + pictureHeight / 2) / pictureHeight);
        frame.x = (windowWidth - frame.width) / 2;
    } else if (wide < tall) {
        frame.height = static_cast<int>((wide + pictureWidth / 2) / pictureWidth);
        frame.y = (windowHeight - frame.height) / 2;
    }
    return frame;
}

void SetWindowPictureSize(uint32_t sdlWindowId, int width, int height) {
    Pictures& p = GetPictures();
    std::lock_guard lock(p.mutex);
    p.sizes[sdlWindowId] = {width, height};
}

bool GetWindowPictureSize(uint32_t sdlWindowId, int& width, int& height) {
    Pictures& p = GetPictures();
    std::lock_guard lock(p.mutex);
    auto found = p.sizes.find(sdlWindowId);
    if (found == p.sizes.end() || found->second.first <= 0 || found->second.second <= 0)
        return false;
    width = found->second.first;
    height = found->second.second;
    return true;
}

void ForgetWindowPicture(uint32_t sdlWindowId) {
    Pictures& p = GetPictures();
    std::lock_guard lock(p.mutex);
    p.sizes.erase(sdlWindowId);
}

} // namespace plat
