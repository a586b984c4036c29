// The text model: its setters, layout on change, drawing through the text service, the typing reveal and the text
// box as a collision shape.
#include "scene/models/cTextModel.h"

#include "framework/cFrameworkUtils.h"
#include "graphics/directx/cDirectXGraphics.h"
#include "graphics/text/cGraphicsTextBase.h"
#include "resource_man/cTextManager.h"
#include "scene/core/cGameObject.h"

namespace {

// Seconds between two reveal steps.
constexpr float kRevealStep = 0.05f;

} // namespace

// The box is the viewport's until a frame mesh replaces it through SetModelName.
cTextModel::cTextModel() {
    SetTextBox(cDirectXGraphics::Instance()->GetViewportBounds());
}

cTextModel::~cTextModel() = default;

// Layout places text from the origin, so the translation to the box's minimum corner moves it into
// the box.
void cTextModel::SetTextBox(const cBoundingBox& box) {
    textBox = box;
    textMatrix.InitTranslation(box.min);
}

bool cTextModel::IsPlaying() {
    return appearText && animText && revealCount < VertexCount();
}

// "anim_restart" and "short_text" are given no getter; writing either one calls its setter.
void cTextModel::AttachToOwner(cGameObject* newOwner) {
    owner = newOwner;
    owner->transform.collision.ResetToCustomShape(this);
    cPropertyMap& map = owner->properties.map;
    map.AddBool("appear_text", &appearText);
    map.AddBool("anim_text", &animText);
    map.BindBoolCallbacks("anim_restart", this, nullptr, &cTextModel::RestartReveal);
    map.BindBoolCallbacks("short_text", this, nullptr, &cTextModel::SetShortText);
}

// A name without a mesh keeps the previous box.
void cTextModel::SetModelName(const std::string& name) {
    frameMesh.SetMesh(name);
    if (const cGSceneMesh* mesh = frameMesh.GetMesh())
        SetTextBox(mesh->box);
}

// The box's extent is truncated to whole units. A box from (100, 50) to (400, 90) gives a 300 x 40
// area.
cTextBox cTextModel::LayoutArea() const {
    return cTextBox{0, 0, int32_t(textBox.max.x - textBox.min.x), int32_t(textBox.max.y - textBox.min.y)};
}

// Setters mark the model dirty only once fontId is not negative, so nothing is laid out before a
// font is chosen.
void cTextModel::Layout() {
    if (dirty) {
        dirty = false;
        textMesh.flags = alignment;
        cGraphicsTextBase::Instance()->BuildGeometry(LayoutArea(), textMesh, text, shortText ? kTextOneLine : 0);
        if (owner) {
            // The local box is the text box widened by a box centred on the origin. For a glyph
            // mesh whose maximum is (200, 30, 0), the points (-100, -15, 0) and (100, 15, 0) are
            // added.
            const cVector3 half = textMesh.bounds.max * 0.5f;
            cBoundingBox box = textBox;
            box.AddPoint(cVector3{-half.x, -half.y, -half.z});
            box.AddPoint(half);
            owner->transform.localBox = box;
            owner->transform.boundsDirty = true;
        }
        // Without anim_text the reveal counter and timer restart at each new layout.
        if (!animText) {
            revealCount = 0;
            revealTimer = kRevealStep;
        }
        if (appearText)
            Update(0.0f);
    }
}

void cTextModel::Draw() {
    Layout();
    cGraphicsTextBase* service = cGraphicsTextBase::Instance();
    const cTextBox area = LayoutArea();
    if (VertexCount() == 0 || !owner)
        return;
    cMatrix world;
    // The text matrix is applied before the owner's world matrix, so glyphs land in the text box
    // inside the owner's space.
    textMatrix.Multiply(world, owner->transform.worldMatrix);
    cDirectXGraphics::Instance()->SetWorldTransform(world);
    // The service's box and the mesh flags are saved and put back around the draw, so this text
    // leaves no trace on other text drawn through the service.
    const cTextBox savedBox = service->GetBox();
    const int32_t savedFlags = textMesh.flags;
    service->SetBox(area);
    service->Draw(textMesh, owner->transform.worldColour);
    service->SetBox(savedBox);
    textMesh.flags = savedFlags;
}

// Without anim_text, a nonzero dt does not advance the reveal.
void cTextModel::Update(float dt) {
    if (!appearText || (!animText && dt != 0.0f))
        return;
    if (revealCount >= VertexCount())
        return;
    // Example: with dt 0.03, the timer goes from 0.05 to 0.02 to -0.01, then resets to 0.05 and
    // reveals two more vertices.
    revealTimer -= dt;
    if (revealTimer < 0.0f) {
        // The overshoot is not carried into the next step.
        revealTimer = kRevealStep;
        revealCount += 2;
    }
    // Once every vertex is shown the reveal switches itself off, so IsPlaying answers false.
    if (revealCount >= VertexCount())
        appearText = false;
}

// The owner's local box is the one that Layout widens to cover the glyphs.
bool cTextModel::IntersectsSegment(const cRay& ray) const {
    return owner && owner->transform.localBox.IntersectsSegment(ray);
}

bool cTextModel::IntersectRay(const cRay& ray, cVector3& point) const {
    float distance = 0.0f;
    if (!owner || !owner->transform.localBox.IntersectRay(ray, distance))
        return false;
    // The slab test's distance runs in units of the direction as given: the hit lies there from the origin.
    point = ray.origin + ray.direction * distance;
    return true;
}

// The owner must already be attached; its property map is used without a test.
void cTextModel::BindTextProperties(bool withText) {
    cPropertyMap& map = owner->properties.map;
    map.AddCallback("alignment", this, &cTextModel::SetAlignment);
    map.AddCallback("text_id", this, &cTextModel::SetTextById);
    map.BindIntCallbacks("font_id", this, nullptr, &cTextModel::SetFontId);
    if (withText)
        map.BindWideTextCallbacks("text", this, nullptr, &cTextModel::SetText);
}

void cTextModel::SetText(const std::u16string& value) {
    text = value;
    if (fontId >= 0)
        dirty = true;
}

void cTextModel::SetTextById(const std::string& id) {
    SetText(cTextManager::Instance()->GetText(id));
}

// An id without a font falls back to font 0, and fontId becomes 0. This also lifts the no-layout
// state of -1.
void cTextModel::SetFontId(int32_t id) {
    cGraphicsTextBase* service = cGraphicsTextBase::Instance();
    cResourceFont* font = service->GetFont(id);
    if (font) {
        fontId = id;
    } else {
        font = service->GetFont(0);
        fontId = 0;
    }
    textMesh.SetFont(font);
    if (!text.empty() && fontId >= 0)
        dirty = true;
}

// Example: "cc" gives centre plus middle, "r" gives right only, and an empty value gives 0. Only
// the first two characters count.
void cTextModel::SetAlignment(const std::string& value) {
    int32_t flags = 0;
    if (!value.empty())
        flags = value[0] == 'c' ? kTextAlignCentre : value[0] == 'r' ? kTextAlignRight : 0;
    if (value.size() > 1)
        flags += value[1] == 'c' ? kTextAlignMiddle : value[1] == 't' ? kTextAlignTop : 0;
    alignment = flags;
    if (fontId >= 0)
        dirty = true;
}

// Writing the same value again causes no new layout.
void cTextModel::SetShortText(bool value) {
    if (value == shortText)
        return;
    shortText = value;
    if (fontId >= 0)
        dirty = true;
}

// The value written is ignored: any write restarts the reveal from the first vertex.
void cTextModel::RestartReveal(bool) {
    revealTimer = kRevealStep;
    revealCount = 0;
    if (appearText)
        Update(0.0f);
}
