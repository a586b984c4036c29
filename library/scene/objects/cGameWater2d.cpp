// The water object's frame step.
#include "scene/objects/cGameWater2d.h"

#include "framework/cLog.h"
#include "graphics/directx/DirectXGlobals.h"
#include "graphics/shader/cDirectXShaderEffect.h"

cGameWater2d::cGameWater2d(const std::string& name, cGameObject* parent) : cGameGeometry(name, parent) {
    cPropertyMap& map = properties.map;
    map.BindInt("frames", &frames);
    map.BindInt("frames_per_line", &framesPerLine);
    map.BindFloatProperty("speed", &speed);
}

const char* cGameWater2d::GetTypeName() {
    return "water2d";
}

cMatrix cGameWater2d::FrameMatrix() const {
    cMatrix m;
    // Scene data sets these: a grid without columns or a cycle without length shows the first cell.
    if (framesPerLine <= 0)
        return m;
    // With the defaults (60 frames, 8 per line, 2 s) at time 1.0: fraction 0.5, frame 30, row 3,
    // column 6, cell 0.125, so the offset is (0.75, 0.375) and the scale 0.125.
    const float fraction = speed > 0.0f ? time / speed : 0.0f;
    // The fraction stays below 1 because Update keeps time below speed.
    const int32_t frame = int32_t(float(frames) * fraction);
    const int32_t row = frame / framesPerLine;
    const int32_t column = frame % framesPerLine;
    const float cell = 1.0f / float(framesPerLine);
    m.m[0][0] = m.m[1][1] = cell;
    m.m[2][0] = float(column) * cell;
    m.m[2][1] = float(row) * cell;
    return m;
}

int cGameWater2d::Update(float dt) {
    cGameObject::Update(dt);
    time += dt;
    // The negated test also resets time when speed is 0 or negative, so time stays in [0, speed)
    // whenever speed is positive.
    if (!(time < speed))
        time = 0.0f;
    const cMatrix matrix = FrameMatrix();
    cDirectXShaderEffect* current = meshModel.meshInstance.GetShaderEffect();
    // The parameter lookup runs only when the mesh's effect pointer changes; a null effect gives
    // an empty parameter.
    if (current != effect) {
        effect = current;
        bumpMatrix = effect ? effect->GetParameter("g_BumpMatrix") : cEffectParameter();
    }
    // If the effect has no "g_BumpMatrix", nothing is set.
    if (bumpMatrix.IsValid())
        bumpMatrix.SetMatrix(ToD3DXMatrix(matrix));
    return 0;
}
