// Reading and rendering image recipes.
#include "ImageRecipe.h"

#include "LabelRenderer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace imggen {

namespace {

// ToSize rejects any image, atlas or cell side above this.
constexpr int kMaxSize = 4096;
// Run fails when use-nesting passes this depth, which also stops a macro that uses itself.
constexpr int kMaxMacroDepth = 8;
constexpr int kPadding = 2; // transparent texels around every atlas cell, so filtering never reaches a neighbour

std::string At(int line) {
    return "line " + std::to_string(line) + ": ";
}

// Splits on space, tab and CR. A word that starts with a quotation mark runs to the next one,
// keeps its spaces, and has no escapes; "" yields an empty word. A quote inside a bare word is
// kept as an ordinary character. False means only an unclosed quote.
bool SplitWords(const std::string& text, std::vector<std::string>& words) {
    words.clear();
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ' || text[i] == '\t' || text[i] == '\r') {
            ++i;
            continue;
        }
        if (text[i] == '"') {
            const size_t end = text.find('"', i + 1);
            if (end == std::string::npos)
                return false;
            words.push_back(text.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        size_t end = i;
        while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '\r')
            ++end;
        words.push_back(text.substr(i, end - i));
        i = end;
    }
    return true;
}

// The whole word must parse as a finite number; std::from_chars accepts no leading '+' and no
// spaces.
bool ToFloat(const std::string& word, float& value) {
    const char* end = word.data() + word.size();
    auto result = std::from_chars(word.data(), end, value);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(value);
}

bool ToInt(const std::string& word, int& value) {
    const char* end = word.data() + word.size();
    auto result = std::from_chars(word.data(), end, value);
    return result.ec == std::errc() && result.ptr == end;
}

bool ToSize(const std::string& w, const std::string& h, int& width, int& height) {
    return ToInt(w, width) && ToInt(h, height) && width > 0 && height > 0 && width <= kMaxSize && height <= kMaxSize;
}

// The word must be '#' and six or eight hex digits; six-digit forms get alpha FF appended.
// Example: "#336699" becomes 0x336699FF, which gives r=0.2, g=0.4, b=0.6, a=1.
bool ToColour(const std::string& word, Colour& colour) {
    if (word.size() != 7 && word.size() != 9)
        return false;
    if (word[0] != '#')
        return false;
    uint32_t value = 0;
    auto result = std::from_chars(word.data() + 1, word.data() + word.size(), value, 16);
    if (result.ec != std::errc() || result.ptr != word.data() + word.size())
        return false;
    if (word.size() == 7)
        value = value << 8 | 0xFF;
    colour = {float(value >> 24) / 255.0f, float(value >> 16 & 0xFF) / 255.0f, float(value >> 8 & 0xFF) / 255.0f,
              float(value & 0xFF) / 255.0f};
    return true;
}

// One look of an atlas cell.
struct Look {
    bool checked = false;
    // Restyle reads this value; 0 leaves the cell as painted.
    int kind = 0; // 0 normal, 1 mouse over, 2 pushed, 3 disabled
};

// Executes step lists against one canvas. Every failure writes a line-prefixed message into the
// caller's error string and returns false, which each level passes straight up.
class Painter {
public:
    Painter(const ImageRecipe& recipe, LabelRenderer& labels, std::string& error)
        : recipe_(recipe), labels_(labels), error_(error) {}

    // ox and oy are copies, so an origin step changes the offset for the rest of this list only;
    // it never leaks out of a macro into the list that used it.
    bool Run(Canvas& canvas, const std::vector<Step>& steps, float ox, float oy, bool checked, int depth) {
        if (depth > kMaxMacroDepth)
            return Fail(steps.empty() ? 0 : steps.front().line, "macros nest too deep");
        for (const Step& step : steps)
            if (!RunStep(canvas, step, ox, oy, checked, depth))
                return false;
        return true;
    }

private:
    bool Fail(int line, const std::string& text) {
        error_ = At(line) + text;
        return false;
    }

    bool Numbers(const Step& step, size_t from, size_t count, std::vector<float>& out) {
        out.clear();
        if (step.words.size() < from + count)
            return Fail(step.line, "\"" + step.words[0] + "\" needs " + std::to_string(count) + " numbers");
        for (size_t i = from; i < from + count; ++i) {
            float v = 0;
            if (!ToFloat(step.words[i], v))
                return Fail(step.line, "not a number: \"" + step.words[i] + "\"");
            out.push_back(v);
        }
        return true;
    }

    bool ColourAt(const Step& step, size_t index, Colour& colour) {
        if (index >= step.words.size() || !ToColour(step.words[index], colour))
            return Fail(step.line, "a colour #rrggbb or #rrggbbaa is expected as word " + std::to_string(index + 1));
        return true;
    }

    bool RunStep(Canvas& canvas, const Step& original, float& ox, float& oy, bool checked, int depth) {
        // The step is copied so that stripping the prefix leaves the recipe unchanged. Example:
        // "checked:circle …" runs as circle in checked looks and is skipped otherwise.
        Step step = original;
        std::string& op = step.words[0];
        if (op.rfind("checked:", 0) == 0 || op.rfind("unchecked:", 0) == 0) {
            const bool wantChecked = op[0] == 'c';
            op = op.substr(op.find(':') + 1);
            if (wantChecked != checked)
                return true;
        }
        std::vector<float> n;
        Colour c;
        const size_t count = step.words.size();
        if (op == "origin") {
            if (!Numbers(step, 1, 2, n))
                return false;
            // origin sets the offset outright, replacing any offset inherited from use rather than
            // adding to it.
            ox = n[0];
            oy = n[1];
        } else if (op == "fill") {
            if (!ColourAt(step, 1, c))
                return false;
            canvas.Fill(c);
        } else if (op == "gradient") {
            Colour second;
            if (count < 4 || (step.words[1] != "v" && step.words[1] != "h"))
                return Fail(step.line, "gradient v|h #first #second [x y w h]");
            if (!ColourAt(step, 2, c) || !ColourAt(step, 3, second))
                return false;
            // The default area is the whole canvas. Given any number past the colours, Numbers
            // requires all four.
            n = {0, 0, float(canvas.Width()), float(canvas.Height())};
            if (count > 4 && !Numbers(step, 4, 4, n))
                return false;
            canvas.Gradient(step.words[1] == "v", c, second, n[0] + ox, n[1] + oy, n[2], n[3]);
        } else if (op == "rect" || op == "frame" || op == "rrect") {
            // frame and rrect take a fifth number, the thickness or radius, and the colour follows
            // the numbers.
            const size_t numbers = op == "rect" ? 4 : 5;
            if (!Numbers(step, 1, numbers, n) || !ColourAt(step, 1 + numbers, c))
                return false;
            if (op == "rect")
                canvas.Rect(n[0] + ox, n[1] + oy, n[2], n[3], c);
            else if (op == "frame")
                canvas.Frame(n[0] + ox, n[1] + oy, n[2], n[3], n[4], c);
            else
                canvas.RoundedRect(n[0] + ox, n[1] + oy, n[2], n[3], n[4], c);
        } else if (op == "circle") {
            if (!Numbers(step, 1, 3, n) || !ColourAt(step, 4, c))
                return false;
            canvas.Circle(n[0] + ox, n[1] + oy, n[2], c);
        } else if (op == "ring") {
            if (!Numbers(step, 1, 4, n) || !ColourAt(step, 5, c))
                return false;
            canvas.Ring(n[0] + ox, n[1] + oy, n[2], n[3], c);
        } else if (op == "line") {
            if (!Numbers(step, 1, 5, n) || !ColourAt(step, 6, c))
                return false;
            canvas.Line(n[0] + ox, n[1] + oy, n[2] + ox, n[3] + oy, n[4], c);
        } else if (op == "poly") {
            if (!ColourAt(step, 1, c))
                return false;
            // count includes the op and the colour, so three points need 8 words, and the
            // coordinates must come in pairs.
            if (count < 8 || (count - 2) % 2 != 0)
                return Fail(step.line, "poly #colour x y x y x y ... (at least three points)");
            if (!Numbers(step, 2, count - 2, n))
                return false;
            std::vector<Point> points;
            for (size_t i = 0; i + 1 < n.size(); i += 2)
                points.push_back({n[i] + ox, n[i + 1] + oy});
            canvas.Polygon(points, c);
        } else if (op == "alpha") {
            if (count < 4 || (step.words[1] != "v" && step.words[1] != "h"))
                return Fail(step.line, "alpha v|h <from> <to> [x y w h]");
            std::vector<float> a;
            if (!Numbers(step, 2, 2, a))
                return false;
            n = {0, 0, float(canvas.Width()), float(canvas.Height())};
            if (count > 4 && !Numbers(step, 4, 4, n))
                return false;
            canvas.Alpha(step.words[1] == "v", a[0], a[1], n[0] + ox, n[1] + oy, n[2], n[3]);
        } else if (op == "label") {
            // label x y w h <pixels> <font> #colour left|centre|right "text"
            if (count != 10)
                return Fail(step.line, "label x y w h <pixels> <font file> #colour left|centre|right \"text\"");
            // Words 1–5 are x, y, w, h and the pixel size, which is truncated to int. Word 6 is
            // the font, 7 the colour, 8 the alignment and 9 the text.
            if (!Numbers(step, 1, 5, n) || !ColourAt(step, 7, c))
                return false;
            const std::string& a = step.words[8];
            if (a != "left" && a != "centre" && a != "right")
                return Fail(step.line, "alignment left, centre or right expected");
            const Align align = a == "left" ? Align::kLeft : a == "right" ? Align::kRight : Align::kCentre;
            std::string reason;
            if (!labels_.Draw(canvas, n[0] + ox, n[1] + oy, n[2], n[3], int(n[4]), step.words[6], c, align,
                              step.words[9], reason))
                return Fail(step.line, reason);
        } else if (op == "use") {
            if (count != 2 && count != 4)
                return Fail(step.line, "use <macro> [dx dy]");
            auto macro = recipe_.macros.find(step.words[1]);
            if (macro == recipe_.macros.end())
                return Fail(step.line, "no macro \"" + step.words[1] + "\"");
            // The macro runs with its offset added to the current origin, with the same checked
            // state, and one level deeper.
            n = {0, 0};
            if (count == 4 && !Numbers(step, 2, 2, n))
                return false;
            if (!Run(canvas, macro->second, ox + n[0], oy + n[1], checked, depth + 1))
                return false;
        } else {
            return Fail(step.line, "unknown step \"" + op + "\"");
        }
        return true;
    }

    const ImageRecipe& recipe_;
    LabelRenderer& labels_;
    std::string& error_;
};

// The look applied to a rendered cell: lighter under the mouse, darker and one pixel lower when pushed, grey and
// faded when disabled.
Canvas Restyle(const Canvas& cell, int kind) {
    Canvas out(cell.Width(), cell.Height());
    // In the pushed look, everything moves one pixel right and down, which leaves the top row and
    // left column transparent and drops the source's last row and column.
    const int shift = kind == 2 ? 1 : 0;
    for (int y = 0; y < cell.Height(); ++y)
        for (int x = 0; x < cell.Width(); ++x) {
            const int sx = x - shift, sy = y - shift;
            if (sx < 0 || sy < 0)
                continue;
            const float* s = cell.At(sx, sy);
            float* d = out.At(x, y);
            for (int k = 0; k < 4; ++k)
                d[k] = s[k];
            if (kind == 1) {
                for (int k = 0; k < 3; ++k)
                    d[k] = d[k] + (d[3] - d[k]) * 0.25f;
            } else if (kind == 2) {
                for (int k = 0; k < 3; ++k)
                    d[k] *= 0.8f;
            } else if (kind == 3) {
                // Luminance weights of 0.3/0.59/0.11, darkened by 0.6. Scaling all four channels
                // by 0.7 afterwards keeps the pixel premultiplied.
                const float grey = (d[0] * 0.3f + d[1] * 0.59f + d[2] * 0.11f) * 0.6f;
                for (int k = 0; k < 3; ++k)
                    d[k] = grey;
                for (int k = 0; k < 4; ++k)
                    d[k] *= 0.7f;
            }
        }
    return out;
}

} // namespace

bool ParseImageRecipe(const std::string& text, ImageRecipe& recipe, std::string& error) {
    // target is where ordinary steps go: a macro, the open job's own steps, or the open cell. It
    // is null outside any block.
    recipe = ImageRecipe();
    std::istringstream lines(text);
    std::string raw;
    int line = 0;
    std::vector<Step>* target = nullptr; // where steps go
    ImageJob* job = nullptr;
    bool inCell = false, inMacro = false;
    while (std::getline(lines, raw)) {
        ++line;
        std::vector<std::string> words;
        if (!SplitWords(raw, words)) {
            error = At(line) + "a quotation mark is not closed";
            return false;
        }
        // A line whose first word starts with '#' is a comment.
        if (words.empty() || words[0][0] == '#')
            continue;
        const std::string& key = words[0];
        if (key == "define") {
            if (job || inMacro || words.size() != 2) {
                error = At(line) + "\"define <name>\" stands outside images and macros";
                return false;
            }
            inMacro = true;
            // Defining a name again clears its earlier steps, so the last definition wins.
            target = &recipe.macros[words[1]];
            target->clear();
        } else if (key == "enddefine") {
            if (!inMacro) {
                error = At(line) + "\"enddefine\" without \"define\"";
                return false;
            }
            inMacro = false;
            target = nullptr;
        } else if (key == "image" || key == "atlas") {
            if (job || inMacro) {
                error = At(line) + "\"" + key + "\" inside another block";
                return false;
            }
            ImageJob next;
            next.line = line;
            const size_t fixed = key == "image" ? 4 : 5;
            // fixed is the word count the keyword needs before any quality= options.
            if (words.size() < fixed || !ToSize(words[2], words[3], next.width, next.height)) {
                error = At(line) + (key == "image" ? "image <path> <width> <height> [quality=<n>]"
                                                   : "atlas <path> <width> <height> plain|button|checkbox");
                return false;
            }
            next.path = words[1];
            if (key == "atlas") {
                const std::string& kind = words[4];
                next.atlas = kind == "plain"      ? AtlasKind::kPlain
                             : kind == "button"   ? AtlasKind::kButton
                             : kind == "checkbox" ? AtlasKind::kCheckbox
                                                  : AtlasKind::kNone;
                if (next.atlas == AtlasKind::kNone) {
                    error = At(line) + "atlas kind plain, button or checkbox expected";
                    return false;
                }
            }
            // Every extra word must be quality=1..100; when it is repeated, the last one wins.
            for (size_t i = fixed; i < words.size(); ++i)
                if (words[i].rfind("quality=", 0) != 0 || !ToInt(words[i].substr(8), next.quality) ||
                    next.quality < 1 || next.quality > 100) {
                    error = At(line) + "unknown option \"" + words[i] + "\" (quality=1..100)";
                    return false;
                }
            recipe.jobs.push_back(next);
            // The pointer stays valid, since nothing is pushed to jobs again until end clears job.
            job = &recipe.jobs.back();
            target = &job->steps;
        } else if (key == "cell") {
            Cell cell;
            cell.line = line;
            // A cell needs an open atlas and no open cell. Inside a macro, job is null, so cells
            // are refused there too.
            if (!job || job->atlas == AtlasKind::kNone || inCell || words.size() != 4 ||
                !ToSize(words[2], words[3], cell.width, cell.height)) {
                error = At(line) + "\"cell <name> <width> <height>\" belongs in an atlas";
                return false;
            }
            cell.name = words[1];
            job->cells.push_back(cell);
            inCell = true;
            target = &job->cells.back().steps;
        } else if (key == "endcell") {
            if (!inCell) {
                error = At(line) + "\"endcell\" without \"cell\"";
                return false;
            }
            inCell = false;
            // After endcell, steps go to the atlas's own background list again.
            target = &job->steps;
        } else if (key == "end") {
            if (!job || inCell) {
                error = At(line) + "\"end\" without an open image or atlas";
                return false;
            }
            job = nullptr;
            target = nullptr;
        } else {
            if (!target) {
                error = At(line) + "the step \"" + key + "\" stands outside an image, atlas cell or macro";
                return false;
            }
            target->push_back({line, words});
        }
    }
    // An open cell implies an open job, so this check also catches an unclosed cell.
    if (job || inMacro) {
        error = "the recipe ends inside a block";
        return false;
    }
    return true;
}

bool RenderJob(const ImageRecipe& recipe, const ImageJob& job, LabelRenderer& labels, RenderedImage& image,
               std::string& error) {
    image = RenderedImage();
    image.width = job.width;
    image.height = job.height;
    Canvas canvas(job.width, job.height);
    Painter painter(recipe, labels, error);
    // The job's own steps paint the whole canvas first; cells are then composited over them.
    if (!painter.Run(canvas, job.steps, 0, 0, false, 0))
        return false;

    // Cells are packed on shelves inside the region of the normal look, then drawn once per look.
    int columns = 1, rows = 1;
    if (job.atlas == AtlasKind::kButton)
        columns = rows = 2;
    else if (job.atlas == AtlasKind::kCheckbox)
        columns = 4, rows = 2;
    // Example: a checkbox atlas of 512×256 gives eight regions of 128×128.
    const int regionW = job.width / columns, regionH = job.height / rows;
    // Taller cells first fill the shelves better; the map keeps the recipe's order.
    std::vector<size_t> order(job.cells.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // stable_sort keeps recipe order among cells of equal height. image.cells is filled by
    // original index, so the output keeps recipe order.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return job.cells[a].height > job.cells[b].height; });
    image.cells.resize(job.cells.size());
    // Shelf packing: x moves right along a shelf, and when a cell would cross the region's right
    // edge, a new shelf starts below the tallest cell so far plus padding. Example: regionW 64,
    // two cells 30 wide: the first sits at x=2, and the second would end at 34+30+2 = 66, so it
    // wraps.
    int x = kPadding, y = kPadding, shelf = 0;
    for (size_t index : order) {
        const Cell& cell = job.cells[index];
        if (x + cell.width + kPadding > regionW) {
            x = kPadding;
            y += shelf + kPadding;
            shelf = 0;
        }
        // Still too wide after wrapping means the cell is wider than the region minus its padding.
        if (x + cell.width + kPadding > regionW || y + cell.height + kPadding > regionH) {
            error = At(cell.line) + "the cell \"" + cell.name + "\" does not fit in the atlas";
            return false;
        }
        // Looks by region: button quadrants (normal, over; pushed, disabled); check box cells in the order of the
        // controls' offset table.
        static const Look kButtonLooks[4] = {{false, 0}, {false, 1}, {false, 2}, {false, 3}};
        static const Look kCheckLooks[8] = {{false, 0}, {false, 1}, {false, 2}, {true, 0},
                                            {true, 1},  {true, 2},  {false, 3}, {true, 3}};
        const int regions = columns * rows;
        for (int r = 0; r < regions; ++r) {
            // Region r sits at column r % columns and row r / columns. A plain atlas has only
            // region 0, with the default look.
            const Look look = job.atlas == AtlasKind::kButton     ? kButtonLooks[r]
                              : job.atlas == AtlasKind::kCheckbox ? kCheckLooks[r]
                                                                  : Look{};
            Canvas face(cell.width, cell.height);
            // Each look repaints the cell from its steps with its own checked state and origin 0,
            // so checked: and unchecked: steps can differ per region.
            if (!painter.Run(face, cell.steps, 0, 0, look.checked, 0))
                return false;
            const Canvas styled = look.kind ? Restyle(face, look.kind) : face;
            canvas.Draw(styled, (r % columns) * regionW + x, (r / columns) * regionH + y);
        }
        // UVs are fractions of the whole texture and describe the cell's place in region 0. The
        // other looks lie at the same offset inside their own regions.
        image.cells[index] = {cell.name,
                              float(x) / job.width,
                              float(y) / job.height,
                              float(x + cell.width) / job.width,
                              float(y + cell.height) / job.height,
                              cell.width,
                              cell.height};
        x += cell.width + kPadding;
        shelf = std::max(shelf, cell.height);
    }
    image.argb = canvas.ToArgb();
    return true;
}

std::string TextureName(const std::string& path) {
    // Drops the directory and the last extension, then lowercases. Example: "ui/Button.PNG" gives
    // "button"; a name without a dot is kept whole.
    std::string name = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    name = name.substr(0, name.rfind('.'));
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return name;
}

std::string AtlasMapText(const ImageJob& job, const RenderedImage& image) {
    // The kind word is chosen by the integer value of the job's atlas kind.
    static const char* kKinds[] = {"none", "plain", "button", "checkbox"};
    std::string text = "atlas " + TextureName(job.path) + " " + std::to_string(job.width) + " " +
                       std::to_string(job.height) + " " + kKinds[int(job.atlas)] + "\n";
    char buffer[256];
    // One line per cell in recipe order, with UVs to six decimals followed by the cell's pixel
    // size.
    for (const CellUv& cell : image.cells) {
        std::snprintf(buffer, sizeof buffer, "cell %s %.6f %.6f %.6f %.6f %d %d\n", cell.name.c_str(), cell.u0, cell.v0,
                      cell.u1, cell.v1, cell.width, cell.height);
        text += buffer;
    }
    return text;
}

} // namespace imggen
