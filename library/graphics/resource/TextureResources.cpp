// Reloading of the texture resources.
#include "graphics/resource/TextureResources.h"

void ReloadTextures() {
    // No texture resource type is registered yet, so there is nothing loaded to reload.
}
