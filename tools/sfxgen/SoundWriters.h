// Writing mono float samples as a 16-bit PCM WAV file (16-byte "fmt " chunk) or as Ogg Vorbis.
#pragma once

#include <cstdint>
#include <vector>

std::vector<uint8_t> WriteWav16(const std::vector<float>& samples, int rate);
// Encodes with libvorbisenc at the given VBR quality (-0.1 .. 1); the stream serial number keeps the output
// the same from run to run. False when the encoder refuses the settings.
bool EncodeOggVorbis(const std::vector<float>& samples, int rate, float quality, int serial, std::vector<uint8_t>& out);
