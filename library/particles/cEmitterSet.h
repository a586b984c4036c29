// The content of one "emitter" file: its emitter descriptions, the texture all their particles share, the
// animation name the effect plays under and the initial looping flag. Reading and writing know nothing of
// resources; the owner binds the texture by its name.
#pragma once

#include "particles/cEmitterDesc.h"
#include "resource_man/cResourceHandle.h"

#include <memory>
#include <string>
#include <vector>

class cStream;
namespace plat {
class BinaryReader;
}

class cEmitterSet {
public:
    cEmitterSet();
    ~cEmitterSet();
    cEmitterSet(const cEmitterSet&) = delete;
    cEmitterSet& operator=(const cEmitterSet&) = delete;

    // Replaces the descriptions and names by the file layout at the stream's position. False (with a log line)
    // when a count does not fit in the bytes left or a modifier names a pair outside the family; the set is
    // then left without descriptions.
    bool Read(cStream& stream);
    bool Read(plat::BinaryReader& reader);
    void Write(cStream& stream) const;

    std::vector<std::unique_ptr<cEmitterDesc>> descs;
    cResourceHandle texture;
    std::string textureName;
    std::string animationName;
    bool looping = false;
};
