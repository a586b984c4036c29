// Reading and writing the "psys" layout: a 144-byte fixed block, the texture name, the colour stops, the clips.
#include "particles/cParticleDesc.h"

#include "framework/BinaryArchive.h"
#include "framework/cLog.h"
#include "framework/cStream.h"
#include "platform/BinaryReader.h"

#include <cstring>

namespace {

// Every fixed field in file order, as 4-byte words, so reading and writing walk the same list.
template <class Desc, class Visit> void ForEachFixedWord(Desc& d, Visit&& visit) {
    // The order of the visits is the file order: 17 words, the six reserved words, four angles,
    // two vectors of three and three times make 36 words, which are the 144 bytes of kFixedSize.
    // Read and Write both walk this list, so a field added, moved or removed here changes the
    // layout in both directions at once.
    visit(d.particlesPerEmission);
    visit(d.reserved0);
    visit(d.emissionInterval);
    visit(d.spinPeriodScale);
    visit(d.emitWindowStart);
    visit(d.emitWindowLength);
    visit(d.baseLifetime);
    visit(d.lifetimeSpread);
    visit(d.baseSpeed);
    visit(d.speedSpread);
    visit(d.baseSize);
    visit(d.sizeSpread);
    visit(d.spinPeriod);
    visit(d.spinPeriodSpread);
    visit(d.baseAngle);
    visit(d.angleSpread);
    visit(d.directionMode);
    // The reserved words are kept as they were read, so writing a description that was read gives
    // them back unchanged.
    for (auto& word : d.reserved1)
        visit(word);
    visit(d.polarAngle);
    visit(d.polarAngleSpread);
    visit(d.azimuthAngle);
    visit(d.azimuthAngleSpread);
    // Each vector component is its own word, so the layout depends only on these three floats and
    // not on how cVector3 is laid out in memory.
    visit(d.direction.x);
    visit(d.direction.y);
    visit(d.direction.z);
    visit(d.gravity.x);
    visit(d.gravity.y);
    visit(d.gravity.z);
    visit(d.coneSpread);
    visit(d.growTime);
    visit(d.shrinkTime);
}

// A 4-byte field as stored, whether integer or float.
void ReadWord(plat::BinaryReader& reader, void* word) {
    // The memcpy keeps the stored bit pattern, so a float field gets the stored float bits rather
    // than an integer converted to a float.
    const uint32_t value = reader.U32();
    std::memcpy(word, &value, 4);
}

// Resets the whole description so that nothing from a partial read is left behind; it returns
// false so that callers can write return Fail(...).
bool Fail(cParticleDesc& desc, const char* what) {
    KLOG(kLogError, "psys data is damaged: %s", what);
    desc = cParticleDesc();
    return false;
}

} // namespace

bool cParticleDesc::Read(cStream& stream) {
    return ReadThroughReader(stream, [&](plat::BinaryReader& reader) { return Read(reader); });
}

bool cParticleDesc::Read(plat::BinaryReader& reader) {
    // The fixed block is read through its own reader of kFixedSize bytes, and Done afterwards
    // tells whether all 36 words came out of it.
    plat::BinaryReader fixed = reader.Record(kFixedSize);
    ForEachFixedWord(*this, [&](auto& word) { ReadWord(fixed, &word); });
    if (!fixed.Done())
        return Fail(*this, "the fixed block is cut short");
    if (!ReadString(reader, textureName))
        return Fail(*this, "texture name");
    // Each colour stop takes five 4-byte words (20 bytes), so the count is checked against what is
    // left before assign allocates anything for it.
    uint32_t count = reader.Count(20);
    if (!reader.Ok())
        return Fail(*this, "colour stop count");
    colourStops.assign(count, cParticleColourStop());
    // No check is needed inside this loop, because the count already fit 20 bytes per stop into
    // the bytes left.
    for (cParticleColourStop& stop : colourStops)
        for (float* field : {&stop.time, &stop.red, &stop.green, &stop.blue, &stop.alpha})
            ReadWord(reader, field);
    // A clip takes at least its name length, its duration and its loop byte.
    count = reader.Count(9);
    if (!reader.Ok())
        return Fail(*this, "clip count");
    clips.assign(count, cParticleClip());
    // Names vary in length, so the minimum of 9 bytes per clip does not cover a whole clip, and Ok
    // is checked after each one.
    for (cParticleClip& clip : clips) {
        if (!ReadString(reader, clip.name))
            return Fail(*this, "clip");
        ReadWord(reader, &clip.duration);
        // Any non-zero byte means the clip loops; Write only ever stores 0 or 1.
        clip.loop = reader.U8() != 0;
        if (!reader.Ok())
            return Fail(*this, "clip");
    }
    return true;
}

void cParticleDesc::Write(cStream& stream) const {
    // This is the same word list as Read, so the fixed block is written in the order it is read.
    ForEachFixedWord(*this, [&](const auto& word) { stream.WriteUInt32(&word); });
    WriteString(stream, textureName);
    stream.WriteUInt32(static_cast<uint32_t>(colourStops.size()));
    for (const cParticleColourStop& stop : colourStops)
        for (const float* field : {&stop.time, &stop.red, &stop.green, &stop.blue, &stop.alpha})
            stream.WriteUInt32(field);
    // Both counts are written as 32-bit words, the width that Count reads back.
    stream.WriteUInt32(static_cast<uint32_t>(clips.size()));
    for (const cParticleClip& clip : clips) {
        WriteString(stream, clip.name);
        stream.WriteUInt32(&clip.duration);
        // The loop flag is a single byte, which matches the U8 in Read.
        const uint8_t loop = clip.loop ? 1 : 0;
        stream.Write(&loop, 1);
    }
}
