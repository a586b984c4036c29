// The device's deliberate departures from Direct3D 9 and their once-only log lines.
#include "platform/d3d9/Departures.h"

#include "platform/d3d9/Resources.h"

#include <cstdint>

namespace plat::d3d9 {

namespace {

// Indexed by the Departure's value, so the lines must follow the enum's order; the assertion below
// checks only their count.
const char* const kLines[] = {
    "a stage reads a texture where none is bound: it reads opaque white",
    "D3DTA_SPECULAR is read as opaque black (no specular colour reaches the pixel stage)",
    "fog is enabled but not applied",
    "BORDER and MIRRORONCE addressing clamp to the edge texel",
    "a linear mip filter picks the nearest mip level",
    "anisotropic and higher filters sample as linear",
    "stage operations other than select and modulate modulate their arguments",
};
static_assert(sizeof(kLines) / sizeof(kLines[0]) == static_cast<size_t>(Departure::Count));

// Only disable, the two selects and modulate are done as Direct3D 9 defines them; any other
// operation counts as unknown.
bool UnknownOp(int op) {
    return op != D3DTOP_DISABLE && op != D3DTOP_SELECTARG1 && op != D3DTOP_SELECTARG2 && op != D3DTOP_MODULATE;
}

} // namespace

// noted is the caller's mask with one bit per Departure, so each departure is logged once per
// mask; Departure values must stay below 32 for the shift.
void NoteDeparture(Departure departure, uint32_t& noted) {
    const uint32_t bit = 1u << static_cast<int>(departure);
    if (noted & bit)
        return;
    noted |= bit;
    // What the device knowingly does otherwise is worth knowing once, not a fault.
    LogInfo("departure from Direct3D 9: %s", kLines[static_cast<int>(departure)]);
}

void NoteDepartures(const DrawState& draw, const DWORD* const* samplerStates, bool fogEnabled, uint32_t& noted) {
    if (fogEnabled)
        NoteDeparture(Departure::Fog, noted);
    for (int st = 0; st < kMaxStages; ++st) {
        // With a pixel program, or for a stage at or beyond stageCount, whether the stage samples
        // comes from the program's flags, and its stage operations are not checked.
        bool sampled = draw.programHasTexture[st];
        if (!draw.pixelProgram && st < draw.stageCount) {
            const StageState& stage = draw.stages[st];
            if (UnknownOp(stage.colorOp) || UnknownOp(stage.alphaOp))
                NoteDeparture(Departure::UnknownStageOperation, noted);
            if (StageReads(stage.colorOp, stage.colorArg1, stage.colorArg2, D3DTA_SPECULAR) ||
                StageReads(stage.alphaOp, stage.alphaArg1, stage.alphaArg2, D3DTA_SPECULAR))
                NoteDeparture(Departure::SpecularArgument, noted);
            if (stage.usesTexture && !stage.hasTexture)
                NoteDeparture(Departure::UntexturedStage, noted);
            // A fixed-function stage samples only when it uses a texture and one is bound.
            sampled = stage.usesTexture && stage.hasTexture;
        }
        if (!sampled)
            continue;
        // One array of sampler states per stage, indexed by D3DSAMP_ value.
        const DWORD* ss = samplerStates[st];
        for (DWORD address : {ss[D3DSAMP_ADDRESSU], ss[D3DSAMP_ADDRESSV]})
            if (address == D3DTADDRESS_BORDER || address == D3DTADDRESS_MIRRORONCE)
                NoteDeparture(Departure::BorderAddressing, noted);
        if (ss[D3DSAMP_MIPFILTER] != D3DTEXF_NONE && ss[D3DSAMP_MIPFILTER] != D3DTEXF_POINT)
            NoteDeparture(Departure::LinearMipFilter, noted);
        // Every filter value above linear, anisotropic included, counts as this one departure.
        if (ss[D3DSAMP_MINFILTER] > D3DTEXF_LINEAR || ss[D3DSAMP_MAGFILTER] > D3DTEXF_LINEAR)
            NoteDeparture(Departure::AnisotropicFilter, noted);
    }
}

} // namespace plat::d3d9
