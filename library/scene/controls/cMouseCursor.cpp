// The mouse cursor: the mode rules for the window's cursor, the deferred switch between named cursors, the
// cursor objects of the "cursors" scene and the software cursor drawn at the end of the frame.
#include "scene/controls/cMouseCursor.h"

#include "framework/XmlNode.h"
#include "framework/cFrameworkUtils.h"
#include "framework/cInputManager.h"
#include "framework/cLog.h"
#include "framework/cMemberDelegate.h"
#include "framework/cNameRegistry.h"
#include "framework/cSettings.h"
#include "framework/cTextProperty.h"
#include "framework/win32/cWin32Application.h"
#include "graphics/directx/cDirectXGraphics.h"
#include "graphics/mesh/cMeshAnimator.h"
#include "platform/CLocaleNumbers.h"
#include "resource_man/cResourceHandle.h"
#include "scene/core/cSceneManager.h"
#include "scene/data/cSceneResource.h"
#include "scene/objects/cGameCamera.h"

namespace {

// The same names serve as saved settings keys and as property names bound to this object. The
// destructor walks them to unbind.
constexpr const char* kModeKeys[] = {"hardware_cursor", "system_cursor"};
// Model names of the game's cursors begin with the scene's name and the mesh prefix.
constexpr size_t kModelPrefixLength = 10; // "cursors.g_"

// Three numbers in the C locale, separated by blanks.
bool ParseOffset(const std::string& text, cVector3& offset) {
    // Each field must consume at least one character. A failure leaves the earlier fields written,
    // and the caller then ignores the offset. Text after the third number is not checked. For
    // example, "4 -2 0" gives (4, -2, 0).
    const char* position = text.c_str();
    float* fields[] = {&offset.x, &offset.y, &offset.z};
    for (float* field : fields) {
        const char* end = position;
        const double value = plat::ParseDoubleC(position, &end);
        if (end == position)
            return false;
        *field = float(value);
        position = end;
    }
    return true;
}

} // namespace

cMouseCursor::cMouseCursor() {
    // This uses the logical screen size at construction. CreateGameCursors calls SetupCamera again
    // later.
    SetupCamera();
    cSettings* settings = cSettings::Instance();
    for (const char* key : kModeKeys)
        settings->AddSavedKey(key);
    cPropertyMap& properties = settings->GetPropertyMap();
    // From here on, reading or writing these settings calls into this object. That is why the
    // destructor swaps in plain text properties.
    properties.BindBoolCallbacks("hardware_cursor", this, &cMouseCursor::GetHardwareCursor,
                                 &cMouseCursor::SetHardwareCursor);
    properties.BindBoolCallbacks("system_cursor", this, &cMouseCursor::GetSystemCursor, &cMouseCursor::SetSystemCursor);
    // The delegate is kept so the destructor can remove the same listener.
    activationListener_ = MakeDelegate(this, &cMouseCursor::OnActivate);
    cWin32Application::Instance()->AddListener(activationListener_);
}

cMouseCursor::~cMouseCursor() {
    // The settings keep the two options as text: their properties must not point into this object any more.
    if (cSettings::Exists() && cNameRegistry::Exists()) {
        cSettings* settings = cSettings::Instance();
        for (const char* key : kModeKeys) {
            // The text is read while the bound getter still answers. It is written back after the
            // swap, so the saved value survives.
            const std::string text = settings->GetText(key);
            settings->GetPropertyMap().InstallProperty(cNameRegistry::Instance()->GetId(key),
                                                       std::make_unique<cTextProperty>());
            settings->SetTextValue(key, text);
        }
    }
    // The window must not keep re-applying a cursor that is gone.
    const bool app = cWin32Application::Exists();
    for (auto& [name, cursor] : hardwareCursors_) {
        // The window stops using a cursor before that cursor's handle is destroyed.
        if (app && cWin32Application::Instance()->GetCurrentCursor() == cursor)
            cWin32Application::Instance()->SetCursor(nullptr);
        plat::DestroyCursor(cursor);
    }
    if (app)
        cWin32Application::Instance()->RemoveListener(activationListener_);
}

void cMouseCursor::SetWindowCursor(plat::CursorHandle cursor) {
    cWin32Application::Instance()->SetCursor(cursor);
}

plat::CursorHandle cMouseCursor::Arrow() {
    return cWin32Application::Instance()->GetArrowCursor();
}

void cMouseCursor::SetCursor(const std::string& name) {
    requestedName_ = name;
}

void cMouseCursor::SetVisible(bool visible) {
    visible_ = visible;
    // The cursor object is shown only in engine-drawn mode, where neither hardware nor system mode
    // is set.
    if (attached_)
        attached_->properties.active = visible && !hardwareMode_ && !systemMode_;
    if (hardwareMode_) {
        // In hardware mode with no cursor registered under the applied name, control falls through
        // to the arrow at the end.
        const auto found = hardwareCursors_.find(appliedName_);
        if (found != hardwareCursors_.end()) {
            SetWindowCursor(visible ? found->second : nullptr);
            return;
        }
    } else if (!systemMode_) {
        // The engine draws its own.
        SetWindowCursor(nullptr);
        return;
    }
    SetWindowCursor(visible ? Arrow() : nullptr);
}

void cMouseCursor::SetHardwareCursor(bool on) {
    if (on == hardwareMode_)
        return;
    hardwareMode_ = on;
    // Any request pending for this frame is dropped. The applied name stays, and SetVisible shows
    // it in the new mode.
    requestedName_ = appliedName_;
    SetVisible(visible_);
}

void cMouseCursor::SetSystemCursor(bool on) {
    // Unlike SetHardwareCursor, this has no equality check, so it always re-applies visibility.
    systemMode_ = on;
    SetVisible(visible_);
}

void cMouseCursor::AddSystemCursor(const std::string& name, int resourceId) {
    // The first registration of a name wins. A failed load logs and leaves the name free for a
    // later attempt.
    if (hardwareCursors_.count(name))
        return;
    if (plat::CursorHandle cursor = plat::LoadCursorResource(resourceId))
        hardwareCursors_[name] = cursor;
    else
        KLOG(kLogError, "Cursor resource %d for \"%s\" is missing\n", resourceId, name.c_str());
}

void cMouseCursor::AddCursor(const std::string& name, const std::string& modelName) {
    // operator[] creates an empty slot for a new name. An existing mesh instance is reused, so a
    // current_ that points to it stays valid.
    std::unique_ptr<cDeviceMeshInstance>& mesh = softwareCursors_[name];
    if (!mesh)
        mesh = std::make_unique<cDeviceMeshInstance>();
    mesh->SetMesh(modelName);
    cResourceHandle effect;
    effect.AssignEffect("default");
    mesh->SetShader(effect);
    // A name shorter than the usual prefix has nothing to cut: the object is named as the model.
    if (modelName.size() < kModelPrefixLength) {
        KLOG(kLogWarning, "Cursor model name \"%s\" is shorter than \"cursors.g_\"\n", modelName.c_str());
        objectNames_[name] = modelName;
    } else {
        objectNames_[name] = modelName.substr(kModelPrefixLength);
    }
}

void cMouseCursor::SetCursorOffset(const std::string& name, const cVector3& offset) {
    hotSpots_[name] = offset;
}

const std::string* cMouseCursor::FindObjectName(const std::string& name) const {
    const auto found = objectNames_.find(name);
    return found == objectNames_.end() ? nullptr : &found->second;
}

plat::CursorHandle cMouseCursor::FindHardwareCursor(const std::string& name) const {
    const auto found = hardwareCursors_.find(name);
    return found == hardwareCursors_.end() ? nullptr : found->second;
}

void cMouseCursor::ApplyCursor() {
    if (requestedName_ == appliedName_)
        return;
    appliedName_ = requestedName_;
    if (hardwareMode_) {
        // Even while hidden: the window shows it once it is visible again.
        plat::CursorHandle cursor = FindHardwareCursor(appliedName_);
        SetWindowCursor(cursor ? cursor : Arrow());
    }
    const auto software = softwareCursors_.find(appliedName_);
    // A name without a software cursor leaves current_, hotSpot_ and the attached object as they
    // were.
    if (software == softwareCursors_.end())
        return;
    current_ = software->second.get();
    // A name without an offset keeps the previous hot spot.
    if (const auto hotSpot = hotSpots_.find(appliedName_); hotSpot != hotSpots_.end())
        hotSpot_ = hotSpot->second;
    if (!sceneObjectMode_ || !cursorsRoot_)
        return;
    // The previous object is hidden before the search, so at most one cursor object is active
    // afterwards.
    if (attached_)
        attached_->properties.active = false;
    attached_ = nullptr;
    const std::string* objectName = FindObjectName(appliedName_);
    // The object is looked up by name among the direct children of the cursors root, and the first
    // match is used.
    if (objectName)
        for (cGameObject* child : cursorsRoot_->node.children)
            if (child->name == *objectName) {
                attached_ = child;
                break;
            }
    if (attached_) {
        attached_->properties.active = !hardwareMode_ && !systemMode_;
        attached_->modelAnimation.Play("cursor_animation");
        MoveAttachedObject();
    }
    // Updating with zero time refreshes the newly activated object without advancing its
    // animations.
    cursorsRoot_->Update(0.0f);
}

void cMouseCursor::Update(float dt) {
    // A pending request is applied first, so this frame's animation and placement use the new
    // cursor.
    ApplyCursor();
    if (hardwareMode_)
        return;
    if (current_)
        AdvanceAttachedAnimation(current_, dt);
    MoveAttachedObject();
}

void cMouseCursor::MoveAttachedObject() {
    if (!sceneObjectMode_ || !attached_)
        return;
    cSceneManager* scene = cSceneManager::Instance();
    // Without a default camera, the scene manager's stored pick ray is used.
    const cRay ray = scene->GetDefaultCamera() ? scene->GetDefaultCamera()->GetLocalPickRay() : scene->pickRay;
    // x and y follow the mouse shifted by the hot spot. z is the hot spot's z plus depthOffset_.
    const cVector3 position{ray.origin.x + hotSpot_.x, ray.origin.y + hotSpot_.y, hotSpot_.z + depthOffset_};
    cMatrix placed;
    placed.InitTranslation(position);
    attached_->transform.localMatrix = placed;
    attached_->transform.localMatrixChanged = true;
    attached_->transform.localColour = colour_;
    attached_->transform.localColourChanged = true;
    if (cursorsRoot_) {
        cursorsRoot_->SetSortRecursive(100000);
        scene->RefreshObject(cursorsRoot_);
    }
}

void cMouseCursor::SetupCamera() {
    const cDirectXGraphics::LogicalScreen& screen = cDirectXGraphics::Instance()->GetLogicalScreen();
    camera_.SetOrtho(0.0f, 0.0f, float(screen.width), float(screen.height), 1.0f, 2000.0f);
    cMatrix world;
    world.InitTranslation({0.0f, 0.0f, -1000.0f});
    world.RotateTowards({0.0f, 0.0f, 0.0f});
    camera_.SetViewMatrix(world);
}

void cMouseCursor::DrawSoftwareCursor() {
    // The mesh is drawn here only in plain software mode. Scene-object mode draws through the
    // scene instead.
    if (hardwareMode_ || sceneObjectMode_ || !visible_ || !current_ || systemMode_)
        return;
    const float* mouse = cInputManager::Instance()->GetPosition(cInputManager::kMouse);
    cRay ray;
    const cMatrix identity;
    // The mouse position is turned into a ray through the orthographic cursor camera, and the mesh
    // is placed at its origin.
    camera_.GetPickRay({mouse[0], mouse[1], 0.0f}, &identity, ray);
    cMatrix world;
    world.InitTranslation({ray.origin.x + hotSpot_.x, ray.origin.y + hotSpot_.y, -5.0f});
    cDirectXGraphics* graphics = cDirectXGraphics::Instance();
    camera_.Apply();
    graphics->SetWorldTransform(world);
    // Depth test and lighting are switched off for the cursor and restored afterwards, so the
    // scene's render state is unchanged.
    const bool depthTest = graphics->IsDepthTestEnabled();
    const bool lighting = graphics->IsLightingEnabled();
    graphics->EnableDepthTest(false);
    graphics->EnableLighting(false);
    current_->Draw(cColor{1.0f, 1.0f, 1.0f, 1.0f});
    graphics->EnableDepthTest(depthTest);
    graphics->EnableLighting(lighting);
}

void cMouseCursor::LoadCursorObjects(bool sceneObjects) {
    // The mode is set even when the scene fails to load. ApplyCursor then stops at the null
    // cursorsRoot_.
    sceneObjectMode_ = sceneObjects;
    cResourceHandle handle;
    AssignSceneByName(handle, "cursors");
    const cSceneNode* root = handle ? handle.GetAs<cSceneResource>()->GetRoot() : nullptr;
    if (root) {
        cSceneManager* scene = cSceneManager::Instance();
        cGameObject* parent = scene->GetDefaultCamera();
        // The tree owns the objects; without a default camera they hang under the root.
        cursorsRoot_ = scene->CreateFromNode(root, parent ? parent : &scene->root);
        if (cursorsRoot_)
            for (cGameObject* child : cursorsRoot_->node.children)
                child->properties.active = false;
    }
    handle.Release();
}

void cMouseCursor::OnActivate(bool active) {
    if (hardwareMode_ || systemMode_)
        return;
    // In engine-drawn mode, an active window hides its own cursor and an inactive one shows the
    // arrow.
    SetWindowCursor(active ? nullptr : Arrow());
}

void CreateGameCursors(const XmlNode* cursorsGroup) {
    cMouseCursor* cursor = cMouseCursor::Instance();
    static const struct {
        const char* name;
        int id;
    } kHardware[] = {{"cursor", 102}, {"light", 101}, {"lens", 108}, {"hand", 107},         {"down", 103},
                     {"up", 104},     {"ul", 105},    {"ur", 106},   {"hot_animation", 102}};
    // Each entry loads its own handle, even where two names share an id. The destructor destroys
    // each handle.
    for (const auto& entry : kHardware)
        cursor->AddSystemCursor(entry.name, entry.id);
    // Objects load first, then the camera is set, then the cursor is shown. The software cursors
    // of the group are added afterwards.
    cursor->LoadCursorObjects(true);
    cursor->SetupCamera();
    cursor->SetVisible(true);
    for (const XmlNode* element = cursorsGroup ? cursorsGroup->firstChild : nullptr; element; element = element->next) {
        if (element->name != "cursor")
            continue;
        const std::string name = GetXmlAttribute(element, "name", "");
        cursor->AddCursor(name, GetXmlAttribute(element, "model", ""));
        // The offset is set only when the attribute is present. A malformed offset logs and leaves
        // the cursor without one.
        if (element->FindAttribute("offset")) {
            cVector3 offset;
            if (ParseOffset(GetXmlAttribute(element, "offset", ""), offset))
                cursor->SetCursorOffset(name, offset);
            else
                KLOG(kLogWarning, "Cursor \"%s\" has an offset that is not three numbers\n", name.c_str());
        }
    }
}
