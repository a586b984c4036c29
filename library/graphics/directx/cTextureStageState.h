// The fixed-function setup of one texture stage: colour and alpha operations with their arguments, and which
// texture coordinates it reads (with optional generation flags, -1 for none). All values are Direct3D's.
#pragma once

#include "platform/d3d9/d3d9.h"

#include <cstdint>

struct cTextureStageState {
    int32_t colorOp = D3DTOP_DISABLE;
    int32_t alphaOp = D3DTOP_DISABLE;
    int32_t colorArg1 = D3DTA_TEXTURE;
    int32_t colorArg2 = D3DTA_CURRENT;
    int32_t alphaArg1 = D3DTA_TEXTURE;
    int32_t alphaArg2 = D3DTA_CURRENT;
    int32_t texCoordIndex = 0;
    int32_t texCoordGeneration = -1;

    bool operator==(const cTextureStageState&) const = default;

    // The texture times the given argument (the diffuse colour, the texture factor ...), for colour and alpha.
    static cTextureStageState Modulate(int32_t secondArgument) {
        cTextureStageState stage;
        stage.colorOp = stage.alphaOp = D3DTOP_MODULATE;
        stage.colorArg1 = stage.alphaArg1 = D3DTA_TEXTURE;
        stage.colorArg2 = stage.alphaArg2 = secondArgument;
        return stage;
    }
};
