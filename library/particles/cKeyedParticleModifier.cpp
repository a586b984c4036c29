// Key records of the three key kinds: the current layout (Read, Write) and the older one (MergeKeys).
#include "particles/cKeyedParticleModifier.h"

#include "framework/BinaryArchive.h"
#include "framework/cLog.h"
#include "framework/cStream.h"
#include "platform/BinaryReader.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// pi / 180 as a 32-bit float: the older layout stores angles in degrees.
constexpr float kDegreesToRadians = 0.017453292f;

void ReadFields(plat::BinaryReader& reader, cScalarKey& key) {
    key.time = reader.F32();
    key.value = reader.F32();
}
void ReadFields(plat::BinaryReader& reader, cVectorKey& key) {
    key.time = reader.F32();
    key.value.x = reader.F32();
    key.value.y = reader.F32();
    key.value.z = reader.F32();
}
// In a colour key the channels come in a, r, g, b order after the time.
void ReadFields(plat::BinaryReader& reader, cColorKey& key) {
    key.time = reader.F32();
    key.value.a = reader.F32();
    key.value.r = reader.F32();
    key.value.g = reader.F32();
    key.value.b = reader.F32();
}

void WriteFields(cStream& stream, const cScalarKey& key) {
    stream.WriteUInt32(&key.time);
    stream.WriteUInt32(&key.value);
}
void WriteFields(cStream& stream, const cVectorKey& key) {
    stream.WriteUInt32(&key.time);
    // On a big-endian host the copy is byte-swapped as a whole before its raw 4-byte writes; the
    // other key kinds pass each field's address to WriteUInt32.
    const cVector3 value = g_bigEndian ? ByteSwapVector3(key.value) : key.value;
    stream.Write(&value.x, 4);
    stream.Write(&value.y, 4);
    stream.Write(&value.z, 4);
}
void WriteFields(cStream& stream, const cColorKey& key) {
    stream.WriteUInt32(&key.time);
    stream.WriteUInt32(&key.value.a);
    stream.WriteUInt32(&key.value.r);
    stream.WriteUInt32(&key.value.g);
    stream.WriteUInt32(&key.value.b);
}

// These are the bytes of one key at 4 per float: 2, 4 and 5 floats. Count uses them to judge a key
// count.
template <class Key> constexpr uint32_t KeyBytes() {
    if constexpr (std::is_same_v<Key, cScalarKey>)
        return 8;
    else if constexpr (std::is_same_v<Key, cVectorKey>)
        return 16;
    else
        return 20;
}

template <class Key> bool ReadRecord(plat::BinaryReader& reader, std::vector<Key>& keys) {
    const uint32_t count = reader.Count(KeyBytes<Key>());
    if (!reader.Ok()) {
        keys.clear();
        KLOG(kLogError, "particle key record does not fit in its file");
        return false;
    }
    // assign replaces any earlier keys, so reading never appends.
    keys.assign(count, Key());
    for (Key& key : keys)
        ReadFields(reader, key);
    return true;
}

// The three per-component records of an older vector track, as vector keys at every distinct time.
bool MergeVectorKeys(plat::BinaryReader& reader, int32_t source, std::vector<cVectorKey>& out) {
    // The older layout stores three scalar records, in x, y, z order.
    cParticleCurve<cScalarKey> parts[3];
    for (auto& part : parts)
        if (!ReadRecord(reader, part.keys))
            return false;
    std::vector<float> all;
    for (const auto& part : parts)
        for (const cScalarKey& key : part.keys)
            all.push_back(key.time);
    // For example, x times {0, 1}, y times {0, 0.5} and z times {1.000001} merge into {0, 0.5, 1},
    // since times within 0.00001 of the last kept one are dropped.
    std::sort(all.begin(), all.end());
    std::vector<float> times;
    for (float t : all)
        if (times.empty() || !(std::fabs(t - times.back()) < 0.00001f))
            times.push_back(t);
    out.clear();
    // Each component is evaluated on its own curve, so a component with no keys gives 0.
    auto at = [](const cParticleCurve<cScalarKey>* curves, float t) {
        return cVector3{curves[0].Evaluate(t), curves[1].Evaluate(t), curves[2].Evaluate(t)};
    };
    // Sources 0 and 6 give one vector key per merged time; every other source is treated as a
    // range track.
    if (source == 0 || source == 6) {
        for (float t : times)
            out.push_back({at(parts, t), t});
        return true;
    }
    // Range tracks: each component splits into its lower (even) and upper (odd) keys.
    cParticleCurve<cScalarKey> lower[3], upper[3];
    // For example, keys [k0, k1, k2, k3] split into lower [k0, k2] and upper [k1, k3].
    for (int c = 0; c < 3; ++c)
        for (size_t i = 0; i < parts[c].keys.size(); ++i)
            (i % 2 == 0 ? lower[c] : upper[c]).keys.push_back(parts[c].keys[i]);
    // Each time emits a lower key followed by an upper key, the interleaved pair layout that the
    // range and pulse-range evaluations read.
    for (float t : times) {
        out.push_back({at(lower, t), t});
        out.push_back({at(upper, t), t});
    }
    return true;
}

} // namespace

template <class Key> bool cKeyedParticleModifier<Key>::Read(cStream& stream) {
    return ReadThroughReader(stream, [&](plat::BinaryReader& reader) { return Read(reader); });
}

template <class Key> bool cKeyedParticleModifier<Key>::Read(plat::BinaryReader& reader) {
    return ReadRecord(reader, keys.keys);
}

// The count is followed by each key's fields, which is exactly what Read reads back.
template <class Key> void cKeyedParticleModifier<Key>::Write(cStream& stream) const {
    stream.WriteUInt32(static_cast<uint32_t>(keys.keys.size()));
    for (const Key& key : keys.keys)
        WriteFields(stream, key);
}

template <class Key> bool cKeyedParticleModifier<Key>::MergeKeys(cStream& stream) {
    return ReadThroughReader(stream, [&](plat::BinaryReader& reader) {
        if constexpr (std::is_same_v<Key, cScalarKey>) {
            if (!ReadRecord(reader, keys.keys))
                return false;
            // Only these three properties are converted from degrees; other scalar tracks keep
            // their values.
            if (property == 3 || property == 4 || property == 5)
                for (cScalarKey& key : keys.keys)
                    key.value *= kDegreesToRadians;
            return true;
        } else if constexpr (std::is_same_v<Key, cColorKey>) {
            keys.keys.clear();
            // An older colour key is 8 bytes: a float time and one packed 32-bit ARGB colour.
            const uint32_t count = reader.Count(8);
            if (!reader.Ok()) {
                KLOG(kLogError, "particle key record does not fit in its file");
                return false;
            }
            keys.keys.reserve(count);
            for (uint32_t i = 0; i < count; ++i) {
                cColorKey key;
                key.time = reader.F32();
                key.value.SetColorFromArgb(reader.U32());
                keys.keys.push_back(key);
            }
            return true;
        } else {
            return MergeVectorKeys(reader, source, keys.keys);
        }
    });
}

// These explicit instantiations provide the three kinds declared extern in the header.
template class cKeyedParticleModifier<cScalarKey>;
template class cKeyedParticleModifier<cVectorKey>;
template class cKeyedParticleModifier<cColorKey>;
