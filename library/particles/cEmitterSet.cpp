// The "emitter" file layout: descriptions, texture name, animation name, looping byte.
#include "particles/cEmitterSet.h"

#include "framework/BinaryArchive.h"
#include "framework/cLog.h"
#include "framework/cStream.h"

namespace {

// Two empty modifier lists.
constexpr uint32_t kMinDescBytes = 8;

} // namespace

cEmitterSet::cEmitterSet() = default;
cEmitterSet::~cEmitterSet() = default;

bool cEmitterSet::Read(cStream& stream) {
    descs.clear();
    uint32_t count = 0;
    if (!ReadCount(stream, kMinDescBytes, count)) {
        KLOG(kLogError, "emitter data is damaged: emitter count");
        return false;
    }
    descs.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        auto desc = std::make_unique<cEmitterDesc>();
        if (!desc->Read(stream)) {
            descs.clear();
            return false;
        }
        descs.push_back(std::move(desc));
    }
    uint8_t loop = 0;
    if (!ReadString(stream, textureName) || !ReadString(stream, animationName) || stream.Read(&loop, 1) != 1) {
        KLOG(kLogError, "emitter data is damaged: names or looping flag");
        descs.clear();
        return false;
    }
    looping = loop != 0;
    return true;
}

void cEmitterSet::Write(cStream& stream) const {
    stream.WriteUInt32(static_cast<uint32_t>(descs.size()));
    for (const auto& desc : descs)
        desc->Write(stream);
    WriteString(stream, textureName);
    WriteString(stream, animationName);
    const uint8_t loop = looping ? 1 : 0;
    stream.Write(&loop, 1);
}
