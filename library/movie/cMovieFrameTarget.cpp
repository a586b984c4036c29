// Locking and unlocking the video texture around a frame's writes.
#include "movie/cMovieFrameTarget.h"

#include "graphics/directx/cDirectXTexture.h"

// Already locked returns at once, so the colour and alpha passes of one frame share a single lock;
// a failed lock leaves bits and locked untouched.
bool cMovieFrameTarget::Lock() {
    if (locked)
        return true;
    if (!texture)
        return false;
    const cDirectXTexture::LockResult result = texture->Lock();
    if (!result.bits)
        return false;
    bits = result.bits;
    pitch = result.pitch;
    locked = true;
    return true;
}

// Clearing bits leaves no pointer into the unlocked memory.
void cMovieFrameTarget::Finish() {
    if (!locked)
        return;
    texture->Unlock();
    locked = false;
    bits = nullptr;
}
