// OpenAL device, source pool and the sound thread's step.
#include "sound/cSoundImpl.h"

#include "framework/cLog.h"
#include "platform/Thread.h"
#include "sound/cSoundFormatReader.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

namespace {
// Read only by the constructor, so SetMixedByHand must come before the device is made.
bool g_mixedByHand = false;
// What the loopback device mixes to: CD rate, 16-bit stereo.
constexpr ALCint kMixRate = 44100;
constexpr ALCint kMixChannels = 2;
// Sample frames mixed at a time, into a buffer kept for the device's life: Mix runs every frame.
constexpr int64_t kMixChunk = 4096;

// AL errors in the record and refill code are read and dropped: they are never reported.
void DropAlError() {
    // alGetError also clears the error, so the next AL call starts from AL_NO_ERROR.
    if (alGetError() != AL_NO_ERROR)
        alGetString(AL_INVALID_OPERATION);
}
} // namespace

void cSoundImpl::SetMixedByHand(bool byHand) {
    g_mixedByHand = byHand;
}

cSoundImpl::cSoundImpl() {
    ALCdevice* device = nullptr;
    void* render = nullptr;
    // Both extension entry points must be found and the loopback device must open; otherwise
    // render is cleared and the default device is opened, so IsMixedByHand reports false.
    if (g_mixedByHand) {
        void* open = alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT");
        render = alcGetProcAddress(nullptr, "alcRenderSamplesSOFT");
        device = open && render ? reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(open)(nullptr) : nullptr;
        if (!device) {
            KLOG(kLogWarning, "cSoundImpl: no loopback device to mix by hand; the default device plays instead");
            render = nullptr;
        }
    }
    if (!device)
        device = alcOpenDevice(nullptr);
    device_ = device;
    // No audio device is a machine without sound: said once as such, not followed by the library's complaint
    // about the missing device, nor taken for a lack of memory when the device opens but cannot start.
    if (!device) {
        KLOG(kLogError, "cSoundImpl: Error!! Unable Initialize sound device!");
        return;
    }
    // The loopback device needs the render format given as a zero-terminated attribute list; a
    // real device gets null and its own defaults.
    const ALCint loopback[] = {
        ALC_FREQUENCY, kMixRate, ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT, 0};
    ALCcontext* context = alcCreateContext(device, render ? loopback : nullptr);
    context_ = context;
    if (!context) {
        const ALCenum error = alcGetError(device);
        KLOG(kLogError, "cSoundImpl: Error!! Unable Initialize sound device!");
        KLOG(kLogInfo, "The audio device %s could not be started: %s", alcGetString(device, ALC_DEVICE_SPECIFIER),
             alcGetString(device, error));
        return;
    }
    // deviceOpen_ and render_ are set only after a context is current, so TakeSource and Mix do
    // nothing on a device that failed to open.
    alcMakeContextCurrent(context);
    CheckAlcError();
    deviceOpen_ = true;
    render_ = render;
    // 4096 frames × 2 channels gives 8192 int16 samples, the largest chunk Mix renders.
    if (render_)
        mixScratch_.resize(static_cast<size_t>(kMixChunk * kMixChannels));

    alListenerf(AL_GAIN, 1.0f);
    const ALfloat zero[3] = {0.0f, 0.0f, 0.0f};
    // The listener sits at the origin facing −Z with +Y up: the first three values are the facing
    // direction, the last three the up direction.
    const ALfloat orientation[6] = {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f};
    alListenerfv(AL_POSITION, zero);
    alListenerfv(AL_VELOCITY, zero);
    alListenerfv(AL_ORIENTATION, orientation);
    // Only reached with an open device: after a failure records_ and pool_ stay empty.
    for (int i = 0; i < kSourceCount; ++i) {
        records_.push_back(CreateSourceRecord());
        pool_.push_back(records_.back().get());
    }
}

cSoundImpl::~cSoundImpl() {
    Stop();
    for (auto& record : records_)
        DestroySourceRecord(*record);
    records_.clear();
    pool_.clear();
    // The context is detached before it is destroyed; after a failed open either handle may be
    // null.
    if (context_ || device_) {
        alcMakeContextCurrent(nullptr);
        if (context_)
            alcDestroyContext(static_cast<ALCcontext*>(context_));
        if (device_)
            alcCloseDevice(static_cast<ALCdevice*>(device_));
    }
    tick_ = nullptr;
}

void cSoundImpl::CheckAlcError() {
    const ALCenum error = alcGetError(static_cast<ALCdevice*>(device_));
    if (error != ALC_NO_ERROR)
        KLOG(kLogError, "OpenALC error: %s\n", alcGetString(static_cast<ALCdevice*>(device_), error));
}

std::unique_ptr<cSoundSourceRecord> cSoundImpl::CreateSourceRecord() {
    auto record = std::make_unique<cSoundSourceRecord>();
    record->bufferCount = cSoundSourceRecord::kBufferCount;
    alGenSources(1, &record->source);
    DropAlError();
    alGenBuffers(cSoundSourceRecord::kBufferCount, record->buffers);
    DropAlError();
    return record;
}

void cSoundImpl::DestroySourceRecord(cSoundSourceRecord& record) {
    alSourceStop(record.source);
    if (alIsSource(record.source)) {
        ALint queued = 0;
        alGetSourcei(record.source, AL_BUFFERS_QUEUED, &queued);
        // Each queued buffer is unqueued before the source and the buffers are deleted; swapping
        // with an empty vector frees the data's memory, which clear would keep.
        for (ALint i = 0; i < queued; ++i) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(record.source, 1, &buffer);
        }
        alDeleteSources(1, &record.source);
    }
    alDeleteBuffers(cSoundSourceRecord::kBufferCount, record.buffers);
    DropAlError();
    for (auto& data : record.data)
        std::vector<uint8_t>().swap(data);
}

void cSoundImpl::Mix(double seconds) {
    if (!render_ || !deviceOpen_ || !(seconds > 0.0))
        return;
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(render_);
    // Counted from the seconds asked in all, so that steps of a fraction of a sample frame add up exactly.
    mixSeconds_ += seconds;
    // Example: four calls of 1/240 s ask for 183.75 frames each; the targets 184, 368, 551 and 735
    // render 184, 184, 183 and 184 frames, exactly 735 in all.
    const auto target = static_cast<int64_t>(std::llround(mixSeconds_ * kMixRate));
    // Chunks of at most 4096 frames keep the render inside mixScratch_; 0.2 s (8820 frames)
    // renders as 4096, 4096 and 628.
    while (mixedFrames_ < target) {
        const auto frames = static_cast<ALCsizei>(std::min<int64_t>(target - mixedFrames_, kMixChunk));
        render(static_cast<ALCdevice*>(device_), mixScratch_.data(), frames);
        mixedFrames_ += frames;
    }
}

bool cSoundImpl::Step() {
    Tick();
    plat::SleepMilliseconds(kTickMilliseconds);
    return true;
}

void cSoundImpl::Tick() {
    // The device lock is the one the manager holds while changing its channel lists, so no channel
    // is added, removed or deleted during a tick.
    std::lock_guard hold(deviceLock_);
    if (tick_)
        tick_();
}

void cSoundImpl::SetTick(std::function<void()> tick) {
    std::lock_guard hold(deviceLock_);
    tick_ = std::move(tick);
}

// The reader's format is read before the pool lock, which is held only for the pop.
cSoundSourceRecord* cSoundImpl::TakeSource(cSoundFormatReader* reader) {
    const cSoundFormat format = reader->GetFormat();
    cSoundSourceRecord* record = nullptr;
    {
        std::lock_guard hold(poolLock_);
        if (!deviceOpen_ || pool_.empty())
            return nullptr;
        record = pool_.back();
        pool_.pop_back();
    }
    // Any channel count but 2 is taken as mono and any width but 16 as 8-bit; 16-bit stereo gives
    // AL_FORMAT_STEREO16.
    if (format.channels == 2)
        record->format = format.bitsPerSample == 16 ? AL_FORMAT_STEREO16 : AL_FORMAT_STEREO8;
    else
        record->format = format.bitsPerSample == 16 ? AL_FORMAT_MONO16 : AL_FORMAT_MONO8;
    record->frequency = static_cast<int>(format.samplesPerSec);

    // Every sound is heard non-positional and unchanged.
    const ALfloat zero[3] = {0.0f, 0.0f, 0.0f};
    alSourcef(record->source, AL_PITCH, 1.0f);
    alSourcefv(record->source, AL_POSITION, zero);
    alSourcefv(record->source, AL_VELOCITY, zero);
    alSourcei(record->source, AL_SOURCE_RELATIVE, AL_TRUE);
    DropAlError();
    // Each data buffer holds one second of PCM: 16-bit stereo at 44100 Hz gives 176400 bytes.
    for (auto& data : record->data)
        data.resize(format.avgBytesPerSec);
    return record;
}

// A null record is ignored.
void cSoundImpl::ReturnSource(cSoundSourceRecord* record) {
    if (!record)
        return;
    std::lock_guard hold(poolLock_);
    pool_.push_back(record);
}

size_t cSoundImpl::GetFreeSourceCount() {
    std::lock_guard hold(poolLock_);
    return pool_.size();
}
