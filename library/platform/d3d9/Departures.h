// The ways the software device differs from Direct3D 9 on purpose, listed in one place; each is logged once per
// device, the first time a draw meets it.
#pragma once

#include "platform/d3d9/Pipeline.h"

namespace plat::d3d9 {

enum class Departure {
    UntexturedStage,       // a stage reading a texture where none is bound reads opaque white
    SpecularArgument,      // D3DTA_SPECULAR reads opaque black: no specular colour reaches the pixel stage
    Fog,                   // fog is not applied
    BorderAddressing,      // BORDER and MIRRORONCE addressing clamp to the edge texel
    LinearMipFilter,       // a linear mip filter picks the nearest level, as the point filter does
    AnisotropicFilter,     // anisotropic (and any other higher) filtering samples as linear
    UnknownStageOperation, // stage operations other than select and modulate modulate their arguments
    Count
};

// Logs the departure's line unless its bit is set in noted, and sets it.
void NoteDeparture(Departure departure, uint32_t& noted);

// Notes the departures a draw with these states makes: its decoded stages, the sampler states of each stage
// (kMaxStages of them) and whether fog is on.
void NoteDepartures(const DrawState& draw, const DWORD* const* samplerStates, bool fogEnabled, uint32_t& noted);

} // namespace plat::d3d9
