// The minigames on the demo data: the engine's services of the game, a minigame made through the registry under
// the default camera as the command line makes one, and injected clicks and drags at its objects' screen points.
#pragma once

#include "GameFixture.h"
#include "GoldenFrame.h"

#include "framework/MathUtils.h"
#include "platform/Random.h"
#include "resource_man/cResource.h"
#include "scene/core/cSceneManager.h"
#include "scene/objects/cGameCamera.h"
#include "sound/cSoundChannel.h"
#include "sound/cSoundPlayer.h"
#include "sources/minigames/cMinigame.h"
#include "sources/minigames/cMinigameFactory.h"

#include <cmath>
#include <string>
#include <vector>

namespace minigametest {

class MinigameGameTest : public e2e::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(StartServices());
        plat::SeedRand(7);
    }
    void TearDown() override {
        delete minigame;
        minigame = nullptr;
        GameTest::TearDown();
    }

    // The registered minigame of that name, shown and run until it works.
    template <class T = cMinigame> T* Open(const std::string& name) {
        cSceneManager* scene = cSceneManager::Instance();
        minigame = cMinigameFactory::Instance()->CreateByName(name, name, scene->GetDefaultCamera());
        EXPECT_NE(minigame, nullptr) << name;
        if (!minigame)
            return nullptr;
        cMatrix place;
        place.InitTranslation({0.0f, 0.0f, -500.0f});
        minigame->transform.SetWorldMatrix(place);
        minigame->Show();
        EXPECT_TRUE(RunUntil([&] { return minigame->GetState() == cGameForm::kWorking; }, 2.0f));
        return dynamic_cast<T*>(minigame);
    }
    cGameObject* Find(const std::string& path) const { return minigame->node.FindByPath(path); }

    // The centre of the object's world box, on the screen (y down).
    static std::pair<float, float> ScreenPoint(cGameObject* object) {
        cSceneManager::Instance()->RefreshObject(object);
        object->transform.UpdateWorldBounds();
        const cBoundingBox& box = object->transform.worldBox;
        return {(box.min.x + box.max.x) / 2, 768.0f - (box.min.y + box.max.y) / 2};
    }
    // A press and a release one frame apart at the object's centre (button 0 left, 1 right).
    void ClickAt(float x, float y, int button = 0) {
        input.MoveTo(x, y);
        Frame();
        input.Button(button, true);
        Frame();
        input.Button(button, false);
        Frame();
    }
    void ClickObject(cGameObject* object, int button = 0) {
        ASSERT_NE(object, nullptr);
        const auto [x, y] = ScreenPoint(object);
        ClickAt(x, y, button);
    }
    void ClickObject(const std::string& path, int button = 0) { ClickObject(Find(path), button); }
    // Presses on the object a radius above its centre and drags round it to the angle (radians, clockwise on the
    // screen from straight up), in steps, then lets go.
    void DragRound(cGameObject* object, float fromAngle, float toAngle, float radius = 40.0f, bool release = true) {
        const auto [cx, cy] = ScreenPoint(object);
        auto at = [&, cx = cx, cy = cy](float a) {
            input.MoveTo(cx + radius * std::sin(a), cy - radius * std::cos(a));
        };
        at(fromAngle);
        Frame();
        input.Button(0, true);
        Frame();
        const int steps = 12;
        for (int i = 1; i <= steps; ++i) {
            at(fromAngle + (toAngle - fromAngle) * float(i) / steps);
            Frame();
        }
        if (release) {
            input.Button(0, false);
            Frame();
        }
    }
    // Whether a sound of that name is listed by the sound player (started and not yet handed back).
    static bool SoundListed(const std::string& name) {
        for (cSoundChannel* channel : cSoundPlayer::Instance()->GetSounds())
            if (channel->GetResource() && channel->GetResource()->GetName() == name)
                return true;
        return false;
    }
    // The last frame against the golden picture of that name beside the tests.
    void ExpectGolden(const std::string& name) {
        testsupport::ExpectGoldenFrame(std::string(KARVEL_TEST_DIR) + "/golden", name, Screenshot());
    }
    // Frames until the won window starts to close (its end clips have finished), then its golden picture.
    void ExpectEndGolden(const std::string& name) {
        ASSERT_TRUE(RunUntil([&] { return minigame->GetState() != cGameForm::kWorking; }, 4.0f));
        ExpectGolden(name);
    }
    bool Closed() const {
        return minigame->GetState() == cGameForm::kIdle || minigame->GetState() == cGameForm::kClosed;
    }

    cMinigame* minigame = nullptr;
};

} // namespace minigametest
