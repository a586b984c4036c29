// Sample-rate and channel conversion of 16-bit PCM through SDL's audio converter (movie sound reaches the
// channel as stereo 44100 Hz whatever the file holds).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace plat {

class AudioConverter {
public:
    // From signed 16-bit little-endian at the given layout to signed 16-bit little-endian stereo 44100 Hz.
    AudioConverter(int channels, int rate);
    ~AudioConverter();
    AudioConverter(const AudioConverter&) = delete;
    AudioConverter& operator=(const AudioConverter&) = delete;

    // False when SDL refused the layout (no conversion can run).
    bool IsValid() const { return valid_; }
    // The factor by which the output may be larger than the input (SDL's len_mult).
    int GetLengthMultiplier() const;
    // Converts the bytes in place; the buffer is grown to the room SDL needs and cut to the converted length.
    // False (the buffer emptied) when SDL fails.
    bool Convert(std::vector<uint8_t>& bytes);

private:
    struct State;
    std::unique_ptr<State> state_;
    bool valid_ = false;
};

} // namespace plat
