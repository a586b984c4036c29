// The game's layer over the engine cursor: the tooltip beside the mouse, objects and an image carried on the
// cursor, the slow-down effect, the cursor's fade-in after a location change, and the mouse switch.
#pragma once

#include "framework/cKeyframeTrack.h"
#include "framework/cVector3.h"
#include "graphics/text/cTextMesh.h"
#include "scene/core/cDeleteObserver.h"
#include "scene/core/cGameObject.h"

#include <memory>
#include <string>
#include <vector>

class cDeviceMeshInstance;
class cGamePanel;

class cGameCursorManager : public cGameObject, public cDeleteObserver {
public:
    explicit cGameCursorManager(cGamePanel* panel);
    ~cGameCursorManager() override;

    bool OnInput() override;
    void Draw() override;
    int Update(float dt) override;

    // Lays the text out only when it differs from the current one; empty hides the tooltip.
    void SetTooltip(const std::u16string& text);
    void ClearTooltip() { SetTooltip(std::u16string()); }
    void Attach(cGameObject* object);
    // Null: every object.
    void Detach(cGameObject* object);
    bool IsAttached(const cGameObject* object) const;
    void SetMouseEnabled(bool enabled);
    void StartSlowdown();
    void EndSlowdown();
    // The engine cursor, unless a slow-down holds the hot one.
    void SetCursor(const std::string& name);
    void FadeIn(float duration);
    // Where the tooltip is drawn for the mouse at (x, y): beside it, above it near the top, and pulled left so
    // that it ends at x 1000.
    cVector3 PlaceTooltip(float x, float y) const;
    // The image carried at the mouse (null: none); the previous one is deleted.
    void SetAttachedImage(std::unique_ptr<cDeviceMeshInstance> image);

    void OnObjectDeleted(cGameObject* object) override;

    cGamePanel* panel;
    std::vector<cGameObject*> attached;
    std::u16string tooltip;
    cTextMesh tooltipMesh;
    bool mouseEnabled = true;
    std::string savedCursor;
    float slowdownTimer = 0.0f;
    cKeyframeTrack fadeTrack;
    bool fadeActive = false;
    std::unique_ptr<cDeviceMeshInstance> attachedImage;
    cVector3 attachedImageOffset{0.0f, 0.0f, 0.0f};
    cVector3 attachedImageScale{1.0f, 1.0f, 1.0f};

private:
    void DrawTooltip();
    void DrawAttachedImage();
    void ApplyCursorColour(const cColor& colour);
};
