// A hidden-object scene in progress, as the profile keeps it: which items were found, the scene, its list type.
#pragma once

#include <map>
#include <string>

class cStream;
namespace plat {
class BinaryReader;
}

struct cIspyScene {
    std::map<std::string, bool> items;
    std::string sceneName;
    std::string listType;
    // Saved and read back; nothing sets it.
    bool spare = false;
    bool open = false;
};

// The record's bytes: the found map (count, then name and flag per entry in name order), scene name, list type,
// spare flag, open flag.
void WriteIspyScene(cStream& stream, const cIspyScene& scene);
// False, with a log line, when the bytes end early or a count or length runs past them.
bool ReadIspyScene(plat::BinaryReader& in, cIspyScene& scene);

// The fewest bytes a record takes: an empty map, two empty names and the flags.
constexpr unsigned kIspySceneMinSize = 4 + 4 + 4 + 2;
