// Frame bracketing: the event-query throttle and the end of a frame.
#include "GraphicsFixture.h"

namespace gfxtest {
namespace {

int g_waits = 0;

TEST_F(GraphicsTest, ThrottleWaitsEveryThirdFrameForTheQueryIssuedThreeFramesBefore) {
    cDirectXGraphics* graphics = Create();
    g_waits = 0;
    cDirectXGraphics::SetThrottleWait([] { ++g_waits; });
    // Answers of the query once it has been issued: the first (flushing) ask is ignored, then two "still
    // drawing" before it is done. A query never issued answers done without taking any of them.
    plat::SetQueryAnswers(g_device, {S_FALSE, S_FALSE, S_FALSE, S_OK});
    std::vector<int> waitsPerFrame;
    for (int frame = 1; frame <= 9; ++frame) {
        const int before = g_waits;
        graphics->BeginFrame();
        graphics->EndFrame();
        waitsPerFrame.push_back(g_waits - before);
    }
    // Frame 3 issues the first query; frame 6 waits for it; frame 9 finds the next one done.
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0, 0, 2, 0, 0, 0}), waitsPerFrame);
}

TEST_F(GraphicsTest, ThrottleAsksTheQueryTwiceAndIssuesItAgainEveryThirdFrame) {
    cDirectXGraphics* graphics = Create();
    const auto calls = Record([&] {
        for (int frame = 1; frame <= 6; ++frame) {
            graphics->BeginFrame();
            graphics->EndFrame();
        }
    });
    std::vector<std::string> queryCalls;
    for (const auto& call : calls)
        if (call.name == "Issue" || call.name == "GetData")
            queryCalls.push_back(call.ToString());
    const std::string flush = plat::RecordedCall{"GetData", {0, D3DGETDATA_FLUSH}}.ToString();
    const std::string issue = plat::RecordedCall{"Issue", {D3DISSUE_END}}.ToString();
    EXPECT_EQ((std::vector<std::string>{flush, flush, issue, flush, flush, issue}), queryCalls);
}

TEST_F(GraphicsTest, WithoutAnEventQueryFramesRunUnthrottled) {
    config_.createQueryResult = D3DERR_NOTAVAILABLE;
    cDirectXGraphics* graphics = Create();
    EXPECT_TRUE(Logged("querry creation failed"));
    g_waits = 0;
    cDirectXGraphics::SetThrottleWait([] { ++g_waits; });
    plat::SetQueryAnswers(g_device, {S_FALSE, S_FALSE, S_FALSE});
    const auto calls = Record([&] {
        for (int frame = 1; frame <= 6; ++frame) {
            graphics->BeginFrame();
            graphics->EndFrame();
        }
    });
    EXPECT_EQ(0, g_waits);
    EXPECT_EQ(0, Count(calls, "GetData"));
    EXPECT_EQ(0, Count(calls, "Issue"));
    EXPECT_EQ(6, Count(calls, "Present"));
}

TEST_F(GraphicsTest, FrameBeginClearsToOpaqueBlackAndEndPresents) {
    cDirectXGraphics* graphics = Create(Windowed(1024, 768));
    graphics->ClearTarget(0xff336699u);
    const auto begin = Record([&] { graphics->BeginFrame(); });
    bool black = false;
    for (const auto& call : begin)
        if (call.name == "Clear")
            black = call.args == std::vector<double>{0, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL,
                                                     double(0xff000000u), 1.0, 0};
    EXPECT_TRUE(black);
    EXPECT_EQ(1, Count(begin, "BeginScene"));
    EXPECT_EQ(1, Count(begin, "SetRenderState", D3DRS_SCISSORTESTENABLE));
    const auto end = Record([&] { EXPECT_EQ(D3D_OK, graphics->EndFrame()); });
    EXPECT_EQ(1, Count(end, "EndScene"));
    EXPECT_EQ(1, Count(end, "Present"));
    plat::Image frame;
    ASSERT_TRUE(plat::ReadBackBuffer(g_device, frame));
    EXPECT_EQ(0xff000000u, frame.At(512, 384));
}

} // namespace
} // namespace gfxtest
