// The "psys" layout: every field read from hand-built bytes at its offset, the write and read round trip, the
// byte order under the big-endian flag, and damaged files.
#include "ParticleFixture.h"

#include "cByteOrderScope.h"
#include "framework/cStream.h"
#include "particles/cParticleDesc.h"
#include "particles/cParticleEmitter.h"

namespace particletest {
namespace {

// The fixed block with each 4-byte word numbered by its position (floats 1, 2, 3 ... except the integers).
Bytes FixedBlock() {
    Bytes b;
    // Words 0 and 1 hold the integer particlesPerEmission (7) and a reserved word set to a pattern
    // that no float position uses, so a field read from the wrong word would show.
    b.U32(7).U32(0xA0A0A0A0u); // particlesPerEmission, reserved
    // Words 2 to 11 hold the floats 2.0 to 11.0, so each field's expected value equals its word
    // index.
    for (int i = 2; i < 12; ++i)
        b.F32(float(i));
    // Word 12 is written as an integer because spinPeriod is read as one; word 13 stays a float.
    b.U32(12).F32(13.0f); // spinPeriod, spinPeriodSpread
    b.F32(14.0f).F32(15.0f);
    b.U32(2); // directionMode
    // Words 17 to 22 fill the reserved array with 0xB0 to 0xB5, so its last entry reads 0xB5.
    for (uint32_t i = 0; i < 6; ++i)
        b.U32(0xB0 + i);
    for (int i = 23; i < 36; ++i)
        b.F32(float(i));
    // 2 + 10 + 2 + 2 + 1 + 6 + 13 = 36 words, 144 bytes; the last word, shrinkTime, starts at byte
    // 140.
    return b;
}

TEST(PsysFileTest, ReadsEveryFieldFromItsOffset) {
    Bytes b = FixedBlock();
    // The block must match kFixedSize exactly, or every offset checked below would be shifted.
    ASSERT_EQ(cParticleDesc::kFixedSize, b.data.size());
    // One colour stop: time 0.5, then four floats, the last of which (0.4) is read as alpha.
    b.Str("spark").U32(1).F32(0.5f).F32(0.1f).F32(0.2f).F32(0.3f).F32(0.4f);
    // Two clips share the name "play": 1.5 s with loop byte 2, then 2.5 s with loop byte 0.
    b.U32(2).Str("play").F32(1.5f).U8(2).Str("play").F32(2.5f).U8(0);
    cMemoryStream stream = StreamOf(b.data);
    cParticleDesc d;
    ASSERT_TRUE(d.Read(stream));
    // Reaching the end shows the reader took every byte, neither stopping early nor reading past
    // the clips.
    EXPECT_TRUE(stream.IsEof());
    EXPECT_EQ(7, d.particlesPerEmission);
    EXPECT_EQ(0xA0A0A0A0u, d.reserved0);
    const float floats[] = {d.emissionInterval, d.spinPeriodScale, d.emitWindowStart, d.emitWindowLength,
                            d.baseLifetime,     d.lifetimeSpread,  d.baseSpeed,       d.speedSpread,
                            d.baseSize,         d.sizeSpread};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(float(i + 2), floats[i]) << i;
    EXPECT_EQ(12, d.spinPeriod);
    EXPECT_EQ(13.0f, d.spinPeriodSpread);
    EXPECT_EQ(14.0f, d.baseAngle);
    EXPECT_EQ(15.0f, d.angleSpread);
    EXPECT_EQ(2u, d.directionMode);
    EXPECT_EQ(0xB5u, d.reserved1[5]);
    const float tail[] = {d.polarAngle,  d.polarAngleSpread, d.azimuthAngle, d.azimuthAngleSpread, d.direction.x,
                          d.direction.y, d.direction.z,      d.gravity.x,    d.gravity.y,          d.gravity.z,
                          d.coneSpread,  d.growTime,         d.shrinkTime};
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(float(i + 23), tail[i]) << i;
    EXPECT_EQ("spark", d.textureName);
    ASSERT_EQ(1u, d.colourStops.size());
    EXPECT_EQ(0.5f, d.colourStops[0].time);
    EXPECT_EQ(0.4f, d.colourStops[0].alpha);
    ASSERT_EQ(2u, d.clips.size());
    EXPECT_TRUE(d.clips[0].loop); // any non-zero byte loops
    EXPECT_FALSE(d.clips[1].loop);

    // Both clips of one name are kept; an emitter keeps the later one.
    cParticleEmitter emitter(&d);
    // The emitter keys its clips by name, so the second "play" replaces the first.
    ASSERT_EQ(1u, emitter.clips.size());
    EXPECT_EQ(2.5f, emitter.clips["play"].duration);

    // Written back, the bytes are the same, except that a looping clip writes its flag as 1.
    cMemoryStream out;
    d.Write(out);
    std::vector<uint8_t> expected = b.data;
    // Fourteen bytes from the end is the first clip's loop byte, followed by the second clip's 13
    // bytes (name, duration, loop byte); it was read as 2 and is written back as 1.
    expected[expected.size() - 14] = 1;
    EXPECT_EQ(expected, BytesOf(out));
}

TEST(PsysFileTest, ZeroStopsAndZeroClipsReadAsEmptyLists) {
    Bytes b = FixedBlock();
    b.Str("").U32(0).U32(0);
    cMemoryStream stream = StreamOf(b.data);
    cParticleDesc d;
    ASSERT_TRUE(d.Read(stream));
    EXPECT_TRUE(d.colourStops.empty());
    EXPECT_TRUE(d.clips.empty());
}

TEST(PsysFileTest, BigEndianFlagReversesEveryWordOfTheFixedBlock) {
    cParticleDesc d;
    d.particlesPerEmission = 0x01020304;
    // 1.0f fills the block's last word, so the byte order is checked at the far end as well as at
    // the start.
    d.shrinkTime = 1.0f;
    cByteOrderScope bigEndian(true);
    cMemoryStream out;
    d.Write(out);
    bigEndian.Restore();
    const std::vector<uint8_t> bytes = BytesOf(out);
    // Big-endian puts the most significant byte first: 0x01020304 becomes 1, 2, 3, 4.
    EXPECT_EQ((std::vector<uint8_t>{1, 2, 3, 4}), std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4));
    // 1.0f is 0x3F800000 in IEEE single precision, here at bytes 140 to 143 with the high byte
    // first.
    EXPECT_EQ((std::vector<uint8_t>{0x3F, 0x80, 0, 0}), std::vector<uint8_t>(bytes.begin() + 140, bytes.begin() + 144));
}

class PsysDamagedTest : public ParticleTest {};

TEST_F(PsysDamagedTest, DamagedFilesFailWithALogLineAndAnEmptyDescription) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Bytes fixed = FixedBlock();
    std::vector<Case> cases;
    // 100 bytes stop inside the 144-byte fixed block.
    cases.push_back({"short fixed block", std::vector<uint8_t>(fixed.data.begin(), fixed.data.begin() + 100)});
    // The word after the block is taken as the texture name's length, 1000, far more than the
    // bytes left.
    cases.push_back({"texture name past the end", Bytes(fixed).U32(1000).data});
    cases.push_back({"huge stop count", Bytes(fixed).Str("t").U32(0x10000000u).data});
    // Two stops are announced but only one stop's five floats follow.
    cases.push_back({"stops cut short", Bytes(fixed).Str("t").U32(2).F32(0).F32(1).F32(1).F32(1).F32(1).data});
    cases.push_back({"huge clip count", Bytes(fixed).Str("t").U32(0).U32(0xFFFFFFFFu).data});
    // The clip's name and duration are present but its loop byte is not.
    cases.push_back({"clip without its loop byte", Bytes(fixed).Str("t").U32(0).U32(1).Str("play").F32(1).data});
    for (const Case& c : cases) {
        log_.clear();
        cResourceParticle* resource = AddResource<cResourceParticle>(std::string("bad_") + c.what, c.bytes);
        // A damaged file still yields a resource, holding its first reference.
        EXPECT_EQ(1, resource->AddRef()) << c.what;
        EXPECT_TRUE(Logged("is damaged")) << c.what;
        const cParticleDesc& d = resource->GetDesc();
        // A failed read leaves nothing half-filled: lists and name are empty and the integer is
        // zero.
        EXPECT_TRUE(d.clips.empty() && d.colourStops.empty() && d.textureName.empty()) << c.what;
        EXPECT_EQ(0, d.particlesPerEmission) << c.what;
        cParticleEmitter emitter(&d);
        // With no clips, playing "play" finds nothing and the emitter stays stopped.
        emitter.Play("play");
        EXPECT_FALSE(emitter.playing) << c.what;
    }
}

TEST_F(PsysDamagedTest, TheResourceIsFoundByNameThroughTheParticleTable) {
    Bytes b = FixedBlock();
    b.Str("").U32(0).U32(1).Str("play").F32(1.0f).U8(1);
    AddResource<cResourceParticle>("sparks", b.data);
    cResourceHandle handle;
    // AssignParticle looks the name up among particle resources; the handle tests true once one is
    // found.
    handle.AssignParticle("sparks");
    ASSERT_TRUE(handle);
    EXPECT_EQ("particle", handle.Get()->GetTypeName());
    EXPECT_EQ(1u, handle.GetAs<cResourceParticle>()->GetDesc().clips.size());
}

} // namespace
} // namespace particletest
