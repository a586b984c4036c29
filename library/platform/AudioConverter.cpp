// The SDL audio converter behind plat::AudioConverter.
#include "platform/AudioConverter.h"

#include <SDL.h>

namespace plat {

struct AudioConverter::State {
    SDL_AudioCVT cvt{};
    // SDL_BuildAudioCVT answers 0 when the formats already match; the bytes then pass as they are.
    bool identity = false;
};

AudioConverter::AudioConverter(int channels, int rate) : state_(std::make_unique<State>()) {
    if (channels < 1 || channels > 255 || rate < 1)
        return;
    const int built =
        SDL_BuildAudioCVT(&state_->cvt, AUDIO_S16LSB, static_cast<Uint8>(channels), rate, AUDIO_S16LSB, 2, 44100);
    if (built < 0)
        return;
    state_->identity = built == 0;
    valid_ = true;
}

AudioConverter::~AudioConverter() = default;

int AudioConverter::GetLengthMultiplier() const {
    return valid_ && !state_->identity ? state_->cvt.len_mult : 1;
}

bool AudioConverter::Convert(std::vector<uint8_t>& bytes) {
    if (!valid_) {
        bytes.clear();
        return false;
    }
    if (state_->identity || bytes.empty())
        return true;
    const size_t length = bytes.size();
    const size_t room = length * static_cast<size_t>(state_->cvt.len_mult);
    if (length > 0x3FFFFFFF || room > 0x7FFFFFFF) {
        bytes.clear();
        return false;
    }
    bytes.resize(room);
    state_->cvt.buf = bytes.data();
    state_->cvt.len = static_cast<int>(length);
    const int result = SDL_ConvertAudio(&state_->cvt);
    state_->cvt.buf = nullptr;
    // The converted length is len_cvt; what lies beyond it in the buffer is SDL's scratch space.
    if (result < 0 || state_->cvt.len_cvt < 0 || static_cast<size_t>(state_->cvt.len_cvt) > room) {
        bytes.clear();
        return false;
    }
    bytes.resize(static_cast<size_t>(state_->cvt.len_cvt));
    return true;
}

} // namespace plat
