// The registry of the executable's embedded images.
#include "platform/EmbeddedImages.h"

#include <map>
#include <mutex>

namespace plat {

namespace {

struct Registry {
    std::mutex mutex;
    std::map<int, EmbeddedImage> images;
};

// Built on first use: the generated tables register from static initialisers in any order.
Registry& GetRegistry() {
    static Registry registry;
    return registry;
}

} // namespace

void RegisterEmbeddedImages(std::span<const EmbeddedImage> images) {
    Registry& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    for (const EmbeddedImage& image : images)
        registry.images.emplace(image.id, image);
}

const EmbeddedImage* FindEmbeddedImage(int id) {
    Registry& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    const auto found = registry.images.find(id);
    return found == registry.images.end() ? nullptr : &found->second;
}

} // namespace plat
