// Fuzz harness: WAV sounds, read to their end plain and looping.
#include "FuzzSupport.h"

#include "sound/cWavFormatReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ReadSound(&cWavFormatReader::Create, data, size);
    return 0;
}
