// What a new player finds in the log after a normal first start (a fresh home, a sound device, the demo data):
// nothing reported as an error, paths written with "/", the device's departures from Direct3D as information, and
// the version at the head.
#include "GameFixture.h"

#include "platform/DebugOutput.h"
#include "scene/forms/MessageBoxFunctions.h"
#include "scene/forms/cEditBoxForm.h"

#include <gmock/gmock.h>

#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace e2e;
using ::testing::AllOf;
using ::testing::Contains;
using ::testing::EndsWith;
using ::testing::StartsWith;

class FirstStartLogTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        plat::SetDebugOutputHook([this](const char* text) {
            std::lock_guard lock(mutex_);
            lines_.emplace_back(text);
        });
    }
    void TearDown() override {
        GameTest::TearDown();
        plat::SetDebugOutputHook(nullptr);
    }
    std::vector<std::string> Lines() {
        std::lock_guard lock(mutex_);
        return lines_;
    }

    std::mutex mutex_;
    std::vector<std::string> lines_;
};

TEST_F(FirstStartLogTest, ANormalFirstStartLogsNoError) {
    // The device says what it departs from as it draws.
    drawEveryFrame = true;
    ASSERT_TRUE(StartGame());
    // Up to the first start's name prompt over the main menu.
    ASSERT_TRUE(RunUntil([] { return g_editBoxForm && g_editBoxForm->GetState() == cGameForm::kWorking; }, 25.0f));
    bool departures = false;
    for (const std::string& line : Lines()) {
        EXPECT_EQ(line.find("Error"), std::string::npos) << line;
        EXPECT_EQ(line.find('\\'), std::string::npos) << line;
        if (line.find("departure from Direct3D 9") != std::string::npos) {
            departures = true;
            EXPECT_EQ(line.find("Warning"), std::string::npos) << line;
        }
    }
    EXPECT_TRUE(departures) << "the device's departures are in the log";
    // The version heads the log, set off from what follows by an empty line.
    EXPECT_THAT(Lines(), Contains(AllOf(StartsWith("Version: "), EndsWith("\n\n"))));
}

} // namespace
