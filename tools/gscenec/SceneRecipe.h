// The scene compiler: a "gscene" file's records from an XML recipe of quads (plain, from atlas cells, grouped into
// meshes), flip-books, morphs, two-bone skins, object clips and collision parts.
#pragma once

#include "AtlasMap.h"

#include "graphics/mesh/GSceneWriter.h"

#include <functional>
#include <string>

class XmlNode;

namespace gscenec {

// Finds the UV map of the atlas texture of that name; false with a reason when there is none.
using AtlasLoader = std::function<bool(const std::string& texture, AtlasMap& map, std::string& error)>;

// Compiles the recipe's root element ("gscene"). False with a reason naming the element when the recipe is wrong.
bool CompileScene(const XmlNode& root, const AtlasLoader& atlases, gscene::GSceneContent& content, std::string& error);

} // namespace gscenec
