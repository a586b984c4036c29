// The text service's drawing-independent part: the table from font id to font, the alignment box and the two
// layout switches, laying strings out into text meshes, and printing through the service's own mesh.
#pragma once

#include "framework/cColor.h"
#include "framework/cSharedPtr.h"
#include "graphics/text/TextLayout.h"
#include "graphics/text/cTextMesh.h"

#include <cstdint>
#include <map>
#include <string>

class cMaterial;
class cResourceFont;

class cGraphicsText {
public:
    // The characters Printf formats at most, its terminator included.
    static constexpr size_t kPrintfBufferSize = 1000;

    // Builds the material every text is drawn with: alpha blending, one layer, texture times texture factor.
    cGraphicsText();
    virtual ~cGraphicsText();
    cGraphicsText(const cGraphicsText&) = delete;
    cGraphicsText& operator=(const cGraphicsText&) = delete;

    // Draws a laid-out mesh with a colour, aligned in the box by the mesh's flags.
    virtual void Draw(cTextMesh& mesh, const cColor& colour) = 0;

    // font table[id] := the "font" resource of that name, without taking a reference. Returns the id, or 0 when
    // no font has that name (the table is left alone then).
    int32_t AddFont(int32_t id, const std::string& name);
    // The font of the id gets filter := !noFilter; an unknown id is ignored.
    void SetFontFilter(int32_t id, bool noFilter);
    // The font of the id; an unknown id is logged and gives the font with the lowest id (null without fonts).
    cResourceFont* GetFont(int32_t id);
    // Whether the font of the id has a glyph for the character; false for an unknown id.
    bool HasGlyph(int32_t id, char16_t character);

    // The service's own mesh takes the font of the id (an unknown id gives the lowest-id font, logged).
    void SetFont(int32_t id);
    // Lays the text out into the mesh (see TextLayout.h) with the mesh's alignment bits and the flags
    // kTextOneLine and kTextNoLayout; the vertices go into the mesh's buffer.
    void BuildGeometry(const cTextBox& box, cTextMesh& mesh, const std::u16string& text, int32_t flags);
    // Formats (printf conventions; the format is read as UTF-8 after conversion, so "%s" takes UTF-8 text) into
    // at most kPrintfBufferSize - 1 characters, lays the result out in the service's box and mesh with the
    // flags as both the mesh's flags and the layout flags, and draws it with the colour.
    void Printf(int32_t flags, const cColor& colour, const char16_t* format, ...);

    // The alignment box Draw uses; users set it before drawing and restore it afterwards.
    const cTextBox& GetBox() const { return box_; }
    void SetBox(const cTextBox& box) { box_ = box; }
    // Swaps left and right line alignment ("invert_horizontal").
    bool GetMirror() const { return mirror_; }
    void SetMirror(bool mirror) { mirror_ = mirror; }
    // Every token goes on the current line ("skip_wrap").
    bool GetNoWrap() const { return noWrap_; }
    void SetNoWrap(bool noWrap) { noWrap_ = noWrap; }
    // Set by every Draw: the font is drawn unfiltered.
    bool IsUnfiltered() const { return unfiltered_; }

    cTextMesh& GetMesh() { return mesh_; }
    cMaterial& GetMaterial() { return *material_; }
    const std::map<int32_t, cResourceFont*>& GetFontTable() const { return fonts_; }

protected:
    std::map<int32_t, cResourceFont*> fonts_;
    cTextBox box_;
    bool mirror_ = false;
    bool noWrap_ = false;
    bool unfiltered_ = false;
    cTextMesh mesh_;
    cSharedPtr<cMaterial> material_;
};
