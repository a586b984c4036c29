// The program's system message box on an X display, met as a person meets it: found by its title, its lines read
// where they are drawn, its button clicked where its label is.
//
// The box is SDL's own X11 box. It draws its text with an X core font set of the pattern below, in the locale of
// the environment, and does not open where the server has no such font: the program then has only its stderr
// line. A line is read by drawing it in that font here and finding those very pixels in the box's picture.
//
//     Environment environment{{"DISPLAY", x.Name()}, {"PATH", SystemMessageBox::SearchPath()}};
//     ... the program started with it ...
//     SystemMessageBox box(x, "Error");
//     if (SystemMessageBox::CanOpen(x)) {
//         ASSERT_TRUE(box.WaitShown(*game, 60));
//         EXPECT_TRUE(box.Shows(*game, "Can not create profile folder: ..."));
//         EXPECT_TRUE(box.Click(*game, "OK"));
//     }
#pragma once

#include "ChildProcess.h"
#include "XServer.h"

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace e2e {

class SystemMessageBox {
public:
    // Whether a box can open on the display at all.
    static bool CanOpen(XServer& x) {
        XFontSet font = OpenFont(x.Get());
        if (font)
            XFreeFontSet(x.Get(), font);
        return font != nullptr;
    }

    // The PATH for a program whose box is met here: SDL asks zenity for the box first when it finds it, and that
    // dialog, drawn by GTK, is not read here. Without it the box is SDL's own on every machine.
    static std::string SearchPath() {
        const char* path = std::getenv("PATH");
        std::stringstream folders(path ? path : "");
        std::string kept;
        for (std::string folder; std::getline(folders, folder, ':');)
            if (access((folder + "/zenity").c_str(), X_OK) != 0)
                kept += (kept.empty() ? "" : ":") + folder;
        return kept;
    }

    SystemMessageBox(XServer& x, std::string title) : x_(x), title_(std::move(title)) {}
    SystemMessageBox(const SystemMessageBox&) = delete;
    SystemMessageBox& operator=(const SystemMessageBox&) = delete;
    ~SystemMessageBox() {
        if (font_ && x_.Up())
            XFreeFontSet(x_.Get(), font_);
    }

    // Waits until the box is on the screen; false when the program ended first or the time ran out.
    bool WaitShown(ChildProcess& program, double seconds) {
        return program.WaitFor([&] { return Viewable() || !program.Running(); }, seconds) && Viewable();
    }
    // Whether the line is drawn in the box, given the time to draw it (a second or two on a loaded machine; the
    // default leaves room for one ten times slower).
    bool Shows(ChildProcess& program, const std::string& line, double seconds = 60) {
        return program.WaitFor([&] { return Where(line).has_value(); }, seconds);
    }
    // Clicks where the label (a button's) is drawn and waits until the box is gone.
    bool Click(ChildProcess& program, const std::string& label, double seconds = 60) {
        std::optional<std::pair<int, int>> at;
        return program.WaitFor([&] { return (at = Where(label)).has_value(); }, seconds) &&
               x_.Click(window_, at->first, at->second) &&
               program.WaitFor([&] { return x_.Find(title_) == 0; }, seconds);
    }

private:
    static constexpr const char* kFontPattern = "-*-*-medium-r-normal--*-120-*-*-*-*-*-*";

    // SDL takes the environment's locale while its box is up, and the font set depends on it.
    static XFontSet OpenFont(Display* display) {
        const std::string locale = std::setlocale(LC_ALL, nullptr);
        std::setlocale(LC_ALL, "");
        char** missing = nullptr;
        int missingCount = 0;
        char* fallback = nullptr;
        XFontSet font = XCreateFontSet(display, kFontPattern, &missing, &missingCount, &fallback);
        if (missing)
            XFreeStringList(missing);
        std::setlocale(LC_ALL, locale.c_str());
        return font;
    }

    bool Viewable() {
        window_ = x_.Find(title_);
        XWindowAttributes attributes{};
        return window_ && XGetWindowAttributes(x_.Get(), window_, &attributes) && attributes.map_state == IsViewable;
    }

    // The pixels of an image, 0xRRGGBB, row by row.
    struct Picture {
        int width = 0;
        int height = 0;
        std::vector<uint32_t> pixels;
        uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    };
    Picture Take(Drawable drawable, int width, int height) {
        Picture picture;
        XImage* image = XGetImage(x_.Get(), drawable, 0, 0, width, height, AllPlanes, ZPixmap);
        if (!image)
            return picture;
        picture.width = width;
        picture.height = height;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                picture.pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF);
        XDestroyImage(image);
        return picture;
    }

    // The centre of where the text is drawn in the box: the place where the box's pixels, over the text's ink box,
    // take one colour exactly on the text's glyphs.
    std::optional<std::pair<int, int>> Where(const std::string& text) {
        Display* display = x_.Get();
        if (!font_)
            font_ = OpenFont(display);
        XWindowAttributes attributes{};
        if (!font_ || !Viewable() || !XGetWindowAttributes(display, window_, &attributes))
            return std::nullopt;
        const int length = static_cast<int>(text.size());
        XRectangle ink{}, logical{};
        Xutf8TextExtents(font_, text.c_str(), length, &ink, &logical);
        if (ink.width == 0 || ink.height == 0)
            return std::nullopt;

        const int screen = DefaultScreen(display);
        const Pixmap pixmap =
            XCreatePixmap(display, RootWindow(display, screen), ink.width, ink.height, DefaultDepth(display, screen));
        GC gc = XCreateGC(display, pixmap, 0, nullptr);
        XSetForeground(display, gc, BlackPixel(display, screen));
        XFillRectangle(display, pixmap, gc, 0, 0, ink.width, ink.height);
        XSetForeground(display, gc, WhitePixel(display, screen));
        Xutf8DrawString(display, pixmap, font_, gc, -ink.x, -ink.y, text.c_str(), length);
        const Picture glyphs = Take(pixmap, ink.width, ink.height);
        XFreeGC(display, gc);
        XFreePixmap(display, pixmap);
        const Picture box = Take(window_, attributes.width, attributes.height);
        if (glyphs.pixels.empty() || box.pixels.empty())
            return std::nullopt;

        const uint32_t black = BlackPixel(display, screen) & 0xFFFFFF;
        int firstX = -1, firstY = 0;
        for (int y = 0; y < glyphs.height && firstX < 0; ++y)
            for (int x = 0; x < glyphs.width && firstX < 0; ++x)
                if (glyphs.At(x, y) != black) {
                    firstX = x;
                    firstY = y;
                }
        if (firstX < 0)
            return std::nullopt;
        for (int top = 0; top + glyphs.height <= box.height; ++top)
            for (int left = 0; left + glyphs.width <= box.width; ++left) {
                const uint32_t colour = box.At(left + firstX, top + firstY);
                bool match = true;
                for (int y = 0; y < glyphs.height && match; ++y)
                    for (int x = 0; x < glyphs.width && match; ++x)
                        match = (glyphs.At(x, y) != black) == (box.At(left + x, top + y) == colour);
                if (match)
                    return std::make_pair(left + glyphs.width / 2, top + glyphs.height / 2);
            }
        return std::nullopt;
    }

    XServer& x_;
    std::string title_;
    Window window_ = 0;
    XFontSet font_ = nullptr;
};

} // namespace e2e
