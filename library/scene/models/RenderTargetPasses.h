// Steps shared by the objects that draw their subtree into a render target of their own ("render_target",
// "camera_screen"): the colour handed to the quad, and the targets their subtree pushes during the update.
#pragma once

#include <cstdint>

class cGameObject;
class cRenderTargetModel;

// The object's world colour tints the quad; the object then takes its parent's colour, so the subtree is drawn
// untinted.
void HandColourToQuad(cGameObject& object, cRenderTargetModel& quad);
// Pops the render targets pushed since the stack had that depth and answers how many.
int32_t PopTargetsPushedSince(int32_t depthBefore);
// Pushes that many render targets, each filled with the colour.
void PushFilledTargets(int32_t count, uint32_t argb);
