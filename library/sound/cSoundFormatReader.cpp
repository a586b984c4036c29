// The parts every sound decoder shares.
#include "sound/cSoundFormatReader.h"

cSoundFormatReader::~cSoundFormatReader() = default;

void cSoundFormatReader::GetStartPosition(cSoundReadPosition& position) {
    position.endReached = false;
    position.offset = startOffset_;
}

// The offset is the sample index unchanged and the loop flag is untouched; cOggFormatReader
// overrides this to wrap looping positions.
void cSoundFormatReader::GetSamplePosition(cSoundReadPosition& position, int64_t sample) {
    position.offset = sample;
    position.endReached = false;
}
