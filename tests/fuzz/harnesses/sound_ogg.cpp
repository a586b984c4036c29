// Fuzz harness: Ogg Vorbis sounds, read to their end plain and looping.
#include "FuzzSupport.h"

#include "sound/cOggFormatReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ReadSound(&cOggFormatReader::Create, data, size);
    return 0;
}
