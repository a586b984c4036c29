// The "emitter" file layout: descriptions, texture name, animation name, looping byte.
#include "particles/cEmitterSet.h"

#include "framework/BinaryArchive.h"
#include "framework/cLog.h"
#include "framework/cStream.h"
#include "platform/BinaryReader.h"

namespace {

// Two empty modifier lists.
constexpr uint32_t kMinDescBytes = 8;

} // namespace

cEmitterSet::cEmitterSet() = default;
cEmitterSet::~cEmitterSet() = default;

bool cEmitterSet::Read(cStream& stream) {
    return ReadThroughReader(stream, [&](plat::BinaryReader& reader) { return Read(reader); });
}

bool cEmitterSet::Read(plat::BinaryReader& reader) {
    descs.clear();
    // Each description takes at least two 4-byte list counts, and Count judges the description
    // count against that.
    const uint32_t count = reader.Count(kMinDescBytes);
    if (!reader.Ok()) {
        KLOG(kLogError, "emitter data is damaged: emitter count");
        return false;
    }
    descs.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        auto desc = std::make_unique<cEmitterDesc>();
        // A single failed description clears them all, so the set is left empty rather than partly
        // read.
        if (!desc->Read(reader)) {
            descs.clear();
            return false;
        }
        descs.push_back(std::move(desc));
    }
    // The texture name comes first. If it fails, && skips the animation name.
    const bool named = ReadString(reader, textureName) && ReadString(reader, animationName);
    // The looping byte is read even after a failed name, and one Ok() check below covers both.
    const uint8_t loop = reader.U8();
    if (!named || !reader.Ok()) {
        KLOG(kLogError, "emitter data is damaged: names or looping flag");
        descs.clear();
        return false;
    }
    looping = loop != 0;
    return true;
}

void cEmitterSet::Write(cStream& stream) const {
    // The order mirrors Read: count, descriptions, the two names, then a 0 or 1 looping byte.
    stream.WriteUInt32(static_cast<uint32_t>(descs.size()));
    for (const auto& desc : descs)
        desc->Write(stream);
    WriteString(stream, textureName);
    WriteString(stream, animationName);
    const uint8_t loop = looping ? 1 : 0;
    stream.Write(&loop, 1);
}
