// Compiling scene recipes. Units are screen pixels with y up; a quad's front faces a camera looking along +z.
//
//   <quad name= texture= | atlas= cell=  size="w h" uv="u0 v0 u1 v1" anchor= at="x y" z= address=clamp|wrap
//         colour="r g b a" bump=/>                        a mesh of one quad; "bump" names a second texture, on stage 1
//                                                       with the same coordinates (a water surface's bump frames)
//   <mesh name=> <quad .../> ... </mesh>                  one mesh, one part per quad
//   <flipbook name= texture= size= grid="columns rows" frames= anchor= at= z=> <clip .../> </flipbook>
//   <morph name= texture= | atlas= cell= anchor=> <key size= uv= | cell= at=/> ... <clip .../> </morph>
//   <skin name= texture= | atlas= cell= size= anchor=> <key root="degrees" bend="degrees"/> ... <clip/> </skin>
//   <clip name= first= last= length= loop= step=/>       a clip of a flip-book, morph or skin; keys count from 0
//   <object_clip name=> <key frame= move="x y z" turn="degrees" scale="x y z" colour="r g b a"/> ...
//   <collision name= polygon="x y x y ..." | triangles="x y x y x y ..."/>
//
// Anchors: centre (default), left, right, top, bottom, topleft, bottomleft.
#include "SceneRecipe.h"

#include "framework/XmlNode.h"
#include "platform/BinaryWriter.h"
#include "platform/d3d9/d3d9.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <locale>
#include <map>
#include <numbers>
#include <set>
#include <sstream>

namespace gscenec {

namespace {

using gscene::GSceneContent;

// Finish writes plain vertices in this format's order: position, normal, colour, then one texture
// coordinate pair.
constexpr DWORD kPlainFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1;
// Caps the keys of a morph, a skin and an object clip.
constexpr uint32_t kMaxKeys = 4096;

// One vertex type serves both buffers. Finish writes only the fields each buffer uses, and skin
// vertices use two of the four bone slots.
struct Vertex {
    float x = 0, y = 0, z = 0;
    uint32_t colour = 0xFFFFFFFFu;
    float u = 0, v = 0;
    // Skin only.
    float weights[3] = {0, 0, 0};
    uint8_t bones[4] = {0, 0, 0, 0};
};

struct Rect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0; // y1 above y0
};

// Copies items to the end of a section and returns the half-open range they take. A section of 5
// with 3 items gives {5, 8}; no items gives an empty range at the end.
template <class T> cGSceneRange Append(std::vector<T>& section, const std::vector<T>& items) {
    const uint32_t first = uint32_t(section.size());
    section.insert(section.end(), items.begin(), items.end());
    return {first, uint32_t(section.size())};
}

// Records go straight into the content's sections as elements are read. Plain and skin vertices
// and indices collect in members until Finish turns them into buffers, so Finish must run after
// every element.
class Compiler {
public:
    Compiler(const AtlasLoader& atlases, GSceneContent& content, std::string& error)
        : atlases_(atlases), c_(content), s_(content.sections), error_(error) {}

    // Elements compile in document order, so their section ranges follow that order. The first
    // failure stops the run with error_ set and skips Finish, leaving content partly filled.
    bool Run(const XmlNode& root) {
        if (root.name != "gscene")
            return Fail(root, "the root element is \"gscene\"");
        for (const XmlNode* node = root.firstChild; node; node = node->next) {
            bool ok = true;
            if (node->name == "quad" || node->name == "mesh")
                ok = StaticMesh(*node);
            else if (node->name == "flipbook")
                ok = Flipbook(*node);
            else if (node->name == "morph")
                ok = Morph(*node);
            else if (node->name == "skin")
                ok = Skin(*node);
            else if (node->name == "object_clip")
                ok = ObjectClip(*node);
            else if (node->name == "collision")
                ok = Collision(*node);
            else
                ok = Fail(*node, "unknown element");
            if (!ok)
                return false;
        }
        Finish();
        return true;
    }

private:
    // Always returns false, so callers can return it directly. A named element reads like <quad
    // name="sky">: needs "cell".
    bool Fail(const XmlNode& node, const std::string& text) {
        const std::string name = GetXmlAttribute(&node, "name", "");
        error_ = "<" + node.name + (name.empty() ? "" : " name=\"" + name + "\"") + ">: " + text;
        return false;
    }

    // Reads count numbers (exactly) from the attribute; absent gives the defaults.
    bool Floats(const XmlNode& node, const char* attribute, std::vector<float>& values, size_t count,
                bool required = false) {
        // An absent attribute leaves values as passed in, so callers preset their defaults.
        const XmlNode* found = node.FindAttribute(attribute);
        if (!found) {
            if (required)
                return Fail(node, std::string("needs \"") + attribute + "\"");
            return true;
        }
        std::istringstream words(found->text);
        words.imbue(std::locale::classic());
        std::vector<float> read;
        float v = 0;
        while (words >> v)
            read.push_back(v);
        // A word that is not a number stops the read before the end, so eof stays false: "1 2 x"
        // fails even with count 2. A count of 0 accepts any number of values but at least one.
        // Infinities and NaN are rejected.
        if (!words.eof() || (count && read.size() != count) || (!count && read.empty()) ||
            std::any_of(read.begin(), read.end(), [](float f) { return !std::isfinite(f); }))
            return Fail(node, std::string("\"") + attribute + "\" holds " +
                                  (count ? std::to_string(count) + " numbers" : "numbers"));
        values = read;
        return true;
    }

    bool Float(const XmlNode& node, const char* attribute, float& value) {
        // Seeding with the current value keeps the caller's default when the attribute is absent.
        std::vector<float> v{value};
        if (!Floats(node, attribute, v, 1))
            return false;
        value = v[0];
        return true;
    }

    bool Text(const XmlNode& node, const char* attribute, std::string& value) {
        // An empty attribute counts as missing.
        value = GetXmlAttribute(&node, attribute, "");
        if (value.empty())
            return Fail(node, std::string("needs \"") + attribute + "\"");
        return true;
    }

    static bool Flag(const XmlNode& node, const char* attribute) {
        const std::string v = GetXmlAttribute(&node, attribute, "");
        // Only "1" and "true" turn the flag on; "yes" or "TRUE" leave it off.
        return v == "1" || v == "true";
    }

    // The texture of a quad-like element and its texture rectangle: "texture" with "uv", or "atlas" with "cell".
    bool Source(const XmlNode& node, std::string& texture, std::vector<float>& uv, std::vector<float>& size) {
        // Without an atlas cell or a "uv", the quad shows the whole texture.
        uv = {0, 0, 1, 1};
        const std::string atlas = GetXmlAttribute(&node, "atlas", "");
        // An atlas cell supplies texture, rectangle and pixel size. A "texture" attribute is then
        // ignored.
        if (!atlas.empty()) {
            AtlasMap* map = Atlas(node, atlas);
            if (!map)
                return false;
            std::string cell;
            if (!Text(node, "cell", cell))
                return false;
            auto found = map->cells.find(cell);
            if (found == map->cells.end())
                return Fail(node, "the atlas \"" + atlas + "\" has no cell \"" + cell + "\"");
            texture = map->texture;
            uv = {found->second.u0, found->second.v0, found->second.u1, found->second.v1};
            size = {float(found->second.width), float(found->second.height)};
        } else {
            // The texture may be absent; Textures then gives the part an empty range.
            texture = GetXmlAttribute(&node, "texture", "");
            if (!Floats(node, "uv", uv, 4))
                return false;
        }
        // "size" is required only when no cell gave one. A given size overrides the cell's.
        if (!Floats(node, "size", size, 2, size.empty()))
            return false;
        if (size[0] <= 0 || size[1] <= 0)
            return Fail(node, "the size must be positive");
        return true;
    }

    // Each atlas goes through the loader once per compile and is reused afterwards. A failed load
    // is not cached and is retried on every use. std::map does not move elements on insertion, so
    // the returned pointer stays valid.
    AtlasMap* Atlas(const XmlNode& node, const std::string& name) {
        auto found = atlasCache_.find(name);
        if (found != atlasCache_.end())
            return &found->second;
        AtlasMap map;
        std::string reason;
        if (!atlases_(name, map, reason)) {
            Fail(node, "atlas \"" + name + "\": " + reason);
            return nullptr;
        }
        return &atlasCache_.emplace(name, map).first->second;
    }

    // The rectangle of a w x h quad placed by its anchor at "at".
    bool Place(const XmlNode& node, float w, float h, Rect& rect, const std::string& defaultAnchor = "centre") {
        // The default anchor centres the quad on "at". For w 10, h 4, anchor topleft and at "5 5":
        // x0 is 0 and y0 is -4, giving {5, 1, 15, 5}, whose top edge y1 sits at 5.
        const std::string anchor = GetXmlAttribute(&node, "anchor", defaultAnchor);
        std::vector<float> at{0, 0};
        if (!Floats(node, "at", at, 2))
            return false;
        float x0 = -w / 2, y0 = -h / 2;
        if (anchor == "left" || anchor == "topleft" || anchor == "bottomleft")
            x0 = 0;
        else if (anchor == "right")
            x0 = -w;
        else if (anchor != "centre" && anchor != "top" && anchor != "bottom")
            return Fail(node, "unknown anchor \"" + anchor + "\"");
        if (anchor == "top" || anchor == "topleft")
            y0 = -h;
        else if (anchor == "bottom" || anchor == "bottomleft")
            y0 = 0;
        // y1 is y0 + h, so with y up it is the top edge.
        rect = {x0 + at[0], y0 + at[1], x0 + at[0] + w, y0 + at[1] + h};
        return true;
    }

    static uint32_t Argb(const std::vector<float>& rgba) {
        // Each channel is clamped to 0..1 and rounded. Colour "1 0.5 0 1" gives alpha 255, red
        // 255, green lround(127.5) = 128 and blue 0, so 0xFFFF8000.
        auto byte = [](float f) { return uint32_t(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); };
        return byte(rgba[3]) << 24 | byte(rgba[0]) << 16 | byte(rgba[1]) << 8 | byte(rgba[2]);
    }

    // Four vertices, clockwise on screen from the top left, and their two triangles.
    static std::vector<Vertex> QuadVertices(const Rect& r, float z, const std::vector<float>& uv, uint32_t colour) {
        // The top edge (y1) takes v0 and the bottom v1, because y grows upward here while v grows
        // down the image.
        return {{r.x0, r.y1, z, colour, uv[0], uv[1]},
                {r.x1, r.y1, z, colour, uv[2], uv[1]},
                {r.x1, r.y0, z, colour, uv[2], uv[3]},
                {r.x0, r.y0, z, colour, uv[0], uv[3]}};
    }

    // No texture gives an empty range. Every other call appends a new one-name range; equal names
    // are not shared.
    cGSceneRange Textures(const std::string& texture) {
        if (texture.empty())
            return {};
        return Append(s_.textureNames, {c_.Name(texture)});
    }

    cGSceneRange AddressModes(const XmlNode& node) {
        // Only "clamp" appends a record. Absence defaults to wrap, and any other value also gives
        // an empty range.
        if (GetXmlAttribute(&node, "address", "wrap") != "clamp")
            return {};
        return Append(s_.addressModes, {{kGSceneAddressClamp, kGSceneAddressClamp}});
    }

    // One textured quad as a part of the mesh being built.
    bool AddQuad(const XmlNode& node, std::vector<Vertex>& vertices, std::vector<cGScenePart>& parts,
                 std::vector<uint16_t>& indices) {
        std::string texture;
        std::vector<float> uv, size, colour{1, 1, 1, 1};
        float z = 0;
        Rect rect;
        if (!Source(node, texture, uv, size) || !Place(node, size[0], size[1], rect) || !Float(node, "z", z) ||
            !Floats(node, "colour", colour, 4))
            return false;
        // Index values count from this mesh's first vertex, not from the start of the shared plain
        // buffer.
        const uint16_t base = uint16_t(vertices.size());
        for (const Vertex& v : QuadVertices(rect, z, uv, Argb(colour)))
            vertices.push_back(v);
        cGScenePart part;
        // The part starts after the indices of every earlier mesh (plainIndices_) and of this
        // mesh's earlier quads. The third quad of a mesh whose predecessors hold 30 indices starts
        // at 30 + 12 = 42.
        part.firstIndex = uint32_t(plainIndices_.size() + indices.size());
        part.primitiveCount = 2;
        part.addressModes = AddressModes(node);
        part.textureNames = Textures(texture);
        const std::string bump = GetXmlAttribute(&node, "bump", "");
        // A bump replaces the one-name range with a pair: the texture on stage 0, the bump on
        // stage 1.
        if (!bump.empty()) {
            if (texture.empty())
                return Fail(node, "a bump texture needs a texture on stage 0");
            part.textureNames = Append(s_.textureNames, {c_.Name(texture), c_.Name(bump)});
        }
        parts.push_back(part);
        // Two triangles, 0-1-2 and 0-2-3, over corners listed clockwise from the top left.
        for (uint16_t i : {0, 1, 2, 0, 2, 3})
            indices.push_back(uint16_t(base + i));
        return true;
    }

    bool Clips(const XmlNode& node, uint32_t keyCount, cGSceneRange& range) {
        std::vector<cGSceneMeshClip> clips;
        for (const XmlNode* child = node.firstChild; child; child = child->next) {
            if (child->name != "clip")
                continue;
            cGSceneMeshClip clip;
            std::string name;
            // A clip defaults to every key over a length of 1. Every caller passes at least one
            // key, so keyCount - 1 does not wrap.
            float first = 0, last = float(keyCount - 1), length = 1;
            if (!Text(*child, "name", name) || !Float(*child, "first", first) || !Float(*child, "last", last) ||
                !Float(*child, "length", length))
                return false;
            // Keys may be fractional, as long as they lie within the key range.
            if (first < 0 || last < 0 || first > float(keyCount - 1) || last > float(keyCount - 1) || length < 0)
                return Fail(*child,
                            "keys run from 0 to " + std::to_string(keyCount - 1) + " and the length is not negative");
            clip.name = c_.Name(name);
            clip.firstKey = first;
            clip.lastKey = last;
            clip.length = length;
            clip.flags = (Flag(*child, "loop") ? kGSceneClipLoop : 0) | (Flag(*child, "step") ? kGSceneClipStep : 0);
            clips.push_back(clip);
        }
        // Children other than "clip" are skipped. An element without clips gets an empty range.
        range = Append(s_.meshClips, clips);
        return true;
    }

    // Key times are the key numbers themselves: a count of 3 appends 0, 1 and 2.
    cGSceneRange KeyValues(uint32_t count) {
        std::vector<float> keys;
        for (uint32_t i = 0; i < count; ++i)
            keys.push_back(float(i));
        return Append(s_.keyValues, keys);
    }

    // Appends the mesh record over vertices and indices that go into the plain buffers.
    void PlainMesh(const std::string& name, uint32_t type, uint32_t typeIndex, cGSceneRange parts, cGSceneRange clips,
                   cGSceneRange keys, const std::vector<Vertex>& vertices, const std::vector<uint16_t>& indices) {
        // Writes a mesh record that refers to the plain buffers (buffer 0). Its vertex and index
        // ranges are taken before this mesh's data is appended, so they cover exactly that data.
        cGSceneMesh mesh;
        mesh.name = c_.Name(name);
        mesh.box = Box(vertices);
        mesh.parts = parts;
        mesh.type = type;
        mesh.typeIndex = typeIndex;
        mesh.clips = clips;
        mesh.keys = keys;
        mesh.vertexBuffer = 0;
        mesh.vertices = {uint32_t(plain_.size()), uint32_t(plain_.size() + vertices.size())};
        mesh.indexBuffer = 0;
        mesh.indices = {uint32_t(plainIndices_.size()), uint32_t(plainIndices_.size() + indices.size())};
        plain_.insert(plain_.end(), vertices.begin(), vertices.end());
        plainIndices_.insert(plainIndices_.end(), indices.begin(), indices.end());
        s_.meshes.push_back(mesh);
    }

    // An empty list gives the default box. Otherwise the first vertex seeds min and max, so a box
    // needs no sentinel values.
    static cBoundingBox Box(const std::vector<Vertex>& vertices) {
        cBoundingBox box;
        if (vertices.empty())
            return box;
        box.min = box.max = {vertices[0].x, vertices[0].y, vertices[0].z};
        for (const Vertex& v : vertices) {
            box.min = {std::min(box.min.x, v.x), std::min(box.min.y, v.y), std::min(box.min.z, v.z)};
            box.max = {std::max(box.max.x, v.x), std::max(box.max.y, v.y), std::max(box.max.z, v.z)};
        }
        return box;
    }

    // Names must be unique across quads, meshes, flip-books, morphs and skins. Object clips and
    // collisions use Text instead and are not checked against these names.
    bool NameOf(const XmlNode& node, std::string& name) {
        if (!Text(node, "name", name))
            return false;
        if (!names_.insert(name).second)
            return Fail(node, "a mesh of that name exists already");
        return true;
    }

    // A "quad" element is a mesh of one part. A "mesh" element allows only quad children, each
    // becoming one part over the shared vertex and index lists.
    bool StaticMesh(const XmlNode& node) {
        std::string name;
        if (!NameOf(node, name))
            return false;
        std::vector<Vertex> vertices;
        std::vector<cGScenePart> parts;
        std::vector<uint16_t> indices;
        if (node.name == "quad") {
            if (!AddQuad(node, vertices, parts, indices))
                return false;
        } else {
            for (const XmlNode* child = node.firstChild; child; child = child->next) {
                if (child->name != "quad")
                    return Fail(*child, "a mesh holds quads only");
                if (!AddQuad(*child, vertices, parts, indices))
                    return false;
            }
            if (parts.empty())
                return Fail(node, "a mesh needs a quad");
        }
        // Static meshes have no clips or keys, and their type index is 0.
        PlainMesh(name, kGSceneMeshStatic, 0, Append(s_.parts, parts), {}, {}, vertices, indices);
        return true;
    }

    bool Flipbook(const XmlNode& node) {
        std::string name;
        std::vector<float> size, grid;
        float frames = 0, z = 0;
        Rect rect;
        if (!NameOf(node, name) || !Floats(node, "size", size, 2, true) || !Floats(node, "grid", grid, 2, true) ||
            !Float(node, "frames", frames) || !Float(node, "z", z) || !Place(node, size[0], size[1], rect))
            return false;
        // The grid is converted before the range check, and the check below uses the float values.
        const uint32_t columns = uint32_t(grid[0]), rows = uint32_t(grid[1]);
        // The frames must fit the grid: with grid "4 2", frames may run from 1 to 8.
        if (grid[0] < 1 || grid[1] < 1 || grid[0] > 256 || grid[1] > 256 || frames < 1 ||
            frames > float(columns * rows))
            return Fail(node, "the grid needs at least one column and row and holds the frames");
        // The quad shows the first cell. For grid "4 2" that is {0, 0, 0.25, 0.5}, and the
        // flip-book record keeps the cell's size so later frames can be placed.
        const std::vector<float> uv{0, 0, 1.0f / float(columns), 1.0f / float(rows)};
        std::vector<uint16_t> indices;
        for (uint16_t i : {0, 1, 2, 0, 2, 3})
            indices.push_back(i);
        cGScenePart part;
        // The part starts after all earlier plain indices, because PlainMesh appends this mesh's
        // six indices there.
        part.firstIndex = uint32_t(plainIndices_.size());
        part.primitiveCount = 2;
        part.addressModes = AddressModes(node);
        // A flip-book names its texture directly; it does not read atlas cells.
        part.textureNames = Textures(GetXmlAttribute(&node, "texture", ""));
        const uint32_t count = uint32_t(frames);
        cGSceneRange clips;
        if (!Clips(node, count, clips))
            return false;
        // The flip-book record holds the cell width and height in texture units, the frame count
        // and the column count. The mesh's type index points at this record.
        s_.flipbooks.push_back({uv[2], uv[3], count, columns});
        PlainMesh(name, kGSceneMeshFlipbook, uint32_t(s_.flipbooks.size() - 1), Append(s_.parts, {part}), clips,
                  KeyValues(count), QuadVertices(rect, z, uv, 0xFFFFFFFFu), indices);
        return true;
    }

    bool Morph(const XmlNode& node) {
        std::string name, texture;
        std::vector<float> baseUv, baseSize;
        if (!NameOf(node, name) || !Source(node, texture, baseUv, baseSize))
            return false;
        std::vector<cVector3> positions;
        std::vector<cGSceneVector2> uvs;
        std::vector<Vertex> first;
        uint32_t keys = 0;
        for (const XmlNode* key = node.firstChild; key; key = key->next) {
            if (key->name != "key")
                continue;
            // Each key starts from the base rectangle and size, then applies its own "cell", "uv"
            // and "size" in that order.
            std::vector<float> uv = baseUv, size = baseSize;
            const std::string cell = GetXmlAttribute(key, "cell", "");
            if (!cell.empty()) {
                // A key's cell comes from the morph element's atlas. It changes only the texture
                // rectangle, so the size stays the base's unless the key gives "size".
                AtlasMap* map = Atlas(*key, GetXmlAttribute(&node, "atlas", ""));
                if (!map)
                    return false;
                auto found = map->cells.find(cell);
                if (found == map->cells.end())
                    return Fail(*key, "no cell \"" + cell + "\"");
                uv = {found->second.u0, found->second.v0, found->second.u1, found->second.v1};
            }
            Rect rect;
            // A key's own "anchor" wins; otherwise the morph's anchor applies.
            if (!Floats(*key, "uv", uv, 4) || !Floats(*key, "size", size, 2) ||
                !Place(*key, size[0], size[1], rect, GetXmlAttribute(&node, "anchor", "centre")))
                return false;
            const std::vector<Vertex> quad = QuadVertices(rect, 0, uv, 0xFFFFFFFFu);
            // The first key's quad becomes the mesh's vertices. Every key's four positions and
            // texture pairs go to the morph arrays.
            if (keys == 0)
                first = quad;
            for (const Vertex& v : quad) {
                positions.push_back({v.x, v.y, v.z});
                uvs.push_back({v.u, v.v});
            }
            ++keys;
        }
        // The message names only the lower bound, but more than kMaxKeys keys fail here too.
        if (keys < 2 || keys > kMaxKeys)
            return Fail(node, "a morph needs two keys or more");
        // One range per key for positions, then one per key for texture coordinates.
        const uint32_t firstRange = uint32_t(s_.morphKeyRanges.size());
        // p0 and t0 are taken before appending, so key k's four entries start at p0 + 4k and t0 +
        // 4k.
        const uint32_t p0 = uint32_t(s_.vectors3.size()), t0 = uint32_t(s_.vectors2.size());
        Append(s_.vectors3, positions);
        Append(s_.vectors2, uvs);
        for (uint32_t k = 0; k < keys; ++k)
            s_.morphKeyRanges.push_back({p0 + 4 * k, p0 + 4 * k + 4});
        for (uint32_t k = 0; k < keys; ++k)
            s_.morphKeyRanges.push_back({t0 + 4 * k, t0 + 4 * k + 4});
        const cGSceneRange channels =
            Append(s_.morphChannels, {{kMorphPosition, firstRange, 0}, {kMorphTexCoord0, firstRange + keys, 0}});
        s_.morphSets.push_back(channels);
        cGSceneRange clips;
        if (!Clips(node, keys, clips))
            return false;
        cGScenePart part;
        part.firstIndex = uint32_t(plainIndices_.size());
        part.primitiveCount = 2;
        part.addressModes = AddressModes(node);
        part.textureNames = Textures(texture);
        PlainMesh(name, kGSceneMeshMorph, uint32_t(s_.morphSets.size() - 1), Append(s_.parts, {part}), clips,
                  KeyValues(keys), first, {0, 1, 2, 0, 2, 3});
        return true;
    }

    static cVector4 TurnZ(float degrees) {
        // Half the angle in radians, giving a rotation about z. 90 degrees gives half = pi/4 and
        // {0, 0, 0.7071, 0.7071}.
        const float half = degrees * std::numbers::pi_v<float> / 360.0f;
        return {0.0f, 0.0f, std::sin(half), std::cos(half)};
    }

    // A vertical strip of two bones: the root from the bottom to the middle, the upper bone from the middle to
    // the top; the middle row follows both by half.
    bool Skin(const XmlNode& node) {
        std::string name, texture;
        std::vector<float> uv, size;
        Rect rect;
        if (!NameOf(node, name) || !Source(node, texture, uv, size) || !Place(node, size[0], size[1], rect))
            return false;
        std::vector<float> roots, bends;
        for (const XmlNode* key = node.firstChild; key; key = key->next) {
            if (key->name != "key")
                continue;
            float root = 0, bend = 0;
            if (!Float(*key, "root", root) || !Float(*key, "bend", bend))
                return false;
            roots.push_back(root);
            bends.push_back(bend);
        }
        const uint32_t keys = uint32_t(roots.size());
        if (keys < 1 || keys > kMaxKeys)
            return Fail(node, "a skin needs a key");
        // The middle row lies halfway up the rectangle and halfway down its texture rectangle.
        const float yBottom = rect.y0, yMiddle = (rect.y0 + rect.y1) / 2, vMiddle = (uv[1] + uv[3]) / 2;
        auto vertex = [&](float x, float y, float u, float v, float w0, uint8_t b0, uint8_t b1) {
            Vertex out{x, y, 0, 0xFFFFFFFFu, u, v};
            out.weights[0] = w0;
            // A full weight on the first bone stores 0 as the second weight, rather than a tiny
            // rounding remainder.
            out.weights[1] = 1.0f - w0 < 1e-6f ? 0.0f : 1.0f - w0;
            out.bones[0] = b0;
            out.bones[1] = b1;
            return out;
        };
        // Vertices 0 and 1 are the bottom row (bone 0 only), 2 and 3 the middle row (bones 0 and
        // 1, half each), and 4 and 5 the top row (bone 1 only).
        const std::vector<Vertex> vertices = {
            vertex(rect.x0, rect.y0, uv[0], uv[3], 1, 0, 0),      vertex(rect.x1, rect.y0, uv[2], uv[3], 1, 0, 0),
            vertex(rect.x0, yMiddle, uv[0], vMiddle, 0.5f, 0, 1), vertex(rect.x1, yMiddle, uv[2], vMiddle, 0.5f, 0, 1),
            vertex(rect.x0, rect.y1, uv[0], uv[1], 1, 1, 0),      vertex(rect.x1, rect.y1, uv[2], uv[1], 1, 1, 0)};
        // Four triangles over the three rows: two between the middle and bottom rows, two between
        // the top and middle rows.
        const std::vector<uint16_t> local = {2, 3, 1, 2, 1, 0, 4, 5, 3, 4, 3, 2};

        // Node and bone indices are taken before appending, so this skin's two nodes and two bones
        // are firstNode, firstNode + 1 and firstBone, firstBone + 1.
        const uint32_t firstNode = uint32_t(s_.nodes.size());
        const uint32_t firstBone = uint32_t(s_.bones.size());
        std::vector<cVector3> ones(keys, cVector3{1, 1, 1});
        std::vector<cVector4> rootTurns, bendTurns;
        for (uint32_t k = 0; k < keys; ++k) {
            rootTurns.push_back(TurnZ(roots[k]));
            bendTurns.push_back(TurnZ(bends[k]));
        }
        // rootAt is the absolute bottom, and upperAt is the middle measured from the root. For a
        // centred height of 100, rootAt is (0, -50, 0) and upperAt is (0, 50, 0).
        const cVector3 rootAt{0, yBottom, 0}, upperAt{0, yMiddle - yBottom, 0};
        // Every key shares unit scales and fixed moves; only the rotations vary from key to key.
        const cGSceneRange scales = Append(s_.vectors3, ones);
        const cGSceneRange rootMoves = Append(s_.vectors3, std::vector<cVector3>(keys, rootAt));
        const cGSceneRange upperMoves = Append(s_.vectors3, std::vector<cVector3>(keys, upperAt));
        const cGSceneRange rootRotations = Append(s_.vectors4, rootTurns);
        const cGSceneRange upperRotations = Append(s_.vectors4, bendTurns);
        // Keys are derived from the first node's index, so two skins, whose node indices differ by
        // at least 2, never share a key. The channels below use the same keys.
        const uint32_t rootKey = 100 + firstNode, upperKey = 101 + firstNode;
        const cGSceneRange channels = Append(s_.skinChannels, {{rootKey, scales, rootRotations, rootMoves},
                                                               {upperKey, scales, upperRotations, upperMoves}});
        cGSceneNode root, upper;
        root.key = rootKey;
        root.bone = 0;
        root.bindScale = {1, 1, 1};
        root.bindTranslation = rootAt;
        root.bindRotation = cQuaternion{0, 0, 0, 1};
        // The root's child range holds only the upper node, and the upper node's range is empty.
        root.children = {firstNode + 1, firstNode + 2};
        upper.key = upperKey;
        upper.bone = 1;
        upper.bindScale = {1, 1, 1};
        upper.bindTranslation = upperAt;
        upper.bindRotation = cQuaternion{0, 0, 0, 1};
        upper.children = {firstNode + 2, firstNode + 2};
        s_.nodes.push_back(root);
        s_.nodes.push_back(upper);
        const uint32_t firstInfluence = uint32_t(s_.influences.size());
        // The first four entries, for the bottom and middle rows, belong to the root bone, and the
        // last four, for the middle and top rows, to the upper bone. The middle row appears in
        // both with 0.5.
        Append(s_.influences, {{0, 1}, {1, 1}, {2, 0.5f}, {3, 0.5f}, {2, 0.5f}, {3, 0.5f}, {4, 1}, {5, 1}});
        cGSceneBone rootBone, upperBone;
        rootBone.name = c_.Name(name + "_root");
        rootBone.influences = {firstInfluence, firstInfluence + 4};
        // The offsets move each bone's joint to the origin. With the bottom at -50 and the middle
        // at 0, the root's offset is (0, 50, 0) and the upper bone's is (0, 0, 0).
        rootBone.offset.InitTranslation({0, -yBottom, 0});
        upperBone.name = c_.Name(name + "_upper");
        upperBone.influences = {firstInfluence + 4, firstInfluence + 8};
        upperBone.offset.InitTranslation({0, -yMiddle, 0});
        s_.bones.push_back(rootBone);
        s_.bones.push_back(upperBone);
        cGSceneSkin skin;
        skin.bones = {firstBone, firstBone + 2};
        skin.roots = {firstNode, firstNode + 1};
        skin.channels = channels;
        s_.skins.push_back(skin);

        cGSceneRange clips;
        // Clips are read after the skin records are appended. A failure still ends the whole
        // compile.
        if (!Clips(node, keys, clips))
            return false;
        cGScenePart part;
        // The part counts from the start of the skin index buffer, and its four primitives are the
        // twelve indices of local.
        part.firstIndex = uint32_t(skinIndices_.size());
        part.primitiveCount = 4;
        part.addressModes = AddressModes(node);
        part.textureNames = Textures(texture);
        cGSceneMesh mesh;
        mesh.name = c_.Name(name);
        mesh.box = Box(vertices);
        mesh.parts = Append(s_.parts, {part});
        mesh.type = kGSceneMeshSkin;
        mesh.typeIndex = uint32_t(s_.skins.size() - 1);
        mesh.clips = clips;
        mesh.keys = KeyValues(keys);
        // Skin meshes use vertex and index buffer 1, which Finish always creates after buffer 0.
        mesh.vertexBuffer = 1;
        mesh.vertices = {uint32_t(skin_.size()), uint32_t(skin_.size() + vertices.size())};
        mesh.indexBuffer = 1;
        mesh.indices = {uint32_t(skinIndices_.size()), uint32_t(skinIndices_.size() + local.size())};
        s_.meshes.push_back(mesh);
        skin_.insert(skin_.end(), vertices.begin(), vertices.end());
        // Indices are stored as 0 to 5, local to this skin's six vertices, whose place in the skin
        // buffer is mesh.vertices.
        for (uint16_t i : local)
            skinIndices_.push_back(i);
        return true;
    }

    bool ObjectClip(const XmlNode& node) {
        std::string name;
        if (!Text(node, "name", name))
            return false;
        std::vector<float> frames;
        std::vector<cVector3> moves, scales;
        std::vector<cVector4> turns, colours;
        bool hasMove = false, hasTurn = false, hasScale = false, hasColour = false;
        for (const XmlNode* key = node.firstChild; key; key = key->next) {
            if (key->name != "key")
                continue;
            float frame = 0, turn = 0;
            std::vector<float> move{0, 0, 0}, scale{0, 0, 0}, colour{1, 1, 1, 1};
            // Float would accept an absent attribute, so "frame" is checked explicitly.
            if (!key->FindAttribute("frame"))
                return Fail(*key, "needs \"frame\"");
            // A placeholder goes in before the frame is read, so frames[frames.size() - 2] below
            // is the previous key's frame.
            frames.push_back(0);
            if (!Float(*key, "frame", frame) || !Floats(*key, "move", move, 3) || !Float(*key, "turn", turn) ||
                !Floats(*key, "scale", scale, 3) || !Floats(*key, "colour", colour, 4))
                return false;
            // Frames must rise strictly: 0, 10, 10 fails on the third key.
            if (frames.size() > 1 && frame <= frames[frames.size() - 2])
                return Fail(*key, "frames must rise");
            frames.back() = frame;
            // A channel is written when any key gives its attribute. Keys that omit it contribute
            // the defaults set above.
            hasMove |= key->FindAttribute("move") != nullptr;
            hasTurn |= key->FindAttribute("turn") != nullptr;
            hasScale |= key->FindAttribute("scale") != nullptr;
            hasColour |= key->FindAttribute("colour") != nullptr;
            moves.push_back({move[0], move[1], move[2]});
            scales.push_back({scale[0], scale[1], scale[2]});
            turns.push_back(TurnZ(turn));
            colours.push_back({colour[0], colour[1], colour[2], colour[3]});
        }
        if (frames.empty() || frames.size() > kMaxKeys)
            return Fail(node, "an object clip needs a key");
        // Consecutive turns take the short way between their quaternions, so a full turn keeps turning.
        for (size_t k = 1; k < turns.size(); ++k) {
            const cVector4& a = turns[k - 1];
            cVector4& b = turns[k];
            // A negative dot product means the two quaternions lie on opposite sides. For example,
            // TurnZ(270) = {0, 0, 0.707, -0.707} follows TurnZ(0) with a dot product of -0.707, so
            // it becomes {0, 0, -0.707, 0.707}.
            if (a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w < 0)
                b = {-b.x, -b.y, -b.z, -b.w};
        }
        cGSceneObjectClip clip;
        clip.name = c_.Name(name);
        // Frame numbers go to the shared key values, like mesh keys, and the channels run parallel
        // to them.
        clip.keys = Append(s_.keyValues, frames);
        if (hasMove)
            clip.translations = Append(s_.vectors3, moves);
        if (hasTurn)
            clip.rotations = Append(s_.vectors4, turns);
        if (hasScale)
            clip.scales = Append(s_.vectors3, scales);
        if (hasColour)
            clip.colours = Append(s_.vectors4, colours);
        s_.objectClips.push_back(clip);
        return true;
    }

    bool Collision(const XmlNode& node) {
        std::string name;
        std::vector<float> points;
        if (!Text(node, "name", name))
            return false;
        // The presence of "polygon" picks the kind; otherwise "triangles" is required.
        const bool polygon = node.FindAttribute("polygon") != nullptr;
        if (!Floats(node, polygon ? "polygon" : "triangles", points, 0, true))
            return false;
        // Points come in x y pairs. triangles="0 0 10 0 0 10" holds six numbers, so it makes one
        // triangle of three corners.
        if (points.size() % 2 != 0 || points.size() < 6 || (!polygon && points.size() % 6 != 0))
            return Fail(node, "a polygon needs three points or more, triangles three points each");
        std::vector<cVector3> corners;
        // Corners lie in the z = 0 plane, and so does the box computed below.
        for (size_t i = 0; i + 1 < points.size(); i += 2)
            corners.push_back({points[i], points[i + 1], 0});
        cGSceneCollisionPart part;
        part.name = c_.Name(name);
        // Triangle lists get kind 0.
        part.kind = polygon ? kGScenePolygonKind : 0;
        part.box.min = part.box.max = corners[0];
        for (const cVector3& p : corners) {
            part.box.min = {std::min(part.box.min.x, p.x), std::min(part.box.min.y, p.y), 0};
            part.box.max = {std::max(part.box.max.x, p.x), std::max(part.box.max.y, p.y), 0};
        }
        part.points = Append(s_.vectors3, corners);
        s_.collisionParts.push_back(part);
        return true;
    }

    // The vertex and index buffers: plain ones first, then the skin's.
    void Finish() {
        // Buffer 0 holds the plain vertices and indices, written only when a plain mesh exists.
        if (!plain_.empty()) {
            plat::BinaryWriter b;
            for (const Vertex& v : plain_) {
                b.F32(v.x);
                b.F32(v.y);
                b.F32(v.z);
                // Every plain normal is (0, 0, -1), facing back along the camera's +z view.
                b.F32(0);
                b.F32(0);
                b.F32(-1);
                b.U32(v.colour);
                b.F32(v.u);
                b.F32(v.v);
            }
            // A plain buffer is described by its vertex format alone, with an empty element range.
            c_.vertexBuffers.push_back({kPlainFvf, {0, 0}, uint32_t(plain_.size())});
            c_.vertexData.push_back(b.Take());
            c_.indexCounts.push_back(uint32_t(plainIndices_.size()));
            c_.indexData.push_back(plainIndices_);
        }
        if (!skin_.empty()) {
            const uint32_t firstElement = uint32_t(c_.elements.size());
            // Each skin vertex takes 48 bytes: position at 0, three weights at 12, four bone bytes
            // at 24, normal at 28 and texture pair at 40. The loop below writes in this order.
            c_.elements.insert(c_.elements.end(),
                               {{0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
                                {0, 12, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_BLENDWEIGHT, 0},
                                {0, 24, D3DDECLTYPE_UBYTE4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_BLENDINDICES, 0},
                                {0, 28, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_NORMAL, 0},
                                {0, 40, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
                                D3DDECL_END()});
            plat::BinaryWriter b;
            for (const Vertex& v : skin_) {
                b.F32(v.x);
                b.F32(v.y);
                b.F32(v.z);
                for (float w : v.weights)
                    b.F32(w);
                // bones[0] goes in the lowest byte, matching the four unsigned bytes the
                // declaration names.
                b.U32(uint32_t(v.bones[0]) | uint32_t(v.bones[1]) << 8 | uint32_t(v.bones[2]) << 16 |
                      uint32_t(v.bones[3]) << 24);
                b.F32(0);
                b.F32(0);
                b.F32(-1);
                b.F32(v.u);
                b.F32(v.v);
            }
            // A scene with skins only still numbers its skin buffers 1: buffer 0 stays empty.
            if (plain_.empty()) {
                c_.vertexBuffers.push_back({kPlainFvf, {0, 0}, 0});
                c_.vertexData.push_back({});
                c_.indexCounts.push_back(0);
                c_.indexData.push_back({});
            }
            // The skin buffer is described by the element range written above instead of by a
            // vertex format.
            c_.vertexBuffers.push_back(
                {0xFFFFFFFFu, {firstElement, uint32_t(c_.elements.size())}, uint32_t(skin_.size())});
            c_.vertexData.push_back(b.Take());
            c_.indexCounts.push_back(uint32_t(skinIndices_.size()));
            c_.indexData.push_back(skinIndices_);
        }
    }

    const AtlasLoader& atlases_;
    GSceneContent& c_;
    cGSceneSections& s_;
    std::string& error_;
    // Filled by Atlas and shared by every element, so an atlas used by several quads is loaded
    // once.
    std::map<std::string, AtlasMap> atlasCache_;
    // The names of meshes compiled so far, filled by NameOf.
    std::set<std::string> names_;
    // Plain vertices of every static mesh, flip-book and morph, in the order of their mesh
    // records.
    std::vector<Vertex> plain_;
    std::vector<uint16_t> plainIndices_;
    // Skin vertices, six per skin, written to buffer 1 by Finish.
    std::vector<Vertex> skin_;
    std::vector<uint16_t> skinIndices_;
};

} // namespace

bool CompileScene(const XmlNode& root, const AtlasLoader& atlases, gscene::GSceneContent& content, std::string& error) {
    // content starts empty on every call. After a failure it holds whatever was compiled before
    // the failing element.
    content = gscene::GSceneContent();
    Compiler compiler(atlases, content, error);
    return compiler.Run(root);
}

} // namespace gscenec
