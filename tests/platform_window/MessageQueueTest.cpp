// The message queue: order, Quit last, dispatch to the window procedure and default processing of the
// close command.
#include "platform/window/Messages.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// g_seen records every message the procedure receives, in order, with its wParam.
struct Seen {
    plat::Msg message;
    plat::WParam wParam;
};
std::vector<Seen> g_seen;

// On Destroy it posts Quit with code 7. The loop in the close test then ends, and m carries 7.
plat::LResult RecordingProc(plat::WindowHandle window, plat::Msg message, plat::WParam wParam, plat::LParam lParam) {
    g_seen.push_back({message, wParam});
    if (message == plat::Msg::Destroy)
        plat::PostQuitMessage(7);
    return plat::DefWindowProc(window, message, wParam, lParam);
}

// A pump with nothing to say: the tests post what they need.
class SilentPump : public plat::MessagePump {
public:
    // Poll posts nothing. Wait posts Quit with code 99, so WaitMessage returns and the next
    // GetMessage finds something.
    void Poll() override {}
    void Wait() override { plat::PostQuitMessage(99); }
};

class MessageQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::SetMessagePump(&pump_);
        plat::ClearMessageQueue();
        g_seen.clear();
        plat::RegisterWindowClass({"queue_test", RecordingProc, 0, true});
    }
    void TearDown() override {
        plat::ClearMessageQueue();
        plat::SetMessagePump(nullptr);
        plat::UnregisterWindowClass("queue_test");
    }
    SilentPump pump_;
};

// Quit is posted first yet delivered only after both Paint messages. PeekMessage leaves a message
// in place, so the next GetMessage returns the same one with wParam 1.
TEST_F(MessageQueueTest, QuitComesAfterEveryOtherMessage) {
    plat::PostQuitMessage(3);
    plat::PostMessage(0, plat::Msg::Paint, 1, 0);
    plat::PostMessage(0, plat::Msg::Paint, 2, 0);
    plat::Message m;
    ASSERT_TRUE(plat::PeekMessage(m));
    EXPECT_EQ(m.wParam, 1u);
    ASSERT_TRUE(plat::GetMessage(m));
    EXPECT_EQ(m.wParam, 1u);
    ASSERT_TRUE(plat::GetMessage(m));
    EXPECT_EQ(m.wParam, 2u);
    // GetMessage returns false on Quit but still fills m with it and its code.
    EXPECT_FALSE(plat::GetMessage(m));
    EXPECT_EQ(m.message, plat::Msg::Quit);
    EXPECT_EQ(m.wParam, 3u);
    EXPECT_FALSE(plat::PeekMessage(m));
}

TEST_F(MessageQueueTest, WaitingAsksThePump) {
    plat::WaitMessage();
    plat::Message m;
    EXPECT_FALSE(plat::GetMessage(m));
    EXPECT_EQ(m.wParam, 99u);
}

// Default processing turns the close command into Close and then Destroy, three calls in all.
// Destroy's Quit then ends the loop.
TEST_F(MessageQueueTest, CloseCommandWithDefaultProcessingDestroysTheWindow) {
    const plat::WindowHandle window = plat::CreateWindow("queue_test", "t", plat::kStylePopup, 0, 0);
    ASSERT_NE(window, 0u);
    plat::PostMessage(window, plat::Msg::SysCommand, plat::kScClose, 0);
    plat::Message m;
    while (plat::GetMessage(m))
        plat::DispatchMessage(m);
    EXPECT_EQ(m.wParam, 7u);
    EXPECT_FALSE(plat::IsWindow(window));
    ASSERT_EQ(g_seen.size(), 3u);
    EXPECT_EQ(g_seen[0].message, plat::Msg::SysCommand);
    EXPECT_EQ(g_seen[1].message, plat::Msg::Close);
    EXPECT_EQ(g_seen[2].message, plat::Msg::Destroy);
}

// Dispatching to a destroyed handle returns 0 without calling the procedure.
TEST_F(MessageQueueTest, MessagesForAGoneWindowAreDropped) {
    const plat::WindowHandle window = plat::CreateWindow("queue_test", "t", plat::kStylePopup, 0, 0);
    ASSERT_NE(window, 0u);
    plat::DestroyWindow(window);
    g_seen.clear();
    EXPECT_EQ(plat::DispatchMessage({window, plat::Msg::Paint, 0, 0}), 0);
    EXPECT_TRUE(g_seen.empty());
}

} // namespace
