// Recipes of the image generator: pictures and atlases described as drawing steps, one per line, read into plain
// records and rendered onto canvases; atlases also give the UV rectangle of every cell.
//
//   define <macro> ... enddefine           steps that "use <macro> [dx dy]" draws again
//   image <path> <width> <height> [quality=<n>] ... end
//   atlas <path> <width> <height> plain|button|checkbox ... end, holding cells:
//     cell <name> <width> <height> ... endcell
//
// Paths are relative to the demo folder; a path starting with "@" is relative to the work folder instead (for
// files that are not game data). The extension picks the file kind: png, jpg, bmp (8-bit palette).
#pragma once

#include "Canvas.h"

#include <map>
#include <string>
#include <vector>

namespace imggen {

class LabelRenderer;

struct Step {
    int line = 0;
    std::vector<std::string> words;
};

struct Cell {
    int line = 0;
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<Step> steps;
};

// How an atlas lays out the looks of its cells. A button sheet holds every cell four times, one per quadrant
// (normal, mouse over, pushed, disabled: the controls move the texture by half the texture); a check box sheet
// eight times, in cells a quarter wide and half high. Steps prefixed "checked:" or "unchecked:" draw only in
// those looks.
enum class AtlasKind { kNone, kPlain, kButton, kCheckbox };

struct ImageJob {
    int line = 0;
    std::string path;
    int width = 0;
    int height = 0;
    int quality = 85;
    AtlasKind atlas = AtlasKind::kNone;
    std::vector<Step> steps; // drawn first, under the cells
    std::vector<Cell> cells;
};

struct ImageRecipe {
    std::map<std::string, std::vector<Step>> macros;
    std::vector<ImageJob> jobs;
};

// The cell's rectangle in texture coordinates (its normal look) and its size in pixels.
struct CellUv {
    std::string name;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    int width = 0;
    int height = 0;
};

struct RenderedImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;
    std::vector<CellUv> cells;
};

// Blank lines and "#" comments are skipped; words are split at blanks, a double-quoted word may hold blanks.
bool ParseImageRecipe(const std::string& text, ImageRecipe& recipe, std::string& error);

bool RenderJob(const ImageRecipe& recipe, const ImageJob& job, LabelRenderer& labels, RenderedImage& image,
               std::string& error);

// The resource name of a job's texture: its file name without folder and extension, lower-cased.
std::string TextureName(const std::string& path);

// The UV map of an atlas, read by the scene compiler: "atlas <texture> <width> <height> <kind>", then one line
// "cell <name> <u0> <v0> <u1> <v1> <width> <height>" per cell.
std::string AtlasMapText(const ImageJob& job, const RenderedImage& image);

} // namespace imggen
