// The hidden-object scene record's bytes.
#include "sources/panels/cIspyScene.h"

#include "framework/BinaryArchive.h"
#include "framework/cLog.h"
#include "platform/BinaryReader.h"

namespace {

// One byte per flag, 1 for true and 0 for false; ReadBody reads each flag back in the same order
// WriteIspyScene writes them.
void WriteFlag(cStream& stream, bool value) {
    const uint8_t byte = value ? 1 : 0;
    stream.Write(&byte, 1);
}

bool ReadBody(plat::BinaryReader& in, cIspyScene& scene) {
    uint32_t count = 0;
    // A name takes at least its 4-byte length, a flag one byte.
    if (!ReadCount(in, 4 + 1, count))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        std::string item;
        bool found = false;
        if (!ReadString(in, item) || !ReadBool(in, found))
            return false;
        // If a name appears twice in the bytes, the later flag overwrites the earlier one in the
        // map.
        scene.items[item] = found;
    }
    // The fields must be read in the exact order WriteIspyScene writes them; the final Ok check
    // rejects a stream that failed along the way.
    return ReadString(in, scene.sceneName) && ReadString(in, scene.listType) && ReadBool(in, scene.spare) &&
           ReadBool(in, scene.open) && in.Ok();
}

} // namespace

void WriteIspyScene(cStream& stream, const cIspyScene& scene) {
    WriteInt32(stream, static_cast<int32_t>(scene.items.size()));
    for (const auto& [item, found] : scene.items) {
        WriteString(stream, item);
        WriteFlag(stream, found);
    }
    WriteString(stream, scene.sceneName);
    WriteString(stream, scene.listType);
    WriteFlag(stream, scene.spare);
    WriteFlag(stream, scene.open);
}

bool ReadIspyScene(plat::BinaryReader& in, cIspyScene& scene) {
    // The record is cleared first so that entries from an earlier scene do not merge into the map
    // being read.
    scene = cIspyScene();
    if (ReadBody(in, scene))
        return true;
    KLOG(kLogError, "Hidden-object scene record damaged\n");
    // On failure the half-read record is discarded, so the caller never sees a partly filled
    // scene.
    scene = cIspyScene();
    return false;
}
