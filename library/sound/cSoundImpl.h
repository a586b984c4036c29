// The OpenAL device: the default device and one context, the listener, a pool of 16 prepared sources, and the
// sound thread, which calls the sound manager's tick every 200 ms. Tests may have the device mixed by hand instead,
// so that sound keeps to the frames they step.
#pragma once

#include "framework/cThread.h"
#include "platform/CriticalSection.h"
#include "sound/cSoundSourceRecord.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class cSoundFormatReader;

class cSoundImpl : public cThread {
public:
    static constexpr int kSourceCount = 16;
    static constexpr unsigned kTickMilliseconds = 200;

    // Opens the device (a failure is logged and leaves the device closed) and fills the pool; the thread
    // stays suspended until its owner resumes it.
    cSoundImpl();
    // Every record must be back in the pool: the owner stops the thread and deletes its channels first.
    ~cSoundImpl() override;

    // While on, a device made afterwards is OpenAL Soft's loopback device, which plays nothing by itself: Mix
    // plays it on. The real drivers play in real time, which a test stepping frames of its own cannot keep to.
    static void SetMixedByHand(bool byHand);
    // Plays the device on by that many seconds (the mixed samples go nowhere); nothing on a device that plays by
    // itself.
    void Mix(double seconds);
    bool IsMixedByHand() const { return render_ != nullptr; }

    // One tick and then the 200 ms sleep.
    bool Step() override;
    // Calls the tick under the device lock, when one is set.
    void Tick();
    void SetTick(std::function<void()> tick);

    // A prepared record for the reader's format, or null without a device or a free source.
    cSoundSourceRecord* TakeSource(cSoundFormatReader* reader);
    void ReturnSource(cSoundSourceRecord* record);

    bool IsDeviceOpen() const { return deviceOpen_; }
    plat::CriticalSection& GetDeviceLock() { return deviceLock_; }
    size_t GetFreeSourceCount();

private:
    std::unique_ptr<cSoundSourceRecord> CreateSourceRecord();
    void DestroySourceRecord(cSoundSourceRecord& record);
    void CheckAlcError();

    bool deviceOpen_ = false;
    // The loopback device's render call, while the device is mixed by hand; the seconds asked of it so far and the
    // sample frames mixed for them.
    void* render_ = nullptr;
    double mixSeconds_ = 0.0;
    int64_t mixedFrames_ = 0;
    // Where the mixed samples go (nowhere further), made once with the loopback device.
    std::vector<int16_t> mixScratch_;
    std::function<void()> tick_;
    void* device_ = nullptr;
    void* context_ = nullptr;
    plat::CriticalSection deviceLock_;
    plat::CriticalSection poolLock_;
    // Used as a stack: the last record is taken first.
    std::vector<cSoundSourceRecord*> pool_;
    // Every record made, free or taken.
    std::vector<std::unique_ptr<cSoundSourceRecord>> records_;
};
