// A post-effect pass: one texture (the source) drawn into another (the target) through a shader effect, on the
// full-screen quad. The passes differ in the parameters they set and the size of the target they make.
#pragma once

#include "resource_man/cResourceHandle.h"

#include <memory>
#include <string>

class cDirectXShaderEffect;
class cDirectXTexture;

class cPostEffect {
public:
    // Holds the "fx" resource of that name; without one (shaders off, or no such file) the pass draws nothing.
    explicit cPostEffect(const std::string& effectName);
    virtual ~cPostEffect();
    cPostEffect(const cPostEffect&) = delete;
    cPostEffect& operator=(const cPostEffect&) = delete;

    // The quad through the effect's next pass; nothing when the effect is missing or its pass fails (the quad is
    // in clip space and means nothing without the effect).
    virtual void DrawQuad();
    // A 32-bit render-target texture of the size this pass writes.
    virtual std::unique_ptr<cDirectXTexture> CreateTarget() = 0;
    // Draws the source into the target (null: the current target, the top of the render-target stack or the back
    // buffer) and leaves the target current, with the viewport back at the full viewport's size. A null source
    // does nothing.
    virtual void Render(cDirectXTexture* source, cDirectXTexture* target) = 0;

    // The pass's effect, or null.
    cDirectXShaderEffect* GetEffect() const;

protected:
    // The viewport becomes the whole image of the current render target; its width and height come back.
    static void SetTargetViewport(int& width, int& height);
    // The viewport at (0, 0) with the full viewport's width and height.
    static void RestoreViewport();
    // Clamped, linear sampling on the stage.
    static void SetClampedLinear(int stage);
    // A render-target texture in the default pool.
    static std::unique_ptr<cDirectXTexture> MakeTarget(int width, int height);

    cResourceHandle effect_;
};
