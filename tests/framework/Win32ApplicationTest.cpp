// The application frame: the frame clock, the message loop with a scripted pump and handler, activation
// listeners, the close command and the mouse-speed warp.
#include "framework/cMemberDelegate.h"
#include "framework/cSingleton.h"
#include "framework/win32/cWin32Application.h"
#include "platform/Clock.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

// A message source under the test's control: Wait runs the script, or ends the loop when there is none.
class ScriptPump : public plat::MessagePump {
public:
    void Poll() override {}
    void Wait() override {
        if (onWait)
            onWait();
        else
            plat::PostQuitMessage(42);
    }
    std::function<void()> onWait;
};

class Handler : public cApplicationHandler {
public:
    bool IsDeviceReady() override {
        ++deviceTests;
        return deviceReady;
    }
    bool Update(float dt) override {
        dts.push_back(dt);
        return onUpdate ? onUpdate(dt) : false;
    }
    void Idle() override { ++idles; }
    void Render() override { ++renders; }

    bool deviceReady = true;
    int deviceTests = 0;
    int idles = 0;
    int renders = 0;
    std::vector<float> dts;
    std::function<bool(float)> onUpdate;
};

// Records activation calls; two methods make two different delegates on one target.
struct Listener {
    void First(bool active) { calls.push_back(active ? "A+" : "A-"); }
    void Second(bool active) { calls.push_back(active ? "B+" : "B-"); }
    std::vector<std::string> calls;
};

int64_t g_now = 0;

class Win32ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        cSingleton::DestroyAll();
        g_now = 0;
        plat::SetCounterSource([] { return g_now; });
        plat::SetMessagePump(&pump_);
        plat::ClearMessageQueue();
        app_ = cWin32Application::Instance();
    }
    void TearDown() override {
        cSingleton::DestroyAll();
        plat::ClearMessageQueue();
        plat::SetMessagePump(nullptr);
        plat::SetCounterSource(nullptr);
    }
    void OpenWindow() {
        cStartInfo info;
        info.singleInstance = false;
        ASSERT_TRUE(app_->CreateMainWindow(info, "app_test", "Loading..."));
        ASSERT_NE(app_->GetWindow(), 0u);
    }
    void PostActivate(bool active) {
        plat::PostMessage(app_->GetWindow(), plat::Msg::Activate,
                          plat::MakeWParam(active ? plat::kActivateActive : plat::kActivateInactive, 0), 0);
    }

    ScriptPump pump_;
    cWin32Application* app_ = nullptr;
};

int64_t Ticks(double seconds) {
    return static_cast<int64_t>(std::llround(seconds * 1e9));
}

TEST_F(Win32ApplicationTest, FrameClock) {
    // Each row: the time each frame takes, and the dt the frame after it gets.
    const struct {
        const char* what;
        std::vector<double> frameTimes;
        std::vector<float> dts;
    } rows[] = {
        {"a long frame is cut to 0.1 s and carries nothing", {0.25, 0.05}, {0.1f, 0.05f}},
        {"exactly 0.1 s is the cap", {0.1}, {0.1f}},
        {"a clock going backwards gives 0 and keeps the last time", {-0.5, 0.55}, {0.0f, 0.05f}},
        {"short frames pass unchanged", {0.016, 0.02}, {0.016f, 0.02f}},
    };
    for (const auto& row : rows) {
        cSingleton::DestroyAll();
        g_now = 0;
        cWin32Application* app = cWin32Application::Instance();
        Handler handler;
        size_t frame = 0;
        handler.onUpdate = [&](float) {
            if (frame == row.frameTimes.size())
                return false;
            g_now += Ticks(row.frameTimes[frame++]);
            return true;
        };
        app->Run(&handler);
        ASSERT_EQ(handler.dts.size(), row.dts.size() + 1) << row.what;
        EXPECT_EQ(handler.dts[0], 0.0f) << row.what; // the first frame follows the loop's start at once
        for (size_t i = 0; i < row.dts.size(); ++i)
            EXPECT_FLOAT_EQ(handler.dts[i + 1], row.dts[i]) << row.what << ", frame " << i;
    }
}

TEST_F(Win32ApplicationTest, RoundingRemaindersAddUpOverManyFrames) {
    const int64_t frame = 16666667; // ns; not representable as a float of seconds
    const int frames = 5000;
    Handler handler;
    int done = 0;
    handler.onUpdate = [&](float) {
        if (done == frames)
            return false;
        ++done;
        g_now += frame;
        return true;
    };
    app_->Run(&handler);
    double sum = 0;
    for (float dt : handler.dts)
        sum += dt;
    // Without the carry the float rounding of each frame would drift by about a microsecond here.
    EXPECT_NEAR(sum, frames * (frame / 1e9), 1e-9);
}

TEST_F(Win32ApplicationTest, ClockTakesTheReplacedFrequency) {
    // A counter of 30 ticks per second reads whole frames of a 30 Hz game exactly.
    cSingleton::DestroyAll();
    plat::SetCounterSource([] { return g_now; }, 30);
    EXPECT_EQ(plat::QueryFrequency(), 30);
    g_now = 5;
    cWin32Application* app = cWin32Application::Instance();
    for (int k : {0, 1, 7, 30, 451}) {
        g_now = 5 + k;
        EXPECT_EQ(app->GetTime(), k / 30.0) << k;
    }
    // A frequency that is no frequency keeps the real one's; removing the source restores it.
    plat::SetCounterSource([] { return g_now; }, 0);
    EXPECT_EQ(plat::QueryFrequency(), 1000000000);
    plat::SetCounterSource([] { return g_now; }, 30);
    plat::SetCounterSource(nullptr);
    EXPECT_EQ(plat::QueryFrequency(), 1000000000);
}

TEST_F(Win32ApplicationTest, RunEndsOnTheFourthFailedDeviceTestAfterReactivation) {
    OpenWindow();
    Listener listener;
    app_->AddListener(MakeDelegate(&listener, &Listener::First));
    Handler handler;
    handler.deviceReady = false;
    handler.onUpdate = [&](float) {
        PostActivate(false);
        return true;
    };
    pump_.onWait = [&] { PostActivate(true); };
    const int result = app_->Run(&handler);
    // Deactivation, reactivation, then one call for each of the three failed tests; the fourth ends the loop.
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"A-", "A+", "A+", "A+", "A+"}));
    EXPECT_EQ(handler.idles, 1);
    EXPECT_EQ(handler.dts.size(), 1u);
    EXPECT_EQ(result, 1); // the wParam of the last message retrieved
    EXPECT_EQ(app_->GetListenerCount(), 0u);
    EXPECT_FALSE(plat::IsWindowVisible(app_->GetWindow()));
}

TEST_F(Win32ApplicationTest, GoingInactiveGivesAReactivationFreshAttempts) {
    OpenWindow();
    Listener listener;
    app_->AddListener(MakeDelegate(&listener, &Listener::First));
    Handler handler;
    handler.deviceReady = false;
    handler.onUpdate = [&](float) {
        PostActivate(false);
        return true;
    };
    int waits = 0;
    pump_.onWait = [&] {
        PostActivate(true);
        ++waits;
    };
    // After two failed tests of the first reactivation the window goes inactive again.
    int reactivationCalls = 0;
    app_->AddListener(MakeDelegate(&listener, &Listener::Second));
    listener.calls.clear();
    auto countingListener = [&] {
        if (++reactivationCalls == 3)
            PostActivate(false);
    };
    struct Hook {
        std::function<void()> f;
        void Call(bool active) {
            if (active)
                f();
        }
    } hook{countingListener};
    app_->AddListener(MakeDelegate(&hook, &Hook::Call));
    app_->Run(&handler);
    EXPECT_EQ(waits, 2);
    // First reactivation: the change and two failures (the third call deactivates); second: the change and
    // three failures before the fourth ends the loop.
    EXPECT_EQ(reactivationCalls, 3 + 4);
    EXPECT_EQ(handler.deviceTests, 2 + 4 + 2); // failed tests plus one per idle turn
}

TEST_F(Win32ApplicationTest, ListenersHearEachChangeOnceInRegistrationOrder) {
    OpenWindow();
    Listener listener;
    app_->AddListener(MakeDelegate(&listener, &Listener::Second));
    app_->AddListener(MakeDelegate(&listener, &Listener::First));
    app_->AddListener(MakeDelegate(&listener, &Listener::Second)); // equal to the first: not added again
    app_->RemoveListener(MakeDelegate(&listener, &Listener::Second));
    app_->RemoveListener(MakeDelegate(&listener, &Listener::Second)); // absent now: nothing happens
    app_->AddListener(MakeDelegate(&listener, &Listener::Second));
    EXPECT_EQ(app_->GetListenerCount(), 2u);

    // Before the loop runs, activation changes call nobody.
    app_->SetActive(true);
    app_->SetActive(false);
    EXPECT_TRUE(listener.calls.empty());

    Handler handler;
    int frame = 0;
    handler.onUpdate = [&](float) {
        if (frame++ == 0) {
            PostActivate(false);
            PostActivate(false); // no change: no call
            plat::PostMessage(app_->GetWindow(), plat::Msg::ActivateApp, 1, 0);
        }
        return frame < 3;
    };
    app_->Run(&handler);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"A-", "B-", "A+", "B+"}));
}

TEST_F(Win32ApplicationTest, CloseCommandWithoutListenerEndsTheLoopThroughQuit) {
    OpenWindow();
    Handler handler;
    handler.onUpdate = [&](float) {
        plat::PostMessage(app_->GetWindow(), plat::Msg::SysCommand, plat::kScClose, 0);
        return true;
    };
    EXPECT_EQ(app_->Run(&handler), 0);
    EXPECT_FALSE(plat::IsWindow(app_->GetWindow()));
}

TEST_F(Win32ApplicationTest, CloseCommandOnlyCallsTheCloseListener) {
    OpenWindow();
    struct Closer {
        void OnClose(bool quitAlready) {
            seen.push_back(quitAlready);
            cWin32Application::Instance()->RequestQuit();
        }
        std::vector<bool> seen;
    } closer;
    app_->SetCloseListener(MakeDelegate(&closer, &Closer::OnClose));
    Handler handler;
    handler.onUpdate = [&](float) {
        plat::PostMessage(app_->GetWindow(), plat::Msg::SysCommand, plat::kScClose, 0);
        return true;
    };
    EXPECT_EQ(app_->Run(&handler), static_cast<int>(plat::kScClose));
    EXPECT_EQ(closer.seen, std::vector<bool>{false});
    EXPECT_TRUE(plat::IsWindow(app_->GetWindow()));
}

TEST_F(Win32ApplicationTest, RunReturnsZeroWhenItEndsBeforeAnyMessage) {
    app_->RequestQuit();
    Handler handler;
    EXPECT_EQ(app_->Run(&handler), 0);
    EXPECT_TRUE(handler.dts.empty());
}

TEST_F(Win32ApplicationTest, MouseSpeedScalesMovesLargerThanOnePixel) {
    OpenWindow();
    app_->SetActive(true);
    auto move = [&](int x, int y) {
        plat::SendMessage(app_->GetWindow(), plat::Msg::MouseMove, 0, plat::MakeLParam(x, y));
    };
    move(100, 100); // at normal speed the position is taken as it is
    app_->SetMouseSpeed(0.1f);
    move(110, 100);
    EXPECT_EQ(app_->GetLastMouseX(), 101);
    EXPECT_EQ(app_->GetLastMouseY(), 100);
    const plat::Point expected = plat::ClientToScreen(app_->GetWindow(), {101, 100});
    EXPECT_EQ(plat::GetCursorPos().x, expected.x);
    EXPECT_EQ(plat::GetCursorPos().y, expected.y);
    // The echo of that warp, and any move of one pixel, passes unchanged.
    move(102, 100);
    EXPECT_EQ(app_->GetLastMouseX(), 102);
    EXPECT_FLOAT_EQ(app_->GetEffectiveMouseX(), 101.0f); // not moved by the echo
    move(121, 90);
    EXPECT_EQ(app_->GetLastMouseX(), 103); // 101 + 20 * 0.1
    EXPECT_EQ(app_->GetLastMouseY(), 99);
    // The scaled position keeps its fraction; only the cursor is rounded.
    EXPECT_FLOAT_EQ(app_->GetEffectiveMouseX(), 103.0f);
    EXPECT_FLOAT_EQ(app_->GetEffectiveMouseY(), 99.0f);
    move(128, 99);
    EXPECT_EQ(app_->GetLastMouseX(), 106); // 103 + 25 * 0.1 = 105.5, rounded half up
    EXPECT_FLOAT_EQ(app_->GetEffectiveMouseX(), 105.5f);
    app_->SetMouseSpeed(1.0f);
    move(300, 200);
    EXPECT_EQ(app_->GetLastMouseX(), 300);
}

TEST_F(Win32ApplicationTest, DoubleClicksReachTheirButtonsListener) {
    OpenWindow();
    struct Clicks {
        void On(int button) { buttons.push_back(button); }
        std::vector<int> buttons;
    } clicks;
    for (int b = 0; b < 3; ++b)
        app_->SetDoubleClickListener(b, MakeDelegate(&clicks, &Clicks::On));
    for (plat::Msg m : {plat::Msg::RButtonDblClk, plat::Msg::LButtonDblClk, plat::Msg::MButtonDblClk})
        plat::SendMessage(app_->GetWindow(), m, 0, 0);
    EXPECT_EQ(clicks.buttons, (std::vector<int>{2, 0, 1}));
}

} // namespace
