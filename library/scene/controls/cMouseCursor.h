// The mouse pointer service: named cursors shown as the window's hardware cursor (an image of the executable),
// the system arrow, a mesh drawn by the engine, or an object of the "cursors" scene moved to the mouse.
#pragma once

#include "framework/cColor.h"
#include "framework/cDelegate.h"
#include "framework/cSharedPtr.h"
#include "framework/cSingletonInstance.h"
#include "framework/cVector3.h"
#include "graphics/cCamera.h"
#include "graphics/mesh/cDeviceMeshInstance.h"
#include "platform/window/Cursor.h"

#include <map>
#include <memory>
#include <string>

class cGameObject;
class XmlNode;

class cMouseCursor : public cSingletonInstance<cMouseCursor> {
public:
    cMouseCursor();
    ~cMouseCursor() override;

    // Takes effect at the next Update; a later request in the same frame replaces it.
    void SetCursor(const std::string& name);
    void SetVisible(bool visible);
    void SetHardwareCursor(bool on);
    bool GetHardwareCursor() const { return hardwareMode_; }
    void SetSystemCursor(bool on);
    bool GetSystemCursor() const { return systemMode_; }
    // The executable's cursor image of that id under the name; a name keeps its first cursor.
    void AddSystemCursor(const std::string& name, int resourceId);
    // The software cursor: a mesh "scene.mesh" with the "default" effect; in the "cursors" scene its object is
    // the model name without "cursors.g_".
    void AddCursor(const std::string& name, const std::string& modelName);
    void SetCursorOffset(const std::string& name, const cVector3& offset);
    // Scene-object mode, with the objects built from the "cursors" scene under the default camera.
    void LoadCursorObjects(bool sceneObjects);
    void SetupCamera();
    // Once per frame after the scene update.
    void Update(float dt);
    void MoveAttachedObject();
    // The colour the cursor object takes at its next placement (the game fades the cursor in with it).
    void SetColour(const cColor& colour) { colour_ = colour; }
    const cColor& GetColour() const { return colour_; }
    // After the scene and before the frame statistics.
    void DrawSoftwareCursor();
    void OnActivate(bool active);

    bool IsVisible() const { return visible_; }
    bool IsSceneObjectMode() const { return sceneObjectMode_; }
    const std::string& GetAppliedName() const { return appliedName_; }
    const std::string& GetRequestedName() const { return requestedName_; }
    const cVector3& GetHotSpot() const { return hotSpot_; }
    cDeviceMeshInstance* GetCurrentRecord() const { return current_; }
    cGameObject* GetCursorsRoot() const { return cursorsRoot_; }
    cGameObject* GetAttachedObject() const { return attached_; }
    const std::string* FindObjectName(const std::string& name) const;
    // The hardware cursor registered under the name; null when none.
    plat::CursorHandle FindHardwareCursor(const std::string& name) const;

private:
    void ApplyCursor();
    // The window's cursor through the application frame.
    static void SetWindowCursor(plat::CursorHandle cursor);
    static plat::CursorHandle Arrow();

    std::map<std::string, std::unique_ptr<cDeviceMeshInstance>> softwareCursors_;
    std::map<std::string, std::string> objectNames_;
    std::map<std::string, cVector3> hotSpots_;
    std::map<std::string, plat::CursorHandle> hardwareCursors_;
    cDeviceMeshInstance* current_ = nullptr;
    cVector3 hotSpot_{0.0f, 0.0f, 0.0f};
    cCamera camera_;
    std::string appliedName_;
    std::string requestedName_;
    bool visible_ = false;
    bool hardwareMode_ = false;
    bool systemMode_ = false;
    bool sceneObjectMode_ = false;
    cGameObject* cursorsRoot_ = nullptr;
    cGameObject* attached_ = nullptr;
    cColor colour_{1.0f, 1.0f, 1.0f, 1.0f};
    float depthOffset_ = -1750.0f;
    cSharedPtr<cDelegate> activationListener_;
};

// The game's start: the hardware cursors 101 to 108 under their names, scene-object mode, the camera, the
// software cursors of the game configuration's "cursors" group (null: none) and the cursor shown.
void CreateGameCursors(const XmlNode* cursorsGroup);
