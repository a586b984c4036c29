// The screen camera: binding its extended camera, and its two ways of drawing the subtree.
#include "scene/objects/cGameCameraScreen.h"

#include "framework/MathUtils.h"
#include "framework/cLog.h"
#include "graphics/cCamera.h"
#include "graphics/directx/cDirectXDepthSurface.h"
#include "graphics/directx/cDirectXGraphics.h"
#include "scene/core/cSceneManager.h"
#include "scene/models/RenderTargetPasses.h"
#include "scene/objects/cGameCameraEx.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Room for the subtree's draw items, reused each pass.
constexpr size_t kOwnQueueCapacity = 30000;

// A point of the box through the matrix, divided by w: clip-space x and y.
cVector4 Project(float x, float y, float z, const cMatrix& m) {
    cVector4 out;
    TransformVector4(out, cVector4{x, y, z, 1.0f}, m);
    // Only x and y are divided, and only when w is not zero; z and w stay as transformed.
    if (out.w != 0.0f) {
        out.x /= out.w;
        out.y /= out.w;
    }
    return out;
}

// Width over height of a box, or 0 when it has no height or no extent (the camera then keeps its projection).
float BoxAspect(const cBoundingBox& box) {
    const float width = box.max.x - box.min.x;
    const float height = box.max.y - box.min.y;
    // Written with negations so NaN extents also return 0.
    if (!(height > 0.0f) || !(width > 0.0f))
        return 0.0f;
    const float aspect = width / height;
    // A box 4 wide and 3 high gives 1.3333.
    return std::isfinite(aspect) ? aspect : 0.0f;
}

int32_t Truncate(float value) {
    // NaN gives 0 and the clamp keeps the value inside int32_t before conversion; 3.7 becomes 3
    // and -3.7 becomes -3.
    if (std::isnan(value))
        return 0;
    return int32_t(std::clamp(value, -1.0e9f, 1.0e9f));
}

} // namespace

cGameCameraScreen::cGameCameraScreen(const std::string& name, cGameObject* parent) : cGameObject(name, parent) {
    model = &quadModel;
    quadModel.AttachToOwner(this);
    quadModel.SetModelName(std::string());
    ownQueue.reserve(kOwnQueueCapacity);
    // "use_rt" chooses between drawing through the quad's target and drawing straight to the
    // screen.
    properties.map.AddBool("use_rt", &useRt);
}

cGameCameraScreen::~cGameCameraScreen() {
    ownQueue = cDrawQueue();
    boundCamera = nullptr;
    // The children and the "on_delete" handler run in the base destructor: they must not find the quad model.
    model = nullptr;
}

const char* cGameCameraScreen::GetTypeName() {
    return "camera_screen";
}

void cGameCameraScreen::OnLoaded() {
    cGameObject* child = node.FindChild("camera");
    if (!child || std::strcmp(child->GetTypeName(), "camera_ex") != 0)
        return;
    boundCamera = static_cast<cGameCameraEx*>(child);
    boundCamera->pickRay = false;
}

cGameCameraEx* cGameCameraScreen::BoundCamera() {
    if (!boundCamera)
        return nullptr;
    // The child may have been deleted or moved since it was bound: only a pointer still among the children is
    // followed.
    const std::vector<cGameObject*>& children = node.children;
    auto found = std::find(children.begin(), children.end(), static_cast<cGameObject*>(boundCamera));
    if (found == children.end() || std::strcmp((*found)->GetTypeName(), "camera_ex") != 0) {
        KLOG(kLogWarning, "Screen camera %s: its camera is gone, drawing with the current one\n", name.c_str());
        // Once dropped, later calls return null without searching.
        boundCamera = nullptr;
    }
    return boundCamera;
}

int cGameCameraScreen::Update(float dt) {
    const int before = cDirectXGraphics::Instance()->GetRenderTargetDepth();
    // pushedCount first holds the depth before the children update, then the count returned for
    // targets pushed since, which DrawThroughTarget hands to PushFilledTargets.
    pushedCount = before;
    cGameObject::Update(dt);
    HandColourToQuad(*this, quadModel);
    pushedCount = PopTargetsPushedSince(before);
    return 0;
}

void cGameCameraScreen::CollectDrawItems(cDrawQueue& queue, cCamera** camera) {
    // Outside its own pass the whole subtree is one queue item owned by this object; inside, only
    // active direct children collect into ownQueue, inactive ones taking their subtrees with them.
    if (!inOwnPass) {
        queue.push_back({this, *camera});
        return;
    }
    for (cGameObject* child : node.children)
        if (child->properties.active)
            child->CollectDrawItems(ownQueue, camera);
}

void cGameCameraScreen::Draw() {
    if (useRt)
        DrawThroughTarget();
    else
        DrawDirect();
}

void cGameCameraScreen::DrawOwnPass(cCamera* camera) {
    ClearDepth();
    ownQueue.clear();
    // The flag makes this object's CollectDrawItems descend into its children during DrawTree
    // instead of queuing itself; the depth clears on both sides keep the subtree and the rest of
    // the scene from hiding each other.
    inOwnPass = true;
    cSceneManager::Instance()->DrawTree(this, ownQueue, camera);
    inOwnPass = false;
    ClearDepth();
}

void cGameCameraScreen::DrawThroughTarget() {
    cDirectXGraphics* graphics = cDirectXGraphics::Instance();
    PushFilledTargets(pushedCount, 0);
    graphics->EnableScissorTest(false);
    cCamera* current = graphics->GetCurrentCamera();
    cGameCameraEx* bound = BoundCamera();
    // The local box sets the target's size here; DrawDirect uses the world box.
    const cBoundingBox& box = transform.localBox;
    const float aspect = BoxAspect(box);
    // When any of the three is missing, the render area keeps its previous value.
    if (bound && current && aspect > 0.0f) {
        bound->properties.map.SetValue("aspect", &aspect, sizeof aspect);
        cMatrix worldView, m;
        transform.worldMatrix.Multiply(worldView, current->GetView());
        // m is world, view and projection, so the local corners land in clip space.
        worldView.Multiply(m, current->GetProjection());
        const cVector4 a = Project(box.min.x, box.min.y, box.min.z, m);
        const cVector4 b = Project(box.max.x, box.min.y, box.min.z, m);
        // Half the clip-space distance between two bottom corners, times the viewport width, is
        // the pixel width: clip x from -0.5 to 0.5 on a 1280 viewport gives 640, and aspect 2
        // gives height 320.
        const float dx = (b.x - a.x) * 0.5f, dy = (b.y - a.y) * 0.5f;
        const int32_t width = Truncate(std::sqrt(dx * dx + dy * dy) * float(graphics->GetViewport().width));
        const int32_t height = Truncate(float(width) / aspect);
        quadModel.SetRenderArea(cRenderArea{0, 0, width, height, 0.0f, 1.0f});
    }
    quadModel.BeginRender(0, nullptr);
    DrawOwnPass(current);
    cGameObject::Draw();
    // The current camera is re-applied if the pass switched it, before the quad is drawn.
    if (current && graphics->GetCurrentCamera() != current)
        current->Apply();
    const bool depth = graphics->IsDepthTestEnabled();
    // The quad is finished with depth testing off, then the previous setting returns.
    graphics->EnableDepthTest(false);
    quadModel.EndRender(nullptr);
    graphics->EnableDepthTest(depth);
}

void cGameCameraScreen::DrawDirect() {
    cDirectXGraphics* graphics = cDirectXGraphics::Instance();
    cCamera* current = graphics->GetCurrentCamera();
    const cViewport viewport = graphics->GetViewport();
    cGameCameraEx* bound = BoundCamera();
    cCameraState saved;
    if (bound) {
        // The bound camera's state is saved so the scissor and adjusted projection set below last
        // only for this pass.
        saved = bound->camera.state;
        if (transform.boundsDirty)
            transform.UpdateWorldBounds();
        const cBoundingBox& box = transform.worldBox;
        const float aspect = BoxAspect(box);
        if (aspect > 0.0f)
            bound->properties.map.SetValue("aspect", &aspect, sizeof aspect);
        if (current && aspect > 0.0f) {
            cMatrix viewProjection;
            current->GetView().Multiply(viewProjection, current->GetProjection());
            const cVector4 low = Project(box.min.x, box.min.y, box.min.z, viewProjection);
            const cVector4 high = Project(box.max.x, box.max.y, box.max.z, viewProjection);
            const float W = float(viewport.width), H = float(viewport.height);
            // On a 1280 viewport clip x -0.5 maps to 320 and 0.5 to 960.
            const int32_t x0 = Truncate(W * (low.x * 0.5f + 0.5f));
            const int32_t x1 = Truncate(W * (high.x * 0.5f + 0.5f));
            // Y is flipped because screen rows grow downwards: on a 720 viewport clip y -0.5 maps
            // to y0 540 and 0.5 to y1 180.
            const int32_t y0 = Truncate(H * (1.0f - (low.y * 0.5f + 0.5f)));
            const int32_t y1 = Truncate(H * (1.0f - (high.y * 0.5f + 0.5f)));
            if (W > 0.0f && H > 0.0f) {
                // The unclamped rectangle scales and moves the projection, so a box partly off screen is not
                // squeezed; only the scissor rectangle is clamped.
                const float centreX = float(x0 + x1) * 0.5f / W;
                const float centreY = float(y0 + y1) * 0.5f / H;
                cMatrix& adjust = bound->projectionAdjust;
                adjust.InitIdentity();
                // With the numbers above both scales are 0.5 and the centre is 0.5, so the
                // translation is 0; a centred box is only scaled.
                adjust.m[0][0] = float(x1 - x0) / W;
                adjust.m[1][1] = float(y0 - y1) / H;
                // The rectangle's centre is moved into clip space, y flipped as above.
                adjust.m[3][0] = 2.0f * centreX - 1.0f;
                adjust.m[3][1] = 1.0f - 2.0f * centreY;
                cCameraState& state = bound->camera.state;
                // Top is y1 and bottom y0, each clamped to the viewport.
                state.scissorLeft = std::clamp(x0, 0, viewport.width);
                state.scissorTop = std::clamp(y1, 0, viewport.height);
                state.scissorRight = std::clamp(x1, 0, viewport.width);
                state.scissorBottom = std::clamp(y0, 0, viewport.height);
                state.scissorEnabled = true;
                state.scissorFromBox = false;
            }
        }
    }
    DrawOwnPass(current);
    if (bound) {
        // The saved state and an identity adjust undo this pass's changes, and the scissor test is
        // turned off.
        bound->camera.state = saved;
        bound->projectionAdjust.InitIdentity();
        graphics->EnableScissorTest(false);
    }
    // The viewport is restored and the current camera re-applied if the pass switched it.
    graphics->SetViewport(viewport);
    if (current && graphics->GetCurrentCamera() != current)
        current->Apply();
}
