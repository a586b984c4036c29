// The "clip_rect" object type.
#include "scene/controls/cGameClipRect.h"

#include "scene/core/cSceneManager.h"
#include "scene/objects/cGameCamera.h"

cGameClipRect::cGameClipRect(const std::string& name, cGameObject* parent) : cGameObject(name, parent) {
    // The camera takes the object's name and starts from the default camera's state, if there is
    // one.
    clipCamera = new cGameCamera(name, this);
    if (cGameCamera* camera = cSceneManager::Instance()->GetDefaultCamera())
        clipCamera->camera.state.Assign(camera->camera.state);
    model = &meshModel;
    meshModel.AttachToOwner(this);
}

cGameClipRect::~cGameClipRect() {
    model = nullptr;
    transform.collision.Clear();
}

const char* cGameClipRect::GetTypeName() {
    return "clip_rect";
}

void cGameClipRect::Draw() {
}

void cGameClipRect::CollectDrawItems(cDrawQueue& queue, cCamera** context) {
    // Applies a waiting mesh load first so the world box below comes from the loaded mesh.
    if (meshModel.IsLoadPending())
        meshModel.ApplyPendingLoad();
    cCameraState& state = clipCamera->camera.state;
    // Copies the enclosing camera on each collect, so only the scissor differs from it.
    if (*context)
        state.Assign((*context)->state);
    if (transform.boundsDirty)
        transform.UpdateWorldBounds();
    const cBoundingBox& world = transform.worldBox;
    // Only x and y clip: z spans 0 to 1.
    state.scissorBox.min = {world.min.x, world.min.y, 0.0f};
    state.scissorBox.max = {world.max.x, world.max.y, 1.0f};
    state.scissorEnabled = true;
    state.scissorFromBox = true;
    // Restored afterwards so siblings collected later are not clipped.
    cCamera* saved = *context;
    *context = &clipCamera->camera;
    cGameObject::CollectDrawItems(queue, context);
    *context = saved;
}
