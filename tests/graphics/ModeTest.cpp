// Display modes: fitting windowed modes into the work area, choosing full-screen sizes among the adapter's modes,
// the small-desktop rule and the video settings keys.
#include "GraphicsFixture.h"

#include "framework/cSettings.h"
#include "resource_man/cResourceManager.h"

#include <algorithm>

namespace gfxtest {
namespace {

// workArea is left, top, right, bottom; the fit fields are the position and size FitMode must
// return.
struct WindowFitCase {
    const char* name;
    RECT workArea;
    int width, height;          // requested
    int fitX, fitY, fitW, fitH; // expected
};

class WindowFitTest : public GraphicsTest, public ::testing::WithParamInterface<WindowFitCase> {};

TEST_P(WindowFitTest, FitsTheWorkAreaKeepingTheLogicalRatioAndCentres) {
    const WindowFitCase& c = GetParam();
    // The work area sits inside a 1920 x 1080 desktop, and only the work area bounds the window.
    SetDesktop(1920, 1080, c.workArea.left, c.workArea.top, c.workArea.right, c.workArea.bottom);
    cDirectXGraphics* graphics = cDirectXGraphics::Instance();
    // The 1024 x 768 logical screen sets the ratio that a shrunk window keeps.
    graphics->SetLogicalScreen(0, 0, 1024, 768);
    // The requested position is never used.
    const cVideoMode fitted = graphics->FitMode(cVideoMode{5, 7, c.width, c.height, 32, true});
    // The position centres the window in the work area, offset by its corner. In "offset" the area
    // is 1280 x 960 from (100, 40), giving x = 100 + (1280 - 1024) / 2 = 228 and y = 40 + (960 -
    // 768) / 2 = 136.
    EXPECT_EQ(c.fitX, fitted.x);
    EXPECT_EQ(c.fitY, fitted.y);
    // In "narrow", 1024 does not fit 1000, so the width becomes 950 and the height 950 * 769 /
    // 1025 = 712.7, kept as 712, with the window at (25, 94). In "narrowThenLow" that 712 still
    // exceeds 700, so the height becomes 665 and the width 665 * 1025 / 769 = 886.
    EXPECT_EQ(c.fitW, fitted.width);
    EXPECT_EQ(c.fitH, fitted.height);
    // "damagedSize" asks for -3 x 0 and comes out as 1024 x 768 centred at (448, 156).
    // "exactWidth" shrinks to 972 x 729 even though 1024 equals the area's width.
    EXPECT_TRUE(fitted.windowed);
}

// 95 % of the narrow side, the other side by 769/1025 for the 1024 x 768 logical screen.
INSTANTIATE_TEST_SUITE_P(
    WorkAreas, WindowFitTest,
    ::testing::Values(WindowFitCase{"fits", {0, 0, 1920, 1040}, 1024, 768, 448, 136, 1024, 768},
                      WindowFitCase{"offset", {100, 40, 1380, 1000}, 1024, 768, 228, 136, 1024, 768},
                      WindowFitCase{"narrow", {0, 0, 1000, 900}, 1024, 768, 25, 94, 950, 712},
                      WindowFitCase{"low", {0, 0, 1600, 700}, 1024, 768, 357, 17, 886, 665},
                      WindowFitCase{"narrowThenLow", {0, 0, 1000, 700}, 1024, 768, 57, 17, 886, 665},
                      WindowFitCase{"exactWidth", {0, 0, 1024, 900}, 1024, 768, 26, 85, 972, 729},
                      WindowFitCase{"damagedSize", {0, 0, 1920, 1080}, -3, 0, 448, 156, 1024, 768}),
    [](const auto& info) { return std::string(info.param.name); });

// Builds an adapter mode, by default 60 Hz in X8R8G8B8.
D3DDISPLAYMODE Mode(UINT width, UINT height, UINT refresh = 60, D3DFORMAT format = D3DFMT_X8R8G8B8) {
    return D3DDISPLAYMODE{width, height, refresh, format};
}

struct SelectCase {
    const char* name;
    std::vector<D3DDISPLAYMODE> modes;
    int width, height, bpp;
    int chosenW, chosenH;
};

class SelectModeTest : public GraphicsTest, public ::testing::WithParamInterface<SelectCase> {};

TEST_P(SelectModeTest, NarrowsByWidthHeightDepthAndRefresh) {
    const SelectCase& c = GetParam();
    cVideoMode mode{0, 0, c.width, c.height, c.bpp, false};
    // The mode is adjusted in place. In "noWidth" no mode is 1024 wide, so the widest, 1280, is
    // taken; none of those is 768 high, so the larger of 720 and 1024 wins. In "noHeight" the
    // width matches and the height does not, giving the larger of 600 and 576. An empty list keeps
    // the request.
    cDirectXGraphics::Instance()->SelectFullScreenMode(c.modes, mode);
    EXPECT_EQ(c.chosenW, mode.width);
    EXPECT_EQ(c.chosenH, mode.height);
    EXPECT_EQ(c.bpp, mode.bpp) << "the depth follows the request, not the mode";
}

INSTANTIATE_TEST_SUITE_P(
    ModeLists, SelectModeTest,
    ::testing::Values(
        SelectCase{"exact",
                   {Mode(800, 600), Mode(1024, 768), Mode(1024, 768, 75), Mode(1280, 1024)},
                   1024,
                   768,
                   32,
                   1024,
                   768},
        // No mode of the width: the widest, then the requested height among those or the largest.
        SelectCase{
            "noWidth", {Mode(640, 480), Mode(1280, 720), Mode(1280, 1024), Mode(800, 600)}, 1024, 768, 32, 1280, 1024},
        SelectCase{"widestHasHeight", {Mode(640, 480), Mode(1280, 768), Mode(1280, 1024)}, 1024, 768, 32, 1280, 768},
        SelectCase{"noHeight", {Mode(1024, 600), Mode(1024, 576), Mode(1280, 768)}, 1024, 768, 32, 1024, 600},
        // The depth only narrows the candidates; 16-bit modes are taken when no 32-bit one has the size.
        SelectCase{"onlySixteenBit", {Mode(1024, 768, 60, D3DFMT_R5G6B5), Mode(1280, 1024)}, 1024, 768, 32, 1024, 768},
        SelectCase{"none", {}, 1024, 768, 32, 1024, 768}),
    [](const auto& info) { return std::string(info.param.name); });

// The request is 1024 x 768 but no listed mode is 1024 wide, so the widest, 1600, is taken. With
// no 768 among the 1600 modes, the taller 1200 wins over the 900 of another format. The 2048 mode
// is wider, but its format is not one the device lists.
TEST_F(GraphicsTest, FullScreenBackBufferTakesTheSizeChosenAmongTheAdapterModesOfAllFourFormats) {
    config_.modes = {Mode(1280, 1024, 60, D3DFMT_R5G6B5), Mode(800, 600, 60, D3DFMT_X1R5G5B5),
                     Mode(1600, 900, 60, D3DFMT_R8G8B8), Mode(1600, 1200, 60, D3DFMT_X8R8G8B8),
                     // A format the device does not enumerate.
                     Mode(2048, 1536, 60, D3DFMT_A8R8G8B8)};
    cDirectXGraphics* graphics = Create(FullScreen(1024, 768));
    const D3DPRESENT_PARAMETERS& pp = graphics->GetPresentParameters();
    EXPECT_FALSE(pp.Windowed);
    EXPECT_EQ(1600u, pp.BackBufferWidth);
    EXPECT_EQ(1200u, pp.BackBufferHeight);
    EXPECT_EQ(D3DFMT_D24S8, pp.AutoDepthStencilFormat);
    EXPECT_EQ(D3DPRESENT_INTERVAL_IMMEDIATE, pp.PresentationInterval);
    EXPECT_EQ(D3DSWAPEFFECT_FLIP, pp.SwapEffect);
}

TEST_F(GraphicsTest, FullScreenBackBufferKeepsTheFormatOfTheRequestedDepth) {
    const struct {
        int bpp;
        D3DFORMAT format;
    } cases[] = {{16, D3DFMT_R5G6B5}, {24, D3DFMT_R8G8B8}, {32, D3DFMT_A8R8G8B8}};
    // 32 bits maps to A8R8G8B8 rather than the X8 format of the listed modes, and the display mode
    // the device reports matches the back buffer.
    for (const auto& c : cases) {
        cDirectXGraphics* graphics = Create(FullScreen(1024, 768, c.bpp));
        EXPECT_EQ(c.format, graphics->GetPresentParameters().BackBufferFormat) << c.bpp;
        D3DDISPLAYMODE shown{};
        ASSERT_EQ(D3D_OK, g_device->GetDisplayMode(0, &shown));
        EXPECT_EQ(c.format, shown.Format) << c.bpp;
        // Destroying every singleton between cases lets each Create make a new device with the
        // next depth.
        cSingleton::DestroyAll();
    }
}

// larger is the expected result: true when the desktop exceeds 800 x 600.
struct DesktopCase {
    int width, height;
    bool larger;
};

class SmallDesktopTest : public GraphicsTest, public ::testing::WithParamInterface<DesktopCase> {};

TEST_P(SmallDesktopTest, ADesktopOf800x600OrLessForcesFullScreen) {
    const DesktopCase& c = GetParam();
    // The window stays windowed only when both sides exceed 800 x 600. 1024 x 600 and 800 x 1024
    // each fail one side and force full screen, while 801 x 601 stays windowed.
    SetDesktop(c.width, c.height);
    cDirectXGraphics* graphics = Create(Windowed(1024, 768));
    EXPECT_EQ(c.larger, graphics->IsLargerThan800x600());
    EXPECT_EQ(c.larger, graphics->GetCurrentMode().windowed);
    EXPECT_EQ(c.larger, graphics->GetPresentParameters().Windowed != FALSE);
    // Only the current mode and the present parameters change; the requested mode keeps the
    // windowed flag the settings asked for.
    EXPECT_TRUE(graphics->GetRequestedMode().windowed) << "the request keeps what the settings say";
}

INSTANTIATE_TEST_SUITE_P(Desktops, SmallDesktopTest,
                         ::testing::Values(DesktopCase{800, 600, false}, DesktopCase{1024, 600, false},
                                           DesktopCase{800, 1024, false}, DesktopCase{801, 601, true},
                                           DesktopCase{1920, 1080, true}));

TEST_F(GraphicsTest, VideoSettingsKeysAreSavedAndBoundToTheRequestedMode) {
    cSettings* settings = cSettings::Instance();
    // The keys are written before the device exists, so the device reads them when it binds the
    // keys on construction.
    settings->SetTextValue("video.width", "800");
    settings->SetTextValue("video.window", "true");
    cDirectXGraphics* graphics = cDirectXGraphics::Instance();
    // Values read before the device bound the keys replace its defaults.
    EXPECT_EQ(800, graphics->GetRequestedMode().width);
    // The height was never set, so it keeps the device default of 768.
    EXPECT_EQ(768, graphics->GetRequestedMode().height);
    EXPECT_TRUE(graphics->GetRequestedMode().windowed);
    // Each of the six keys must be registered for saving exactly once.
    const auto& saved = settings->GetSavedKeys();
    for (const char* key : {"video.x", "video.y", "video.width", "video.height", "video.bpp", "video.window"})
        EXPECT_EQ(1, std::count(saved.begin(), saved.end(), key)) << key;

    // After binding, a new settings value updates the requested mode at once, and writing a mode
    // field updates the stored text, so the binding works both ways.
    settings->SetTextValue("video.bpp", "16");
    EXPECT_EQ(16, graphics->GetRequestedMode().bpp);
    graphics->GetRequestedMode().height = 600;
    EXPECT_EQ("600", settings->GetText("video.height"));
}

// Creating the device registers the file extensions of its resource types with the resource
// manager.
TEST_F(GraphicsTest, ConstructionRegistersTheRendererResourceTypes) {
    cDirectXGraphics::Instance();
    cResourceManager* manager = cResourceManager::Instance();
    for (const char* extension : {"gim", "gtf", "bmp", "png", "dds", "tga", "pvr"})
        EXPECT_EQ("texture", manager->GetTypeForExtension(extension)) << extension;
    EXPECT_EQ("alpha_texture", manager->GetTypeForExtension("aimg"));
    EXPECT_EQ("jimg_texture", manager->GetTypeForExtension("jimg"));
    EXPECT_EQ("jpg_texture", manager->GetTypeForExtension("jpg"));
    EXPECT_EQ("gscene", manager->GetTypeForExtension("gscene"));
    EXPECT_EQ("fx", manager->GetTypeForExtension("fx"));
    EXPECT_EQ("fx", manager->GetTypeForExtension("fxo"));
    EXPECT_EQ("glsl", manager->GetTypeForExtension("glsl"));
    EXPECT_EQ("ps3shader", manager->GetTypeForExtension("ps3shader"));
}

} // namespace
} // namespace gfxtest
