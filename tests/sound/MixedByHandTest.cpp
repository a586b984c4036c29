// The device mixed by hand, as the whole-game tests use it: OpenAL Soft's loopback device plays exactly the time a
// test asks of it, in steps as small as a frame, so a channel's position and its end keep to the test's steps
// however fast or slow the machine runs.
#include "SoundFixture.h"

namespace {

class MixedByHandTest : public SoundFixture {
protected:
    void SetUp() override {
        cSoundImpl::SetMixedByHand(true);
        SoundFixture::SetUp();
        cSoundImpl::SetMixedByHand(false);
    }
    // A frame: the device plays on by the step, then the sound thread's tick.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            manager_->GetDevice().Mix(1.0 / 60.0);
            Tick(1.0 / 60.0);
        }
    }
};

TEST_F(MixedByHandTest, AChannelPlaysTheFramesMixedAndEndsAtItsLength) {
    ASSERT_TRUE(manager_->GetDevice().IsMixedByHand());
    cSoundChannel* channel = manager_->CreateChannel(Wav(2.5f), false);
    channel->Restart(0.0f);
    EXPECT_EQ(channel->GetPosition(), 0.0f);
    // A second and a half of frames: the first buffer played and taken off, half of the second.
    Frames(90);
    EXPECT_NEAR(channel->GetPosition(), 1.5f, 0.001f);
    EXPECT_TRUE(channel->IsPlaying());
    // A frame short of its 2.5 s it still plays; a frame past them it has ended.
    Frames(59);
    EXPECT_NEAR(channel->GetPosition(), 2.483f, 0.001f);
    EXPECT_FALSE(channel->IsStopped());
    Frames(2);
    EXPECT_TRUE(channel->IsStopped());
    manager_->DestroyChannel(channel);
}

} // namespace
