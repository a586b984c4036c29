// The "render_target" object: draws its subtree into a texture with its own queue and shows the picture on its
// quad model, every frame or, after RequestRender, captured once and then frozen.
#pragma once

#include "framework/cSharedPtr.h"
#include "scene/core/cGameObject.h"
#include "scene/models/cRenderTargetModel.h"

#include <cstdint>

class cDirectXTexture;

class cGameRenderTarget : public cGameObject {
public:
    cGameRenderTarget(const std::string& name, cGameObject* parent);
    ~cGameRenderTarget() override;

    void Draw() override;
    void CollectDrawItems(cDrawQueue& queue, cCamera** camera) override;
    int Update(float dt) override;
    const char* GetTypeName() override;

    // Wants a captured picture: the next draw while active renders into the held texture once, later draws show
    // it. The first texture held stays (the given one or, for null, a new one the size of the current target).
    void RequestRender(const cSharedPtr<cDirectXTexture>& texture);
    // Draws the subtree into the texture (null: a target pushed on the device's stack) and shows it.
    void RenderToTexture(cDirectXTexture* texture);
    // The quad model plays an animation, or force is set.
    bool IsActiveTarget();

    cRenderTargetModel quadModel;
    cDrawQueue ownQueue;
    // Render targets pushed during the subtree's update.
    int32_t pushedCount = 0;
    bool force = false;
    bool enabled = true;
    bool inOwnPass = false;
    // Stored only.
    bool autoSize = false;
    bool requestPending = false;
    bool captured = false;
    cSharedPtr<cDirectXTexture> heldTexture;
    bool clearZ = false;
    uint32_t fillColor = 0;
};
