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
