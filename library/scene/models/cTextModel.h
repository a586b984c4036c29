// The model of every object that shows a line of text: the text, its font and alignment laid out into a glyph
// mesh when something changed, drawn in the owner's space, a timed typing reveal, and the text box as the owner's
// custom collision shape.
#pragma once

#include "graphics/mesh/cMeshInstance.h"
#include "graphics/text/TextLayout.h"
#include "graphics/text/cTextMesh.h"
#include "scene/models/cCollisionShape.h"
#include "scene/models/cStillModel.h"

#include <cstdint>
#include <string>

class cTextModel : public cStillModel, public cCollisionShape {
public:
    // The text box starts as the current viewport's box.
    cTextModel();
    ~cTextModel() override;

    // While the reveal runs with time and has not reached the last vertex.
    bool IsPlaying() override;
    // The owner's pick shape becomes the text box; adds "appear_text", "anim_text", "anim_restart" and
    // "short_text" to the owner.
    void AttachToOwner(cGameObject* newOwner) override;
    cTextMesh* GetTextMesh() override { return &textMesh; }
    const cMatrix& GetTextMatrix() override { return textMatrix; }
    const cBoundingBox& GetTextBounds() override { return textBox; }
    // Lays the text out when something changed, then draws it.
    void Draw() override;
    // Lays the text out now when something changed (drawing does it too).
    void Layout();
    // One step of the typing reveal.
    void Update(float dt) override;
    void UpdateBounds() override {}
    // The frame mesh of that name gives the text box; the mesh itself is never drawn.
    void SetModelName(const std::string& name) override;
    void SetParameter(const std::string&, float) override {}
    void SetTextureOffset(float, float) override {}

    // The collision shape: the text box, tested through the owner's local box.
    cBoundingBox GetBounds() const override { return textBox; }
    bool IntersectsSegment(const cRay& ray) const override;
    bool IntersectRay(const cRay& ray, cVector3& point) const override;

    // Registers the text setters "alignment", "text_id" and "font_id" on the owner, and "text" (UTF-8 in) with
    // withText: the controls that show text take them as their own properties.
    void BindTextProperties(bool withText);

    void SetText(const std::u16string& value);
    // The text of that id from the text tables.
    void SetTextById(const std::string& id);
    void SetFontId(int32_t id);
    // "c"/"r"/other for the line, then "c"/"t"/other for the block.
    void SetAlignment(const std::string& value);
    void SetShortText(bool value);
    void RestartReveal(bool);

    cMeshInstance frameMesh;
    cBoundingBox textBox;
    // Translation to the text box's minimum corner.
    cMatrix textMatrix;
    // No layout while negative.
    int32_t fontId = -1;
    std::u16string text;
    cTextMesh textMesh;
    int32_t alignment = 0;
    bool dirty = false;
    bool appearText = false;
    bool animText = false;
    // Vertices revealed so far, six per glyph.
    int32_t revealCount = 0;
    float revealTimer = 0.05f;
    bool shortText = false;

private:
    void SetTextBox(const cBoundingBox& box);
    // The text box as the layout's area, from the origin.
    cTextBox LayoutArea() const;
    int32_t VertexCount() const { return int32_t(textMesh.vertices.GetCount()); }
};
