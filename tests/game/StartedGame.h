// A test started through the game's own start-up on the demo data, in a temporary home, with frames of a fixed
// 1/60 s on injected input; shut down and torn down as the process exit would.
#pragma once

#include "FakeInput.h"
#include "cTempFolder.h"

#include "GameMain.h"
#include "framework/cFileUtils.h"
#include "framework/cInputManager.h"
#include "framework/win32/cWin32Application.h"
#include "platform/window/Messages.h"
#include "sources/framework/cGameApplication.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace gametest {

constexpr float kStep = 1.0f / 60.0f;

class StartedGame : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("XDG_DATA_HOME", home_.Path().c_str(), 1);
        cInputManager::SetMouseThreadManual(true);
        previousFolder_ = GetCurrentFolder();
        SetCurrentFolder(KARVEL_DEMO_DIR);
    }
    void TearDown() override {
        ShutDown();
        cInputManager::SetMouseThreadManual(false);
        SetCurrentFolder(previousFolder_);
    }

    // Start-up with this command line; false when the program would end at once.
    bool StartUp(const std::string& commandLine) {
        cStartInfo info;
        info.instance = nullptr;
        info.showCode = plat::kShowNormal;
        info.parent = 0;
        info.singleInstance = true;
        info.commandLine = commandLine;
        exitCode_ = 0;
        started_ = GameStartUp(info, exitCode_);
        return started_;
    }
    int ShutDown() {
        int code = 0;
        if (started_)
            code = GameShutDown();
        started_ = false;
        GameReleaseServices();
        return code;
    }
    bool Frame() {
        plat::Message message;
        while (plat::PeekMessage(message)) {
            if (!plat::GetMessage(message))
                return false;
            plat::TranslateMessage(message);
            plat::DispatchMessage(message);
        }
        input.Frame();
        GetGameApplication()->Step(kStep);
        GetGameApplication()->Render();
        return !cWin32Application::Instance()->IsQuitRequested();
    }
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds - kStep / 2; t += kStep)
            Frame();
    }
    void Click(float x, float y) {
        input.MoveTo(x, y);
        input.Button(0, true);
        Frame();
        input.Button(0, false);
        Frame();
    }

    cTempFolder home_{"karvel_game"};
    testsupport::FakeInput input;
    int exitCode_ = 0;
    bool started_ = false;
    std::string previousFolder_;
};

} // namespace gametest
