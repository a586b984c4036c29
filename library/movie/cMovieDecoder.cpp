// Reading a movie's sound, following the clock and decoding its picture.
#include "movie/cMovieDecoder.h"

#include "framework/cLog.h"
#include "movie/cTheoraStream.h"
#include "movie/cVorbisStream.h"

#include <algorithm>

// Both codec streams read the same input under the same lock; one without headers or not OK is
// dropped, and null then means no sound or no picture throughout the class.
cMovieDecoder::cMovieDecoder(cStream* input, plat::CriticalSection* lock, const std::string& name)
    : lock_(lock), name_(name) {
    vorbis_ = std::make_unique<cVorbisStream>(input, lock, kChunkSize);
    if (vorbis_->GetHeaderCount() == 0 || !vorbis_->IsOk())
        vorbis_.reset();
    theora_ = std::make_unique<cTheoraStream>(input, lock, kChunkSize);
    if (theora_->GetHeaderCount() == 0 || !theora_->IsOk())
        theora_.reset();
}

cMovieDecoder::~cMovieDecoder() {
    theora_.reset();
    vorbis_.reset();
}

// Gathers until count: a positive result adds bytes; zero with nothing waiting at input end ends
// the sound, left active only if this call got bytes; other zeros try again; a failure at input
// end stops the sound, otherwise more input is read and fed. Example: asking 8192, getting 4096
// and then the end returns 4096.
uint32_t cMovieDecoder::ReadAudio(uint8_t* buffer, uint32_t count) {
    if (!vorbis_)
        return 0;
    uint32_t gathered = 0;
    while (gathered < count) {
        const int result = vorbis_->ReadPCM(buffer + gathered, count - gathered);
        if (result > 0) {
            gathered += static_cast<uint32_t>(result);
            continue;
        }
        if (result == 0) {
            if (!vorbis_->HasWaitingBytes() && vorbis_->IsEndOfInput()) {
                NoteCutShort(*vorbis_);
                vorbis_->SetAudioActive(gathered > 0);
                break;
            }
            continue;
        }
        if (vorbis_->IsEndOfInput()) {
            NoteCutShort(*vorbis_);
            vorbis_->SetAudioActive(false);
            break;
        }
        vorbis_->ReadMore();
        vorbis_->FeedPages();
    }
    return gathered;
}

// Forward only: t = 1.5 against a clock of 2.0 leaves 2.0.
void cMovieDecoder::AdvanceClockTo(double t) {
    if (t > clock_)
        clock_ = t;
}

// Only a decoder with a picture follows, and never backwards.
void cMovieDecoder::FollowClock(const cMovieDecoder& other) {
    if (theora_ && other.clock_ > clock_)
        clock_ = other.clock_;
}

void cMovieDecoder::DecodeFrame(cMovieFrameTarget& target) {
    if (theora_) {
        theora_->DecodeFrame(clock_, target);
        NoteCutShort(*theora_);
    }
}

// exchange hands back the old flag, so only the first caller on either thread sees false and logs.
void cMovieDecoder::NoteCutShort(const cOggDemuxStream& stream) {
    if (stream.IsCutShort() && !cutShortLogged_.exchange(true))
        KLOG(kLogWarning, "Movie \"%s\" is cut short: its data ends before the last page", name_.c_str());
}

bool cMovieDecoder::IsRunning() const {
    return (vorbis_ && vorbis_->IsAudioActive()) || (theora_ && theora_->HasMoreFrames());
}

void cMovieDecoder::Stop() {
    if (vorbis_)
        vorbis_->SetAudioActive(false);
    if (theora_)
        theora_->SetMoreFrames(false);
}

bool cMovieDecoder::IsAudioEnd() const {
    return !vorbis_ || vorbis_->IsEndOfInput();
}

// A missing stream counts as 0: a picture of 10.0 s and no sound give 10.0.
double cMovieDecoder::FindLength() {
    const double picture = theora_ ? theora_->FindDuration() : 0.0;
    const double sound = vorbis_ ? vorbis_->FindDuration() : 0.0;
    return std::max(picture, sound);
}
