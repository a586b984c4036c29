// The game cursor manager's tooltip layout and drawing, carried objects, slow-down and fade.
#include "sources/framework/cGameCursorManager.h"

#include "framework/win32/cWin32Application.h"
#include "graphics/directx/cDirectXGraphics.h"
#include "graphics/mesh/cDeviceMeshInstance.h"
#include "graphics/text/cGraphicsTextBase.h"
#include "scene/controls/cMouseCursor.h"
#include "scene/core/cSceneManager.h"
#include "sources/panels/cGamePanel.h"

#include <algorithm>

namespace {

// Index of the font used for the tooltip text.
constexpr int32_t kTooltipFont = 6;
// How long the slowed mouse lasts after StartSlowdown, in seconds of Update time.
constexpr float kSlowdownSeconds = 3.3f;
// The mouse speed factor while slowed. EndSlowdown sets it back to 1.
constexpr float kSlowMouse = 0.1f;
// The x coordinate the tooltip's right side may not pass.
constexpr float kTooltipRightEdge = 1000.0f;

struct ScreenSize {
    float width;
    float height;
};

// The logical screen size as floats. It is both the clamp range for carried objects and the layout
// box for the tooltip.
ScreenSize GetScreenSize() {
    const cDirectXGraphics::LogicalScreen& screen = cDirectXGraphics::Instance()->GetLogicalScreen();
    return {float(screen.width), float(screen.height)};
}

} // namespace

cGameCursorManager::cGameCursorManager(cGamePanel* panel) : cGameObject("cursor_manager", panel), panel(panel) {
    tooltipMesh.SetFont(cGraphicsTextBase::Instance()->GetFont(kTooltipFont));
    drawWithoutModel = true;
}

cGameCursorManager::~cGameCursorManager() = default;

void cGameCursorManager::SetTooltip(const std::u16string& text) {
    // Equal text returns early, so the mesh is rebuilt once per change rather than every frame.
    // The layout box is the whole logical screen.
    if (text == tooltip)
        return;
    tooltip = text;
    const ScreenSize screen = GetScreenSize();
    cGraphicsTextBase::Instance()->BuildGeometry(cTextBox{0, 0, int32_t(screen.width), int32_t(screen.height)},
                                                 tooltipMesh, tooltip, 0);
}

void cGameCursorManager::Attach(cGameObject* object) {
    // Null and repeated objects are ignored, so each object is held at most once.
    if (object && !IsAttached(object))
        attached.push_back(object);
}

void cGameCursorManager::Detach(cGameObject* object) {
    if (!object) {
        attached.clear();
        return;
    }
    // Erase-remove drops every copy of the object.
    attached.erase(std::remove(attached.begin(), attached.end(), object), attached.end());
}

bool cGameCursorManager::IsAttached(const cGameObject* object) const {
    return std::find(attached.begin(), attached.end(), object) != attached.end();
}

void cGameCursorManager::OnObjectDeleted(cGameObject* object) {
    // Deleted objects are dropped so that OnInput never moves freed memory.
    Detach(object);
}

void cGameCursorManager::SetMouseEnabled(bool enabled) {
    mouseEnabled = enabled;
    cMouseCursor::Instance()->SetVisible(enabled);
}

void cGameCursorManager::StartSlowdown() {
    // A running slow-down is neither restarted nor extended. The current cursor name is saved
    // before the switch to "hot_animation" so that EndSlowdown can restore it.
    if (slowdownTimer > 0.0f)
        return;
    cMouseCursor* cursor = cMouseCursor::Instance();
    savedCursor = cursor->GetRequestedName();
    cWin32Application::Instance()->SetMouseSpeed(kSlowMouse);
    slowdownTimer = kSlowdownSeconds;
    if (panel)
        panel->StartEffect("slowdown_effect");
    cursor->SetCursor("hot_animation");
}

void cGameCursorManager::EndSlowdown() {
    // An empty savedCursor means no slow-down is running. Update calls this every frame once its
    // timer is negative, and those calls return here without touching the speed or the cursor.
    if (savedCursor.empty())
        return;
    slowdownTimer = 0.0f;
    cWin32Application::Instance()->SetMouseSpeed(1.0f);
    cMouseCursor::Instance()->SetCursor(savedCursor);
    savedCursor.clear();
}

void cGameCursorManager::SetCursor(const std::string& name) {
    // A request made during a slow-down is not stored, so the cursor returns to the name saved
    // when the slow-down began.
    if (savedCursor.empty())
        cMouseCursor::Instance()->SetCursor(name);
}

void cGameCursorManager::ApplyCursorColour(const cColor& colour) {
    cMouseCursor* cursor = cMouseCursor::Instance();
    cursor->SetColour(colour);
    cursor->MoveAttachedObject();
}

void cGameCursorManager::FadeIn(float duration) {
    // fadeActive is off while the track is rebuilt with two white keys, alpha 0 at time 0 and
    // alpha 1 at duration. The cursor is set transparent at once so the first frame does not show
    // it opaque.
    fadeActive = false;
    fadeTrack.Clear();
    fadeTrack.colorMode = 0;
    cMatrix identity;
    fadeTrack.keys.push_back(cKeyframeTrack::MakeKeyColor(identity, cColor{1.0f, 1.0f, 1.0f, 0.0f}, 0.0f));
    fadeTrack.keys.push_back(cKeyframeTrack::MakeKeyColor(identity, cColor{1.0f, 1.0f, 1.0f, 1.0f}, duration));
    fadeActive = true;
    fadeTrack.Play();
    ApplyCursorColour(cColor{1.0f, 1.0f, 1.0f, 0.0f});
}

void cGameCursorManager::SetAttachedImage(std::unique_ptr<cDeviceMeshInstance> image) {
    attachedImage = std::move(image);
}

bool cGameCursorManager::OnInput() {
    cSceneManager* scene = cSceneManager::Instance();
    const ScreenSize screen = GetScreenSize();
    // The mouse is clamped to the screen: x of -12 on a 1024-wide screen gives 0, and x of 1100
    // gives 1024.
    const float x = std::clamp(scene->cursorPosition[0], 0.0f, screen.width);
    const float y = std::clamp(scene->cursorPosition[1], 0.0f, screen.height);
    for (cGameObject* object : attached) {
        // Only the translation's x and y are replaced. Each carried object keeps its own z,
        // rotation and scale.
        cMatrix world = object->transform.worldMatrix;
        world.m[3][0] = x;
        world.m[3][1] = y;
        object->transform.SetWorldMatrix(world);
    }
    return false;
}

int cGameCursorManager::Update(float dt) {
    cSceneManager* scene = cSceneManager::Instance();
    // While a modal is on top, the tooltip is cleared every frame.
    if (scene->GetModalTop())
        ClearTooltip();
    fadeTrack.Update(dt);
    // A step shows the value of the time before it; a zero step reads the track at the time reached.
    fadeTrack.Update(0.0f);
    // Until the first FadeIn, fadeActive is false and the cursor is drawn opaque white.
    ApplyCursorColour(fadeActive ? fadeTrack.currentColor : cColor{1.0f, 1.0f, 1.0f, 1.0f});
    // The timer keeps falling when no slow-down runs. For example, 3.3 after StartSlowdown drops
    // below zero after 3.3 seconds of updates, and EndSlowdown then restores the speed.
    slowdownTimer -= dt;
    if (slowdownTimer < 0.0f)
        EndSlowdown();
    // sort is overwritten on every update, so a value set elsewhere lasts only until the next
    // frame.
    sort = 10000;
    return cGameObject::Update(dt);
}

void cGameCursorManager::Draw() {
    if (!mouseEnabled)
        return;
    DrawAttachedImage();
    if (!tooltip.empty())
        DrawTooltip();
}

void cGameCursorManager::DrawAttachedImage() {
    if (!attachedImage)
        return;
    const cSceneManager* scene = cSceneManager::Instance();
    cMatrix world;
    // The image goes at the mouse plus its offset, takes its z from the offset, and is scaled by
    // attachedImageScale.
    world.InitScaleTranslation({scene->cursorPosition[0] + attachedImageOffset.x,
                                scene->cursorPosition[1] + attachedImageOffset.y, attachedImageOffset.z},
                               attachedImageScale);
    cDirectXGraphics* graphics = cDirectXGraphics::Instance();
    graphics->SetWorldTransform(world);
    // The depth test is saved, turned off for the draw, then restored, so the caller's state
    // survives.
    const bool depth = graphics->IsDepthTestEnabled();
    graphics->EnableDepthTest(false);
    attachedImage->Draw(cColor{1.0f, 1.0f, 1.0f, 1.0f});
    graphics->EnableDepthTest(depth);
}

cVector3 cGameCursorManager::PlaceTooltip(float x, float y) const {
    // Example: with the mouse at (900, 740) and a tooltip 150 wide, y passes 730, giving (940,
    // 690). Then 940 + 150 exceeds 1000, so x becomes 850. With the mouse at (100, 200) the result
    // is (100, 204).
    if (y > 730.0f) {
        x += 40.0f;
        y -= 50.0f;
    } else {
        y += 4.0f;
    }
    const float width = tooltipMesh.bounds.max.x - tooltipMesh.bounds.min.x;
    if (x + width > kTooltipRightEdge)
        x = kTooltipRightEdge - width;
    return {x, y, 0.0f};
}

void cGameCursorManager::DrawTooltip() {
    const cSceneManager* scene = cSceneManager::Instance();
    cMatrix world;
    world.InitTranslation(PlaceTooltip(scene->cursorPosition[0], scene->cursorPosition[1]));
    cDirectXGraphics* graphics = cDirectXGraphics::Instance();
    graphics->SetWorldTransform(world);
    const bool depth = graphics->IsDepthTestEnabled();
    graphics->EnableDepthTest(false);
    cGraphicsTextBase* text = cGraphicsTextBase::Instance();
    const ScreenSize screen = GetScreenSize();
    // The text box is swapped to the full screen for this draw and then put back, so other text
    // keeps its own box.
    const cTextBox saved = text->GetBox();
    text->SetBox(cTextBox{0, 0, int32_t(screen.width), int32_t(screen.height)});
    text->Draw(tooltipMesh, cColor{1.0f, 1.0f, 1.0f, 1.0f});
    text->SetBox(saved);
    graphics->EnableDepthTest(depth);
}
